/*
 * Plays the market board, the store and the reward list for one connection, turning requests into
 * message contents. Answer picks the work by opcode and hands the whole frame to Accept, Add or
 * Cancel, which read it with their own reader and run their checks before they change the offers
 * or the purse. The purse may be shared with other scenes, so each change of money is followed by
 * Statistics. One list, m_offers, holds the book and the player's own offers: an empty seller
 * marks an own one, which can be cancelled but not accepted.
 */
#include "MarketScene.h"

#include "FieldReader.h"
#include "FieldWriter.h"
#include "MarketCategories.h"
#include "TradeScene.h"
#include "WorldScene.h"

#include <QDateTime>
#include <algorithm>
#include <cstdlib>

namespace {

// Reads a 64-bit field sent as two 32-bit halves, the low one first. The low half has its own
// statement because the operands of | may be evaluated in either order, and the high half is
// widened before the shift, since shifting a 32-bit value by 32 is undefined.
std::uint64_t Take64(FieldReader &r)
{
    const std::uint64_t low = r.Take(4);
    return low | std::uint64_t(r.Take(4)) << 32;
}

} // namespace

// The static is set by the first call and kept until the process ends, so a market made hours
// later still starts from the same moment.
std::uint64_t MarketScene::StartOfMarkets()
{
    static const std::uint64_t start = std::uint64_t(QDateTime::currentMSecsSinceEpoch());
    return start;
}

MarketScene::MarketScene(const Types &types, const Position &player, std::shared_ptr<Purse> purse,
                         std::uint16_t level, std::uint32_t premiumDays)
    : m_types(types), m_board(player.x, std::uint16_t(player.y + 3), player.z),
      m_purse(purse ? std::move(purse) : std::make_shared<Purse>(Purse{types.gold, types.crystals, types.unverified})),
      m_level(level), m_feePercent(premiumDays != 0 ? 1 : 3)
{
    const std::uint64_t later = m_clock + 7 * 86400000ull;
    const struct { std::uint8_t kind; std::uint16_t type; std::uint32_t amount; const char *seller; std::uint64_t price; }
        book[] = {
            {1, types.sword, 1, "Bruna", 1200},   {1, types.sword, 2, "Caio", 1150},
            {1, types.shield, 1, "Dora", 800},    {1, types.potion, 250, "Edu", 45},
            {1, types.potion, 70000, "Fabi", 40}, {1, types.amulet, 1, "Gil", 98000},
            {1, types.shield, 3, "Hana", 760},    {1, types.potion, 12, "<b>Ivo</b>", 50},
            {1, types.sword, 1, "Jade", 1300},    {0, types.sword, 2, "Kai", 900},
            {0, types.potion, 500, "Lia", 30},    {0, types.shield, 1, "Max", 600},
            {0, types.amulet, 1, "Nina", 90000},  {0, types.potion, 100, "Otto", 35},
        };
    std::uint32_t id = 100;
    // These fourteen offers get ids 100 to 113. Braced initialisers run left to right, so later +
    // id sees the id already raised: the first offer has id 100 and time later + 101.
    for (const auto &b : book)
        m_offers.push_back({id++, b.kind, b.type, b.amount, QByteArray(b.seller), b.price, later + id});
    // The player's own two, ids 114 and 115: a sell offer still running and a buy offer that ran
    // out an hour before the market's clock. m_nextId starts at 500, clear of both.
    m_offers.push_back({id++, 1, types.potion, 20, QByteArray(), 44, later});
    m_offers.push_back({id++, 0, types.sword, 1, QByteArray(), 1000, m_clock - 3600000});
    m_history = {{types.sword, 1, 1100, 0}, {types.potion, 40, 42, 1}, {types.shield, 1, 700, 2}};
    m_store = {{1, types.potion, 1, false, 10, types.offerText},
               {2, types.amulet, 1, true, 60, types.offerText + 1},
               {3, types.sword, 1, false, 35, types.offerText},
               {4, types.outfitBox, 2, false, 120, types.offerText + 2}};
    m_rewards = {{70, types.potion}, {71, types.shield}};
}

QList<QByteArray> MarketScene::Enter() const { return Placements() << Statistics(); }

QList<QByteArray> MarketScene::Placements() const
{
    FieldWriter tile;
    tile.U8(0x70).Pos(m_board).U32(1).U16(m_types.board).U8(0);
    return {tile.bytes};
}

std::uint8_t MarketScene::CategoryOf(std::uint16_t type) const
{
    return MarketGoods{m_types.sword, m_types.shield, m_types.potion, m_types.amulet}.CategoryOf(type);
}

