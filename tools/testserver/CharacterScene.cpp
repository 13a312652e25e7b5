/*
 * Builds the messages behind the character panels from fixed sample values, the setup and the
 * player's purse. Callers ask Takes first and pass accepted requests to Answer, except the spell
 * level-up, which goes to LevelUp because it spends points and needs a purse it can change. No
 * state is kept here: what a level-up costs is remembered only in the caller's purse.
 */
#include "CharacterScene.h"

#include "FieldReader.h"
#include "FieldWriter.h"
#include "WorldScene.h"

#include "fixtures/SampleDataSet.h"

namespace CharacterScene {

namespace {
// Quest ids run from here without gaps; Quests, QuestDetails and the range check in Answer all
// count on three of them, 700 to 702.
constexpr std::uint32_t kFirstQuest = 700;
} // namespace

QByteArray Sheet(const Purse &purse)
{
    FieldWriter w;
    // Town, emblems (bits 1, 4 and 32), the capacity, the balance the
    // statistics tell under the same text, the two per-second values, six
    // percentages.
    w.U8(0x39).U8(WorldScene::kTown).U32(1 | 4 | 32).U16(WorldScene::kCapacity).U32(purse.currencyE).U32(12).U32(3);
    for (const std::uint16_t p : {5, 7, 9, 250, 125, 3})
        w.U16(p);
    w.U16(1800);  // attack interval
    // Statistics 11, 12, 13, 14, 21..38, 50, 51, 74..79, 81.
    const std::uint32_t stats[31] = {4,  1250, 12, 15, 40, 3, 4, 5, 6, 7, 8, 20, 9, 10, 5, 0xfffffffeu,
                                     10, 0,    15, 3,  0,  8, 12, 6, 125, 50, 75, 100, 25, 300, 7};
    // The message carries no statistic numbers, so a value's place in the array decides which one
    // it is. The sixteenth, 0xfffffffe, falls on statistic 32 and is -2 when read as signed.
    for (const std::uint32_t s : stats)
        w.U32(s);
    // The byte counts the pairs of floats behind it: two pairs here, one in the next list.
    w.U8(2).F32(10).F32(5).F32(20).F32(8.5f);
    w.U8(1).F32(4).F32(2.25f);
    return w.bytes;
}

QByteArray Attributes()
{
    FieldWriter w;
    w.U8(0x24);
    for (std::uint32_t i = 0; i < 6; ++i)
        w.U16(10 + i).U16(i % 2).U8(std::uint8_t(15 * i)).U64(1000 * (i + 1));
    // Sixteen entries, with every fourth total left at 0 to cover an empty one: k = 3 writes 3, 1
    // and 450, k = 4 writes 4, 0 and 0.
    for (std::uint32_t k = 1; k < 17; ++k)
        w.U16(k % 5).U16(k % 3 == 0 ? 1 : 0).U64(k % 4 == 0 ? 0 : 150 * k);
    return w.bytes;
}

QByteArray Outfits(const Setup &setup)
{
    FieldWriter w;
    w.U8(0xec).U32(0).U32(3);
    // The player's look (usable by knights), the other look for knights but
    // not usable, and the other look for mages.
    w.U32(1).U32(setup.outfitName).U32(setup.look).U32(setup.look).U8(1).U8(1);
    w.U32(2).U32(setup.otherName).U32(setup.otherLook).U32(setup.otherLook).U8(1).U8(0);
    w.U32(3).U32(setup.otherName).U32(setup.otherLook).U32(setup.look).U8(3).U8(1);
    return w.bytes;
}

QByteArray SpellLevel(std::uint32_t spell, std::uint8_t level) { return FieldWriter().U8(0x33).U32(spell).U8(level).bytes; }

QByteArray Tutorial(std::uint32_t id) { return FieldWriter().U8(0xb6).U32(id).bytes; }

QByteArray Quests()
{
    FieldWriter w;
    w.U8(0xe7).U16(3);
    w.U32(kFirstQuest).Str("The lost lantern").U16(5).U8(0).U8(0);
    w.U32(kFirstQuest + 1).Str("Rats in the cellar").U16(2).U8(1).U8(0);
    w.U32(kFirstQuest + 2).Str("A letter for the king").U16(12).U8(0).U8(0);
    return w.bytes;
}

QByteArray QuestDetails(std::uint32_t questId)
{
    FieldWriter w;
    w.U8(0xe8).U32(questId).U8(2);
    w.Str("Ask around").Str("Someone in town saw it last.").U16(1).U8(1).U8(2).U32(0);
    // The last field is the number that goes with the %1 in the text: quest 701 sends 701 - 700 +
    // 1 = 2. The subtraction is unsigned, so an id below the first quest would wrap; Answer checks
    // the range beforehand.
    w.Str("Bring it back").Str("Lanterns to bring back: %1.").U16(5).U8(0).U8(1).U32(questId - kFirstQuest + 1);
    return w.bytes;
}

QList<QByteArray> Enter(const Setup &setup)
{
    if (setup.look == 0)
        return {};
    return {Attributes()};
}

bool Takes(std::uint8_t opcode, const Setup &setup)
{
    // Answer does not look at this flag itself, so the store request must pass through here first.
    if (opcode == 0xe9)
        return setup.outfitsForStoreRequest;
    return opcode == 0xb7 || opcode == 0xd3 || opcode == 0xa3 || opcode == 0xe6 || opcode == 0xe7;
}

QList<QByteArray> Answer(std::uint8_t opcode, const QByteArray &frame, const Setup &setup, const Purse &purse)
{
    FieldReader r(frame);
    switch (opcode) {
    case 0xb7: return {Sheet(purse)};
    case 0xe9: return {Outfits(setup)};
    case 0xe6: return {Quests()};
    case 0xe7: {  // a quest's missions
        const std::uint32_t quest = r.Take(4);
        if (!r.ok() || quest < kFirstQuest || quest > kFirstQuest + 2)
            return {};
        return {QuestDetails(quest)};
    }
    default: return {};  // 0xa3, the set-look request, is only recorded; 0xd3 is LevelUp's
    }
}

QList<QByteArray> LevelUp(const QByteArray &frame, std::uint16_t playerLevel, Purse &purse)
{
    FieldReader r(frame);
    const std::uint32_t spell = r.Take(4);
    const std::uint32_t level = r.Take(1);
    if (!r.ok())
        return {};
    const int cost = SampleData::SpellLevelCost(spell, level);
    // A negative cost is no valid level. A cost equal to the points left is granted and leaves 0;
    // this check also keeps the unsigned subtraction below from wrapping.
    if (cost < 0 || cost > purse.skillPoints)
        return {};
    purse.skillPoints = std::uint16_t(purse.skillPoints - cost);
    // The points first, so the skills window the level refreshes shows them.
    return {WorldScene::PlayerStats(playerLevel, purse), SpellLevel(spell, std::uint8_t(level))};
}

} // namespace CharacterScene
