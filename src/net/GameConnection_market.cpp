// Market: pages of offers, the player's own offers and history, removals,
// the answer about an item chosen for a new offer, the opening of the
// window; and the requests that search, accept, add, cancel and switch tabs.
// The block also opens two account windows: gold transfer and name change.
#include "net/GameConnection.h"

#include "base/Clock.h"
#include "data/Item.h"
#include "net/AccountWindows.h"
#include "net/InvalidPacket.h"
#include "net/MarketWindows.h"

#include <algorithm>

namespace {

// Opcodes are numbered separately for each direction, so a value here says nothing about the
// incoming message with the same number. 0xc4 sent from here asks for the player's own offers,
// while an incoming 0xc4 is routed to ParseMarketOfferRemoved.
constexpr std::uint8_t kMarketOwnOffersRequest = 0xc4;
constexpr std::uint8_t kMarketAcceptOffer = 0xc1;
constexpr std::uint8_t kMarketAddOffer = 0xc2;
constexpr std::uint8_t kMarketCancelOffer = 0xc5;
constexpr std::uint8_t kMarketSearch = 0xcd;
constexpr std::uint8_t kMarketOfferKind = 0xce;

// The least own offer: ids, a one-byte item record, amount, price and time.
constexpr std::uint32_t kOwnOfferSize = 30;
// Four bytes less than the wide form, because the unit price is a u32 instead of a u64. It must
// change together with kOwnOfferSize if the offer layout changes.
constexpr std::uint32_t kOwnOfferSizeNarrow = 26;

// An item record that yields nothing stands for one of the offer's type.
std::shared_ptr<MarketOffer> ReadOfferHead(GameConnection &c, BinaryData &m)
{
    // Reads the fields that open both kinds of offer list. A public offer has the seller's name
    // next, an own offer goes straight on to ReadOfferTail, which is why head and tail are
    // separate.
    auto offer = std::make_shared<MarketOffer>();
    offer->offerId = m.ReadU32();
    offer->itemTypeId = m.ReadU32();
    offer->item = c.ReadItem(m);
    if (!offer->item)
        offer->item = CreateItem(offer->itemTypeId, 1);
    return offer;
}

// Must be called right after the head, or after the seller's name where there is one, as the reads
// follow the wire order.
void ReadOfferTail(BinaryData &m, MarketOffer &offer, bool widePrice)
{
    offer.amount = m.ReadU32();
    // Only the chosen read runs, so the narrow form consumes four bytes and the wide one eight. A
    // u32 price is widened, and later code sees a u64 either way.
    offer.unitPrice = widePrice ? m.ReadU64() : m.ReadU32();
    offer.offerTime = m.ReadU64();
}

} // namespace

// Inline is used where one parser serves two opcodes and needs the price width as an extra
// argument; Parse binds the methods that take just the message.
void GameConnection::RouteMarketMessages(MessageRoutes &routes)
{
    // The older forms carry u32 prices.
    routes.Inline(0xc0, "ParseMarketOffers",
                  [](GameConnection &c, const MessagePtr &m) { c.ParseMarketOffers(m, false); });
    routes.Inline(0xc9, "ParseMarketOffers",
                  [](GameConnection &c, const MessagePtr &m) { c.ParseMarketOffers(m, true); });
    routes.Parse<&GameConnection::ParseMarketItemAnswer>(0xc1, "ParseMarketItemAnswer");
    routes.Inline(0xc2, "ParseMarketOwnOffers",
                  [](GameConnection &c, const MessagePtr &m) { c.ParseMarketOwnOffers(m, false); });
    routes.Inline(0xca, "ParseMarketOwnOffers",
                  [](GameConnection &c, const MessagePtr &m) { c.ParseMarketOwnOffers(m, true); });
    routes.Parse<&GameConnection::ParseMarketHistory>(0xc3, "ParseMarketHistory");
    routes.Parse<&GameConnection::ParseMarketOfferRemoved>(0xc4, "ParseMarketOfferRemoved");
    routes.Parse<&GameConnection::ParseOpenGoldTransfer>(0xc5, "ParseOpenGoldTransfer");
    routes.Parse<&GameConnection::ParseOpenChangeName>(0xc6, "ParseOpenChangeName");
    routes.Parse<&GameConnection::ParseMarketOpen>(0xee, "ParseMarketOpen");
}

