#pragma once
// The premium store's catalogue, rewards and history lines as the server
// sends them; shared between the parsers and the store window.

#include <QVector>
#include <cstdint>
#include <memory>

struct StoreCategory
{
    std::uint8_t id = 0;
    std::uint8_t second = 0;  // kept, not used
    std::uint32_t nameTextId = 0;
    std::uint32_t further = 0;  // kept, not used
};

struct StoreItem
{
    std::uint32_t offerId = 0;
    std::uint32_t itemTypeId = 0;
    std::uint8_t amount = 0;
    std::uint32_t tooltipTextId = 0;
    std::uint8_t categoryId = 0;
    std::uint8_t crystalsOnly = 0;  // not 0: unverified crystals do not count
    std::uint32_t price = 0;        // 0: not listed until a price arrives
    std::uint32_t noteTextId = 0;   // 0: no note under the question
};

struct StoreOutfit
{
    std::uint32_t itemTypeId = 0;  // of the offer it belongs to
    std::uint32_t maleLook = 0;
    std::uint32_t femaleLook = 0;
    std::uint8_t flag = 0;  // kept, not used
};

// A reward to claim, named by the first id and the item type together.
struct GiftItem
{
    std::uint32_t firstId = 0;
    std::uint32_t itemTypeId = 0;
    std::uint32_t tooltipTextId = 0;
    std::uint64_t value = 0;  // kept, not used
};

struct HistoricItem
{
    std::uint32_t itemTypeId = 0;
    std::uint32_t value = 0;
    double timeSeconds = 0;  // since 1970-01-01
};

using StoreCategoryList = QVector<std::shared_ptr<StoreCategory>>;
using StoreItemList = QVector<std::shared_ptr<StoreItem>>;
using StoreOutfitList = QVector<std::shared_ptr<StoreOutfit>>;
using GiftItemList = QVector<std::shared_ptr<GiftItem>>;
using HistoricItemList = QVector<std::shared_ptr<HistoricItem>>;
