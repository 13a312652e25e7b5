// Store: the catalogue that opens the store window, the rewards to claim,
// the purchase history and an offer's new price; and the requests that buy,
// claim and ask for the history and the rewards.
#include "net/GameConnection.h"

#include "net/InvalidPacket.h"
#include "net/StoreWindows.h"


namespace {

constexpr std::uint8_t kStoreRedeem = 0xb9;
constexpr std::uint8_t kStoreClaimReward = 0xba;
constexpr std::uint8_t kStorePurchase = 0xc6;
constexpr std::uint8_t kStoreHistory = 0xc7;

// Wire sizes of one entry of each list.
constexpr std::uint32_t kCategorySize = 10;
constexpr std::uint32_t kItemSize = 23;
constexpr std::uint32_t kOutfitSize = 13;
constexpr std::uint32_t kGiftSize = 20;
constexpr std::uint32_t kHistoricSize = 16;

} // namespace

void GameConnection::RouteStoreMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseStoreRewards>(0x63, "ParseStoreRewards");
    routes.Parse<&GameConnection::ParseStoreHistory>(0x64, "ParseStoreHistory");
    routes.Parse<&GameConnection::ParseStoreOfferPrice>(0x68, "ParseStoreOfferPrice");
    routes.Parse<&GameConnection::ParseStoreCatalogue>(0xef, "ParseStoreCatalogue");
}

void GameConnection::ParseStoreCatalogue(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t categoryCount = m.ReadU8OrThrow();
    m.RequireRecords(categoryCount, kCategorySize);
    StoreCategoryList categories;
    categories.reserve(categoryCount);
    for (std::uint8_t i = 0; i < categoryCount; ++i) {
        auto c = std::make_shared<StoreCategory>();
        c->id = m.ReadU8();
        c->second = m.ReadU8();
        c->nameTextId = m.ReadU32();
        c->further = m.ReadU32();
        categories.push_back(std::move(c));
    }

    const std::uint16_t itemCount = m.ReadU16OrThrow();
    m.RequireRecords(itemCount, kItemSize);
    StoreItemList items;
    items.reserve(itemCount);
    for (std::uint16_t i = 0; i < itemCount; ++i) {
        auto item = std::make_shared<StoreItem>();
        item->offerId = m.ReadU32();
        item->itemTypeId = m.ReadU32();
        item->amount = m.ReadU8();
        item->tooltipTextId = m.ReadU32();
        item->categoryId = m.ReadU8();
        item->crystalsOnly = m.ReadU8();
        item->price = m.ReadU32();
        item->noteTextId = m.ReadU32();
        items.push_back(std::move(item));
    }

    const std::uint16_t outfitCount = m.ReadU16OrThrow();
    m.RequireRecords(outfitCount, kOutfitSize);
    StoreOutfitList outfits;
    outfits.reserve(outfitCount);
    for (std::uint16_t i = 0; i < outfitCount; ++i) {
        auto outfit = std::make_shared<StoreOutfit>();
        outfit->itemTypeId = m.ReadU32();
        outfit->maleLook = m.ReadU32();
        outfit->femaleLook = m.ReadU32();
        outfit->flag = m.ReadU8();
        outfits.push_back(std::move(outfit));
    }

    if (StoreWindows *windows = StoreWindows::Instance())
        windows->OpenStoreCatalogue(categories, items, outfits);
}

void GameConnection::ParseStoreRewards(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint16_t n = m.ReadU16OrThrow();
    m.RequireRecords(n, kGiftSize);
    GiftItemList rewards;
    rewards.reserve(n);
    for (std::uint16_t i = 0; i < n; ++i) {
        auto gift = std::make_shared<GiftItem>();
        gift->firstId = m.ReadU32();
        gift->itemTypeId = m.ReadU32();
        // The value comes before the tooltip on the wire.
        gift->value = m.ReadU64();
        gift->tooltipTextId = m.ReadU32();
        rewards.push_back(std::move(gift));
    }
    if (StoreWindows *windows = StoreWindows::Instance())
        windows->OpenStoreRewards(rewards);
}

void GameConnection::ParseStoreHistory(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t n = m.ReadU32OrThrow();
    m.RequireRecords(n, kHistoricSize);
    HistoricItemList history;
    history.reserve(int(n));
    for (std::uint32_t i = 0; i < n; ++i) {
        auto line = std::make_shared<HistoricItem>();
        line->itemTypeId = m.ReadU32();
        line->value = m.ReadU32();
        line->timeSeconds = m.ReadF64();
        history.push_back(std::move(line));
    }
    if (StoreWindows *windows = StoreWindows::Instance())
        windows->OpenStoreHistory(history);
}

void GameConnection::ParseStoreOfferPrice(const MessagePtr &message)
{
    BinaryData &m = *message;
    m.ReadU32();  // not used
    const std::uint32_t offerId = m.ReadU32();
    const std::uint32_t price = m.ReadU32();
    if (StoreWindows *windows = StoreWindows::Instance())
        windows->SetStoreOfferPrice(offerId, price);
}

void GameConnection::SendStorePurchase(std::uint32_t offerId)
{
    BinaryData message(64);
    message.WriteU8(kStorePurchase);
    message.WriteU32(offerId);
    Send(message);
}

void GameConnection::SendStoreClaimReward(std::uint32_t firstId, std::uint32_t itemTypeId)
{
    BinaryData message(64);
    message.WriteU8(kStoreClaimReward);
    message.WriteU32(firstId);
    message.WriteU32(itemTypeId);
    Send(message);
}

void GameConnection::SendStoreHistory() { SendOpcode(kStoreHistory); }

void GameConnection::SendStoreRedeem() { SendOpcode(kStoreRedeem); }
