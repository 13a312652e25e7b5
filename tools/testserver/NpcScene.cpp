/*
 * Plays a merchant who talks, trades and offers vocations. Answer follows the conversation: a talk
 * request brings the choices, and the number chosen brings the offer with its stock, the vocations
 * or the end. Trade then checks a whole request before it moves money and goods, and sends the
 * offer again with the new counts. Money lies in a purse that may be shared with other scenes;
 * goods come from the bag and the depot scene where these are set, otherwise from the scene's own
 * m_carried and m_depot.
 */
#include "NpcScene.h"

#include "FieldReader.h"
#include "ItemsScene.h"
#include "TestServer.h"
#include "TradeScene.h"
#include "WorldScene.h"

#include <QDateTime>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kUnlimited = 0xFFFFFFFF;
constexpr std::uint8_t kDepotAllowed = 3;
// The screen message that refuses a purchase the bag cannot hold.
const QByteArray kNoRoom = QByteArrayLiteral("You do not have enough room.");

// Each call appends and returns the same object, so a chain reads in the order sent. U64 goes low
// half first.
struct Out
{
    QByteArray bytes;
    Out &U8(std::uint32_t v) { TestServer::PutU8(bytes, std::uint8_t(v)); return *this; }
    Out &U16(std::uint32_t v) { TestServer::PutU16(bytes, std::uint16_t(v)); return *this; }
    Out &U32(std::uint32_t v) { TestServer::PutU32(bytes, v); return *this; }
    Out &U64(std::uint64_t v) { return U32(std::uint32_t(v)).U32(std::uint32_t(v >> 32)); }
    Out &Str(const QByteArray &s) { TestServer::PutString(bytes, s); return *this; }
    Out &Pos(const Position &p) { return U16(p.x).U16(p.y).U8(p.z); }
    // An item record: its type, a count for stacks, no attributes.
    Out &Item(std::uint16_t type, bool stack) { U16(type); if (stack) U8(1); return U8(0); }
};

// Tests by division before multiplying, since a wrapped product looks like any other number. An a
// of 0 skips the test, which would divide by it. On false, out is left as it was.
bool Multiply(std::uint64_t a, std::uint64_t b, std::uint64_t &out)
{
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
        return false;
    out = a * b;
    return true;
}

} // namespace

NpcScene::NpcScene(const Types &types, const Position &player, std::shared_ptr<Purse> purse, std::uint16_t level)
    : m_types(types), m_at(std::uint16_t(player.x + 1), std::uint16_t(player.y - 1), player.z),
      m_purse(purse ? std::move(purse) : std::make_shared<Purse>(Purse{5000, 40, 0, 300, 25})), m_level(level)
{
    const Types &t = m_types;
    // Currency 'I' is paid in items of the type named last, here potions; the other letters stand
    // for purse balances, as Balance reads them.
    m_buy = {{t.potion, 'G', 45}, {t.sword, 'G', 1200}, {t.shield, 'C', 8}, {t.torch, 'E', 12}, {t.bag, 'T', 2},
             {t.coins, 'I', 1, t.potion}};
    m_sell = {{t.sword, 'G', 400}, {t.potion, 'G', 20}, {t.shield, 'C', 3}};
    // These two tables count only while no bag or depot scene is set; Carried and Depot choose
    // between them.
    m_carried = {{t.sword, 1}, {t.potion, 12}};
    m_depot = {{t.sword, 2}, {t.potion, 30}};
    m_stock = {{t.potion, 50}};
    m_endTime = std::uint64_t(QDateTime::currentMSecsSinceEpoch()) + 2 * 3600 * 1000;
}

QList<QByteArray> NpcScene::Enter() const
{
    if (!m_types.look)
        return {};
    return Placements() << Statistics();
}

QList<QByteArray> NpcScene::Placements() const
{
    if (!m_types.look)
        return {};
    // A creature description of kind 'N': place, id, name, direction south,
    // speed, level, health, passable, blinking, outfit, no effects.
    Out merchant;
    merchant.U8(0x44).Pos(m_at).U32(kMerchantId).U8('N').Str("Tomas").U8(3).U16(220).U16(1).U8(100).U8(0).U8(0);
    merchant.U16(m_types.look).U8(0);
    return {merchant.bytes};
}

