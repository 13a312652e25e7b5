// The bestiary (overview, kill counts, a monster's details, totals, one
// seal), the loot flags of item types, and the requests of the bestiary
// window.
#include "net/GameConnection.h"

#include "bestiary/BestiaryDatabase.h"
#include "bestiary/BestiaryWindows.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ItemTypeDatabase.h"
#include "net/InvalidPacket.h"

#include <algorithm>

namespace {

// The same opcode serves both directions: RouteBestiaryMessages registers 0x6e for incoming
// updates. Outgoing requests put one of the two action bytes below behind it.
constexpr std::uint8_t kBestiary = 0x6e;
constexpr std::uint8_t kBestiarySelect = 0;
constexpr std::uint8_t kBestiaryPowerAction = 1;
constexpr std::uint8_t kSetLootIgnore = 0x22;
constexpr std::uint8_t kSetLootTrack = 0x23;

// Wire sizes of the counted records and the details' optional blocks.
constexpr std::uint64_t kKillEntryBytes = 8;
// One category byte and six u32 fields: 1 + 6 * 4 = 25. It has to change together with the seal
// loop in ReadBestiaryItem.
constexpr std::uint64_t kSealBytes = 25;
constexpr std::uint64_t kLootEntryBytes = 5;
constexpr std::uint64_t kItemIdBytes = 4;
// Health and experience as u32, speed and armor as u16, distance as one byte, level and points as
// u16: 4 + 4 + 2 + 2 + 1 + 2 + 2 = 17.
constexpr std::uint32_t kDetailsBlockBytes = 17;
constexpr std::uint32_t kResistanceBytes = 9;

// The details carry more the further the player has come with a monster.
constexpr std::uint64_t kDetailsPercent = 5;
constexpr std::uint64_t kResistancesPercent = 50;

// Reads a u32 count and that many u32 ids. The count is checked against the record size before the
// vector is sized from it, so a wrong count does not lead to a huge allocation.
std::vector<std::uint32_t> ReadItemIds(BinaryData &m)
{
    const std::uint32_t n = m.ReadU32OrThrow();
    m.RequireRecords(n, kItemIdBytes);
    std::vector<std::uint32_t> ids(n);
    for (std::uint32_t &id : ids)
        id = m.ReadU32();
    return ids;
}

// Calls a parameterless method of the bestiary windows if they exist, and does nothing otherwise.
// Calls that need arguments fetch the instance themselves.
void AskWindows(void (BestiaryWindows::*call)())
{
    if (BestiaryWindows *windows = BestiaryWindows::Instance())
        (windows->*call)();
}

// Totals 1, 2, 4 and 3, in the wire order of kinds 5 and 6.
void ReadTotals(BinaryData &m, BestiaryDatabase &bestiary)
{
    bestiary.pointsCurrent = m.ReadU32();
    bestiary.pointsMax = m.ReadU32();
    bestiary.sealsAssigned = m.ReadU32();
    bestiary.sealSlots = m.ReadU32();
}

} // namespace

// Progress in whole percent, rounded down and within 0 to 100. With 1000 needed, 49 kills give 4
// and 50 give 5, which is where ReadMobLoot starts to expect details.
std::uint32_t GameConnection::KillProgressPercent(std::uint32_t kills, std::uint32_t needed)
{
    // Taking the larger value caps the result at 100 once the goal is passed: 1200 of 1000 becomes
    // 1200 * 100 / 1200. It is zero only when both inputs are, the one case that would divide by
    // zero.
    const std::uint64_t whole = std::max(kills, needed);
    // The product needs 64 bits: 50,000,000 kills times 100 no longer fits in 32.
    return whole == 0 ? 0 : std::uint32_t(std::uint64_t(kills) * 100 / whole);
}

