/*
 * Plays the depot, the mail, the magic box and trades with a partner against the player's bag.
 * Answer takes a client frame, picks the case by its opcode and returns the reply messages in the
 * order they are to be sent; mail requests go on to AnswerMail and uses of a map object to
 * UseOnMap. Items move between the bag, which the ItemsScene holds, and the cells kept here, and
 * the helpers append their messages to one shared list. The depot's page and filters are
 * remembered from the last page request, because later depot requests and change messages name
 * cells relative to them.
 */
#include "TradeScene.h"

#include "FieldReader.h"
#include "FieldWriter.h"
#include "ItemsScene.h"
#include "MarketCategories.h"
#include "WorldScene.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::uint8_t kBagLocation = 1;
// Depot entries on one page. DepotPage, DepotIndex and DepotChange have to reckon with the same
// size, or a cell number would point to a different entry in each.
constexpr std::uint32_t kPageSize = 78;
// Counted in entries, not units: a stack of 60 coins takes up one.
constexpr std::uint32_t kDepotCapacity = 500;
constexpr std::uint32_t kMailLimit = 100;

} // namespace

// The places are worked out once from where the player stands now and stay there when the player
// walks. The chest, mailbox and magic box share a column four tiles west, three rows apart.
TradeScene::TradeScene(const Types &types, const Position &player, ItemsScene &bag)
    : m_types(types), m_bag(bag), m_partnerAt(std::uint16_t(player.x - 1), std::uint16_t(player.y - 1), player.z),
      m_chestAt(std::uint16_t(player.x - 4), player.y, player.z),
      m_mailboxAt(std::uint16_t(player.x - 4), std::uint16_t(player.y - 3), player.z),
      m_magicBoxAt(std::uint16_t(player.x - 4), std::uint16_t(player.y + 3), player.z)
{
    const Types &t = types;
    // The two coin stacks are entries of their own, so six entries are used at the start and
    // DepotCount adds the coins up to 85.
    m_depot = {{t.sword, 1}, {t.shield, 1}, {t.coins, 60}, {t.potion, 12}, {t.torch, 1}, {t.coins, 25}};
    m_inside = {t.sword, t.potion, t.torch};
    Mail welcome{"Welcome to the post", 1700000000};
    welcome.cells[0] = {t.coins, 40};
    welcome.cells[7] = {t.potion, 3};
    Mail parcel{"A parcel from Mira", 1700086400};
    parcel.cells[0] = {t.shield, 1};
    m_received = {welcome, parcel};
}

// The record of one cell as it goes into a message. An empty cell is a 16-bit zero alone, while a
// filled one has the form the bag gives its own items, so its length differs.
QByteArray TradeScene::Record(const Thing &thing) const
{
    if (!thing)
        return FieldWriter().U16(0).bytes;
    return m_bag.ItemRecord(thing.type, thing.count);
}

// The messages that put the partner and then the three usable objects on the map. It changes
// nothing here, so it can be asked for again.
QVector<QByteArray> TradeScene::Enter() const
{
    // A player's creature description: the head as the merchant's, then the
    // three player bytes, no guild, rank, look, translucent, colours,
    // skull, shield, mark and no effects.
    FieldWriter partner;
    partner.U8(0x44).Pos(m_partnerAt).U32(kPartnerId).U8('P').Str("Kael").U8(3).U16(220).U16(12).U8(100).U8(0).U8(0);
    partner.U8(1).U8(0).U8(0).Str("").U16(0).U16(m_types.partnerLook).U8(0);
    for (const std::uint8_t colour : {58, 76, 94, 114, 0, 0})
        partner.U8(colour);
    partner.U8(0).U8(0).U8(0).U8(0);
    QVector<QByteArray> out{partner.bytes};
    for (const auto &thing : {std::pair<Position, std::uint16_t>{m_chestAt, m_types.chest}, {m_mailboxAt, m_types.mailbox},
                              {m_magicBoxAt, m_types.magicBox}}) {
        FieldWriter w;
        w.U8(0x70).Pos(thing.first).U32(1);
        // Map objects go through Record as things with a count of 1, so they are described the way
        // the bag describes its items.
        out.push_back(w.bytes + Record(Thing{thing.second, 1}));
    }
    return out;
}

