#pragma once
// The central state of the client outside the network layer and the player
// session: the creatures it knows, the local player's character values and
// conditions, equipment and bag slots and the two extra containers, the
// drag records of an item move, targets, pins, the party, the texts shown
// over the map, every setting of the options file, the hotkey sets, the
// cursor and the text table. Made once by start-up, owned by the main
// window, which makes it the current one and deletes it when it closes; the
// destructor of the current one saves the options and the hotkeys. Main
// thread only; look-ups never fail loudly (an absent creature, container,
// window record or text gives an empty result).

#include "base/Position.h"
#include "core/GameMessage.h"
#include "core/GameScreenText.h"
#include "core/ItemLocation.h"
#include "core/OptionsFile.h"
#include "core/TileMessage.h"
#include "core/VipEntry.h"
#include "data/TextTable.h"
#include "settings/GameSettings.h"
#include "settings/HotkeySets.h"
#include "world/WorldContext.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class Condition;
class Container;
class Creature;
class CreatureDynamicText;
class GameScreenItem;
class Item;
class PartyMember;
class PlayerTimerBar;
struct TileItemHighLight;
class GameText;

class GameState final : public WorldContext
{
public:
    GameState();
    ~GameState();
    GameState(const GameState &) = delete;
    GameState &operator=(const GameState &) = delete;

    // The game state of the running client: the one the main window holds,
    // null before it holds one and after it has released it. Everything
    // outside the main window above the game state reaches it through this;
    // the world model below asks it as the current WorldContext.
    static GameState *Current();
    static void SetCurrent(GameState *state);

    // ---- Text table
    // Stores the language; with load, reads gamedata/korvalithe.msg in it.
    bool LoadMessages(uint8_t language, bool load);
    QString GetText(uint32_t id) const { return m_texts.Get(id); }
    uint8_t GetLanguage() const { return m_language; }
    TextTable &Texts() { return m_texts; }

    // ---- Creature table (the local player is in it like any other)
    void AddCreature(const std::shared_ptr<Creature> &creature);
    std::shared_ptr<Creature> FindCreature(uint32_t id) const { return m_creatures.value(id); }
    // The local player's id is never removed.
    void RemoveCreature(uint32_t id);
    void ClearCreatures();
    std::vector<std::shared_ptr<Creature>> GetCreaturesAt(const Position &position, bool walkingShift) const override;
    // The creatures placed there, present or not, without a copy; null when
    // none is. Valid until a creature moves, comes or goes.
    const std::vector<std::shared_ptr<Creature>> *PlacedAt(const Position &position, bool walkingShift) const;
    // True when the places cached for the given placement revision (without
    // the walking shift) say nobody is there; false when they say someone
    // may be, or are stale: PlacedAt knows then. Inline, for the walk test.
    bool NobodyPlacedAt(const Position &position, uint64_t placement) const
    {
        const CreatureSpots &spots = m_spots[0];
        return spots.valid && spots.placement == placement && !spots.MayHold(position);
    }
    // Whether a present creature there blocks walking for the local player.
    bool HasBlockingCreatureAt(const Position &p) const override;
    void WalkBlockingCreaturePositions(const Creature *localPlayer, std::vector<Position> &out) const override;
    // Every creature but the session's local player goes.
    void ForgetCreaturesButLocalPlayer() override;
    void RemoveCreaturesOutOfRange(const Position &centre);
    void SetCreatureWalking(uint32_t id, uint8_t value);
    bool IsCreatureWalking(uint32_t id) const { return m_walking.contains(id); }
    // Gives the creature the next appearance number (battle-list orders 1 and 2).
    void StampCreature(Creature &creature);
    uint32_t GetAppearanceNumber(const Creature &creature) const;
    void AdvanceCreatureAnimations();
    void UpdateCreatureEffects(int64_t elapsedUs) override;
    void AddEffectCreature(const std::shared_ptr<Creature> &creature) override;
    void RemoveEffectCreature(const std::shared_ptr<Creature> &creature);
    void RemoveEffectCreature(const Creature *creature) override;
    bool HasEffectCreature(const Creature *creature) const;
    const QHash<uint32_t, std::shared_ptr<Creature>> &Creatures() const { return m_creatures; }
    uint32_t GetAppearanceCounter() const { return m_appearanceCounter; }

    // ---- Targets and battle-list marks
    void SetAttackTarget(uint32_t id, bool force, bool send);
    void SetFollowTarget(uint32_t id, bool force, bool send);
    uint32_t GetAttackTarget() const { return m_attackTarget; }
    uint32_t GetFollowTarget() const { return m_followTarget; }
    void SetHighlightedCreature(uint32_t id);
    uint32_t GetHighlightedCreature() const { return m_highlighted; }
    void PinCreature(uint32_t index, uint32_t id);
    void UnpinCreature(uint32_t id);
    uint32_t GetPinnedCreature(uint32_t index) const { return index < 4 ? m_pinned[index] : 0; }