// Filters the book, sorts what is left and cuts out one page. Category 0 and an empty ids list
// each mean no filter; own offers are left to OwnOffers.
QByteArray MarketScene::Page(std::uint8_t kind, std::uint16_t page, std::uint8_t sort, std::uint16_t category,
                             const QList<std::uint32_t> &ids) const
{
    QList<Offer> found;
    for (const Offer &o : m_offers) {
        if (o.kind == kind && !o.seller.isEmpty() && (category == 0 || CategoryOf(o.type) == category)
            && (ids.isEmpty() || ids.contains(o.type)))
            found.push_back(o);
    }
    // Stable, so offers that compare equal keep the book's order; an unknown sort makes all of
    // them equal and leaves that order as it is.
    std::stable_sort(found.begin(), found.end(), [sort](const Offer &a, const Offer &b) {
        switch (sort) {
        case 1:
        case 2: return a.type < b.type;
        case 3: return a.seller < b.seller;
        case 4: return a.amount < b.amount;
        case 5: return a.price < b.price;
        default: return false;
        }
    });
    // Rounds up: the nine sell offers of a new book give (9 + 3) / 4 = 3 pages.
    const int pages = (int(found.size()) + kPageSize - 1) / kPageSize;
    // Page 0 becomes 1, and a page past the end becomes the last. With nothing found both bounds
    // are 0, because std::clamp needs a lower bound no greater than the upper.
    const int shown = std::clamp(int(page), pages ? 1 : 0, pages);
    FieldWriter w;
    w.U8(0xc9).U8(kind).U16(std::uint16_t(shown)).U16(std::uint16_t(pages));
    const int from = std::max(shown - 1, 0) * kPageSize;
    const int n = std::clamp(int(found.size()) - from, 0, kPageSize);
    w.U8(std::uint8_t(n));
    for (int i = from; i < from + n; ++i) {
        const Offer &o = found[i];
        w.U32(o.id).U32(o.type).U16(0).Str(o.seller).U32(o.amount).U64(o.price).U64(o.time);
    }
    return w.bytes;
}

QByteArray MarketScene::OwnOffers(std::uint8_t kind) const
{
    QList<Offer> own;
    for (const Offer &o : m_offers) {
        if (o.seller.isEmpty() && o.kind == kind)
            own.push_back(o);
    }
    FieldWriter w;
    w.U8(0xca).U8(kind).U16(std::uint16_t(own.size()));
    for (const Offer &o : own)
        w.U32(o.id).U32(o.type).U16(0).U32(o.amount).U64(o.price).U64(o.time);
    return w.bytes;
}

QByteArray MarketScene::History() const
{
    FieldWriter w;
    w.U8(0xc3).U8(std::uint8_t(m_history.size()));
    // Sales keep no time of their own: they are shown an hour apart in list order, the first 23
    // hours before the clock, because when is raised before it is written.
    std::uint64_t when = m_clock - 86400000;
    for (const Sale &s : m_history)
        w.U32(s.type).U32(s.amount).U64(s.price).U64(when += 3600000).U8(s.kind);
    return w.bytes;
}

QByteArray MarketScene::Statistics() const
{
    return WorldScene::PlayerStats(m_level, *m_purse);
}

// Takes part or all of another's offer: 100 of the 250 potions at 45 cost 4500 gold and leave 150.
// Id, time, type and kind must all match, or the request gets no answer.
QList<QByteArray> MarketScene::Accept(const QByteArray &frame)
{
    FieldReader r(frame);
    const std::uint8_t side = std::uint8_t(r.Take(1));
    const std::uint32_t type = r.Take(4), amount = r.Take(2), id = r.Take(4);
    const std::uint64_t time = Take64(r);
    const auto it = std::find_if(m_offers.begin(), m_offers.end(), [&](const Offer &o) {
        return o.id == id && o.time == time && o.type == type && o.kind == side && !o.seller.isEmpty();
    });
    if (!r.ok() || it == m_offers.end() || amount == 0 || amount > it->amount)
        return {};
    // Cannot overflow: only the constructor gives offers a seller, so the price is 98000 at most,
    // and the amount came from two bytes.
    const std::uint64_t cost = std::uint64_t(amount) * it->price;
    QVector<QByteArray> goods;
    if (side == 1) {  // buying from a sell offer: the goods go into the depot
        // Gold is tested before the depot is asked, because GiveToDepot puts the goods in; no
        // refusal may come after it.
        if (cost > m_purse->gold)
            return {WorldScene::ScreenLine(kNoGold)};
        if (m_depot && !m_depot->GiveToDepot(it->type, amount, goods))
            return {WorldScene::ScreenLine(kNoDepotRoom)};
        m_purse->gold -= cost;
    } else {  // selling into a buy offer: the goods come from the depot
        if (m_depot && !m_depot->TakeFromDepot(it->type, amount, goods))
            return {WorldScene::ScreenLine(kNotInDepot)};
        m_purse->gold += cost;
    }
    // The history tells the player's side, so the kind is turned round: accepting a sell offer is
    // a purchase, stored as 0.
    m_history.push_back({it->type, amount, it->price, std::uint8_t(side == 1 ? 0 : 1)});
    it->amount -= amount;
    if (it->amount == 0)
        m_offers.erase(it);
    return goods.toList() << Statistics();
}

