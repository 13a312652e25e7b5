// Creatures.
#include "net/GameConnection.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/GameStateWindows.h"
#include "core/PlayerSession.h"
#include "net/CreatureWindows.h"
#include "net/PlayerWindows.h"
#include "world/Creature.h"
#include "world/CreatureDynamicText.h"
#include "world/CreatureEffect.h"
#include "world/CreatureEffectItem.h"
#include "world/Direction.h"
#include "world/GameMap.h"
#include "world/Missile.h"
#include "world/PartyMember.h"
#include "world/Tile.h"

#include <QColor>

namespace {

// Further effects of a record are still read, as the bytes behind them must be reached, but not
// kept: with a count of 12, indices 0 to 9 are added to the creature and 10 and 11 are dropped.
constexpr std::size_t kMaxEffectsPerRecord = 10;

// Compares ids rather than pointers, so a second object with the same id would match as well. With
// no local player the answer is false.
bool IsLocalPlayer(const Creature &c)
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    return player && player->GetId() == c.GetId();
}

// u8 x, u8 y, u16 item type id, count times.
void ReadEffectItems(BinaryData &m, CreatureEffect &effect)
{
    // The count is one byte, so at most 255 items are reserved; zero leaves the effect without
    // items.
    const std::uint8_t n = m.ReadU8();
    effect.items.reserve(n);
    for (std::uint8_t i = 0; i < n; ++i) {
        // The three reads are separate statements because C++ does not fix the order in which call
        // arguments are evaluated; inside the make_shared call the fields could be taken from the
        // wrong bytes.
        const std::uint8_t x = m.ReadU8();
        const std::uint8_t y = m.ReadU8();
        const std::uint16_t type = m.ReadU16();
        effect.items.push_back(std::make_shared<CreatureEffectItem>(x, y, type));
    }
}

// Builds an effect with a single item at 0, 0 for ParseCreatureDynamicText. The id is not set
// here, since that message carries none, and the type is 32 bits wide where ReadEffectItems reads
// 16.
std::shared_ptr<CreatureEffect> OneShotEffect(std::uint8_t origin, std::uint32_t type)
{
    auto effect = std::make_shared<CreatureEffect>();
    effect->origin = origin;
    effect->items.push_back(std::make_shared<CreatureEffectItem>(0, 0, type));
    return effect;
}

// Reads a creature id and hands the creature, when the table holds it, to f.
template <typename F> void WithCreature(std::uint32_t id, F &&f)
{
    // An unknown id, or no game state, skips f silently, so callers read their fields before
    // calling. The local shared_ptr keeps the creature alive while f runs, even when f takes it
    // out of the state's table.
    if (GameState *state = GameState::Current())
        if (const std::shared_ptr<Creature> c = state->FindCreature(id))
            f(*state, c);
}

} // namespace

// Pass true when creatures may have entered or left the list, or a flag that decides this has
// changed; false asks for an update without a rebuild, as ParseCreatureSkull does. Without windows
// the request is dropped.
void GameConnection::RequestBattleListUpdate(bool rebuild)
{
    if (CreatureWindows *windows = CreatureWindows::Instance())
        windows->RequestBattleUpdate(rebuild);
}