void GameConnection::RouteBestiaryMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseLootTrackerList>(0x69, "ParseLootTrackerList");
    routes.Parse<&GameConnection::ParseLootIgnoreFlag>(0x6a, "ParseLootIgnoreFlag");
    routes.Parse<&GameConnection::ParseLootTrackFlag>(0x6c, "ParseLootTrackFlag");
    routes.Parse<&GameConnection::ParseBestiaryUpdate>(0x6e, "ParseBestiaryUpdate");
}

// The first byte picks the reader. All readers work on the same buffer and move its read position,
// so each must consume exactly its own kind or the next message in the frame starts at the wrong
// byte.
void GameConnection::ParseBestiaryUpdate(const MessagePtr &message)
{
    BinaryData &m = *message;
    if (!m.CanRead(1))
        return;
    switch (m.ReadU8()) {
    case 2: ReadBestiaryItem(m); break;
    case 3: ReadBestiaryKills(m); break;
    case 4: ReadMobLoot(m); break;
    case 5: ReadBestiaryTotals(m); break;
    case 6: ReadBestiaryCategory(m); break;
    // Nothing tells how long another kind is: the rest of the frame goes.
    default: m.SetPosition(m.GetLength()); break;
    }
}

// Replaces the whole overview: currencies, kill counts and seals. Everything goes into locals
// first, so an exception in the middle leaves the previous data untouched.
void GameConnection::ReadBestiaryItem(BinaryData &m)
{
    const std::uint32_t points = m.ReadU32();
    const std::uint32_t pointsMax = m.ReadU32();
    const std::uint32_t sealSlots = m.ReadU32();
    const std::uint16_t removalPrice = m.ReadU16();
    const std::uint16_t killEntries = m.ReadU16OrThrow();
    m.RequireRecords(killEntries, kKillEntryBytes);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kills(killEntries);
    for (auto &entry : kills) {
        entry.first = m.ReadU32();
        entry.second = m.ReadU32();
    }
    const std::uint16_t sealCount = m.ReadU16OrThrow();
    m.RequireRecords(sealCount, kSealBytes);
    std::vector<std::shared_ptr<BestiaryItem>> seals(sealCount);
    for (auto &seal : seals) {
        // Each slot needs an object of its own, since the pointers are handed to the database
        // below.
        seal = std::make_shared<BestiaryItem>();
        seal->category = m.ReadU8();
        seal->nameTextId = m.ReadU32();
        seal->descriptionTextId = m.ReadU32();
        seal->imageId = m.ReadU32();
        seal->unlockPrice = m.ReadU32();
        seal->state = std::int32_t(m.ReadU32());
        seal->sealLookType = m.ReadU32();
    }

    // Applied only once the whole message was read.
    BestiaryDatabase &bestiary = BestiaryDatabase::Instance();
    // Comes before the new counts are written, as the message lists counts for some monsters only
    // and old ones would otherwise remain.
    bestiary.ResetKillCounts();
    PlayerSession::Instance().sealRemovalPrice = removalPrice;
    bestiary.pointsCurrent = points;
    bestiary.pointsMax = pointsMax;
    bestiary.sealSlots = sealSlots;
    for (const auto &[id, count] : kills)
        if (const auto mob = bestiary.GetMob(id))
            mob->killCount = count;  // no tracker notice per entry
    // This message does not carry the number of assigned seals, so it is counted from the seals.
    // Kinds 5 and 6 send it as a field instead.
    std::uint32_t assigned = 0;
    for (const auto &seal : seals) {
        bestiary.SetCategoryProgress(seal);
        if (seal->HoldsMonster())
            ++assigned;
    }
    bestiary.sealsAssigned = assigned;
    // One request after all counts are in place stands in for a notice per monster.
    AskWindows(&BestiaryWindows::RequestKillTrackerUpdate);
}

void GameConnection::ReadBestiaryKills(BinaryData &m)
{
    const std::uint32_t id = m.ReadU32();
    const std::uint32_t kills = m.ReadU32();
    // Goes through SetKillCount, unlike the bulk assignment in ReadBestiaryItem, because a single
    // change should reach the tracker. An unknown id is ignored; both fields are already read.
    if (const auto mob = BestiaryDatabase::Instance().GetMob(id))
        mob->SetKillCount(kills);
}