// Places an own offer. The refusals come before the purse changes, and the depot is asked last
// because TakeFromDepot moves the goods.
QList<QByteArray> MarketScene::Add(const QByteArray &frame)
{
    FieldReader r(frame);
    const std::uint8_t kind = std::uint8_t(r.Take(1));
    const std::uint32_t type = r.Take(4), amount = r.Take(2);
    const std::uint64_t price = Take64(r);
    r.Take(1);
    // The zero test on amount must come before the division. The bound keeps amount * price below
    // 2^63, so the total with its fee, and the refund in Cancel, fit 64 bits.
    if (!r.ok() || kind > 1 || type == 0 || amount == 0 || price == 0 || price > (~0ull >> 1) / amount)
        return {};
    const std::uint64_t total = amount * price;
    // Hundreds and remainder are charged apart because percent times the whole total could
    // overflow: 20150 at 3% is 3 * 201 + 3 * 50 / 100 = 603 + 1 = 604. A total of 1000 would give
    // 30 and is raised to the least fee of 50.
    const std::uint64_t fee =
        std::max(kLeastFee, m_feePercent * (total / 100) + m_feePercent * (total % 100) / 100);
    // A buy offer sets its gold aside with the fee; a sell offer its goods.
    const bool crystals = kind == 1 && m_types.crystal != 0 && type == m_types.crystal;
    // The fee is compared first, so gold - fee cannot wrap. With 1000 gold, a buy offer for ten at
    // 95 just passes: 950 and the least fee of 50.
    if (fee > m_purse->gold || (kind == 0 && total > m_purse->gold - fee))
        return {WorldScene::ScreenLine(kNoGold)};
    if (crystals && amount > m_purse->crystals)
        return {WorldScene::ScreenLine(kNoCrystals)};
    QVector<QByteArray> goods;
    if (kind == 1 && !crystals && m_depot && !m_depot->TakeFromDepot(std::uint16_t(type), amount, goods))
        return {WorldScene::ScreenLine(kNotInDepot)};
    m_purse->gold -= fee + (kind == 0 ? total : 0);
    if (crystals)
        m_purse->crystals -= amount;
    m_offers.push_back({m_nextId++, kind, std::uint16_t(type), amount, QByteArray(), price, m_clock + 30 * 86400000ull});
    return goods.toList() << Statistics() << OwnOffers(kind);
}

// Finds own offers only, by id and time together. The fee is not given back.
QList<QByteArray> MarketScene::Cancel(const QByteArray &frame)
{
    FieldReader r(frame);
    const std::uint32_t id = r.Take(4);
    const std::uint64_t time = Take64(r);
    const auto it = std::find_if(m_offers.begin(), m_offers.end(), [&](const Offer &o) {
        return o.id == id && o.time == time && o.seller.isEmpty();
    });
    if (!r.ok() || it == m_offers.end())
        return {};
    // What the offer set aside comes back: its gold, its crystals or its goods.
    QVector<QByteArray> goods;
    if (it->kind == 0) {
        m_purse->gold += std::uint64_t(it->amount) * it->price;
    } else if (m_types.crystal != 0 && it->type == m_types.crystal) {
        m_purse->crystals += it->amount;
    } else if (m_depot && !m_depot->GiveToDepot(it->type, it->amount, goods)) {
        // Returning before the erase leaves the offer standing, so it can be cancelled later, once
        // the depot has room.
        return {WorldScene::ScreenLine(kNoDepotRoom)};
    }
    m_offers.erase(it);
    return goods.toList() << Statistics() << FieldWriter().U8(0xc4).U32(id).bytes;
}

QByteArray MarketScene::Catalogue() const
{
    FieldWriter w;
    w.U8(0xef).U8(2);
    for (std::uint8_t id = 1; id <= 2; ++id)
        w.U8(id).U8(0).U32(m_types.categoryText + id).U32(0);
    w.U16(std::uint16_t(m_store.size()));
    for (const StoreOffer &o : m_store)
        w.U32(o.id).U32(o.type).U8(o.type == m_types.potion ? 10 : 1).U32(o.text).U8(o.category)
            .U8(o.verifiedOnly ? 1 : 0).U32(o.price).U32(o.verifiedOnly ? o.text : 0);
    w.U16(1).U32(m_types.outfitBox).U32(m_types.maleLook).U32(m_types.femaleLook).U8(0);
    return w.bytes;
}