    // ---- Party
    std::shared_ptr<PartyMember> FindPartyMember(uint32_t id) const override { return party.value(id); }
    // Adds or updates the member of the received record's creature id.
    void SetPartyMember(const PartyMember &received);
    // Position and, with withValues, health, mana and the further value;
    // never the local player's own record.
    void UpdatePartyMemberStatus(const PartyMember &received, bool withValues);
    void RemovePartyMember(uint32_t id);
    void ClearParty();

    // ---- Battle list: the creatures the battle window lists, pinned first,
    // then in the battle order setting.
    std::vector<std::shared_ptr<Creature>> BuildBattleList() const;

    // ---- Conditions of the local player
    // Replaces any condition of that id; id 2 also starts the potion cooldown.
    std::shared_ptr<Condition> AddCondition(uint8_t id, uint32_t durationMs);
    void RemoveCondition(uint8_t id);

    // ---- Containers and slots
    // 0 the quiver, 1..5 the bags, 6 the tile container, 7 the loot; any other: none.
    std::shared_ptr<Container> GetContainer(uint8_t location) const;
    // Slot code 2 the quiver, 12 the bag of index (0..4); the item must be a container.
    std::shared_ptr<Container> GetSlotContainer(uint8_t slotCode, uint8_t index) const;

    // ---- Settings helpers
    double GetMissileOpacity(uint8_t origin) const;
    bool IsMissileVisible(uint8_t origin) const { return GetMissileOpacity(origin) > 0.0; }
    double GetEffectOpacity(uint8_t origin) const;
    bool IsEffectVisible(uint8_t origin) const { return GetEffectOpacity(origin) > 0.0; }
    std::shared_ptr<GameWindowOption> GetWindowOption(uint8_t id) const;
    std::shared_ptr<GameWindowOption> FindWindowOption(const QString &name) const;
    void SetWindowOption(const QString &name, const std::shared_ptr<GameWindowOption> &option);
    VipEntry FindVipEntry(const QString &name) const;
    bool IsIgnored(const QString &sender, bool isPrivate) const;

    // ---- Cursor
    void SetCursorMode(uint8_t mode);
    uint8_t GetCursorMode() const { return m_cursorMode; }
    void ApplyCursorColor();
    // The tinted arrow in the cursor colour and size setting (empty without images).
    QImage BuildCursorImage() const;

    // ---- Hotkeys: every 100 ms, which hotkeys of the current set are usable
    // now and which cool down; changed ones are repainted.
    void UpdateHotkeyStates();

    // ---- World life cycle
    void OnEnterGame();
    void ClearWorld();

    // ---- Plain state, read and written by the parsers and windows
    // Character values: six attributes and seventeen skills.
    std::array<uint16_t, 6> attributeValue{};
    std::array<uint16_t, 6> attributeSecond{};
    std::array<uint8_t, 6> attributePercent{};
    std::array<uint64_t, 6> attributeProgress{};
    std::array<uint16_t, 17> skillValue{};
    std::array<uint16_t, 17> skillSecond{};
    std::array<uint64_t, 17> skillProgress{};

    int64_t nextHotkeyUpdateMs = 0;
    std::vector<VipEntry> friends;
    // By id: the head-up display draws the icons in this order and the
    // tooltip finds the icon under the mouse in it.
    QMap<uint8_t, std::shared_ptr<Condition>> conditions;
    // Chat lines over the map in arrival order; spent ones are retired by
    // the renderer, and by the next arrival.
    std::vector<std::shared_ptr<TileMessage>> tileMessages;
    void AddTileMessage(std::shared_ptr<TileMessage> message);
    // Floating texts in arrival order; spent ones are retired by the
    // renderer, and by the next arrival.
    std::vector<std::shared_ptr<CreatureDynamicText>> floatingTexts;
    void AddDynamicText(std::shared_ptr<CreatureDynamicText> text);
    std::shared_ptr<void> mapDescriptionState;  // used by the map-description parser

    // HUD timer of the server's timer message.
    bool hudTimerShown = false;
    bool hudBannerShown = false;
    int64_t hudTimerEndMs = 0;

    GameSettings settings;

    // ---- Item move
    // The drop onto the drag target: the pair of places becomes one move
    // request (none for a pair without one) and the drag ends. With
    // askAmount, Control on a stack asks for an amount first (the drag
    // stays in progress until the chooser ends it) and Shift moves a single
    // item.
    void CompleteItemDrag(bool askAmount);
    // Ends the drag without a move; both places start afresh.
    void CancelItemDrag();
    // Set while a running drag waits for its drop.
    bool dragInProgress = false;
    // Set while the dropped drag waits for the player's answer (the amount
    // chooser, the locked item's question): no other place takes it then.
    bool dragAwaitsAnswer = false;
    ItemLocation dragSource;
    ItemLocation dragTarget;