// Hands the offered items to the bag, whose messages land in out. Each cell is emptied after its
// turn, so a second call finds nothing to give twice.
void TradeScene::ReturnOffered(QVector<QByteArray> &out)
{
    for (Thing &thing : m_ownTrade) {
        if (thing)
            m_bag.GiveToBag(0, thing.type, thing.count, out);
        thing = Thing{};
    }
}

// The messages for a new trade: first what returning the old offer causes, then the opening with
// the partner's name, then one message for each partner item, with slots counted from 0.
QVector<QByteArray> TradeScene::OpenTrade(const QByteArray &partner)
{
    // A trade asked for anew starts empty: what the last one held goes back.
    QVector<QByteArray> out;
    ReturnOffered(out);
    out.push_back(FieldWriter().U8(0xb7).Str(partner).bytes);
    // Offered money never left the purse, so forgetting the sums is enough to take the offer back.
    // Left standing, they would be charged when the new trade is done.
    m_offeredGold = m_offeredCrystals = 0;
    std::uint8_t slot = 0;
    for (const Thing &thing : PartnerItems())
        out.push_back(FieldWriter().U8(0x82).U8(9).U8(slot++).bytes + Record(thing));
    return out;
}

// The entry count told here covers the whole depot, whatever filter a page request has set.
QByteArray TradeScene::DepotOpen() const
{
    return FieldWriter()
        .U8(0xe4)
        .U32(0)
        .U32(m_types.depotPicture)
        .Str("Your depot chest. Drag items from your bag onto a cell to store them.")
        .U32(std::uint32_t(m_depot.size()))
        .U32(kDepotCapacity)
        .bytes;
}

// One page of the entries that pass the filters. An empty result still has one page, and a page
// out of range is moved to the nearest one. With 79 entries shown there are (79 + 77) / 78 = 2
// pages; page 2 starts at entry 78 and holds 1.
QByteArray TradeScene::DepotPage(std::uint16_t page) const
{
    std::vector<Thing> shown;
    for (const Thing &thing : m_depot)
        if (Shows(thing.type))
            shown.push_back(thing);
    const std::uint32_t pages = std::max<std::uint32_t>(1, std::uint32_t((shown.size() + kPageSize - 1) / kPageSize));
    const std::uint32_t current = std::clamp<std::uint32_t>(page, 1, pages);
    const std::size_t first = std::size_t(current - 1) * kPageSize;
    // The inner minimum keeps the unsigned subtraction from wrapping should first lie beyond the
    // end.
    const std::size_t n = std::min<std::size_t>(kPageSize, shown.size() - std::min(first, shown.size()));
    FieldWriter w;
    w.U8(0xb3).U16(std::uint16_t(current)).U16(std::uint16_t(pages)).U16(std::uint16_t(n));
    for (std::size_t i = 0; i < n; ++i)
        w.bytes += Record(shown[first + i]);
    return w.bytes;
}

// Both filters must let a type through. Category 0 and an empty type list each mean no
// restriction.
bool TradeScene::Shows(std::uint16_t type) const
{
    if (m_shownCategory != 0 && CategoryOf(type) != m_shownCategory)
        return false;
    return m_shownTypes.empty() || std::find(m_shownTypes.begin(), m_shownTypes.end(), type) != m_shownTypes.end();
}

std::uint8_t TradeScene::CategoryOf(std::uint16_t type) const
{
    return MarketGoods{m_types.sword, m_types.shield, m_types.potion}.CategoryOf(type);
}

// Turns a cell of the page last shown into an index into m_depot, counting just the entries that
// pass the filters. Page 2, cell 3 gives 78 + 3 = 81, so 81 shown entries are skipped and the next
// is returned. When there is no such entry it returns the depot's size, which callers must check
// before indexing.
std::size_t TradeScene::DepotIndex(std::uint32_t cell) const
{
    std::uint64_t wanted = std::uint64_t(m_shownPage - 1) * kPageSize + cell;
    // The countdown sits behind Shows, so hidden entries do not use it up.
    for (std::size_t i = 0; i < m_depot.size(); ++i)
        if (Shows(m_depot[i].type) && wanted-- == 0)
            return i;
    return m_depot.size();
}

