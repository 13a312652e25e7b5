#pragma once
// Anything that stands and walks on the map: players, monsters and NPCs,
// and the picture-only creatures of the preview windows. Holds the record
// the server describes, the animation state machine ('S' standing,
// 'W' walking, 'A' attacking, 'D' dead), the walking arithmetic and the
// creature's effects. Always made through Creature::Create, so that it can
// put itself on a tile. Main thread only.

#include "base/Position.h"
#include "data/Thing.h"
#include "world/GameMap.h"

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct CreatureEffect;
class GameText;
class ItemType;
class OutfitImage;
class QPixmap;
class WorldContext;

class Creature : public virtual Thing, public std::enable_shared_from_this<Creature>
{
public:
    static std::shared_ptr<Creature> Create(uint32_t id);
    explicit Creature(uint32_t id);
    ~Creature();
    Creature(const Creature &) = delete;
    Creature &operator=(const Creature &) = delete;

    // Animation and walking.
    void SetAnimation(char state, uint8_t direction);
    void Stand() { SetAnimation('S', m_direction); }
    // True when the creature has just returned to (or restarted) standing.
    bool AdvanceAnimation();
    int GetFrameDuration() const { return m_frameDuration < 0 ? 0 : m_frameDuration; }
    int GetStepDuration() const;
    std::pair<int, int> GetWalkOffset() const;
    qint64 GetAnimationElapsedMs() const;
    char GetState() const { return m_state; }
    uint8_t GetFrameNumber() const { return m_frameNumber; }
    uint8_t GetFrameCount() const { return m_frameCount; }
    // The cell the creature is drawn from: while walking, the one with the
    // larger coordinates of its start and its destination.
    Position GetDrawingCell() const;

    bool IsOnScreen(const Position &p) const;
    bool IsInMapWindow(const Position &p) const
    {
        return Position::IsInRange(m_position, p, GameMap::kWest, GameMap::kNorth);
    }
    bool IsInteractive() const;
    bool IsPartyMember() const { return m_partyShield >= 3 && m_partyShield <= 8; }
    // Leaving the party ends the shared experience of its party record.
    void SetPartyShield(uint8_t v);
    uint8_t GetPartyShield() const { return m_partyShield; }
    // A party member whose party record has shared experience running.
    bool IsSharedExpActive() const;
    bool IsSharedExpActive(const WorldContext &world) const;

    void SetOutfitType(uint32_t id);
    uint32_t GetOutfitId() const { return m_outfitId; }
    const ItemType *GetOutfitType() const { return m_outfitType; }
    bool IsOutfitInvisible() const;

    // Effects.
    void AddEffect(const std::shared_ptr<CreatureEffect> &effect);
    void RemoveEffect(uint32_t id);
    void RemoveFlaggedEffects();
    void ClearEffects();
    bool UpdateEffects(uint64_t elapsedUs);
    bool HasAnimatedEffectItems() const;
    void RefreshEffectRegistration();
    const std::vector<std::shared_ptr<CreatureEffect>> &GetEffects() const { return m_effects; }

    // Offset slot of the next floating text: answers the slot and moves on.
    uint8_t TakeTextSlot();