// Reads one creature record from the middle of a message and applies it to the creature with that
// id, creating it if the table has none. The position comes from the caller because it is not part
// of the record. The reads must keep the order of the wire, and the kind decides which blocks are
// there.
void GameConnection::ParseCreature(BinaryData &m, const Position &p)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    const std::uint32_t id = m.ReadU32();
    std::shared_ptr<Creature> c = state->FindCreature(id);
    // Remembered for the end of the record: a new creature enters the table only after its fields
    // are filled in.
    const bool isNew = !c;
    // A creature already in the table drops its effects here, as the record brings its own list
    // further down.
    if (isNew)
        c = Creature::Create(id);
    else
        c->ClearEffects();
    // ParseCreatureDeath clears the present flag but leaves creatures other than 'M' in the table.
    // When a record brings such a creature back, it is stamped again; one that stayed present
    // keeps its stamp.
    if (!c->IsPresent()) {
        state->StampCreature(*c);
        c->SetPresent(true);
    }
    c->SetPosition(p);
    // The skills window offers the spells of the player's vocation and
    // level, and the character sheet shows them and the sub vocation; this
    // record may be the first to tell them.
    const std::uint16_t oldLevel = c->GetLevel();
    // Taken before the setters below overwrite them, for the comparison at the end.
    const std::uint8_t oldVocation = c->GetVocation();
    const std::uint8_t oldSubVocation = c->GetSubVocation();

    // 'P' and 'M' each add their own block after the common fields, and 'P' a second one after the
    // outfit. Any other kind goes straight from the blinking flag to the outfit, then to the
    // effects.
    const char kind = char(m.ReadU8());
    c->SetKind(kind);
    c->SetName(QString::fromUtf8(m.ReadString()));
    const std::uint8_t direction = m.ReadU8();
    c->SetDirection(direction);
    c->SetSpeed(m.ReadU16());
    c->SetLevel(m.ReadU16());
    c->SetHealthPercent(m.ReadU8());
    c->SetPassable(m.ReadU8() != 0);
    c->SetBlinking(m.ReadU8() != 0);
    if (kind == 'P') {
        // The bytes arrive in the order of indices 1, 2, 0, so they are read into locals first and
        // stored by index. Index 0 is the one the party member's further1 is copied from.
        const std::uint8_t vocation = m.ReadU8();
        const std::uint8_t third = m.ReadU8();
        const std::uint8_t first = m.ReadU8();
        c->SetPlayerByte(1, vocation);
        c->SetPlayerByte(2, third);
        c->SetPlayerByte(0, first);
        c->SetGuildName(QString::fromUtf8(m.ReadString()));
        c->SetGuildRankIndex(m.ReadU16());
    } else if (kind == 'M') {
        c->SetMonsterValue(m.ReadU32());
        c->SetBlocking(m.ReadU8() != 0);
        c->SetTargetable(m.ReadU8() != 0);
        c->SetMonsterIconFlag(m.ReadU8());
        c->SetMonsterIcon(m.ReadU8());
        c->SetSizePercent(m.ReadU8());
    }
    const std::uint16_t outfit = m.ReadU16();
    // Kept as a flag because the stored outfit is replaced on the next lines, while the
    // translucency check below still needs to know whether it was a different one.
    const bool outfitChanged = outfit != c->GetOutfitId();
    if (outfitChanged)
        c->SetOutfitType(outfit);
    if (kind == 'P') {
        const std::uint8_t translucent = m.ReadU8();
        std::array<std::uint8_t, 6> colours{};
        for (std::uint8_t &colour : colours)
            colour = m.ReadU8();
        // With the same outfit, a new translucency makes the cached images stale, so they are
        // dropped. The comparison has to run before SetTranslucent, or the two values would always
        // be equal.
        if (!outfitChanged && translucent != c->GetTranslucent())
            c->OutfitImages().clear();
        c->SetTranslucent(translucent);
        c->SetColours(colours);
        c->SetSkull(m.ReadU8());
        c->SetPartyShield(m.ReadU8());
        // The mana byte is read only for a party member or the local player. This test must agree
        // with what the sender wrote: a wrong answer would shift the mark, the effect count and
        // everything after them by one byte. It runs after the record's party shield is stored.
        if (c->IsPartyMember() || IsLocalPlayer(*c))
            c->SetManaPercent(m.ReadU8());
        c->SetMark(m.ReadU8());
        // Called once the player fields are in place, because it copies them from the creature and
        // not from the message.
        UpdatePartyMemberFromCreature(c);
    }

    // Runs before the record's effects are added, so it cannot take any of those away.
    c->RemoveFlaggedEffects();
    const std::uint8_t effects = m.ReadU8();
    for (std::uint8_t i = 0; i < effects; ++i) {
        auto effect = std::make_shared<CreatureEffect>();
        effect->id = m.ReadU32();
        effect->origin = m.ReadU8();
        effect->anchorX = m.ReadU8();
        effect->anchorY = m.ReadU8();
        // The record has no replace byte, so the value is fixed here; ParseCreatureEffect reads it
        // from its message.
        effect->replace = 1;
        ReadEffectItems(m, *effect);
        if (i < kMaxEffectsPerRecord)
            c->AddEffect(effect);
    }

    if (isNew)
        state->AddCreature(c);
    c->SetAnimation('S', direction);
    // In state 'W' the creature is listed on the cell that DrawingCell gives for its position and
    // direction, which may be a neighbour; otherwise on its own position. ParseCreatureMove
    // chooses the cell by the same function.
    const Position cell = c->GetState() == 'W' ? Direction::DrawingCell(c->GetPosition(), c->GetDirection())
                                               : c->GetPosition();
    if (const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(cell, true))
        tile->AddCreature(c);
    // For the local player the two windows are refreshed only when one of the three values
    // differs: a record that raises the level from 20 to 21 does so, one that repeats 21 does not.
    if (IsLocalPlayer(*c) && (c->GetLevel() != oldLevel || c->GetVocation() != oldVocation ||
                              c->GetSubVocation() != oldSubVocation))
        if (PlayerWindows *windows = PlayerWindows::Instance()) {
            windows->RefreshSkills();
            windows->UpdatePlayerInfo();
        }
}

