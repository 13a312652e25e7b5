#include "NpcScene.h"

#include "FieldReader.h"
#include "TestServer.h"
#include "WorldScene.h"

#include <QDateTime>
#include <limits>

namespace {

constexpr std::uint32_t kUnlimited = 0xFFFFFFFF;
constexpr std::uint8_t kDepotAllowed = 3;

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
    m_buy = {{t.potion, 'G', 45}, {t.sword, 'G', 1200}, {t.shield, 'C', 8}, {t.torch, 'E', 12}, {t.bag, 'T', 2},
             {t.coins, 'I', 1, t.potion}};
    m_sell = {{t.sword, 'G', 400}, {t.potion, 'G', 20}, {t.shield, 'C', 3}};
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
        const bool limited = m_stock.contains(l.type);
        o.U64(l.price).U32(limited ? m_stock.value(l.type) : kUnlimited).U64(limited ? m_endTime : 0);
    }
    o.U16(std::uint32_t(m_sell.size()));
    for (const Line &l : m_sell) {
        o.Item(l.type, l.type == m_types.potion).U8(l.currency).U64(l.price);
        o.U32(m_carried.value(l.type)).U32(m_depot.value(l.type));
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
    for (int v = 0; v < 5; ++v)
        o.U16(levels[v]).U32(150 + 20 * std::uint32_t(v)).U32(220).U32(30 + 40 * std::uint32_t(v)).U32(200);
    return o.bytes;
}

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
    const std::uint8_t storage = side == 0 ? std::uint8_t(r.Take(1)) : 0;
    // The request must be exactly its fields.
    if (!r.ok() || side > 1 || storage > 2 || frame.size() != 13 + 3 + 6 * int(n) + (side ? 0 : 1))
        return {};
    const QList<Line> &offer = side ? m_buy : m_sell;
    for (const auto &[type, amount] : lines) {
        const Line *line = nullptr;
        for (const Line &l : offer)
            if (l.type == type)
                line = &l;
        if (!line || amount == 0)
            return {};
        std::uint64_t cost = 0;
        if (!Multiply(line->price, amount, cost))
            return {};
        if (side == 1) {
            if (m_stock.contains(type) && m_stock.value(type) < amount)
                return {};
            if (!Pay(*line, cost))
                return {};
            if (m_stock.contains(type))
                m_stock[type] -= amount;
            m_carried[type] += amount;
        } else {
            std::uint32_t fromCarried = storage == 1 ? 0 : std::min(amount, m_carried.value(type));
            const std::uint32_t fromDepot = amount - fromCarried;
            if (storage == 0 && fromDepot != 0)
                return {};
            if (fromDepot > m_depot.value(type))
                return {};
            m_carried[type] -= fromCarried;
            m_depot[type] -= fromDepot;
            Earn(*line, cost);
        }
    }
    // The offer again, so the sell lines count what changed hands.
    return {Offer(), Statistics(), Stock()};
}

bool NpcScene::Pay(const Line &line, std::uint64_t cost)
{
    switch (line.currency) {
    case 'G':
        if (cost > m_purse->gold)
            return false;
        m_purse->gold -= cost;
        return true;
    case 'C':
        if (cost > m_purse->crystals)
            return false;
        m_purse->crystals -= cost;
        return true;
    case 'E':
        if (cost > m_purse->currencyE)
            return false;
        m_purse->currencyE -= std::uint32_t(cost);
        return true;
    case 'T':
        if (cost > m_purse->currencyT)
            return false;
        m_purse->currencyT -= std::uint32_t(cost);
        return true;
    default:  // paid in items
        if (cost > m_carried.value(line.currencyItem))
            return false;
        m_carried[line.currencyItem] -= std::uint32_t(cost);
        return true;
    }
}

void NpcScene::Earn(const Line &line, std::uint64_t amount)
{
    if (line.currency == 'C')
        m_purse->crystals += amount;
    else
        m_purse->gold += amount;
}