// Reads one monster's details. No flag announces the optional blocks: whether they are present
// follows from the kill progress alone, computed from the received kills and the stored
// killsNeeded. That is why the monster has to be looked up before the rest can be read.
void GameConnection::ReadMobLoot(BinaryData &m)
{
    const std::uint32_t id = m.ReadU32();
    const std::uint32_t kills = m.ReadU32();
    const std::int8_t difficulty = std::int8_t(m.ReadU8());
    const auto mob = BestiaryDatabase::Instance().GetMob(id);
    if (!mob) {
        // The blocks that follow depend on the monster's data, which this
        // client lacks: their length is unknown, so the frame ends here.
        m.SetPosition(m.GetLength());
        return;
    }
    const std::uint32_t percent = KillProgressPercent(kills, mob->killsNeeded);

    // With 1000 kills needed, 50 kills bring the details and the loot list, and 500 also bring the
    // resistances. As the second threshold is higher, resistances never come without details.
    const bool details = percent >= kDetailsPercent;
    const bool resistances = percent >= kResistancesPercent;
    std::int32_t health = 0, experience = 0, speed = 0, level = 0, points = 0;
    std::int16_t armor = 0;
    std::int8_t distance = 0;
    if (details) {
        if (!m.CanRead(kDetailsBlockBytes))
            throw InvalidPacketCount();
        health = std::int32_t(m.ReadU32());
        experience = std::int32_t(m.ReadU32());
        // Speed, level and points stay unsigned when widened, while armor and distance are
        // reinterpreted as signed: the armor bytes for 0xFFFF mean -1.
        speed = m.ReadU16();
        armor = std::int16_t(m.ReadU16());
        distance = std::int8_t(m.ReadU8());
        level = m.ReadU16();
        points = m.ReadU16();
    }
    std::array<std::int8_t, kResistanceBytes> values{};
    if (resistances) {
        if (!m.CanRead(kResistanceBytes))
            throw InvalidPacketCount();
        for (std::int8_t &v : values)
            v = std::int8_t(m.ReadU8());
    }
    std::vector<std::shared_ptr<MobLootInfo>> loot;
    // The loot list belongs to the details, yet on the wire it stands behind the resistances, so
    // it cannot be read in the first details block.
    if (details) {
        const std::uint16_t n = m.ReadU16OrThrow();
        m.RequireRecords(n, kLootEntryBytes);
        loot.reserve(n);
        for (std::uint16_t i = 0; i < n; ++i) {
            auto entry = std::make_shared<MobLootInfo>();
            entry->itemTypeId = m.ReadU32();
            entry->lootClass = m.ReadU8();
            loot.push_back(std::move(entry));
        }
    }

    // From here on nothing is read any more, so the monster is changed only after a complete
    // message.
    mob->killCount = kills;
    mob->difficulty = difficulty;
    // Keeps killsNeeded from falling below killCount.
    mob->killsNeeded = std::max(kills, mob->killsNeeded);
    mob->needsDetails = 0;
    // Without details the earlier values and loot stay as they were instead of being overwritten
    // with the zeros above.
    if (details) {
        mob->health = health;
        mob->experience = experience;
        mob->speed = speed;
        mob->armor = armor;
        mob->attackDistance = distance;
        mob->level = level;
        mob->points = points;
        mob->loot = std::move(loot);
    }
    if (resistances) {
        for (std::size_t i = 0; i < mob->resistances.size(); ++i)
            mob->resistances[i] = values[i];
        // The last of the nine bytes is kept apart from the resistances array.
        mob->resistanceExtra = values[8];
    }
    if (BestiaryWindows *windows = BestiaryWindows::Instance())
        windows->RefreshMobIfShown(id);
}

void GameConnection::ReadBestiaryTotals(BinaryData &m) { ReadTotals(m, BestiaryDatabase::Instance()); }

