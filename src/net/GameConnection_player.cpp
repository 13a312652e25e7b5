// Player state.
#include "net/GameConnection.h"

#include "base/Clock.h"
#include "core/GameArea.h"
#include "core/GameMessage.h"
#include "core/GameScreenText.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/PlayerTimerBar.h"
#include "data/Condition.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "data/SpellType.h"
#include "net/EquipmentWindows.h"
#include "net/InvalidPacket.h"
#include "net/PlayerWindows.h"
#include "net/StoreWindows.h"
#include "world/Creature.h"

#include <algorithm>
#include <cmath>

namespace {

// Copies the server's view of the player into GameState, PlayerSession, SpellTable and
// ItemTypeDatabase, then asks the windows that show it to redraw. Packets are read in wire order,
// and where a change must be noticed, the new value is compared with the stored one before it is
// overwritten. Many parsers do nothing without a current GameState, and a window group that does
// not exist is skipped. Spell cooldowns and the head-up timer arrive as time left and are stored
// as end times on the local clock.
constexpr int kEquipmentSlots = 12;
constexpr int kBagSlots = 5;
// Bags follow the equipment in one array, so this must equal kEquipmentSlots: bag 0 is entry 12
// and bag 4 entry 16.
constexpr int kFirstBagSlot = 12;

// The character sheet's stats, in wire order.
constexpr std::int32_t kSheetStatKeys[] = {11, 12, 13, 14, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                                           33, 34, 35, 36, 37, 38, 50, 51, 74, 75, 76, 77, 78, 79, 81};

// Texts of the house list that go to its status line while it is open.
bool IsHouseListText(std::uint32_t id) { return id == 2739 || id == 2742 || id == 3298; }

std::int64_t NowMs() { return Clock::NowMs(); }

// Health in percent of the maximum, rounded up, 0..100.
std::uint8_t HealthPercent(std::uint32_t health, std::uint32_t maximum)
{
    // Handled apart so that the division below has no zero divisor.
    if (maximum == 0)
        return 0;
    // Rounding up keeps any health left above zero: 1 of 1000 is 0.1 and becomes 1. Health above
    // the maximum is clamped, so 1200 of 1000 gives 100.
    const double percent = std::ceil(double(health) * 100.0 / double(maximum));
    return std::uint8_t(std::clamp(percent, 0.0, 100.0));
}

// Reads a u16 count of entries of at least entrySize bytes each.
std::uint16_t ReadCount16(BinaryData &m, std::uint32_t entrySize)
{
    const std::uint16_t n = m.ReadU16OrThrow();
    // Compared by division, so no product of count and size is needed: with 20 bytes left and
    // entries of 7, a count of 2 passes and 3 throws. This runs before callers size anything by
    // the count.
    if (n > m.GetRemaining() / entrySize)
        throw InvalidPacketCount();
    return n;
}

void UpdatePlayerInfo()
{
    if (PlayerWindows *windows = PlayerWindows::Instance())
        windows->UpdatePlayerInfo();
}

} // namespace