// Brings the party list in line with a creature just read. It acts when the list already has the
// id or the creature counts as a party member, and ignores other creatures. The values are
// gathered in a temporary member, which is inserted if the id is missing, and then copied onto the
// stored one.
void GameConnection::UpdatePartyMemberFromCreature(const std::shared_ptr<Creature> &creature)
{
    GameState *state = GameState::Current();
    if (!state || !creature)
        return;
    const Creature &c = *creature;
    if (!state->FindPartyMember(c.GetId()) && !c.IsPartyMember())
        return;
    PartyMember received;
    received.id = c.GetId();
    received.SetShield(c.GetPartyShield());
    received.name = c.GetName();
    received.vocation = c.GetVocation();
    received.position = c.GetPosition();
    received.SetOutfitType(c.GetOutfitId());
    received.further1 = c.GetPlayerByte(0);
    // further2 holds the skull; ParseCreatureSkull keeps the same field up to date between
    // records.
    received.further2 = c.GetSkull();
    received.healthPercent = c.GetHealthPercent();
    received.manaPercent = c.GetManaPercent();
    received.level = c.GetLevel();
    received.SetOutfitColors(c.GetColours());
    if (!state->FindPartyMember(c.GetId()))
        state->SetPartyMember(received);
    // Looked up again because the member may have been inserted just above. An existing member is
    // changed in place, so whoever shares the object sees the new values.
    const std::shared_ptr<PartyMember> member = state->FindPartyMember(c.GetId());
    if (!member)
        return;
    member->SetShield(received.GetShield());
    member->name = received.name;
    member->vocation = received.vocation;
    member->position = received.position;
    member->SetOutfitType(received.GetOutfitType());
    member->further1 = received.further1;
    member->further2 = received.further2;
    member->healthPercent = received.GetHealthPercent();
    // The same condition under which ParseCreature reads a mana byte. For a listed member without
    // one, the creature's value is not news, so the mana already stored stays.
    if (c.IsPartyMember() || IsLocalPlayer(c))
        member->manaPercent = received.GetManaPercent();
    member->level = c.GetLevel();
    member->SetOutfitColors(received.GetOutfitColors());
    // The big map's marker follows the member to where the record puts it.
    if (GameStateWindows *windows = GameStateWindows::Instance())
        windows->UpdateBigMapPartyMember(member->id);
    if (CreatureWindows *windows = CreatureWindows::Instance())
        windows->RequestPartyUpdate(true);
}