// The message for one changed entry: 0xb0 for added, 0xb1 for removed, 0xb2 for a new count. The
// entry at index must still be in m_depot, or already be there when added, since its cell is found
// by counting the shown entries before it.
QByteArray TradeScene::DepotChange(std::uint8_t opcode, std::uint32_t index, const Thing &thing,
                                   std::uint32_t used) const
{
    std::uint32_t shownBefore = 0, shown = 0;
    for (std::uint32_t i = 0; i < m_depot.size(); ++i)
        if (Shows(m_depot[i].type)) {
            shownBefore += i < index ? 1 : 0;
            ++shown;
        }
    const std::uint32_t pages = std::max<std::uint32_t>(1, (shown + kPageSize - 1) / kPageSize);
    // Its cell counts from the first of the page last asked for.
    const std::uint32_t first = std::uint32_t(m_shownPage - 1) * kPageSize;
    FieldWriter w;
    w.U8(opcode).U32(used).U32(kDepotCapacity).U16(std::uint16_t(pages));
    // An entry hidden by the filters or lying on another page gets a 0 flag and no cell, so just
    // the counts are updated. On page 2, 80 shown entries before it give cell 80 - 78 = 2; with 77
    // before it, it lies on page 1 and the flag is 0.
    if (!Shows(thing.type) || shownBefore < first || shownBefore - first >= kPageSize)
        return w.U8(0).bytes;
    w.U8(1).U32(shownBefore - first);
    // A removal names the type alone; the other two carry the full record.
    if (opcode == 0xb1)
        return w.U32(thing.type).bytes;
    return w.bytes + Record(thing);
}

// Units of a type over its stacks, whether or not the filters show them.
std::uint32_t TradeScene::DepotCount(std::uint16_t type) const
{
    std::uint32_t n = 0;
    for (const Thing &thing : m_depot)
        n += thing.type == type ? thing.count : 0;
    return n;
}

// Takes the whole amount or nothing: the total is checked before the first stack is touched, so on
// false neither the depot nor out has changed. Taking 70 from stacks of 60 and 25 removes the
// first and leaves 15 in the second.
bool TradeScene::TakeFromDepot(std::uint16_t type, std::uint32_t amount, QVector<QByteArray> &out)
{
    if (DepotCount(type) < amount)
        return false;
    std::uint32_t left = amount;
    for (std::size_t i = 0; i < m_depot.size() && left > 0;) {
        Thing &thing = m_depot[i];
        if (thing.type != type) {
            ++i;
            continue;
        }
        const std::uint32_t part = std::min<std::uint32_t>(left, thing.count);
        left -= part;
        if (part < thing.count) {  // what remains of the stack stays in its place
            thing.count = std::uint8_t(thing.count - part);
            out.push_back(DepotChange(0xb2, std::uint32_t(i), thing, std::uint32_t(m_depot.size())));
            ++i;
            continue;
        }
        // Told before the erase, as DepotChange has to find the entry at i and thing refers into
        // the vector. After the erase the next entry stands at i, so i is not advanced.
        out.push_back(DepotChange(0xb1, std::uint32_t(i), thing, std::uint32_t(m_depot.size())));
        m_depot.erase(m_depot.begin() + std::ptrdiff_t(i));
    }
    return true;
}

// Stores the whole amount or nothing, topping up stacks before opening new entries. An amount of 0
// succeeds without a message.
bool TradeScene::GiveToDepot(std::uint16_t type, std::uint32_t amount, QVector<QByteArray> &out)
{
    const std::uint32_t most = IsStackable(type) ? WorldScene::kMaxStack : 1;
    // Stacks of the type with room take what they can first.
    std::uint32_t room = 0;
    for (const Thing &thing : m_depot)
        room += thing.type == type && thing.count < most ? most - thing.count : 0;
    const std::uint32_t rest = amount - std::min(amount, room);
    // The rest is rounded up to whole entries. Three items that don't stack need three: with 497
    // entries used they just fit, with 498 they are refused. Type 0 is refused as well, before
    // anything has changed.
    if (type == 0 || m_depot.size() + (rest + most - 1) / most > kDepotCapacity)
        return false;
    std::uint32_t left = amount;
    for (std::size_t i = 0; i < m_depot.size() && left > 0; ++i) {
        Thing &thing = m_depot[i];
        if (thing.type != type || thing.count >= most)
            continue;
        const std::uint32_t part = std::min(left, most - thing.count);
        thing.count = std::uint8_t(thing.count + part);
        left -= part;
        out.push_back(DepotChange(0xb2, std::uint32_t(i), thing, std::uint32_t(m_depot.size())));
    }
    // What found no room goes into new entries at the end, each holding at most one full stack.
    // Each is pushed first so that DepotChange can count it.
    while (left > 0) {
        const Thing thing{type, std::uint8_t(std::min(left, most))};
        m_depot.push_back(thing);
        out.push_back(DepotChange(0xb0, std::uint32_t(m_depot.size() - 1), thing, std::uint32_t(m_depot.size())));
        left -= thing.count;
    }
    return true;
}