// Reads the whole packet into locals first, then works out what changed against the session,
// stores the new values and only then notifies the windows. The comparisons must stay ahead of the
// assignments, or no change would be seen.
void GameConnection::ParsePlayerStats(const MessagePtr &message)
{
    BinaryData &m = *message;
    PlayerSession &s = PlayerSession::Instance();
    const std::uint16_t level = m.ReadU16();
    const std::uint64_t experience = m.ReadU64();
    const std::uint16_t speed = m.ReadU16();
    const std::uint32_t health = m.ReadU32();
    const std::uint32_t maxHealth = m.ReadU32();
    const std::uint32_t mana = m.ReadU32();
    const std::uint32_t maxMana = m.ReadU32();
    const std::uint8_t stat1 = m.ReadU8();
    const std::uint16_t stat2 = m.ReadU16();
    const std::uint16_t stat3 = m.ReadU16();
    const std::uint64_t gold = m.ReadU64();
    const std::uint32_t stat4 = m.ReadU32();
    const std::uint64_t crystals = m.ReadU64();
    const std::uint64_t unverified = m.ReadU64();
    const std::uint16_t skillPoints = m.ReadU16();
    const std::uint32_t stat6 = m.ReadU32();

    // The difference in 64 bits: a loss is no gain, not one of 2^32.
    const bool gained = experience != s.experience && s.experience != 0;
    // A stored 0 counts as not yet known, so the first packet is no gain. From 1000 to 900 the
    // unsigned difference wraps and the cast turns it back into -100.
    if (gained)
        s.AddExperienceGain(std::int64_t(experience - s.experience));
    s.experience = experience;
    s.health = health;
    s.maxHealth = maxHealth;
    s.mana = mana;
    s.maxMana = maxMana;
    s.townIndex = stat1;
    s.value2714 = stat2;
    s.stamina = stat3;
    const std::shared_ptr<Creature> player = s.GetLocalPlayer();
    // The skills window offers the next levels by these two: the server may
    // tell them after the spell level they paid for, or on their own.
    const bool skillsChanged = skillPoints != s.skillPoints || (player && level != player->GetLevel());
    const bool crystalsChanged = crystals != s.crystals || unverified != s.unverifiedCrystals;
    // The NPC trade shows the two further balances too.
    const bool moneyChanged =
        gold != s.gold || crystalsChanged || stat4 != s.value2747 || stat6 != s.value4770;
    s.gold = gold;
    s.value2747 = stat4;
    s.crystals = crystals;
    s.unverifiedCrystals = unverified;
    s.skillPoints = skillPoints;
    s.value4770 = stat6;

    if (player) {
        player->SetLevel(level);
        player->SetSpeed(speed);
        // Read before it is replaced: the animation is set only when health rises from 0, so from
        // 0 to 40 but not from 10 to 40.
        const std::uint8_t old = player->GetHealthPercent();
        const std::uint8_t now = HealthPercent(health, maxHealth);
        player->SetHealthPercent(now);
        if (old == 0 && now != 0)
            player->SetAnimation('S', player->GetDirection());
    }
    PlayerWindows *windows = PlayerWindows::Instance();
    if (gained && windows)
        windows->UpdateExpPerHour();
    if (moneyChanged && windows)
        windows->UpdateMoney();
    if (skillsChanged && windows)
        windows->RefreshSkills();
    UpdatePlayerInfo();
    if (crystalsChanged)
        if (StoreWindows *store = StoreWindows::Instance())
            store->UpdateStoreBalance();
}

// Gathers the packet in local variables and applies it at the end, so a packet that is refused on
// the way leaves equipment and counts as they were.
void GameConnection::ParseOwnedItemCounts(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    std::array<std::shared_ptr<Item>, kEquipmentSlots + kBagSlots> received;
    for (int i = 0; i < kEquipmentSlots; ++i)
        received[size_t(i)] = ReadItem(m);
    bool given[kBagSlots] = {};
    for (int i = 0; i < kBagSlots; ++i) {
        const std::uint8_t bag = m.ReadU8();
        // Each of the five bags must come exactly once, in any order. A number above 4 or a repeat
        // gives up the rest of the message. The range test stands first because it guards the
        // array index.
        if (bag >= kBagSlots || given[bag]) {
            m.SetPosition(m.GetLength());
            return;
        }
        given[bag] = true;
        received[size_t(kFirstBagSlot + bag)] = ReadItem(m);
    }
    const std::uint16_t n = ReadCount16(m, 6);
    std::vector<std::pair<std::uint16_t, std::uint32_t>> owned(n);
    for (auto &entry : owned) {
        entry.first = m.ReadU16();
        entry.second = m.ReadU32();
    }
    for (size_t i = 0; i < received.size(); ++i)
        state->equipment[i] = received[i];
    ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    // Done before the loop, so it cannot undo the counts set there. A type missing from the list
    // is given no count by the loop.
    types.ResetTracking();
    for (const auto &entry : owned)
        if (ItemType *type = types.FindType(entry.first))
            type->SetOwnedCount(qint32(entry.second));
    // The hotkey bar shows the carried counts: repainted now, as for one count.
    // An NPC may trade for an item: its balance is one of these counts.
    if (PlayerWindows *windows = PlayerWindows::Instance()) {
        windows->UpdateHotkeyBar();
        windows->UpdateMoney();
    }
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->UpdateEquipImproveMaterials();
}