void GameConnection::ParseMarketOffers(const MessagePtr &message, bool widePrice)
{
    BinaryData &m = *message;
    const std::uint8_t kind = m.ReadU8();
    const std::uint16_t page = m.ReadU16();
    const std::uint16_t pageCount = m.ReadU16();
    const std::uint8_t n = m.ReadU8();
    MarketOfferList offers;
    offers.reserve(n);
    // The counter has the same type as the count and stops at n, so even 255 offers end the loop
    // without wrapping.
    for (std::uint8_t i = 0; i < n; ++i) {
        auto offer = ReadOfferHead(*this, m);
        offer->sellerName = QString::fromUtf8(m.ReadString());
        ReadOfferTail(m, *offer, widePrice);
        offers.push_back(std::move(offer));
    }
    // The message is decoded in full first; with no window instance the finished list is simply
    // dropped.
    if (MarketWindows *windows = MarketWindows::Instance())
        windows->SetMarketOffers(kind, page, pageCount, offers);
}

void GameConnection::ParseMarketOwnOffers(const MessagePtr &message, bool widePrice)
{
    BinaryData &m = *message;
    const std::uint8_t kind = m.ReadU8();
    const std::uint16_t n = m.ReadU16OrThrow();
    // Checks the claimed count against the bytes left before any memory is reserved. With 300
    // bytes left in the wide form the limit is 300 / 30 = 10, so a count of 11 throws. Dividing
    // the remainder also avoids multiplying a count taken from the message.
    if (n > m.GetRemaining() / (widePrice ? kOwnOfferSize : kOwnOfferSizeNarrow))
        throw InvalidPacketCount();
    MarketOfferList offers;
    offers.reserve(n);
    for (std::uint16_t i = 0; i < n; ++i) {
        auto offer = ReadOfferHead(*this, m);
        ReadOfferTail(m, *offer, widePrice);
        offers.push_back(std::move(offer));
    }
    if (MarketWindows *windows = MarketWindows::Instance())
        windows->SetMarketOwnOffers(kind, offers);
}

void GameConnection::ParseMarketHistory(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t n = m.ReadU8();
    MarketHistoryList history;
    history.reserve(n);
    for (std::uint8_t i = 0; i < n; ++i) {
        auto line = std::make_shared<MarketHistoric>();
        line->itemTypeId = m.ReadU32();
        line->amount = m.ReadU32();
        // The history has a single form, with a u64 price, so no width flag is passed.
        line->unitPrice = m.ReadU64();
        // A line cut short here shows the moment it arrived.
        line->timeMs = Clock::NowMs();
        // The test sees all bytes left in the message, not those of this line, so it can fail only
        // near the end. The arrival time set above then stays, and the kind byte is still read
        // next.
        if (m.CanRead(8))
            line->timeMs = m.ReadU64();
        line->kind = m.ReadU8();
        history.push_back(std::move(line));
    }
    if (MarketWindows *windows = MarketWindows::Instance())
        windows->SetMarketHistory(history);
}

void GameConnection::ParseMarketOfferRemoved(const MessagePtr &message)
{
    const std::uint32_t offerId = message->ReadU32();
    if (MarketWindows *windows = MarketWindows::Instance())
        windows->RemoveMarketOwnOffer(offerId);
}

void GameConnection::ParseMarketItemAnswer(const MessagePtr &message)
{
    const std::uint8_t code = message->ReadU8();
    MarketWindows *windows = MarketWindows::Instance();
    if (!windows)
        return;
    // Code 3 accepts the item chosen for the new offer and 4 clears it; other codes leave the
    // window as it is.
    if (code == 3)
        windows->AcceptMarketOfferItem();
    else if (code == 4)
        windows->ClearMarketOfferItem();
}