// The order of the choices fixes the numbers Answer receives with 0xe2: 1 to trade, 2 for a
// vocation, 3 to leave.
QByteArray NpcScene::Conversation() const
{
    return Out()
        .U8(0xe1)
        .U32(kMerchantId)
        .Str("Welcome, traveller! I trade in fine goods, and I can show you another way of life. What do you need?")
        .U8(3)
        .Str("I want to trade.")
        .Str("I want a new vocation.")
        .Str("Goodbye.\n")
        .bytes;
}

// Built anew from the current stock and counts, so after a trade it has to be made once the goods
// have moved.
QByteArray NpcScene::Offer() const
{
    Out o;
    o.U8(0xe2).U32(kMerchantId).Str("Take a look: fine wares for fair coin.").U32(kTradeValue).U8(kDepotAllowed);
    o.U16(std::uint32_t(m_buy.size()));
    for (const Line &l : m_buy) {
        const bool stack = l.type == m_types.potion || l.type == m_types.coins;
        o.Item(l.type, stack).U16(l.type == m_types.coins ? 10 : 1).U8(l.currency);
        if (l.currency == 'I')
            o.U32(l.currencyItem);
        // A sold-out type keeps its entry in m_stock, so it shows 0 left rather than unlimited.
        const bool limited = m_stock.contains(l.type);
        o.U64(l.price).U32(limited ? m_stock.value(l.type) : kUnlimited).U64(limited ? m_endTime : 0);
    }
    o.U16(std::uint32_t(m_sell.size()));
    for (const Line &l : m_sell) {
        o.Item(l.type, l.type == m_types.potion).U8(l.currency).U64(l.price);
        o.U32(Carried(l.type)).U32(Depot(l.type));
    }
    return o.bytes;
}

QByteArray NpcScene::Stock() const
{
    Out o;
    o.U8(0xe3).U16(std::uint32_t(m_stock.size()));
    for (auto it = m_stock.begin(); it != m_stock.end(); ++it)
        o.U32(it.key()).U32(it.value());
    return o.bytes;
}

QByteArray NpcScene::Statistics() const
{
    // The balances leave the points the world gave alone.
    return WorldScene::PlayerStats(m_level, *m_purse);
}

QByteArray NpcScene::VocationOffer() const
{
    Out o;
    o.U8(0xe9).U32(kMerchantId).Str("Choose a new path; what you learned in each vocation stays with you.");
    const std::uint16_t levels[5] = {8, 3, 12, 1, 5};
    // m_main counts from 1 and v from 0. A vocation not played gets computed figures: v = 2 gives
    // 150 + 40 = 190 and 30 + 80 = 110.
    for (int v = 0; v < 5; ++v) {
        o.U16(levels[v]);
        // The vocation played shows the player's own figures.
        if (v + 1 == m_main)
            o.U32(WorldScene::kPlayerHealth).U32(WorldScene::kPlayerMaxHealth).U32(WorldScene::kPlayerMana)
                .U32(WorldScene::kPlayerMaxMana);
        else
            o.U32(150 + 20 * std::uint32_t(v)).U32(220).U32(30 + 40 * std::uint32_t(v)).U32(200);
    }
    return o.bytes;
}

// Has to name the same opcodes as the cases in Answer. 0xe1 is left out, being the conversation
// this scene sends.
bool NpcScene::Takes(std::uint8_t opcode) { return opcode == 0xe0 || (opcode >= 0xe2 && opcode <= 0xe3) || opcode == 0xe8; }

