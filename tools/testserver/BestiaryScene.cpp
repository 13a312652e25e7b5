/*
 * Keeps one player's kill counts, seals and loot choices in memory and turns requests about them
 * into message contents. The constructor seeds the state, Enter describes it once, and Answer then
 * changes it and replies with the part that changed. A seal's state carries three meanings in one
 * signed number: negative is locked, 0 is free, and above 0 is the id of the monster that fills
 * it. The loot choices sit behind a shared pointer, so another holder sees each change at once.
 */
#include "BestiaryScene.h"

#include "FieldReader.h"
#include "FieldWriter.h"

#include <algorithm>

namespace {

// Texts and images of the seals: the sample set's, whatever they show.
constexpr std::uint32_t kSealName = 4537;
constexpr std::uint32_t kSealDescription = 32310;
constexpr std::uint32_t kSealImage = 4000;

// Dividing by the larger of the two numbers caps the result at 100: 300 kills of 250 needed give
// 300 * 100 / 300 = 100. A need of 0 gives 100 after one kill and 0 before it, without a division
// by zero. The product is taken in 64 bits because kills * 100 can pass the 32-bit range.
std::uint32_t Percent(std::uint32_t kills, std::uint32_t needed)
{
    const std::uint64_t whole = std::max(kills, needed);
    return whole == 0 ? 0 : std::uint32_t(std::uint64_t(kills) * 100 / whole);
}

QByteArray Flag(std::uint8_t opcode, std::uint32_t type, std::uint8_t flag)
{
    return FieldWriter().U8(opcode).U32(type).U8(flag).bytes;
}

} // namespace

BestiaryScene::BestiaryScene(const Types &types, std::uint32_t sceneMonster, std::shared_ptr<LootChoices> loot)
    : m_types(types), m_sceneMonster(sceneMonster), m_loot(loot ? std::move(loot) : std::make_shared<LootChoices>())
{
    // These assignments replace whatever a passed-in LootChoices held, so constructing a scene
    // resets the choices for everyone sharing them.
    m_loot->ignored = {types.coins};
    m_loot->tracked = {types.potion};
    m_kills[types.rat] = 11;     // under 5 per cent: nothing known yet
    m_kills[types.wolf] = 260;   // over half: everything
    // Id 0 means no such monster; without the check an entry for id 0 would be counted and sent in
    // the overview.
    if (types.complete)
        m_kills[types.complete] = types.completeNeeded;
    m_seals[1] = {0, 0, 0};
    m_seals[2] = {std::int32_t(types.wolf), 0, types.ratLook};
    m_seals[3] = {-1, 1500, 0};
}

// Must list the same opcodes as the switch in Answer.
bool BestiaryScene::Takes(std::uint8_t opcode) { return opcode == 0x92 || opcode == 0x6e || opcode == 0x22 || opcode == 0x23; }

QList<QByteArray> BestiaryScene::Enter() const
{
    FieldWriter lists;
    lists.U8(0x69).U32(std::uint32_t(m_loot->ignored.size()));
    for (const std::uint32_t type : m_loot->ignored)
        lists.U32(type);
    lists.U32(std::uint32_t(m_loot->tracked.size()));
    for (const std::uint32_t type : m_loot->tracked)
        lists.U32(type);
    return {Overview(), lists.bytes};
}

QByteArray BestiaryScene::Overview() const
{
    FieldWriter w;
    w.U8(0x6e).U8(2).U32(m_points).U32(1000).U32(std::uint32_t(m_seals.size())).U16(25);
    // The count must equal the number of entries that follow, as nothing else marks where the list
    // ends.
    w.U16(std::uint16_t(m_kills.size()));
    for (auto it = m_kills.begin(); it != m_kills.end(); ++it)
        w.U32(it.key()).U32(it.value());
    w.U16(std::uint16_t(m_seals.size()));
    // A locked seal's state of -1 goes out as 0xffffffff.
    for (auto it = m_seals.begin(); it != m_seals.end(); ++it)
        w.U8(it.key()).U32(kSealName).U32(kSealDescription).U32(kSealImage).U32(it->price)
            .U32(std::uint32_t(it->state)).U32(it->look);
    return w.bytes;
}

std::uint32_t BestiaryScene::Needed(std::uint32_t mob) const
{
    if (mob == m_types.rat)
        return m_types.ratNeeded;
    // Any monster other than the rat and the wolf gets the completed monster's need.
    return mob == m_types.wolf ? m_types.wolfNeeded : m_types.completeNeeded;
}