// Moves a creature and updates the tiles by whether the local player's map window contains the
// start and the destination. Both inside means a visible walk, only the start means it leaves the
// view, only the destination means it enters. With neither, or with no local player, just the
// walking flag, the position and the battle list are touched.
void GameConnection::ParseCreatureMove(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t id = m.ReadU32();
    const Position from = m.ReadPosition();
    const Position to = m.ReadPosition();
    WithCreature(id, [&](GameState &state, const std::shared_ptr<Creature> &c) {
        state.SetCreatureWalking(id, true);
        c->SetPosition(to);
        const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
        const bool wasSeen = player && player->IsInMapWindow(from);
        const bool isSeen = player && player->IsInMapWindow(to);
        GameMap &map = GameMap::Instance();
        if (wasSeen && isSeen) {
            // The casts make the differences signed: from x 100 to x 99 on the same row gives -1,
            // 0.
            const std::uint8_t d = Direction::Toward(int(to.x) - int(from.x), int(to.y) - int(from.y));
            // A dead creature is listed on the destination itself, not on a drawing cell. Both
            // parts are what ParseCreatureDeath sets. The state has to be read before the walk
            // animation is started below.
            const bool dead = c->GetHealthPercent() == 0 && c->GetState() == 'D';
            const Position cell = dead ? to : Direction::DrawingCell(to, d);
            if (const std::shared_ptr<Tile> tile = map.GetTile(cell, true))
                tile->AddCreature(c);
            c->SetAnimation('W', d);
        } else if (wasSeen) {
            // Off the tile that lists it, which is from unless it was drawn
            // from a neighbour while walking.
            if (const std::shared_ptr<Tile> tile = map.GetTile(c->GetTilePosition(), false))
                tile->RemoveCreature(c);
            if (const std::shared_ptr<Tile> tile = map.GetTile(from, false))
                tile->RemoveCreature(c);
        } else if (isSeen) {
            // A creature entering the view is put straight on its destination, with no walk
            // animation, since its start lies outside the window.
            if (const std::shared_ptr<Tile> tile = map.GetTile(to, false))
                tile->AddCreature(c);
        }
        RequestBattleListUpdate(true);
    });
}

void GameConnection::ParseCreatureRemove(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    WithCreature(id, [&](GameState &state, const std::shared_ptr<Creature> &c) {
        // GetTilePosition is used rather than the position because a walking creature may be
        // listed on a neighbouring tile.
        if (const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(c->GetTilePosition(), false))
            tile->RemoveCreature(c);
        // The local player is taken off the tile but stays in the table and stays present, so
        // later messages with its id still find it.
        if (IsLocalPlayer(*c))
            return;
        state.RemoveCreature(id);
        c->SetPresent(false);
        RequestBattleListUpdate(true);
    });
}

// A single effect outside a creature record. Here the effect id comes before the creature id, and
// the replace byte sits between origin and anchor. The effect is read whole before the lookup, so
// for an unknown creature it is simply dropped.
void GameConnection::ParseCreatureEffect(const MessagePtr &message)
{
    BinaryData &m = *message;
    auto effect = std::make_shared<CreatureEffect>();
    effect->id = m.ReadU32();
    const std::uint32_t creature = m.ReadU32();
    effect->origin = m.ReadU8();
    effect->replace = m.ReadU8();
    effect->anchorX = m.ReadU8();
    effect->anchorY = m.ReadU8();
    ReadEffectItems(m, *effect);
    WithCreature(creature, [&](GameState &, const std::shared_ptr<Creature> &c) { c->AddEffect(effect); });
}

void GameConnection::ParseCreatureAnimation(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t id = m.ReadU32();
    const std::uint32_t attackMs = m.ReadU32();
    const std::uint8_t direction = m.ReadU8();
    WithCreature(id, [&](GameState &, const std::shared_ptr<Creature> &c) {
        c->SetAttackTime(attackMs);
        c->SetAnimation('A', direction);
    });
}

void GameConnection::ParseCreatureDynamicText(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t id = m.ReadU32();
    // The number is signed on the wire: 0xfffffffb becomes -5.
    const std::int32_t value = std::int32_t(m.ReadU32());
    const std::uint8_t colour = m.ReadU8();
    const std::uint8_t kind = m.ReadU8();
    const std::uint32_t itemA = m.ReadU32();
    const std::uint32_t itemB = m.ReadU32();
    const std::uint8_t origin = m.ReadU8();
    WithCreature(id, [&](GameState &state, const std::shared_ptr<Creature> &c) {
        state.AddDynamicText(std::make_shared<CreatureDynamicText>(c, value, colour, kind));
        // An item id of 0 means no effect. The two ids are independent, so the text can come with
        // none, one or both, and both share the origin byte.
        if (itemA)
            c->AddEffect(OneShotEffect(origin, itemA));
        if (itemB)
            c->AddEffect(OneShotEffect(origin, itemB));
    });
}