// The full list goes out each time, types without counts, so a change in the box needs no message
// of its own.
QByteArray TradeScene::ItemsInside() const
{
    FieldWriter w;
    w.U8(0xba).U32(m_types.magicBox).U16(std::uint16_t(m_inside.size()));
    for (const std::uint16_t type : m_inside)
        w.U32(type);
    return w.bytes;
}

// Counts filled cells, not units: a mail with 40 coins and 3 potions adds 2.
std::uint32_t TradeScene::ReceivedItems() const
{
    std::uint32_t n = 0;
    for (const Mail &mail : m_received)
        n += std::uint32_t(std::count_if(mail.cells.begin(), mail.cells.end(), [](const Thing &t) { return bool(t); }));
    return n;
}

// Empty cells are written too, so an item's position in the record tells its cell.
QByteArray TradeScene::MailRecord(const Mail &mail) const
{
    QByteArray o = FieldWriter().Str(mail.caption).U64(mail.sentAt).bytes;
    for (const Thing &thing : mail.cells)
        o += Record(thing);
    return o;
}

QByteArray TradeScene::ReceivedList() const
{
    FieldWriter w;
    w.U8(0xed).U8(8).U32(ReceivedItems()).U32(kMailLimit).U32(std::uint32_t(m_received.size()));
    for (const Mail &mail : m_received)
        w.bytes += MailRecord(mail);
    return w.bytes;
}

// The tail of the messages that change the received mails. It counts at the moment of the call, so
// the change must be made first.
QByteArray TradeScene::MailHeldCounts() const { return FieldWriter().U32(ReceivedItems()).U32(kMailLimit).bytes; }

// Moves an item from the bag into the first free cell of the player's offer. The free cell is
// looked for first, so with a full offer the bag is left alone.
void TradeScene::TakeIntoTrade(std::uint8_t slot, std::uint16_t type, std::uint8_t count, QVector<QByteArray> &out)
{
    const auto cell = std::find_if(m_ownTrade.begin(), m_ownTrade.end(), [](const Thing &t) { return !t; });
    if (cell == m_ownTrade.end())
        return;
    const auto taken = m_bag.TakeFromBag(slot, type, count, out);
    // A type of 0 means that the bag gave nothing. Otherwise the cell gets what the bag handed
    // over, which need not be what was asked for.
    if (!taken.first)
        return;
    *cell = Thing{taken.first, taken.second};
    out.push_back(FieldWriter().U8(0x82).U8(8).U8(std::uint8_t(cell - m_ownTrade.begin())).bytes + Record(*cell));
}

// The same steps as TakeIntoTrade, in the same order and for the same reason, with the cells of
// the mail being written.
void TradeScene::TakeIntoMail(std::uint8_t slot, std::uint16_t type, std::uint8_t count, QVector<QByteArray> &out)
{
    const auto cell = std::find_if(m_mailCells.begin(), m_mailCells.end(), [](const Thing &t) { return !t; });
    if (cell == m_mailCells.end())
        return;
    const auto taken = m_bag.TakeFromBag(slot, type, count, out);
    if (!taken.first)
        return;
    *cell = Thing{taken.first, taken.second};
    out.push_back(FieldWriter().U8(0xed).U8(3).U8(std::uint8_t(cell - m_mailCells.begin())).bytes + Record(*cell));
}

// Opens whichever of the three objects stands at the position; anywhere else nothing is appended.
void TradeScene::UseOnMap(const Position &at, QVector<QByteArray> &out)
{
    if (at == m_chestAt) {
        out.push_back(DepotOpen());
    } else if (at == m_mailboxAt) {
        std::fill(m_mailCells.begin(), m_mailCells.end(), Thing{});
        out.push_back(FieldWriter().U8(0xed).U8(1).bytes);
    } else if (at == m_magicBoxAt) {
        out.push_back(FieldWriter().U8(0xd6).bytes);
        out.push_back(ItemsInside());
    }
}

