#pragma once
// The market's offers and history lines as the server sends them; shared
// between the parsers and the market window.

#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>

class Item;

// Offer kinds, the same in messages and requests.
enum MarketOfferKind : std::uint8_t { MarketBuy = 0, MarketSell = 1 };

struct MarketOffer
{
    std::uint32_t offerId = 0;
    std::uint32_t itemTypeId = 0;
    std::shared_ptr<Item> item;
    std::uint32_t amount = 0;
    QString sellerName;  // empty for the player's own offers
    std::uint64_t unitPrice = 0;
    std::uint64_t offerTime = 0;  // with the id, names the offer in requests
};
using MarketOfferList = QVector<std::shared_ptr<MarketOffer>>;

struct MarketHistoric
{
    std::uint32_t itemTypeId = 0;
    std::uint32_t amount = 0;
    std::uint64_t unitPrice = 0;
    std::uint64_t timeMs = 0;  // since 1970-01-01
    std::uint8_t kind = 0;     // 1: the second history table
};
using MarketHistoryList = QVector<std::shared_ptr<MarketHistoric>>;