void GameConnection::ParsePlayerAttributes(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    // The array sizes in GameState fix how many entries are read, as the packet has no count.
    // Changing one shifts every later field. An attribute takes 2 + 2 + 1 + 8 = 13 bytes.
    for (size_t i = 0; i < state->attributeValue.size(); ++i) {
        state->attributeValue[i] = m.ReadU16();
        state->attributeSecond[i] = m.ReadU16();
        state->attributePercent[i] = m.ReadU8();
        state->attributeProgress[i] = m.ReadU64();
    }
    // Entry 0 is not in the packet. A skill has no percent byte, so it takes 2 + 2 + 8 = 12 bytes.
    for (size_t i = 1; i < state->skillValue.size(); ++i) {
        state->skillValue[i] = m.ReadU16();
        state->skillSecond[i] = m.ReadU16();
        state->skillProgress[i] = m.ReadU64();
    }
    UpdatePlayerInfo();
    // A forge recipe needs a level of its skill.
    if (PlayerWindows *windows = PlayerWindows::Instance())
        windows->UpdateSkillLevels();
}

void GameConnection::ParseSpellList(const MessagePtr &message)
{
    if (!GameState::Current())
        return;
    BinaryData &m = *message;
    const std::uint16_t skillPoints = m.ReadU16();
    const std::uint16_t n = ReadCount16(m, 7);
    SpellTable &spells = SpellTable::Instance();
    // Old cooldowns are reset first; after the loop this would erase the ones just read.
    spells.ResetCooldowns();
    PlayerSession::Instance().skillPoints = skillPoints;
    for (std::uint16_t i = 0; i < n; ++i) {
        const std::uint16_t id = m.ReadU16();
        const std::uint8_t level = m.ReadU8();
        const std::uint32_t cooldown = m.ReadU32();
        // The fields are read before the lookup, so an unknown id is skipped without losing the
        // place of the next entry.
        if (const std::shared_ptr<SpellType> spell = spells.FindSpell(id)) {
            spell->learnedLevel = level;
            // The packet gives the time left; it is stored as an end on the local clock. At 5000
            // ms a cooldown of 1500 ends at 6500.
            spell->cooldownEndMs = std::uint64_t(NowMs()) + cooldown;
            spell->cooldownLength = cooldown;
        }
    }
    if (PlayerWindows *windows = PlayerWindows::Instance())
        windows->RefreshSkills();
}

void GameConnection::ParseConditionAdd(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t id = m.ReadU8();
    const std::uint32_t duration = m.ReadU32();
    // Signed so that the test below also refuses values with the top bit set, not just 0.
    const std::int32_t image = std::int32_t(m.ReadU32());
    const std::uint32_t name = m.ReadU32();
    const std::uint32_t description = m.ReadU32();
    const std::uint8_t showsCountdown = m.ReadU8();
    GameState *state = GameState::Current();
    if (!state)
        return;
    const std::shared_ptr<Condition> condition = state->AddCondition(id, duration);
    if (condition && image > 0) {
        condition->imageId = std::uint32_t(image);
        condition->nameTextId = name;
        condition->descriptionTextId = description;
        condition->showsCountdown = showsCountdown;
    }
    // The character sheet counts a timed condition down.
    UpdatePlayerInfo();
}

void GameConnection::ParseConditionTimer(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t id = m.ReadU8();
    const bool on = m.ReadU8() != 0;
    const std::uint32_t duration = m.ReadU32();
    GameState *state = GameState::Current();
    if (!state)
        return;
    // Switching on puts a new Condition in place of one with the same id, with the duration just
    // received. The duration is read before this choice, so switching off takes the same number of
    // bytes.
    if (on)
        state->conditions.insert(id, std::make_shared<Condition>(id, duration));
    else
        state->conditions.remove(id);
    UpdatePlayerInfo();
}