    // Record.
    uint32_t GetId() const { return m_id; }
    const QString &GetName() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    uint32_t GetMonsterValue() const { return m_monsterValue; }
    void SetMonsterValue(uint32_t v) { m_monsterValue = v; }
    uint16_t GetLevel() const { return m_level; }
    void SetLevel(uint16_t v) { m_level = v; }
    uint8_t GetHealthPercent() const { return m_healthPercent; }
    void SetHealthPercent(uint8_t v) { m_healthPercent = v; }
    uint8_t GetManaPercent() const { return m_manaPercent; }
    void SetManaPercent(uint8_t v) { m_manaPercent = v; }
    char GetKind() const { return m_kind; }
    void SetKind(char kind) { m_kind = kind; }
    const std::array<uint8_t, 6> &GetColours() const { return m_colours; }
    void SetColours(const std::array<uint8_t, 6> &colours);
    uint8_t GetTranslucent() const { return m_translucent; }
    void SetTranslucent(uint8_t v) { m_translucent = v; }
    uint8_t GetPlayerByte(int index) const { return m_playerBytes[size_t(index)]; }
    void SetPlayerByte(int index, uint8_t v) { m_playerBytes[size_t(index)] = v; }
    uint8_t GetSex() const { return m_playerBytes[0]; }
    uint8_t GetVocation() const { return m_playerBytes[1]; }
    uint8_t GetSubVocation() const { return m_playerBytes[2]; }
    uint16_t GetSpeed() const { return m_speed; }
    void SetSpeed(uint16_t v) { m_speed = v; }
    uint32_t GetAttackTime() const { return m_attackTime; }
    void SetAttackTime(uint32_t ms) { m_attackTime = ms; }
    bool IsPassable() const { return m_passable != 0; }
    void SetPassable(bool v) { m_passable = v; }
    bool IsBlinking() const { return m_blinking != 0; }
    // Starting to blink also starts the blink phase now.
    void SetBlinking(bool v);
    bool IsPresent() const { return m_present != 0; }
    void SetPresent(bool v) { m_present = v; }
    bool IsTargetable() const { return m_targetable != 0; }
    void SetTargetable(bool v) { m_targetable = v; }
    bool IsBlocking() const { return m_blocking != 0; }
    // Whether standing here keeps others from walking onto the cell: not the
    // local player, not dead, not a blinking monster, blocking and not
    // passable.
    bool BlocksWalking(const Creature *localPlayer) const
    {
        if (this == localPlayer || m_healthPercent == 0 || (m_kind == 'M' && m_blinking))
            return false;
        return m_blocking && !m_passable;
    }
    void SetBlocking(bool v) { m_blocking = v; }
    uint8_t GetMonsterIconFlag() const { return m_monsterIconFlag; }
    void SetMonsterIconFlag(uint8_t v) { m_monsterIconFlag = v; }
    const Position &GetTilePosition() const { return m_tilePosition; }
    void SetTilePosition(const Position &p) { m_tilePosition = p; }
    const Position &GetPosition() const { return m_position; }
    void SetPosition(const Position &p);
    uint8_t GetDirection() const { return m_direction; }
    void SetDirection(uint8_t d);
    // Grows whenever any creature's position, direction or animation state
    // changes, so look-ups by place can keep what they found until then.
    static uint64_t PlacementRevision() { return s_placementRevision.load(std::memory_order_relaxed); }
    uint8_t GetBlinkPhase() const { return m_blinkPhase; }
    void SetBlinkPhase(uint8_t v) { m_blinkPhase = v; }
    uint64_t GetBlinkTime() const { return m_blinkTimeMs; }
    void SetBlinkTime(uint64_t ms) { m_blinkTimeMs = ms; }
    uint8_t GetMark() const { return m_mark; }
    void SetMark(uint8_t v) { m_mark = v; }
    uint8_t GetSkull() const { return m_skull; }
    void SetSkull(uint8_t v) { m_skull = v; }
    const QString &GetGuildName() const { return m_guildName; }
    void SetGuildName(const QString &name) { m_guildName = name; }
    uint16_t GetGuildRankIndex() const { return m_guildRankIndex; }
    void SetGuildRankIndex(uint16_t v) { m_guildRankIndex = v; }
    uint8_t GetMonsterIcon() const { return m_monsterIcon; }
    void SetMonsterIcon(uint8_t v) { m_monsterIcon = v; }
    uint8_t GetSizePercent() const { return m_sizePercent; }
    void SetSizePercent(uint8_t v) { m_sizePercent = v; }

    // Caches kept for the renderer.
    std::shared_ptr<GameText> &NameImage() { return m_nameImage; }
    std::shared_ptr<GameText> &GuildNameImage() { return m_guildNameImage; }
    std::vector<std::shared_ptr<OutfitImage>> &OutfitImages() { return m_outfitImages; }
    std::unique_ptr<QPixmap> &StandingPicture() { return m_standingPicture; }

private:
    static void Replaced() { s_placementRevision.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<uint64_t> s_placementRevision{0};

    void RestartTimer();

    uint8_t m_textSlot = 0;
    const uint32_t m_id;
    QString m_name;
    uint32_t m_monsterValue = 0;
    uint16_t m_level = 0;
    uint8_t m_healthPercent = 0;
    uint8_t m_manaPercent = 0;
    char m_kind = 'P';
    std::array<uint8_t, 6> m_colours{};
    uint8_t m_translucent = 0;
    std::array<uint8_t, 3> m_playerBytes{};
    uint16_t m_speed = 0;
    uint32_t m_attackTime = 2000;
    uint8_t m_passable = 0;
    uint8_t m_blinking = 0;
    uint8_t m_present = 0;
    uint8_t m_targetable = 1;
    uint8_t m_blocking = 1;
    uint8_t m_monsterIconFlag = 0;
    Position m_tilePosition;
    Position m_position;
    uint8_t m_direction = 3;
    uint8_t m_stepDirection = 3;  // the way of the current or last step
    char m_state = 'S';
    uint8_t m_frameNumber = 0;
    uint8_t m_frameCount = 0;
    int32_t m_frameDuration = 0;
    qint64 m_timerStartUs = 0; // steady clock
    bool m_timerStarted = false;
    uint8_t m_blinkPhase = 0;
    uint64_t m_blinkTimeMs = 0;
    uint8_t m_mark = 0;
    uint8_t m_partyShield = 0;
    uint8_t m_skull = 0;
    QString m_guildName;
    uint16_t m_guildRankIndex = 0;
    uint8_t m_monsterIcon = 0;
    uint8_t m_sizePercent = 100;
    std::shared_ptr<GameText> m_nameImage;
    std::shared_ptr<GameText> m_guildNameImage;
    const ItemType *m_outfitType = nullptr;
    uint32_t m_outfitId = 0;
    std::vector<std::shared_ptr<CreatureEffect>> m_effects;
    std::vector<std::shared_ptr<OutfitImage>> m_outfitImages;
    std::unique_ptr<QPixmap> m_standingPicture;
};
