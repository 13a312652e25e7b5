#pragma once
// The market board and the premium store the local test server offers a
// player who has entered: a board three steps south of the player that
// opens the market when used or acted on from a tile beside it, a small offer book (sell and buy offers on a few item
// types, several pages) that answers searches by kind, category, ids, page
// and sort, takes accepted offers (lowering them and the gold), places own
// offers (the fee taken), cancels them and lists them with the history; and
// a store whose catalogue has two categories, a verified-only offer and an
// outfit offer, whose purchases, rewards and claims change the crystals.
// Money changes are told with the statistics message. Given the storage
// scene's depot, the goods of an accepted offer go into it or come out of
// it (an offer the depot cannot take or does not hold is refused). An own
// sell offer sets its goods aside (from the depot, or the crystals), an
// own buy offer its gold, and cancelling gives them back; one the purse or
// the depot cannot cover is refused with a screen line.
// Messages are contents (opcode and fields, no frame). One per connection,
// on the server thread.

#include "Purse.h"
#include "WorldScene.h"

#include "base/Position.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <memory>

class TradeScene;

class MarketScene
{
public:
    struct Types
    {
        std::uint16_t board = 0;  // 0: no market scene
        std::uint16_t sword = 0;
        std::uint16_t shield = 0;
        std::uint16_t potion = 0;   // stackable
        std::uint16_t amulet = 0;
        std::uint16_t outfitBox = 0;  // the store's outfit offer
        std::uint16_t crystal = 0;    // the crystals as goods: offered from the purse
        std::uint32_t maleLook = 0, femaleLook = 0;
        std::uint32_t categoryText = 0;  // the store's category names: this + category id
        std::uint32_t offerText = 0;     // description texts: this, + 1 (verified only), + 2 (outfit)
        // The balances the player entered with, unless a purse is shared.
        std::uint64_t gold = 0, crystals = 0, unverified = 0;
    };

    static constexpr int kPageSize = 4;
    static constexpr std::uint64_t kLeastFee = 50;
    // The screen lines that refuse an own offer, or its cancelling.
    static constexpr const char *kNoGold = "You do not have enough gold.";
    static constexpr const char *kNoCrystals = "You do not have enough crystals.";
    static constexpr const char *kNotInDepot = "Your depot does not hold that many.";
    static constexpr const char *kNoDepotRoom = "Your depot has no room for them.";

    // Takes and pays from the purse given, or from one of its own holding
    // the types' balances. The fee of an own offer is 1% of its total for an
    // account with premium days left (as the session start tells them),
    // else 3%.
    MarketScene(const Types &types, const Position &player, std::shared_ptr<Purse> purse = nullptr,
                std::uint16_t level = WorldScene::Player().level, std::uint32_t premiumDays = 0);

    // The board on its tile, and the balances.
    QList<QByteArray> Enter() const;
    // The board on its tile.
    QList<QByteArray> Placements() const;
    // The answer to a request (opcode and frame as received); none for a
    // request that is not the scene's or does not check out.
    QList<QByteArray> Answer(std::uint8_t opcode, const QByteArray &frame);

    // The depot the goods bought go into and the goods sold come from;
    // null: goods go nowhere and come from nowhere.
    void UseDepot(TradeScene *depot) { m_depot = depot; }

    Position BoardAt() const { return m_board; }
    std::uint64_t Gold() const { return m_purse->gold; }
    std::uint64_t Crystals() const { return m_purse->crystals; }
    std::uint64_t Unverified() const { return m_purse->unverified; }

private:
    struct Offer
    {
        std::uint32_t id;
        std::uint8_t kind;  // 0 buy, 1 sell
        std::uint16_t type;
        std::uint32_t amount;
        QByteArray seller;  // empty: the player's own
        std::uint64_t price;
        std::uint64_t time;
    };
    struct Sale
    {
        std::uint16_t type;
        std::uint32_t amount;
        std::uint64_t price;
        std::uint8_t kind;  // 1 a sale
    };
    struct StoreOffer
    {
        std::uint32_t id;
        std::uint16_t type;
        std::uint8_t category;
        bool verifiedOnly;
        std::uint32_t price;
        std::uint32_t text;
    };

    QByteArray Page(std::uint8_t kind, std::uint16_t page, std::uint8_t sort, std::uint16_t category,
                    const QList<std::uint32_t> &ids) const;
    QByteArray OwnOffers(std::uint8_t kind) const;
    QByteArray History() const;
    QByteArray Statistics() const;
    QByteArray Catalogue() const;
    QByteArray Rewards() const;
    QByteArray StoreHistory() const;
    std::uint8_t CategoryOf(std::uint16_t type) const;
    QList<QByteArray> Accept(const QByteArray &frame);
    QList<QByteArray> Add(const QByteArray &frame);
    QList<QByteArray> Cancel(const QByteArray &frame);
    QList<QByteArray> Purchase(std::uint32_t offerId);

    Types m_types;
    Position m_board;
    QList<Offer> m_offers;
    QList<Sale> m_history;
    QList<StoreOffer> m_store;
    QList<std::pair<std::uint32_t, std::uint16_t>> m_rewards;  // key and type
    struct StorePurchase
    {
        std::uint16_t type;
        std::uint32_t price;
        double seconds;  // since 1970, when it was made
    };
    QList<StorePurchase> m_purchases;
    std::uint32_t m_nextId = 500;
    // The market's now: when the server's first market began, so that
    // every connection's offers carry the same times and those placed run
    // out a month later by the player's clock too.
    std::uint64_t m_clock = StartOfMarkets();
    static std::uint64_t StartOfMarkets();
    std::shared_ptr<Purse> m_purse;
    std::uint16_t m_level;  // the player's, as its statistics tell it
    std::uint64_t m_feePercent;
    TradeScene *m_depot = nullptr;
};