void GameConnection::ParseCharacterSheet(const MessagePtr &message)
{
    if (!GameState::Current())
        return;
    BinaryData &m = *message;
    PlayerSession &s = PlayerSession::Instance();
    s.townIndex = m.ReadU8();
    s.emblemFlags = m.ReadU32();
    s.value2714 = m.ReadU16();
    const std::uint32_t balance = m.ReadU32();
    // The NPC trade shows it as a balance, as the statistics tell it.
    const bool balanceChanged = balance != s.value2747;
    s.value2747 = balance;
    s.perSecondA = m.ReadU32();
    s.perSecondB = m.ReadU32();
    for (std::uint16_t &value : s.percentages)
        value = m.ReadU16();
    // Key 9 is sent in two bytes, the listed keys in four, so it cannot join the loop below.
    s.stats.insert(9, m.ReadU16());
    // The order of kSheetStatKeys is the wire order: the first value goes to key 11, the last to
    // key 81. Reordering the table would file values under the wrong keys.
    for (const std::int32_t key : kSheetStatKeys)
        s.stats.insert(key, std::int32_t(m.ReadU32()));
    for (QVector<QPair<float, float>> *list : {&s.sheetListA, &s.sheetListB}) {
        // The pairs read next replace the list rather than extend it, so the old ones go first. A
        // count of 0 leaves the list empty.
        list->clear();
        const std::uint8_t n = m.ReadU8();
        for (std::uint8_t i = 0; i < n; ++i) {
            const float a = m.ReadF32();
            const float b = m.ReadF32();
            list->append(qMakePair(a, b));
        }
    }
    if (PlayerWindows *windows = PlayerWindows::Instance()) {
        if (balanceChanged)
            windows->UpdateMoney();
        windows->ShowPlayerInfo(true, true);
    }
}

void GameConnection::ParseScreenText(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    const std::uint32_t value = m.ReadU32();
    const std::uint32_t textId = m.ReadU32();
    const std::uint8_t flag = m.ReadU8();
    PlayerSession &s = PlayerSession::Instance();
    // With no area in the session, the packet is compared with a default one, which lasts only for
    // this call.
    GameArea fresh;
    GameArea &area = s.gameArea ? *s.gameArea : fresh;
    // The text is shown only when its id changes, so a repeat of the same id updates value and
    // flag without another call to Show.
    if (textId != area.textId) {
        if (!state->screenText)
            state->screenText = std::make_shared<GameScreenText>();
        state->screenText->Show(textId);
    }
    area.value = value;
    area.textId = textId;
    area.flag = flag;
}

void GameConnection::ParseMapOverlay(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    if (m.ReadU8() == 0) {
        state->overlayShown = false;
        state->overlayItems.clear();
        state->overlayValue = 0;
    }
    const std::uint32_t typeId = m.ReadU32();
    const std::uint32_t n = m.ReadU32OrThrow();
    // A position is the only thing read for each tile, so 5 bytes are counted for it; the item
    // type is given once for all. With 12 bytes left, 2 tiles pass.
    if (n > m.GetRemaining() / 5)
        throw InvalidPacketCount();
    const ItemType *type = ItemTypeDatabase::Instance().FindType(typeId);
    // An empty list passes with an unknown type, since no item is made from it.
    if (n > 0 && !type)
        throw InvalidItemIdPacket();
    QHash<Position, std::shared_ptr<Item>> table;
    table.reserve(int(n));
    const std::size_t frames = type ? type->Frames().size() : 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const Position p = m.ReadPosition();
        std::shared_ptr<Item> item = CreateItem(typeId, 1);
        // Successive entries get successive frames: with 4 frames, entry 5 starts at frame 1. The
        // test for frames also guards the remainder against a zero divisor.
        if (item && frames > 0)
            item->SetAnimationState(quint8(i % frames), 0);
        table.insert(p, item);
    }
    state->overlayShown = true;
    state->overlayValue = typeId;
    state->overlayItems = std::move(table);
}