void TradeScene::AnswerMail(std::uint8_t sub, const QByteArray &frame, QVector<QByteArray> &out)
{
    // Starts behind the opcode at byte 12 and the sub byte at 13, which Answer has already read
    // with its own reader.
    FieldReader r(frame, 14);
    switch (sub) {
    case 2:    // writing closed: the items go back to the bag
    case 4: {  // sent: they leave with the mail, unless it names no one
        // The name is read for a sent mail only, and one made of blanks counts as none. In that
        // case the items return to the bag and the mail is not counted as sent.
        const bool unnamed = sub == 4 && r.String().trimmed().isEmpty();
        for (Thing &thing : m_mailCells) {
            if (thing && (sub == 2 || unnamed))
                m_bag.GiveToBag(0, thing.type, thing.count, out);
            thing = Thing{};
        }
        if (unnamed)
            out.push_back(WorldScene::ScreenLine(kMailWithoutName));
        m_sentMails += sub == 4 && !unnamed ? 1 : 0;
        break;
    }
    case 5: {  // bag to mail
        // Declarators are evaluated from left to right, so the fields are read in the order they
        // have in the frame. Reordering them would mix the fields up.
        const std::uint32_t type = r.Take(4), count = r.Take(1), location = r.Take(1), slot = r.Take(1);
        if (r.ok() && location == kBagLocation)
            TakeIntoMail(std::uint8_t(slot), std::uint16_t(type), std::uint8_t(count), out);
        break;
    }
    case 6: {  // mail to bag
        const std::uint32_t type = r.Take(4), count = r.Take(1), cell = r.Take(1), location = r.Take(1),
                            slot = r.Take(1);
        // The type named must be the one in the cell, so a request that no longer fits the cell
        // moves nothing. The match also means that narrowing the type to 16 bits below loses
        // nothing.
        if (!r.ok() || location != kBagLocation || cell >= m_mailCells.size() || m_mailCells[cell].type != type)
            break;
        // The cell is emptied only once the bag has taken the item; if the bag refuses, it stays
        // in the mail. The whole stack moves, whatever count was sent.
        if (m_bag.GiveToBag(std::uint8_t(slot), std::uint16_t(type), m_mailCells[cell].count, out)) {
            m_mailCells[cell] = Thing{};
            out.push_back(FieldWriter().U8(0xed).U8(3).U8(std::uint8_t(cell)).U16(0).bytes);
        }
        (void)count;
        break;
    }
    case 10: {  // received mail to bag
        const std::uint32_t type = r.Take(4), count = r.Take(1), row = r.Take(2), cell = r.Take(1),
                            location = r.Take(1), slot = r.Take(1);
        if (!r.ok() || location != kBagLocation || row >= m_received.size() || cell >= 36)
            break;
        Thing &thing = m_received[row].cells[cell];
        if (thing.type != type || !m_bag.GiveToBag(std::uint8_t(slot), thing.type, thing.count, out))
            break;
        // Emptied before MailHeldCounts is called, so the count sent already leaves the item out.
        // The mail keeps its row even when its last item is gone.
        thing = Thing{};
        (void)count;
        out.push_back(FieldWriter().U8(0xed).U8(16).U32(row).U8(std::uint8_t(cell)).bytes + MailHeldCounts());
        break;
    }
    case 12: {  // a received mail's items to the depot, then a thank-you
        const std::uint32_t row = r.Take(2);
        if (!r.ok() || row >= m_received.size())
            break;
        for (const Thing &thing : m_received[row].cells)
            if (thing) {
                // Each item becomes an entry of its own at the end; existing stacks are not topped
                // up as in GiveToDepot.
                m_depot.push_back(thing);
                out.push_back(DepotChange(0xb0, std::uint32_t(m_depot.size() - 1), thing, std::uint32_t(m_depot.size())));
            }
        // The old mail goes before the new one comes, because rows are positions in the list:
        // inserting first would shift the row being removed. Settling row 0 at the start adds 2
        // depot entries, lowers the held items from 3 to 1 and leaves the thank-you ahead of the
        // parcel.
        m_received.erase(m_received.begin() + std::ptrdiff_t(row));
        out.push_back(FieldWriter().U8(0xed).U8(14).U32(row).bytes + MailHeldCounts());
        const Mail thanks{"Thank you for using the post", 1700172800};
        m_received.insert(m_received.begin(), thanks);
        out.push_back(FieldWriter().U8(0xed).U8(13).U32(0).bytes + MailRecord(thanks));
        break;
    }
    case 11:  // a received mail's item onto the map: mails give to the bag alone
        out.push_back(WorldScene::ScreenLine(WorldScene::kNotPossible));
        break;
    default:
        break;
    }
}

