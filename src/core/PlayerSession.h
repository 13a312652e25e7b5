#pragma once
// The process-wide record of the player's session: what the login flow
// learned (account, worlds, characters, the chosen world and character),
// the local player's creature, and the character values the server keeps
// sending. Made on first use, lives until exit. Everything runs on the main
// thread except the ping, which the network thread stores atomically.
//
// The password is held in memory only, for the requests that need it again;
// nothing here writes it anywhere, and ClearPassword wipes it.

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class Creature;
class GameArea;
class SpellTable;
struct SpellType;
struct PlayerInfo;
struct ServerInfo;

class PlayerSession
{
public:
    static PlayerSession &Instance();

    struct ExperienceGain
    {
        int64_t gain = 0;
        int64_t timeMs = 0;  // steady milliseconds: only its age counts
    };

    // Experience needed for level L; unsigned 64-bit arithmetic, wrapping.
    static uint64_t GetExperienceForLevel(uint64_t level);
    // Progress from level - 1 to level in percent, 0..100; level 0 reads as 1.
    static int LevelPercent(uint64_t experience, uint64_t level);
    // The local player's progress to the next level (0 without one).
    int GetLevelPercent() const;

    // Remembers a gain for the experience-per-hour figure; a loss is no gain.
    void AddExperienceGain(int64_t gain);
    // Four times the gains of the last 15 minutes, in 64 bits.
    int64_t GetExperiencePerHour();
    void ClearExperienceGains() { m_gains.clear(); }
    const std::vector<ExperienceGain> &ExperienceGains() const { return m_gains; }

    int32_t GetStat(int32_t id) const { return stats.value(id, 0); }

    void SetVipSecondsLeft(uint32_t seconds);
    void SetSaveSecondsLeft(int32_t seconds);
    // Seconds to the end, never negative.
    int64_t GetVipSecondsLeft() const;
    int64_t GetSaveSecondsLeft() const;

    void SetPing(uint32_t ms) { m_pingMs.exchange(ms < 999 ? ms : 999); }
    uint32_t GetPing() const { return m_pingMs.load(); }

    void SetNewCharacter(const QByteArray &name, const std::array<uint8_t, 8> &look);
    void ClearLoginLists();

    std::shared_ptr<PlayerInfo> GetSelectedCharacter() const;
    std::shared_ptr<ServerInfo> GetSelectedServer() const { return FindServer(selectedWorldId); }
    std::shared_ptr<ServerInfo> FindServer(uint32_t id) const;

    // Item type usable now by the local player (level and mana).
    bool CanUseItem(uint32_t itemType) const;
    // Spell level castable now by the local player (vocation, level, mana).
    bool CanCastSpell(uint32_t spellId, uint8_t level) const;
    // SpellTable::GetVocationSpells for the local player's vocation; empty
    // without a local player.
    std::vector<std::shared_ptr<SpellType>> GetVocationSpells(SpellTable &spells) const;
    // SpellTable::GetAttackCooldownBlock for the local player now; 0 without
    // a local player.
    uint32_t GetAttackCooldownBlock(const SpellTable &spells) const;

    std::shared_ptr<Creature> GetLocalPlayer() const { return localPlayer; }

    const QString &GetPassword() const { return m_password; }
    void SetPassword(const QString &password);
    // Overwrites and drops the password once the login flows are done with it.
    void ClearPassword();

    // Milliseconds since the session object was made (steady clock).
    qint64 ElapsedMs() const;

    // Login flow.
    uint8_t loginState = 0;  // 0 idle, 1 world list received, 2 device code required
    uint8_t characterListReceived = 0;
    uint8_t characterCreated = 0;
    int32_t worldEntryValue = 0;
    uint32_t worldEntryValue2 = 0;
    int32_t carouselFirst = 0;  // first character shown in the carousel
    uint8_t walking = 0;        // a walk request is unanswered (keyboard step or route)

    // Character sheet.
    QMap<int32_t, int32_t> stats;
    QVector<QPair<float, float>> sheetListA;
    QVector<QPair<float, float>> sheetListB;

    // Character being created, kept until the server confirms it.
    QByteArray newCharacterName;
    std::array<uint8_t, 8> newCharacterLook{};

    uint32_t selectedWorldId = 0;
    uint32_t worldListValue = 0;
    QString selectedCharacter;
    QString account;

    uint64_t experience = 0;
    uint32_t health = 0;
    uint32_t maxHealth = 0;
    uint32_t healthSheetValue = 0;
    uint32_t mana = 0;
    uint32_t maxMana = 0;
    uint32_t manaSheetValue = 0;
    uint16_t value2714 = 0;
    uint16_t stamina = 0;
    uint32_t value2747 = 0;
    uint8_t townIndex = 0;
    uint32_t perSecondA = 0;
    uint32_t perSecondB = 0;
    int16_t signedValue = 0;
    std::array<uint16_t, 6> percentages{};
    uint32_t emblemFlags = 0;
    uint32_t value4770 = 0;

    uint64_t gold = 0;
    uint64_t crystals = 0;
    uint64_t unverifiedCrystals = 0;
    uint32_t thirdBarValue = 0;
    uint32_t thirdBarMaximum = 0;

    uint16_t skillPoints = 0;
    uint8_t bagMask = 0;  // bits 1, 2, 4, 8, 16 enable bags 1..5
    uint8_t statusByte = 0;
    uint32_t privilege = 0;
    uint32_t premiumEnd = 0;  // whole seconds since 1970
    uint16_t sealRemovalPrice = 0;  // from the bestiary overview; the window shows it times 100
    int32_t saveEnd = 0;      // whole seconds since 1970

    std::shared_ptr<Creature> localPlayer;
    uint8_t queuedStep = 0;  // direction, 0 none

    std::vector<std::shared_ptr<ServerInfo>> worlds;
    std::vector<std::shared_ptr<PlayerInfo>> characters;
    std::shared_ptr<GameArea> gameArea;

    PlayerSession();
    ~PlayerSession();
    PlayerSession(const PlayerSession &) = delete;
    PlayerSession &operator=(const PlayerSession &) = delete;

private:
    qint64 m_startUs = 0;
    std::atomic<uint32_t> m_pingMs{0};
    std::vector<ExperienceGain> m_gains;
    QString m_password;
};