void GameConnection::ParseCreatureSpeed(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    const std::uint16_t speed = message->ReadU16();
    if (GameState *state = GameState::Current())
        if (const std::shared_ptr<Creature> c = state->FindCreature(id)) {
            c->SetSpeed(speed);
            // Other creatures get the speed without a redraw of the player info.
            if (c == PlayerSession::Instance().GetLocalPlayer())
                UpdatePlayerInfo();
        }
}

void GameConnection::ParsePlayerTimerBar(const MessagePtr &message)
{
    const bool on = message->ReadU8() != 0;
    const std::uint32_t duration = message->ReadU32();
    GameState *state = GameState::Current();
    if (!state)
        return;
    // Each start makes a new bar, replacing one still there; off drops the bar and leaves the
    // duration unused.
    if (on)
        state->playerTimerBar = std::make_shared<PlayerTimerBar>(duration);
    else
        state->playerTimerBar.reset();
}

void GameConnection::ParseTextMessage(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    const std::uint8_t form = m.ReadU8();
    const std::uint8_t type = m.ReadU8();
    QString text;
    std::uint32_t textId = 0;
    // Form 1 names a stored text, form 2 carries the text itself; with another form the text stays
    // empty, yet the trailing fields are still read.
    if (form == 1) {
        textId = m.ReadU32();
        text = state->GetText(textId);
    } else if (form == 2) {
        text = QString::fromUtf8(m.ReadString());
    }
    const std::uint8_t value = m.ReadU8();
    const std::uint8_t arguments = m.ReadU8OrThrow();
    ReadLocalizedText(text, m, arguments);
    // Read to its end first, so the next message of the frame starts in place.
    if (form == 1 && IsHouseListText(textId)) {
        PlayerWindows *windows = PlayerWindows::Instance();
        // If the window does not take the text, it goes on to the screen message like any other.
        if (windows && windows->ShowHouseMessage(text))
            return;
    }
    state->screenMessage = std::make_shared<GameMessage>(type, text, value);
}

void GameConnection::ParseBagMask(const MessagePtr &message)
{
    if (GameState::Current())
        PlayerSession::Instance().bagMask = message->ReadU8();
}

void GameConnection::ParseConditionRemove(const MessagePtr &message)
{
    const std::uint8_t id = message->ReadU8();
    if (GameState *state = GameState::Current()) {
        state->RemoveCondition(id);
        UpdatePlayerInfo();
    }
}

void GameConnection::ParseFightMode(const MessagePtr &message)
{
    const std::uint8_t mode = message->ReadU8();
    if (PlayerWindows *windows = PlayerWindows::Instance())
        windows->SetPvpMode(mode);
}

void GameConnection::ParseSpellLevel(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    const std::uint8_t level = message->ReadU8();
    if (!GameState::Current())
        return;
    const std::shared_ptr<SpellType> spell = SpellTable::Instance().FindSpell(id);
    if (!spell)
        return;
    spell->learnedLevel = level;
    if (PlayerWindows *windows = PlayerWindows::Instance())
        windows->RefreshSkills();
}

void GameConnection::ParseSecondStatusByte(const MessagePtr &message)
{
    if (!GameState::Current())
        return;
    // Another selector carries no value byte.
    if (message->ReadU8() == 0)
        PlayerSession::Instance().statusByte = message->ReadU8();
}

void GameConnection::ParseHudTimer(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    const bool shown = message->ReadU8() != 0;
    // A hidden timer has no duration and no banner byte to read. The conditional here and the &&
    // below skip those reads, so they must not be pulled out in front.
    const std::uint64_t duration = shown ? message->ReadU64() : 0;
    const bool banner = shown && message->ReadU8() != 0;
    state->hudTimerShown = shown;
    // Capped at half the 64-bit range, so that adding the current time does not overflow. A hidden
    // timer ends now.
    state->hudTimerEndMs = NowMs() + std::int64_t(std::min<std::uint64_t>(duration, INT64_MAX / 2));
    state->hudBannerShown = banner;
}

