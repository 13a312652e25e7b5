#pragma once
// The crowd the local test server puts around a player who has entered with
// the battle scene on, for the battle and party lists: monsters, a summon, a
// marked monster, players with skulls, two of the player's guild, two party
// members (their full records, then their status), one creature just beyond
// the screen's edge and one on the floor above. Each tick changes health (one
// monster falls to 0 and stands up again) and the party members' health and
// mana; a party request toggles the membership of the creature it names.
// Message contents (opcode and fields, no frame), one per entry.

#include "WorldScene.h"

#include <QByteArray>
#include <QVector>
#include <cstdint>
#include <vector>

class BattleScene
{
public:
    // The creatures' ids, in the order they are described.
    enum : std::uint32_t {
        Wolf = 0x50000001,
        Spider,      // its health runs down to 0 and back, a step a tick
        Imp,         // a summon
        Boar,        // a marked monster
        Skarn,       // players with skulls
        Vell,
        Orin,        // of the player's guild
        Maren,
        Tessa,       // party members
        Bram,
        Faraway,     // beyond the screen's edge
        Upstairs,    // on the floor above
    };
    static constexpr std::uint32_t kFirst = Wolf;
    static constexpr std::uint32_t kLast = Upstairs;
    static const char *const kGuild;

    BattleScene(const Position &centre, std::uint32_t playerId, const WorldScene::Player &player,
                const WorldScene::Types &types);

    // The player described again in the guild and the party, the crowd, the
    // party's records and status.
    QVector<QByteArray> Start() const;
    // Of those, the descriptions: the player's, standing at playerAt, and the
    // crowd's as it stands now.
    QVector<QByteArray> Placements(const Position &playerAt) const;
    // The player's description alone, and the player changed (a vocation
    // change at the merchant): later descriptions carry it.
    QByteArray PlayerPlacement(const Position &at) const;
    void SetPlayer(const WorldScene::Player &player) { m_player = player; }
    // One second of the fight.
    QVector<QByteArray> Tick();
    // The answer to a party request (0xd1) on creature id: it joins the
    // party, or leaves it when it was in it (a party of none makes the
    // player its leader again). On the player itself: shared experience on
    // (101) or off (102), or the party disbanded (103) or left (104).
    // Nothing for an unknown id or another action on the player.
    QVector<QByteArray> Answer(std::uint32_t id, std::uint8_t action);
    // A player another scene describes, standing at (dx, dy) from the
    // centre, whom the party requests take in and out too.
    void AddPlayerFromElsewhere(std::uint32_t id, const char *name, int dx, int dy);

    int GetTicks() const { return m_ticks; }

private:
    struct Figure
    {
        std::uint32_t id;
        char kind;
        const char *name;
        int dx, dy, dz;
        std::uint8_t health;
        std::uint8_t skull;     // players
        std::uint8_t shield;    // players
        bool guild;             // players: of the player's guild
        std::uint8_t summon;    // monsters: the icon flag
        std::uint8_t marker;    // monsters: the icon
        bool elsewhere = false; // described by another scene
    };

    Position At(const Figure &f) const;
    QByteArray Describe(const Figure &f) const;
    QByteArray Member(const Figure &f) const;
    QByteArray Status(const Figure &f) const;
    Figure *Find(std::uint32_t id);
    QVector<QByteArray> AnswerOnPlayer(std::uint8_t action);
    // The player's own shield, without the rest of a member's record.
    QByteArray PlayerShield() const;

    Position m_centre;
    std::uint32_t m_playerId;
    WorldScene::Player m_player;
    WorldScene::Types m_types;
    std::vector<Figure> m_figures;
    std::uint8_t m_playerShield;
    int m_ticks = 0;
};