QByteArray BestiaryScene::Details(std::uint32_t mob) const
{
    const std::uint32_t kills = m_kills.value(mob);
    const std::uint32_t percent = Percent(kills, Needed(mob));
    FieldWriter w;
    w.U8(0x6e).U8(4).U32(mob).U32(kills).U8(mob == m_types.rat ? 1 : 3);
    // The optional blocks depend on the rounded-down percentage. With a need of 250, 12 kills give
    // 4 and the message ends after the header; 13 give 5 and add this block and the loot list. The
    // resistances from 50 per cent on go between the two, so the order of these checks is the
    // order of the fields.
    if (percent >= 5)
        w.U32(mob == m_types.rat ? 30 : 260).U32(mob == m_types.rat ? 10 : 95).U16(120).U16(2).U8(1).U16(5).U16(10);
    if (percent >= 50)
        for (int v : {10, -5, 0, 20, -10, 0, 5, 0, 0})
            w.U8(std::uint8_t(std::int8_t(v)));
    if (percent >= 5) {
        w.U16(3);
        w.U32(m_types.coins).U8(0).U32(m_types.potion).U8(1).U32(m_types.sword).U8(2);
    }
    return w.bytes;
}

QByteArray BestiaryScene::Totals(std::uint8_t category) const
{
    const Seal &s = m_seals[category];
    // Free (0) and locked (-1) seals are not counted, so the starting state gives 1 filled of 3.
    const auto filled = std::count_if(m_seals.begin(), m_seals.end(), [](const Seal &x) { return x.state > 0; });
    FieldWriter w;
    w.U8(0x6e).U8(6).U8(category).U32(std::uint32_t(s.state)).U32(s.look);
    w.U32(m_points).U32(1000).U32(std::uint32_t(filled)).U32(std::uint32_t(m_seals.size()));
    return w.bytes;
}

QList<QByteArray> BestiaryScene::Answer(std::uint8_t opcode, const QByteArray &frame)
{
    FieldReader r(frame);  // behind the opcode
    switch (opcode) {
    case 0x92: {
        if (r.Take(4) != m_sceneMonster || !r.ok())
            return {};
        // Counted before Details is built, so both messages tell the same number.
        const std::uint32_t kills = ++m_kills[m_types.rat];
        FieldWriter count, loot;
        count.U8(0x6e).U8(3).U32(m_types.rat).U32(kills);
        const bool tracked = m_loot->tracked.count(m_types.potion) != 0;
        loot.U8(0x8a).Str("Rat").U8(1).U32(m_types.potion).U8(1).U8(0).U8(1).U8(tracked ? 1 : 0);
        // The details too, so an open cyclopedia showing the rat follows.
        return {count.bytes, Details(m_types.rat), loot.bytes};
    }
    case 0x6e: {
        const std::uint8_t kind = std::uint8_t(r.Take(1));
        const std::uint32_t first = r.Take(4);
        if (kind == 0 && r.ok() && m_kills.contains(first))
            return {Details(first)};
        // Read only after a details request has returned, since that request need not carry a
        // second id.
        const std::uint32_t mob = r.Take(4);
        if (kind != 1 || !r.ok() || !m_seals.contains(std::uint8_t(first)))
            return {};
        Seal &seal = m_seals[std::uint8_t(first)];
        // Each request moves the seal one step: locked to free, free to filled by a known monster,
        // filled to free. Unlocking ignores the monster sent along, and neither the price nor the
        // points are touched. A free seal asked to take an unknown monster stays free.
        if (seal.state < 0) {
            seal.state = 0;  // unlocked
        } else if (seal.state == 0 && m_kills.contains(mob)) {
            seal.state = std::int32_t(mob);
            seal.look = m_types.ratLook;
        } else {
            seal.state = 0;
            seal.look = 0;
        }
        return {Totals(std::uint8_t(first))};
    }
    case 0x22:
    case 0x23: {
        const std::uint8_t action = std::uint8_t(r.Take(1));
        const std::uint32_t type = r.Take(4);
        if (!r.ok() || (action != 1 && action != 2))
            return {};
        // The choices are sets, so adding a type twice or removing an absent one changes nothing,
        // yet the flag is still confirmed.
        std::set<std::uint32_t> &chosen = opcode == 0x22 ? m_loot->ignored : m_loot->tracked;
        if (action == 1)
            chosen.insert(type);
        else
            chosen.erase(type);
        return {Flag(opcode == 0x22 ? 0x6a : 0x6c, type, action == 1 ? 1 : 0)};
    }
    default: return {};
    }
}