QList<QByteArray> NpcScene::Answer(std::uint8_t opcode, const QByteArray &frame)
{
    FieldReader r(frame);
    switch (opcode) {
    case 0xe0: {  // talk
        const std::uint32_t id = r.Take(4);
        if (r.ok() && id == kMerchantId)
            return {Conversation()};
        return {};
    }
    case 0xe2: {  // an answer, 1 for the first
        const std::uint32_t answer = r.Take(4);
        if (!r.ok())
            return {};
        if (answer == 1) {
            if (m_types.malformedOffers)
                return {Out().U8(0xe2).U32(kMerchantId).Str("Broken.").U32(kTradeValue).U8(4).U16(0).U16(0).bytes};
            return {Offer(), Stock()};
        }
        if (answer == 2)
            return {VocationOffer()};
        if (answer == 3)
            return {Out().U8(0xe0).bytes};
        return {};
    }
    case 0xe3:
        return Trade(frame);
    case 0xe8: {  // the vocations chosen
        const std::uint8_t main = std::uint8_t(r.Take(1)), sub = std::uint8_t(r.Take(1));
        // sub may be 0 but may not equal main. A choice outside the ranges leaves both as they
        // were, and neither outcome is answered.
        if (r.ok() && main >= 1 && main <= 5 && sub <= 5 && sub != main) {
            m_main = main;
            m_sub = sub;
        }
        return {};
    }
    default:
        return {};
    }
}

std::uint32_t NpcScene::Carried(std::uint32_t type) const
{
    return m_bag ? m_bag->BagCount(std::uint16_t(type)) : m_carried.value(type);
}

std::uint32_t NpcScene::Depot(std::uint32_t type) const
{
    return m_depotScene ? m_depotScene->DepotCount(std::uint16_t(type)) : m_depot.value(type);
}