// The message is read to its end before the origin decides whether the missile is shown, so a
// hidden one still leaves the next message at its first byte.
void GameConnection::ParseMissile(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t origin = m.ReadU8();
    const Position source = m.ReadPosition();
    const Position target = m.ReadPosition();
    const std::uint32_t thing = m.ReadU32();
    const std::uint32_t timeFactor = m.ReadU32();
    // Offsets are signed bytes: 0xf8 becomes -8.
    const std::int8_t offsetX = std::int8_t(m.ReadU8());
    const std::int8_t offsetY = std::int8_t(m.ReadU8());
    GameState *state = GameState::Current();
    if (!state || !state->IsMissileVisible(origin))
        return;
    // The constructor takes the target before the source, the reverse of the order on the wire.
    auto missile = std::make_shared<Missile>(thing, target, source, timeFactor, offsetX, offsetY);
    missile->SetOrigin(origin);
    GameMap::Instance().AddMissile(missile);
}

void GameConnection::ParseCreatureTargetable(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    const std::uint32_t id = m.ReadU32();
    // Another selector carries no value byte.
    if (m.ReadU8() != 0)
        return;
    const bool value = m.ReadU8() != 0;
    const std::shared_ptr<Creature> c = state->FindCreature(id);
    // Repeating the value already held does nothing, which spares a rebuild of the list.
    if (c && c->IsTargetable() != value) {
        c->SetTargetable(value);
        // The list holds only creatures that can be fought: a new list.
        RequestBattleListUpdate(true);
    }
}

void GameConnection::ParseCreatureBlocking(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    const std::uint32_t id = message->ReadU32();
    const bool value = message->ReadU8() != 0;
    const std::shared_ptr<Creature> c = state->FindCreature(id);
    if (c && c->IsBlocking() != value) {
        c->SetBlocking(value);
        // As the targetable flag, it decides whether the list holds it.
        RequestBattleListUpdate(true);
    }
}

void GameConnection::ParseCreatureTurn(const MessagePtr &message)
{
    if (!GameState::Current())
        return;
    const std::uint32_t id = message->ReadU32();
    const std::uint8_t direction = message->ReadU8();
    WithCreature(id, [&](GameState &, const std::shared_ptr<Creature> &c) { c->SetDirection(direction); });
}

void GameConnection::ParseWalkRetry(const MessagePtr &message)
{
    // The position is not used, but it must be read to reach the flag behind it.
    message->ReadPosition();
    const bool retry = message->ReadU8() != 0;
    PlayerSession &session = PlayerSession::Instance();
    // The pending step and the walking state are cleared before the windows are told, so a new
    // route asked for in WalkStopped does not meet the old ones.
    session.queuedStep = 0;
    session.walking = 0;
    // A click-to-walk asks for a route again from where the player stands.
    if (CreatureWindows *windows = CreatureWindows::Instance())
        windows->WalkStopped(retry);
}

// The position comes first and is handed on, as the record does not hold it. The list is rebuilt
// afterwards because the record may have added a creature or changed its flags.
void GameConnection::ParseCreatureDescription(const MessagePtr &message)
{
    const Position p = message->ReadPosition();
    ParseCreature(*message, p);
    if (GameState::Current())
        RequestBattleListUpdate(true);
}

// The id is passed on without a lookup in the creature table, as in ParseAttackTarget.
void GameConnection::ParseFollowTarget(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    if (GameState *state = GameState::Current())
        state->SetFollowTarget(id, true, false);
}

// Marks the creature dead by state 'D' and health 0, the pair ParseCreatureMove tests. It is not
// taken off its tile here. Only kind 'M' leaves the table; a player stays, so a later record can
// find it and make it present again.
void GameConnection::ParseCreatureDeath(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    WithCreature(id, [&](GameState &state, const std::shared_ptr<Creature> &c) {
        c->SetAnimation('D', Direction::South);
        c->SetPresent(false);
        c->SetHealthPercent(0);
        if (c->GetKind() == 'M')
            state.RemoveCreature(id);
    });
    if (GameState::Current())
        RequestBattleListUpdate(true);
}

void GameConnection::ParseWorldLight(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    state->worldLightLevel = message->ReadU8();
    // The colour is packed as red, green, blue from bit 16 down, and the top byte is ignored:
    // 0x00ffc864 gives 255, 200, 100.
    const std::uint32_t rgb = message->ReadU32();
    state->worldLightColor = QColor(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff));
}

void GameConnection::ParseCreatureMark(const MessagePtr &message)
{
    if (!GameState::Current())
        return;
    const std::uint32_t id = message->ReadU32();
    const std::uint8_t mark = message->ReadU8();
    WithCreature(id, [&](GameState &, const std::shared_ptr<Creature> &c) { c->SetMark(mark); });
}