void GameConnection::ParseThirdBar(const MessagePtr &message)
{
    const std::uint32_t value = message->ReadU32();
    const std::uint32_t maximum = message->ReadU32();
    if (!GameState::Current())
        return;
    PlayerSession &s = PlayerSession::Instance();
    s.thirdBarValue = value;
    s.thirdBarMaximum = maximum;
}

// Sets one type and leaves the other counts alone, where ParseOwnedItemCounts resets the tracking
// first. An unknown id changes nothing and repaints nothing.
void GameConnection::ParseOwnedItemCount(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    const std::uint32_t count = message->ReadU32();
    if (!GameState::Current())
        return;
    if (ItemType *type = ItemTypeDatabase::Instance().FindType(id)) {
        type->SetOwnedCount(qint32(count));
        if (PlayerWindows *windows = PlayerWindows::Instance()) {
            windows->UpdateHotkeyBar();
            windows->UpdateMoney();
        }
        if (EquipmentWindows *windows = EquipmentWindows::Instance())
            windows->UpdateEquipImproveMaterials();
    }
}

void GameConnection::ParseSpellCooldown(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    const std::uint32_t cooldown = message->ReadU32();
    if (!GameState::Current())
        return;
    if (const std::shared_ptr<SpellType> spell = SpellTable::Instance().FindSpell(id)) {
        spell->cooldownEndMs = std::uint64_t(NowMs()) + cooldown;
        spell->cooldownLength = cooldown;
    }
}

// Ties each opcode to its parser. The second argument is a label and need not match the method
// name, as 0x27 with "bag mask" shows.
void GameConnection::RoutePlayerMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseTextMessage>(0x11, "ParseTextMessage");
    routes.Parse<&GameConnection::ParsePlayerStats>(0x22, "ParsePlayerStats");
    routes.Parse<&GameConnection::ParseOwnedItemCounts>(0x23, "ParseOwnedItemCounts");
    routes.Parse<&GameConnection::ParsePlayerAttributes>(0x24, "ParsePlayerAttributes");
    routes.Parse<&GameConnection::ParseSpellList>(0x26, "ParseSpellList");
    routes.Parse<&GameConnection::ParseBagMask>(0x27, "bag mask");
    routes.Parse<&GameConnection::ParseConditionAdd>(0x28, "ParseConditionAdd");
    routes.Parse<&GameConnection::ParseConditionRemove>(0x29, "remove a condition");
    routes.Parse<&GameConnection::ParseFightMode>(0x32, "PvP mode");
    routes.Parse<&GameConnection::ParseSpellLevel>(0x33, "spell level");
    routes.Parse<&GameConnection::ParseCharacterSheet>(0x39, "ParseCharacterSheet");
    routes.Parse<&GameConnection::ParseSecondStatusByte>(0x49, "second status byte");
    routes.Parse<&GameConnection::ParseScreenText>(0x61, "ParseScreenText");
    routes.Parse<&GameConnection::ParseHudTimer>(0x66, "head-up timer");
    routes.Parse<&GameConnection::ParseMapOverlay>(0x6b, "ParseMapOverlay");
    routes.Parse<&GameConnection::ParseThirdBar>(0x78, "further value and maximum");
    routes.Parse<&GameConnection::ParseOwnedItemCount>(0x8b, "owned count of one item type");
    routes.Parse<&GameConnection::ParseSpellCooldown>(0xa3, "spell cooldown");
    routes.Parse<&GameConnection::ParseCreatureSpeed>(0xa6, "ParseCreatureSpeed");
    routes.Parse<&GameConnection::ParsePlayerTimerBar>(0xa9, "ParsePlayerTimerBar");
    routes.Parse<&GameConnection::ParseConditionTimer>(0xab, "ParseConditionTimer");
}