    // Slot codes 0..11 equipment (0 amulet ... 11 shield), 12..16 bags 1..5.
    std::array<std::shared_ptr<Item>, 17> equipment;
    std::shared_ptr<Container> tileContainer;  // container 6
    std::shared_ptr<Container> lootContainer;  // container 7

    OptionsFile options;
    HotkeySets hotkeys;

    std::array<std::shared_ptr<GameText>, 10> hudTextImages;
    std::vector<std::shared_ptr<GameScreenItem>> screenItems;
    std::shared_ptr<GameScreenText> screenText;
    // The real item last dropped into the improvement window.
    std::shared_ptr<Item> improveItem;

    uint64_t potionCooldownMs = 0;
    int64_t potionCooldownEndMs = 0;

    uint8_t worldLightLevel = 100;
    QColor worldLightColor = Qt::white;

    QColor plainColor = Qt::white;

    // Map overlay and highlighted tile items, keyed by map position.
    bool overlayShown = false;
    uint32_t overlayValue = 0;
    QHash<Position, std::shared_ptr<Item>> overlayItems;
    QHash<Position, std::shared_ptr<Item>> highlightedItems;
    // The server's highlight requests, at most one per position.
    QHash<Position, std::shared_ptr<TileItemHighLight>> tileHighlights;
    std::shared_ptr<PlayerTimerBar> playerTimerBar;

    std::shared_ptr<GameMessage> screenMessage;
    // Marks drawn on the highlighted creature, the attack and the follow target.
    std::shared_ptr<Item> highlightMark;
    std::shared_ptr<Item> attackMark;
    std::shared_ptr<Item> followMark;
    QHash<uint32_t, std::shared_ptr<PartyMember>> party;

private:
    // Hands the layers below what they ask of the game state: the texts,
    // the item cells' options and the notices of the minimap
    // (GameStateSeams.cpp); by every state made, the same each time.
    static void ConnectLayersBelow();
    void RequestBattleRefresh();

    // The creatures at each place, in table order, as GetCreaturesAt finds
    // them (one table without and one with the walking shift); kept until
    // the table or any creature's place changes.
    struct CreatureSpots
    {
        bool valid = false;
        uint64_t placement = 0;
        QHash<Position, std::vector<std::shared_ptr<Creature>>> at;
        // One bit for each place of the table, by x and y modulo 32: a place
        // whose bit is clear holds nobody, without a look-up in the table
        // (the window of a map description is 24 x 16, so none of its
        // places share a bit).
        std::array<uint64_t, 16> occupied{};

        static unsigned BitOf(const Position &p) { return (p.x & 31u) | (p.y & 31u) << 5; }
        bool MayHold(const Position &p) const { return occupied[BitOf(p) >> 6] >> (BitOf(p) & 63) & 1; }
        const std::vector<std::shared_ptr<Creature>> *Find(const Position &p) const;
    };
    // Fills the places anew, then looks there.
    const std::vector<std::shared_ptr<Creature>> *FillAndFind(const Position &position, bool walkingShift) const;
    void FillSpots(CreatureSpots &spots, bool walkingShift, uint64_t placement) const;
    void ForgetSpots();

    QHash<uint32_t, std::shared_ptr<Creature>> m_creatures;
    mutable CreatureSpots m_spots[2];
    std::unordered_set<std::shared_ptr<Creature>> m_effectCreatures;
    QHash<uint32_t, uint32_t> m_appearance;  // creature id -> appearance number
    QSet<uint32_t> m_walking;                // creature ids with the walking flag
    uint32_t m_attackTarget = 0;
    uint32_t m_followTarget = 0;
    uint32_t m_highlighted = 0;
    std::array<uint32_t, 4> m_pinned{};
    uint32_t m_appearanceCounter = 0;
    uint8_t m_cursorMode = 0;
    uint8_t m_language = 0;
    TextTable m_texts;
};

// Speed of a character of that level without boosts, at most 900.
int GetBaseSpeed(int level);
// Window opacity percent clamped to 50..100.
int ClampOpacityPercent(int percent);
// Window opacity percent as an alpha of 128..255.
int OpacityToAlpha(int percent);
// Every blank-separated part with an upper-case first character.
QString CapitalizeWords(const QString &name);
// Hard-light blend of one 8-bit colour channel over a shading channel.
int HardLightChannel(int colour, int shading);
// The cursor mask tinted with colour over the shading image; empty when
// either is missing or their sizes differ.
QImage TintCursorImage(const QImage &mask, const QImage &shading, const QColor &colour);
// Experience from the session's experience to the local player's next level;
// 0 once the experience has reached it.
uint64_t GetExperienceToNextLevel();