// The creature id comes first here, then the effect's, the other way round from
// ParseCreatureEffect.
void GameConnection::ParseCreatureEffectRemove(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    const std::uint32_t effect = message->ReadU32();
    WithCreature(id, [&](GameState &, const std::shared_ptr<Creature> &c) { c->RemoveEffect(effect); });
}

void GameConnection::ParseAttackTarget(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    if (GameState *state = GameState::Current())
        state->SetAttackTarget(id, true, false);
}

void GameConnection::ParseCreatureSkull(const MessagePtr &message)
{
    if (!GameState::Current())
        return;
    const std::uint32_t id = message->ReadU32();
    const std::uint8_t skull = message->ReadU8();
    WithCreature(id, [&](GameState &state, const std::shared_ptr<Creature> &c) {
        if (c->GetSkull() == skull)
            return;
        c->SetSkull(skull);
        // The battle list shows it and filters by it when it paints; the
        // party list shows a member's from the member's record.
        RequestBattleListUpdate(false);
        // The party member has its own copy of the skull, so changing the creature alone would
        // leave the party list showing the old one.
        if (const std::shared_ptr<PartyMember> member = state.FindPartyMember(id)) {
            member->further2 = skull;
            if (CreatureWindows *windows = CreatureWindows::Instance())
                windows->RequestPartyUpdate(false);
        }
    });
}

void GameConnection::ParseCreaturePassable(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    const bool value = message->ReadU8() != 0;
    WithCreature(id, [&](GameState &, const std::shared_ptr<Creature> &c) { c->SetPassable(value); });
}

void GameConnection::ParseCreatureBlinking(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    const bool value = message->ReadU8() != 0;
    WithCreature(id, [&](GameState &, const std::shared_ptr<Creature> &c) {
        // The phase and the start time are reset each time the message arrives, even if the flag
        // is unchanged, so blinking starts over from this moment.
        c->SetBlinking(value);
        c->SetBlinkPhase(1);
        c->SetBlinkTime(std::uint64_t(Clock::NowMs()));
    });
}

// Ties each opcode to its handler and a label. ParseCreature has no entry, because it reads a
// record inside another message, such as the one ParseCreatureDescription handles.
void GameConnection::RouteCreatureMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseCreatureTargetable>(0x2a, "creature targetable flag");
    routes.Parse<&GameConnection::ParseCreatureBlocking>(0x2b, "creature blocking flag");
    routes.Parse<&GameConnection::ParseCreatureTurn>(0x31, "creature turn");
    routes.Parse<&GameConnection::ParseWalkRetry>(0x41, "walk retry");
    routes.Parse<&GameConnection::ParseCreatureMove>(0x43, "ParseCreatureMove");
    routes.Parse<&GameConnection::ParseCreatureDescription>(0x44, "creature description");
    routes.Parse<&GameConnection::ParseCreatureRemove>(0x45, "ParseCreatureRemove");
    routes.Parse<&GameConnection::ParseFollowTarget>(0x46, "follow target");
    routes.Parse<&GameConnection::ParseCreatureDeath>(0x47, "creature death");
    routes.Parse<&GameConnection::ParseWorldLight>(0x48, "world light");
    routes.Parse<&GameConnection::ParseCreatureMark>(0x50, "creature mark");
    routes.Parse<&GameConnection::ParseCreatureEffect>(0x91, "ParseCreatureEffect");
    routes.Parse<&GameConnection::ParseCreatureEffectRemove>(0x92, "remove a creature effect");
    routes.Parse<&GameConnection::ParseMissile>(0xa4, "ParseMissile");
    routes.Parse<&GameConnection::ParseCreatureAnimation>(0xa7, "ParseCreatureAnimation");
    routes.Parse<&GameConnection::ParseCreatureDynamicText>(0xa8, "ParseCreatureDynamicText");
    routes.Parse<&GameConnection::ParseAttackTarget>(0xaa, "attack target");
    routes.Parse<&GameConnection::ParseCreatureSkull>(0xac, "creature skull");
    routes.Parse<&GameConnection::ParseCreaturePassable>(0xad, "creature passable flag");
    routes.Parse<&GameConnection::ParseCreatureBlinking>(0xae, "creature blinking flag");
}