void GameConnection::ParseMarketOpen(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t value = m.ReadU32();
    const QString text = QString::fromUtf8(m.ReadString());
    if (MarketWindows *windows = MarketWindows::Instance())
        windows->OpenMarket(value, text);
}

// The opcode alone is the signal, so the message is left unread.
void GameConnection::ParseOpenGoldTransfer(const MessagePtr &)
{
    if (AccountWindows *windows = AccountWindows::Instance())
        windows->ShowGoldTransfer();
}

void GameConnection::ParseOpenChangeName(const MessagePtr &)
{
    if (AccountWindows *windows = AccountWindows::Instance())
        windows->ShowChangeName();
}

void GameConnection::SendMarketSearch(std::uint8_t kind, std::uint16_t filter, std::uint16_t page,
                                      std::uint8_t sortKey, std::uint8_t secondFilter,
                                      const QVector<std::uint32_t> &itemTypeIds)
{
    // The count is a u16: the ids beyond it are left out.
    const std::uint16_t n = std::uint16_t(std::min<qsizetype>(itemTypeIds.size(), kMaxMarketSearchIds));
    // The ten bytes are the fixed fields: opcode, kind, filter, page, sort key, second filter and
    // count (1+1+2+2+1+1+2). Each id adds four, so three ids need 22 bytes beyond the header. A
    // new field must be counted here too.
    BinaryData message(std::uint32_t(BinaryData::kHeaderSize + 10 + 4 * std::uint32_t(n)));
    message.WriteU8(kMarketSearch);
    message.WriteU8(kind);
    message.WriteU16(filter);
    message.WriteU16(page);
    message.WriteU8(sortKey);
    message.WriteU8(secondFilter);
    message.WriteU16(n);
    for (std::uint16_t i = 0; i < n; ++i)
        message.WriteU32(itemTypeIds[i]);
    Send(message);
}

// The amount is a u16 although a listed offer holds a u32, so one request covers at most 65535
// pieces.
void GameConnection::SendMarketAcceptOffer(std::uint8_t side, std::uint32_t itemTypeId, std::uint16_t amount,
                                           std::uint32_t offerId, std::uint64_t offerTime)
{
    BinaryData message(64);
    message.WriteU8(kMarketAcceptOffer);
    message.WriteU8(side);
    message.WriteU32(itemTypeId);
    message.WriteU16(amount);
    message.WriteU32(offerId);
    message.WriteU64(offerTime);
    Send(message);
}

// The price goes out as a u64 in every case; the narrow form exists only for incoming lists.
void GameConnection::SendMarketAddOffer(std::uint8_t kind, std::uint32_t itemTypeId, std::uint16_t amount,
                                        std::uint64_t unitPrice, bool anonymous)
{
    BinaryData message(64);
    message.WriteU8(kMarketAddOffer);
    message.WriteU8(kind);
    message.WriteU32(itemTypeId);
    message.WriteU16(amount);
    message.WriteU64(unitPrice);
    message.WriteU8(anonymous ? 1 : 0);
    Send(message);
}

// An offer is named by its id and time together, whereas the removal message read by
// ParseMarketOfferRemoved supplies just the id.
void GameConnection::SendMarketCancelOffer(std::uint32_t offerId, std::uint64_t offerTime)
{
    BinaryData message(64);
    message.WriteU8(kMarketCancelOffer);
    message.WriteU32(offerId);
    message.WriteU64(offerTime);
    Send(message);
}

void GameConnection::SendMarketOwnOffers() { SendOpcode(kMarketOwnOffersRequest); }

void GameConnection::SendMarketOfferKind(std::uint8_t kind)
{
    BinaryData message(64);
    message.WriteU8(kMarketOfferKind);
    message.WriteU8(kind);
    Send(message);
}
