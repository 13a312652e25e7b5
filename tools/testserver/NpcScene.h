#pragma once
// The merchant the local test server puts beside a player in the world: a
// creature of kind 'N' that talks (trade, a new vocation, goodbye), offers
// goods in every currency, buys with the player's carried and depot counts,
// and changes vocations. It keeps a small shop of its own per connection:
// balances, counts and stock change with each trade it accepts, which it
// answers with the offer anew, the balances and the stock. Given the items
// scene's bag and the storage scene's depot, it counts, takes and gives
// what they hold instead of counts of its own (what is worn is not for
// sale; a purchase the bag has no room for is refused whole, with a
// screen message). A trade
// request whose bytes do not check out changes nothing and is answered by
// nothing. With malformed offers set it sends a trade offer the client must
// refuse. Lives on the server thread.

#include "Purse.h"
#include "WorldScene.h"

#include "base/Position.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QVector>
#include <cstdint>
#include <memory>

class ItemsScene;
class TradeScene;

class NpcScene
{
public:
    // The item and look types the merchant deals in.
    struct Types
    {
        std::uint16_t look = 0;  // the merchant's outfit; 0: no merchant
        std::uint16_t potion = 0;  // stackable, in limited stock with an end time
        std::uint16_t sword = 0;
        std::uint16_t shield = 0;
        std::uint16_t torch = 0;
        std::uint16_t bag = 0;
        std::uint16_t coins = 0;  // stackable; bought with potions
        bool malformedOffers = false;
    };

    static constexpr std::uint32_t kMerchantId = 0x40000042;
    static constexpr std::uint32_t kTradeValue = 100;

    // Trades with the purse given, or with one of its own (5000 gold, 40
    // crystals, 300 and 25 of the other balances).
    NpcScene(const Types &types, const Position &player, std::shared_ptr<Purse> purse = nullptr,
             std::uint16_t level = WorldScene::Player().level);

    // The merchant beside the player and the balances it trades with.
    QList<QByteArray> Enter() const;
    // The merchant beside the player.
    QList<QByteArray> Placements() const;
    // The answer to a request (opcode and frame as received); none for a
    // request that is not the merchant's or does not check out.
    QList<QByteArray> Answer(std::uint8_t opcode, const QByteArray &frame);
    // True for the opcodes of the requests Answer takes.
    static bool Takes(std::uint8_t opcode);
    void SetMalformedOffers(bool on) { m_types.malformedOffers = on; }
    // The bag and the depot the player's goods are in; null: the scene's own counts.
    void UseStorage(ItemsScene *bag, TradeScene *depot)
    {
        m_bag = bag;
        m_depotScene = depot;
    }

    // Message contents (opcode and fields) the scene sends.
    QByteArray Conversation() const;
    QByteArray Offer() const;
    QByteArray Stock() const;
    QByteArray Statistics() const;
    QByteArray VocationOffer() const;

    // What the shop holds now.
    std::uint64_t Gold() const { return m_purse->gold; }
    std::uint32_t Carried(std::uint32_t type) const;
    std::uint32_t Depot(std::uint32_t type) const;
    std::uint8_t MainVocation() const { return m_main; }
    // The player's vocations as the scene starts.
    void SetVocations(std::uint8_t main, std::uint8_t sub)
    {
        m_main = main;
        m_sub = sub;
    }
    std::uint8_t SubVocation() const { return m_sub; }

private:
    struct Line
    {
        std::uint16_t type;
        std::uint8_t currency;
        std::uint64_t price;
        std::uint32_t currencyItem = 0;
    };
    QList<QByteArray> Trade(const QByteArray &frame);
    // What the balance of a line's currency holds now.
    std::uint64_t Balance(const Line &line) const;
    void Pay(const Line &line, std::uint64_t cost, QVector<QByteArray> &out);
    void Earn(const Line &line, std::uint64_t amount);
    // How many things of the type one unit of a buy line is.
    std::uint32_t Unit(std::uint16_t type) const { return type == m_types.coins ? 10 : 1; }

    Types m_types;
    Position m_at;
    QList<Line> m_buy;
    QList<Line> m_sell;
    std::uint64_t m_endTime = 0;
    std::shared_ptr<Purse> m_purse;
    std::uint16_t m_level;  // the player's, as its statistics tell it
    QMap<std::uint32_t, std::uint32_t> m_carried;
    QMap<std::uint32_t, std::uint32_t> m_depot;
    QMap<std::uint32_t, std::uint32_t> m_stock;  // limited buy lines
    ItemsScene *m_bag = nullptr;
    TradeScene *m_depotScene = nullptr;
    std::uint8_t m_main = 1;
    std::uint8_t m_sub = 0;
};