QByteArray MarketScene::Rewards() const
{
    FieldWriter w;
    w.U8(0x63).U16(std::uint16_t(m_rewards.size()));
    for (const auto &reward : m_rewards)
        w.U32(reward.first).U32(reward.second).U64(0).U32(m_types.offerText);
    return w.bytes;
}

QByteArray MarketScene::StoreHistory() const
{
    FieldWriter w;
    w.U8(0x64).U32(std::uint32_t(m_purchases.size()));
    for (const StorePurchase &p : m_purchases)
        w.U32(p.type).U32(p.price).F64(p.seconds);
    return w.bytes;
}

// Changes only the purse and the purchase history; the offer stays in the store. An unknown id or
// too small a balance gets no answer.
QList<QByteArray> MarketScene::Purchase(std::uint32_t offerId)
{
    const auto it = std::find_if(m_store.begin(), m_store.end(), [offerId](const StoreOffer &o) { return o.id == offerId; });
    if (it == m_store.end())
        return {};
    // Unverified crystals go first, except where only verified ones pay.
    std::uint64_t price = it->price;
    if (!it->verifiedOnly) {
        const std::uint64_t fromUnverified = std::min(price, m_purse->unverified);
        // Tested before the unverified crystals are taken, so a refused purchase costs nothing. At
        // a price of 10 with 4 unverified, the other 6 must be there.
        if (m_purse->crystals < price - fromUnverified)
            return {};
        m_purse->unverified -= fromUnverified;
        price -= fromUnverified;
    }
    if (m_purse->crystals < price)
        return {};
    m_purse->crystals -= price;
    // Records the full it->price, as price has by now lost the part paid with unverified crystals.
    m_purchases.push_back({it->type, it->price, double(QDateTime::currentMSecsSinceEpoch()) / 1000});
    return {Statistics()};
}

QList<QByteArray> MarketScene::Answer(std::uint8_t opcode, const QByteArray &frame)
{
    FieldReader r(frame);
    switch (opcode) {
    case 0x90:    // use on the map: the board itself
    case 0x95: {  // act on the own tile: next to the board
        const Position at = r.Pos();
        // Use must name the board's own tile; acting may come from that tile or the eight around
        // it, on the same floor.
        const bool near = opcode == 0x90 ? at == m_board
                                         : at.z == m_board.z && std::abs(at.x - m_board.x) <= 1
                                               && std::abs(at.y - m_board.y) <= 1;
        if (!r.ok() || !near)
            return {};
        return {FieldWriter().U8(0xee).U32(0).Str(QByteArray()).bytes};
    }
    case 0xcd: {
        const std::uint8_t kind = std::uint8_t(r.Take(1));
        const std::uint16_t category = std::uint16_t(r.Take(2)), page = std::uint16_t(r.Take(2));
        const std::uint8_t sort = std::uint8_t(r.Take(1));
        r.Take(1);
        const std::uint32_t n = r.Take(2);
        QList<std::uint32_t> ids;
        // Stops at the first failed read, so a large count in a short frame does not fill the
        // list.
        for (std::uint32_t i = 0; i < n && r.ok(); ++i)
            ids.push_back(r.Take(4));
        if (!r.ok() || kind > 1)
            return {};
        return {Page(kind, page, sort, category, ids)};
    }
    case 0xc1: return Accept(frame);
    case 0xc2: return Add(frame);
    case 0xce: {
        const std::uint8_t kind = std::uint8_t(r.Take(1));
        if (!r.ok() || kind > 1)
            return {};
        return {OwnOffers(kind)};
    }
    // An opcode differs by direction: received, 0xc4 asks for both own lists and the history; sent
    // by Cancel, it tells that an offer is gone.
    case 0xc4: return {OwnOffers(0), OwnOffers(1), History()};
    case 0xc5: return Cancel(frame);
    case 0x68: {  // an item dragged into the new-offer form
        r.Take(4);
        r.Take(2);
        if (!r.ok())
            return {};
        return {FieldWriter().U8(0xc1).U8(3).bytes};
    }
    case 0xe9: return {Catalogue()};
    case 0xc6: {
        const std::uint32_t id = r.Take(4);
        return r.ok() ? Purchase(id) : QList<QByteArray>();
    }
    case 0xc7: return {StoreHistory()};
    case 0xb9: return {Rewards()};
    case 0xba: {
        const std::uint32_t key = r.Take(4), type = r.Take(4);
        const auto it = std::find_if(m_rewards.begin(), m_rewards.end(),
                                     [&](const auto &reward) { return reward.first == key && reward.second == type; });
        if (!r.ok() || it == m_rewards.end())
            return {};
        // Removed before Rewards is built, so the list sent back lacks it and the same claim finds
        // nothing a second time.
        m_rewards.erase(it);
        m_purse->crystals += 25;  // each claim comes with crystals
        return {Statistics(), Rewards()};
    }
    default: return {};
    }
}