// Works in two passes: the first prices and tests the lines, the second moves money and goods and
// can no longer refuse. Side 1 is the player buying, side 0 selling. A refusal gets no answer,
// except that a bag without room brings a screen line.
QList<QByteArray> NpcScene::Trade(const QByteArray &frame)
{
    FieldReader r(frame);
    const std::uint8_t side = std::uint8_t(r.Take(1));
    const std::uint32_t n = r.Take(2);
    QList<QPair<std::uint32_t, std::uint32_t>> lines;
    for (std::uint32_t i = 0; i < n && r.ok(); ++i) {
        const std::uint32_t type = r.Take(4);
        lines.push_back({type, r.Take(2)});
    }
    // Only a sale carries this byte: 0 sells from what is carried, 1 from the depot, 2 from what
    // is carried first and then the depot. The size test below counts it too: a sale of two lines
    // must be 13 + 3 + 12 + 1 = 29 bytes.
    const std::uint8_t storage = side == 0 ? std::uint8_t(r.Take(1)) : 0;
    // The request must be exactly its fields.
    if (!r.ok() || side > 1 || storage > 2 || frame.size() != 13 + 3 + 6 * int(n) + (side ? 0 : 1))
        return {};
    const QList<Line> &offer = side ? m_buy : m_sell;
    // Every line is checked before any changes hands, so a refused trade
    // takes and gives nothing.
    struct Deal
    {
        // Points into m_buy or m_sell, so neither list may change until the second pass is done.
        const Line *line;
        std::uint32_t amount;
        std::uint64_t cost;
        std::uint32_t fromCarried = 0;
    };
    QList<Deal> deals;
    QMap<QPair<std::uint8_t, std::uint32_t>, std::uint64_t> due;  // by currency (and item)
    QMap<std::uint32_t, std::uint32_t> selling;                     // by type, from what is carried
    QMap<std::uint32_t, std::uint32_t> fromDepot;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> bought;
    for (const auto &[type, amount] : lines) {
        const Line *line = nullptr;
        for (const Line &l : offer)
            if (l.type == type)
                line = &l;
        if (!line || amount == 0)
            return {};
        Deal deal{line, amount, 0};
        if (!Multiply(line->price, amount, deal.cost))
            return {};
        if (side == 1) {
            if (m_stock.contains(type) && m_stock.value(type) < amount)
                return {};
            // Adds up the lines paid in the same currency, so that together they stay within the
            // balance. With 5000 gold, 3 swords for 3600 pass, but 40 potions for 1800 after them
            // fail, as 3600 is more than 5000 - 1800. Testing the cost alone first keeps that
            // subtraction from wrapping.
            std::uint64_t &sum = due[{line->currency, line->currencyItem}];
            if (deal.cost > Balance(*line) || sum > Balance(*line) - deal.cost)
                return {};
            sum += deal.cost;
            bought.push_back({std::uint16_t(type), amount * Unit(std::uint16_t(type))});
        } else {
            // What earlier lines of this type claimed is no longer free. With 12 potions carried
            // and storage 2, a line of 10 leaves 2, so a following line of 5 takes 2 from there
            // and 3 from the depot; with storage 0 it is refused.
            const std::uint32_t carried = Carried(type) - selling.value(type);
            deal.fromCarried = storage == 1 ? 0 : std::min(amount, carried);
            const std::uint32_t depot = amount - deal.fromCarried;
            if (storage == 0 && depot != 0)
                return {};
            if (depot > Depot(type) - fromDepot.value(type))
                return {};
            selling[type] += deal.fromCarried;
            fromDepot[type] += depot;
        }
        deals.push_back(deal);
    }
    // Asks about the whole purchase at once, since goods that fit one by one may not fit together,
    // and does so before Pay takes anything.
    if (side == 1 && m_bag && !m_bag->BagTakes(bought))
        return {WorldScene::ScreenLine(kNoRoom)};
    QVector<QByteArray> changes;
    for (const Deal &deal : deals) {
        const std::uint32_t type = deal.line->type;
        if (side == 1) {
            Pay(*deal.line, deal.cost, changes);
            if (m_stock.contains(type))
                m_stock[type] -= deal.amount;
            if (m_bag)
                m_bag->GiveAmountToBag(std::uint16_t(type), deal.amount * Unit(std::uint16_t(type)), changes);
            else
                m_carried[type] += deal.amount;
        } else {
            const std::uint32_t depot = deal.amount - deal.fromCarried;
            if (m_bag)
                m_bag->TakeAmountFromBag(std::uint16_t(type), deal.fromCarried, changes);
            else
                m_carried[type] -= deal.fromCarried;
            if (m_depotScene)
                m_depotScene->TakeFromDepot(std::uint16_t(type), depot, changes);
            else
                m_depot[type] -= depot;
            Earn(*deal.line, deal.cost);
        }
    }
    // The goods moved, then the offer again, so the sell lines count what
    // changed hands.
    return changes.toList() << Offer() << Statistics() << Stock();
}

std::uint64_t NpcScene::Balance(const Line &line) const
{
    switch (line.currency) {
    case 'G': return m_purse->gold;
    case 'C': return m_purse->crystals;
    case 'E': return m_purse->currencyE;
    case 'T': return m_purse->currencyT;
    default: return Carried(line.currencyItem);  // paid in items
    }
}

// Relies on Trade having held the cost against Balance: the amounts are unsigned and would wrap.
// Only a payment in items from the bag passes out on for messages; the purse is told by
// Statistics.
void NpcScene::Pay(const Line &line, std::uint64_t cost, QVector<QByteArray> &out)
{
    switch (line.currency) {
    case 'G': m_purse->gold -= cost; break;
    case 'C': m_purse->crystals -= cost; break;
    case 'E': m_purse->currencyE -= std::uint32_t(cost); break;
    case 'T': m_purse->currencyT -= std::uint32_t(cost); break;
    default:  // paid in items
        if (m_bag)
            m_bag->TakeAmountFromBag(std::uint16_t(line.currencyItem), std::uint32_t(cost), out);
        else
            m_carried[line.currencyItem] -= std::uint32_t(cost);
        break;
    }
}

// Anything but 'C' is paid in gold, which suits m_sell with its 'G' and 'C' lines; a sell line in
// another currency needs its own case here.
void NpcScene::Earn(const Line &line, std::uint64_t amount)
{
    if (line.currency == 'C')
        m_purse->crystals += amount;
    else
        m_purse->gold += amount;
}