void GameConnection::ReadBestiaryCategory(BinaryData &m)
{
    BestiaryDatabase &bestiary = BestiaryDatabase::Instance();
    const std::uint8_t category = m.ReadU8();
    const std::uint32_t state = m.ReadU32();
    const std::uint32_t lookType = m.ReadU32();
    // An unknown category only skips the assignment. The totals behind it are still read and
    // applied.
    if (const auto seal = bestiary.GetCategoryProgress(category)) {
        seal->state = std::int32_t(state);
        seal->sealLookType = lookType;
    }
    ReadTotals(m, bestiary);
    AskWindows(&BestiaryWindows::RefreshCategories);
}

void GameConnection::ParseLootTrackerList(const MessagePtr &message)
{
    if (!GameState::Current())
        return;
    BinaryData &m = *message;
    // The ignored ids come first on the wire, then the tracked ones. Both lists are read
    // completely before any item type is changed.
    const std::vector<std::uint32_t> ignored = ReadItemIds(m);
    const std::vector<std::uint32_t> tracked = ReadItemIds(m);
    ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    for (std::uint32_t id : ignored)
        if (ItemType *type = types.FindType(id))
            type->lootIgnored = 1;
    for (std::uint32_t id : tracked) {
        // Ids without an item type are skipped. A tracked type is recorded twice, in its own flag
        // and through SetTrackedDrop, and ParseLootTrackFlag keeps the two in step in the same
        // way.
        if (ItemType *type = types.FindType(id)) {
            type->lootTracked = 1;
            types.SetTrackedDrop(id, true);
        }
    }
    AskWindows(&BestiaryWindows::RequestLootTrackerRebuild);
}

// Stores the flag byte for one item type. The windows are asked to redraw only if the type is
// known, as otherwise nothing has changed.
void GameConnection::ParseLootIgnoreFlag(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t id = m.ReadU32();
    const std::uint8_t flag = m.ReadU8();
    if (ItemType *type = ItemTypeDatabase::Instance().FindType(id)) {
        type->lootIgnored = flag;
        AskWindows(&BestiaryWindows::ShowLootFlags);
    }
}

void GameConnection::ParseLootTrackFlag(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t id = m.ReadU32();
    const std::uint8_t flag = m.ReadU8();
    ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    ItemType *type = types.FindType(id);
    if (!type)
        return;
    type->lootTracked = flag;
    // The type keeps the raw byte, while the database gets a plain yes or no.
    types.SetTrackedDrop(id, flag != 0);
    if (BestiaryWindows *windows = BestiaryWindows::Instance()) {
        windows->RequestLootTrackerRebuild();
        windows->SetLootTrackChecked(id, flag);
        windows->ShowLootFlags();
    }
}

void GameConnection::SendBestiarySelect(std::uint32_t mobId)
{
    BinaryData m(64);
    m.WriteU8(kBestiary);
    m.WriteU8(kBestiarySelect);
    m.WriteU32(mobId);
    Send(m);
}

// Both numbers are always sent, and in this order. The action byte behind the opcode is what tells
// this request from SendBestiarySelect, which carries one number.
void GameConnection::SendBestiaryPowerAction(std::uint32_t sealId, std::uint32_t entry)
{
    BinaryData m(64);
    m.WriteU8(kBestiary);
    m.WriteU8(kBestiaryPowerAction);
    m.WriteU32(sealId);
    m.WriteU32(entry);
    Send(m);
}

void GameConnection::SendSetLootIgnore(std::uint8_t action, std::uint32_t type) { SendLootFlag(kSetLootIgnore, action, type); }

void GameConnection::SendSetLootTrack(std::uint8_t action, std::uint32_t type) { SendLootFlag(kSetLootTrack, action, type); }

// Shared body of the two loot flag requests, which differ in nothing but the opcode.
void GameConnection::SendLootFlag(std::uint8_t opcode, std::uint8_t action, std::uint32_t type)
{
    BinaryData m(64);
    m.WriteU8(opcode);
    m.WriteU8(action);
    m.WriteU32(type);
    Send(m);
}