// Returns the replies to one frame. A frame too short to hold the opcode at byte 12, an unknown
// opcode and most requests that fail their checks give an empty list.
QVector<QByteArray> TradeScene::Answer(const QByteArray &frame, const Position &player)
{
    if (frame.size() < 13)
        return {};
    const std::uint8_t opcode = std::uint8_t(frame[12]);
    FieldReader r(frame);
    QVector<QByteArray> out;
    switch (opcode) {
    case 0xa4: {  // trade
        const std::uint32_t action = r.Take(1);
        if (action == 1) {  // asked: the partner takes it at once
            const std::uint32_t id = r.Take(4);
            // Two creatures can be asked, and they differ in the name alone: the items offered are
            // the same.
            if (r.ok() && (id == kPartnerId || id == kMiraId))
                out += OpenTrade(id == kPartnerId ? "Kael" : "Mira");
        } else if (action == 2) {  // cancelled: the offered items come back
            ReturnOffered(out);
        } else if (action == 3) {  // the player's gold and crystals, then the partner's answer
            const std::uint32_t gold = r.Take(4), crystals = r.Take(4);
            Purse &money = m_bag.Money();
            // An offer above what the purse holds gets no answer, and the sums accepted before it
            // stay in force. An accepted offer is only noted here; the purse changes when the
            // trade is done.
            if (!r.ok() || gold > money.gold || crystals > money.crystals)
                break;
            m_offeredGold = gold;
            m_offeredCrystals = crystals;
            out.push_back(FieldWriter().U8(0xb8).U32(kPartnerGold).U32(kPartnerCrystals).bytes);
        } else if (action == 4) {  // done: the partner's offer for the player's
            // These items left the bag when they were offered, so clearing the cells completes the
            // handover.
            std::fill(m_ownTrade.begin(), m_ownTrade.end(), Thing{});
            out.push_back(FieldWriter().U8(0xb9).bytes);
            for (const Thing &thing : PartnerItems())
                m_bag.GiveToBag(0, thing.type, thing.count, out);
            Purse &money = m_bag.Money();
            // With 1000 gold and 200 offered, 800 plus kPartnerGold remain. The purse is the bag's
            // own, held by reference, so MoneyStatistics below already tells the new sums.
            money.gold = money.gold - m_offeredGold + kPartnerGold;
            money.crystals = money.crystals - m_offeredCrystals + kPartnerCrystals;
            m_offeredGold = m_offeredCrystals = 0;
            out.push_back(m_bag.MoneyStatistics());
        }
        break;
    }
    case 0xa5: {  // bag to trade
        const std::uint32_t type = r.Take(4), count = r.Take(1), location = r.Take(1), slot = r.Take(1);
        if (r.ok() && location == kBagLocation)
            TakeIntoTrade(std::uint8_t(slot), std::uint16_t(type), std::uint8_t(count), out);
        break;
    }
    case 0xa6: {  // trade to bag
        const std::uint32_t type = r.Take(4), count = r.Take(1), cell = r.Take(1), location = r.Take(1),
                            slot = r.Take(1);
        (void)count;
        if (!r.ok() || location != kBagLocation || cell >= m_ownTrade.size() || m_ownTrade[cell].type != type)
            break;
        // As with the mail cells, the offer keeps the item unless the bag takes it, and the whole
        // stack goes back.
        if (m_bag.GiveToBag(std::uint8_t(slot), std::uint16_t(type), m_ownTrade[cell].count, out)) {
            m_ownTrade[cell] = Thing{};
            out.push_back(FieldWriter().U8(0x83).U8(8).U8(std::uint8_t(cell)).bytes);
        }
        break;
    }
    case 0x90: {  // use on the map
        const Position at = r.Pos();
        if (r.ok())
            UseOnMap(at, out);
        break;
    }
    case 0x95: {  // act on the own tile: the thing next to it opens
        const Position at = r.Pos();
        // Only the tile the player stands on counts, not just any tile the frame names.
        if (!r.ok() || !(at == player))
            break;
        // Diagonal neighbours on the same floor count too. As the objects stand three rows apart,
        // no tile is next to two of them, so at most one opens.
        for (const Position &thing : {m_chestAt, m_mailboxAt, m_magicBoxAt})
            if (thing.z == at.z && std::abs(thing.x - at.x) <= 1 && std::abs(thing.y - at.y) <= 1)
                UseOnMap(thing, out);
        break;
    }
    case 0x96: {  // use an item of the bag: the letter opens the received mails
        const std::uint32_t type = r.Take(4);
        if (r.ok() && type == m_types.letter)
            out.push_back(ReceivedList());
        break;
    }
    case 0xe4: {  // a depot page
        const std::uint32_t page = r.Take(2);
        const std::uint32_t category = r.Take(2);
        const std::uint32_t n = r.Take(2);
        std::vector<std::uint32_t> types;
        // Checking r.ok() on each turn ends the loop early when the frame holds fewer types than
        // it announces. The filters are set only after the whole request has been read.
        for (std::uint32_t i = 0; i < n && r.ok(); ++i)
            types.push_back(r.Take(4));
        if (!r.ok())
            break;
        // Set before DepotPage runs, which picks its entries by these filters.
        m_shownTypes = types;
        m_shownCategory = std::uint16_t(category);
        out.push_back(DepotPage(std::uint16_t(page)));
        // The page is read back from the message, just behind its opcode, because DepotPage may
        // have moved it into range. Asked for page 9 of 1, it keeps 1, the page the client now
        // shows and counts its cells from.
        m_shownPage = std::uint16_t(FieldReader(out.back(), 1).Take(2));
        break;
    }
    case 0x62: {  // bag to depot
        const std::uint32_t type = r.Take(4), count = r.Take(1), location = r.Take(1), slot = r.Take(1);
        // A full depot is refused before the bag is touched, so the item stays where it was.
        if (!r.ok() || location != kBagLocation || m_depot.size() >= kDepotCapacity)
            break;
        const auto taken = m_bag.TakeFromBag(std::uint8_t(slot), std::uint16_t(type), std::uint8_t(count), out);
        if (!taken.first)
            break;
        m_depot.push_back(Thing{taken.first, taken.second});
        out.push_back(DepotChange(0xb0, std::uint32_t(m_depot.size() - 1), m_depot.back(),
                                  std::uint32_t(m_depot.size())));
        break;
    }
    case 0x65: {  // depot to bag
        const std::uint32_t type = r.Take(4), count = r.Take(1), location = r.Take(1), slot = r.Take(1),
                            cell = r.Take(4);
        // The cell is relative to the page and filters last sent, so the index has to be looked up
        // anew for each request.
        const std::size_t index = DepotIndex(cell);
        if (!r.ok() || location != kBagLocation || index >= m_depot.size() || m_depot[index].type != type)
            break;
        Thing &thing = m_depot[index];
        // The amount asked for, at most the stack (none named: all of it).
        const auto moved = std::uint8_t(count == 0 ? thing.count : std::min<std::uint32_t>(count, thing.count));
        // The bag goes first: if it refuses, the depot is unchanged and no depot message is sent.
        if (!m_bag.GiveToBag(std::uint8_t(slot), thing.type, moved, out))
            break;
        if (moved < thing.count) {  // the rest of the stack stays in its place
            thing.count = std::uint8_t(thing.count - moved);
            out.push_back(DepotChange(0xb2, std::uint32_t(index), thing, std::uint32_t(m_depot.size())));
            break;
        }
        // The message is told before the removal; its used count is one
        // above what the depot holds after it.
        out.push_back(DepotChange(0xb1, std::uint32_t(index), thing, std::uint32_t(m_depot.size())));
        m_depot.erase(m_depot.begin() + std::ptrdiff_t(index));
        break;
    }
    case 0x60:  // map to depot
    case 0x61:  // equipment to depot
    case 0x63:  // depot to map
    case 0x64:  // depot to equipment
        // The depot deals with the bag alone.
        out.push_back(WorldScene::ScreenLine(WorldScene::kNotPossible));
        break;
    case 0xa7: {
        const std::uint32_t sub = r.Take(1);
        if (r.ok())
            AnswerMail(std::uint8_t(sub), frame, out);
        break;
    }
    case 0x6a: {  // a type taken out of the magic box
        const std::uint32_t type = r.Take(4);
        // Finds the first entry of the type, so of several alike one is taken out and the others
        // stay in the list.
        const auto it = std::find(m_inside.begin(), m_inside.end(), type);
        if (r.ok() && it != m_inside.end()) {
            m_inside.erase(it);
            out.push_back(ItemsInside());
        }
        break;
    }
    default:
        break;
    }
    return out;
}
