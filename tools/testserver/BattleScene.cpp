#include "BattleScene.h"

#include "TestServer.h"

namespace {

using TS = TestServer;

constexpr std::uint32_t kMaxHealth = 400;
constexpr std::uint32_t kMaxMana = 200;
constexpr std::uint16_t kCrowdLevel = 30;
// The party's shields: the leader's and a member's, without and with
// shared experience.
constexpr std::uint8_t kLeader = 4, kMember = 3, kSharingLeader = 6, kSharingMember = 5;
// The spider's health through the ticks: down to 0, then up again.
constexpr std::uint8_t kFalling[] = {100, 75, 50, 25, 0, 40, 70};
constexpr std::uint8_t kWounds[] = {100, 90, 70, 85, 55, 95};

bool InParty(std::uint8_t shield) { return shield >= 3 && shield <= 8; }

void PutPosition(QByteArray &out, const Position &p)
{
    TS::PutU16(out, p.x);
    TS::PutU16(out, p.y);
    TS::PutU8(out, p.z);
}

// The fields every record starts with: id, kind, name, direction, speed,
// level, health, passable, blinking.
void PutHead(QByteArray &out, std::uint32_t id, char kind, const QByteArray &name, std::uint8_t health,
             std::uint16_t level = kCrowdLevel)
{
    TS::PutU32(out, id);
    TS::PutU8(out, std::uint8_t(kind));
    TS::PutString(out, name);
    TS::PutU8(out, 3);
    TS::PutU16(out, 220);
    TS::PutU16(out, level);
    TS::PutU8(out, health);
    TS::PutU8(out, 0);
    TS::PutU8(out, 0);
}

// The rest of a player's record: the three player bytes (the vocation,
// sub-vocation and sex of who), guild, rank, look, translucent, who's
// colours, skull, shield, mana when it is carried, mark, no effects. The
// crowd's players are all knights dressed alike.
void PutPlayer(QByteArray &out, const QByteArray &guild, std::uint16_t rank, std::uint16_t outfit,
               std::uint8_t skull, std::uint8_t shield, bool withMana,
               const WorldScene::Player &who = WorldScene::Player())
{
    TS::PutU8(out, who.vocation);
    TS::PutU8(out, who.subVocation);
    TS::PutU8(out, who.sex);
    TS::PutString(out, guild);
    TS::PutU16(out, rank);
    TS::PutU16(out, outfit);
    TS::PutU8(out, 0);
    for (std::uint8_t colour : who.colours)
        TS::PutU8(out, colour);
    TS::PutU8(out, skull);
    TS::PutU8(out, shield);
    if (withMana)
        TS::PutU8(out, 80);
    TS::PutU8(out, 0);
    TS::PutU8(out, 0);
}

QByteArray Percent(std::uint8_t opcode, std::uint32_t id, std::uint8_t percent)
{
    QByteArray c;
    TS::PutU8(c, opcode);
    TS::PutU32(c, id);
    TS::PutU8(c, percent);
    return c;
}

} // namespace

const char *const BattleScene::kGuild = "Ember Order";

BattleScene::BattleScene(const Position &centre, std::uint32_t playerId, const WorldScene::Player &player,
                         const WorldScene::Types &types)
    : m_centre(centre), m_playerId(playerId), m_player(player), m_types(types), m_playerShield(kLeader)
{
    // id, kind, name, place, health, skull, shield, guild, summon, marker
    m_figures = {
        {Wolf, 'M', "Wolf", -2, -1, 0, 100, 0, 0, false, 0, 0},
        {Spider, 'M', "Spider", 3, 2, 0, 100, 0, 0, false, 0, 0},
        {Imp, 'M', "Imp", -3, 1, 0, 100, 0, 0, false, 1, 0},
        {Boar, 'M', "Boar", 2, -3, 0, 90, 0, 0, false, 0, 1},
        {Skarn, 'P', "Skarn", -4, -2, 0, 100, 1, 0, false, 0, 0},
        {Vell, 'P', "Vell", 5, -1, 0, 80, 4, 0, false, 0, 0},
        {Orin, 'P', "Orin", -1, 3, 0, 100, 0, 0, true, 0, 0},
        {Maren, 'P', "Maren", 4, 4, 0, 65, 0, 0, true, 0, 0},
        {Tessa, 'P', "Tessa", -5, 2, 0, 100, 0, 3, false, 0, 0},
        {Bram, 'P', "Bram", 1, 4, 0, 100, 2, 5, false, 0, 0},
        {Faraway, 'M', "Faraway", 11, 0, 0, 100, 0, 0, false, 0, 0},
        // Over bare grass: the lamp and the coins south of the player stay in sight.
        {Upstairs, 'P', "Upstairs", 2, 2, -1, 100, 0, 0, false, 0, 0},
    };
}

Position BattleScene::At(const Figure &f) const
{
    return Position(std::uint16_t(m_centre.x + f.dx), std::uint16_t(m_centre.y + f.dy),
                    std::uint8_t(m_centre.z + f.dz));
}

QByteArray BattleScene::Describe(const Figure &f) const
{
    QByteArray c;
    TS::PutU8(c, 0x44);
    PutPosition(c, At(f));
    PutHead(c, f.id, f.kind, f.name, f.health);
    if (f.kind == 'P') {
        PutPlayer(c, f.guild ? QByteArray(kGuild) : QByteArray(), f.guild ? 2 : 0, m_types.outfit, f.skull,
                  f.shield, InParty(f.shield));
        return c;
    }
    // Value, blocking, targetable, icon flag, icon, size, look, no effects.
    TS::PutU32(c, 0);
    TS::PutU8(c, 1);
    TS::PutU8(c, 1);
    TS::PutU8(c, f.summon);
    TS::PutU8(c, f.marker);
    TS::PutU8(c, 100);
    TS::PutU16(c, m_types.monsterOutfit ? m_types.monsterOutfit : m_types.outfit);
    TS::PutU8(c, 0);
    return c;
}

// 0x89 with the full record: name, place, vocation, look, values, colours.
QByteArray BattleScene::Member(const Figure &f) const
{
    QByteArray c;
    TS::PutU8(c, 0x89);
    TS::PutU32(c, f.id);
    TS::PutU8(c, f.shield);
    if (!InParty(f.shield))
        return c;
    // The same knight, level and colours as the member's creature record.
    const WorldScene::Player knight;
    TS::PutString(c, f.name);
    PutPosition(c, At(f));
    TS::PutU8(c, 0);
    TS::PutU8(c, knight.vocation);
    TS::PutU32(c, m_types.outfit);
    TS::PutU32(c, kMaxHealth * f.health / 100);
    TS::PutU32(c, kMaxHealth);
    TS::PutU32(c, kMaxMana);
    TS::PutU32(c, kMaxMana);
    TS::PutU32(c, kCrowdLevel);
    TS::PutU32(c, 0);
    TS::PutU8(c, 1);
    for (std::uint8_t colour : knight.colours)
        TS::PutU8(c, colour);
    return c;
}

// 0x4a: health, mana and their maxima, the further value, the place.
QByteArray BattleScene::Status(const Figure &f) const
{
    QByteArray c;
    TS::PutU8(c, 0x4a);
    TS::PutU32(c, f.id);
    TS::PutU32(c, kMaxHealth * f.health / 100);
    TS::PutU32(c, kMaxHealth);
    TS::PutU32(c, kMaxMana * std::uint32_t(50 + (m_ticks * 10) % 50) / 100);
    TS::PutU32(c, kMaxMana);
    TS::PutU32(c, 0);
    PutPosition(c, At(f));
    TS::PutU8(c, 0);
    return c;
}

BattleScene::Figure *BattleScene::Find(std::uint32_t id)
{
    for (Figure &f : m_figures)
        if (f.id == id)
            return &f;
    return nullptr;
}

QByteArray BattleScene::PlayerPlacement(const Position &at) const
{
    QByteArray player;
    TS::PutU8(player, 0x44);
    PutPosition(player, at);
    // The player's own level, as its statistics tell it.
    PutHead(player, m_playerId, 'P', m_player.name, WorldScene::kPlayerHealthPercent, m_player.level);
    // The client reads the mana of its own player in or out of a party.
    PutPlayer(player, kGuild, 1, m_types.outfit, 0, m_playerShield, true, m_player);
    return player;
}

QVector<QByteArray> BattleScene::Placements(const Position &playerAt) const
{
    QVector<QByteArray> out{PlayerPlacement(playerAt)};
    for (const Figure &f : m_figures)
        if (!f.elsewhere)
            out.push_back(Describe(f));
    return out;
}

void BattleScene::AddPlayerFromElsewhere(std::uint32_t id, const char *name, int dx, int dy)
{
    m_figures.push_back({id, 'P', name, dx, dy, 0, 100, 0, 0, false, 0, 0, true});
}

QVector<QByteArray> BattleScene::Start() const
{
    QVector<QByteArray> out = Placements(m_centre);
    for (const Figure &f : m_figures) {
        if (InParty(f.shield))
            out.push_back(Member(f));
    }
    for (const Figure &f : m_figures) {
        if (InParty(f.shield))
            out.push_back(Status(f));
    }
    return out;
}

QVector<QByteArray> BattleScene::Tick()
{
    ++m_ticks;
    QVector<QByteArray> out;
    const std::size_t falling = sizeof kFalling / sizeof kFalling[0];
    const std::size_t wounds = sizeof kWounds / sizeof kWounds[0];
    Find(Spider)->health = kFalling[std::size_t(m_ticks) % falling];
    Find(Wolf)->health = kWounds[std::size_t(m_ticks) % wounds];
    Find(Tessa)->health = kWounds[std::size_t(m_ticks + 2) % wounds];
    Find(Bram)->health = kWounds[std::size_t(m_ticks + 4) % wounds];
    for (std::uint32_t id : {std::uint32_t(Spider), std::uint32_t(Wolf), std::uint32_t(Tessa), std::uint32_t(Bram)})
        out.push_back(Percent(0xa5, id, Find(id)->health));
    for (const Figure &f : m_figures) {
        if (!InParty(f.shield))
            continue;
        out.push_back(Status(f));
        out.push_back(Percent(0xa2, f.id, std::uint8_t(50 + (m_ticks * 10) % 50)));
    }
    return out;
}

QVector<QByteArray> BattleScene::Answer(std::uint32_t id, std::uint8_t action)
{
    if (id == m_playerId)
        return AnswerOnPlayer(action);
    Figure *f = Find(id);
    if (!f || f->kind != 'P')
        return {};
    QVector<QByteArray> out;
    if (!InParty(f->shield) && !InParty(m_playerShield)) {
        m_playerShield = kLeader;
        out.push_back(PlayerShield());
    }
    f->shield = InParty(f->shield) ? 0 : m_playerShield == kSharingLeader ? kSharingMember : kMember;
    out.push_back(Member(*f));
    if (InParty(f->shield))
        out.push_back(Status(*f));
    return out;
}

QVector<QByteArray> BattleScene::AnswerOnPlayer(std::uint8_t action)
{
    constexpr std::uint8_t kShareOn = 101, kShareOff = 102, kDisband = 103, kLeave = 104;
    std::uint8_t leader, member;
    if (action == kShareOn && m_playerShield == kLeader) {
        leader = kSharingLeader;
        member = kSharingMember;
    } else if (action == kShareOff && m_playerShield == kSharingLeader) {
        leader = kLeader;
        member = kMember;
    } else if ((action == kDisband || action == kLeave) && InParty(m_playerShield)) {
        leader = member = 0;
    } else {
        return {};
    }
    m_playerShield = leader;
    QVector<QByteArray> out{PlayerShield()};
    for (Figure &f : m_figures) {
        if (!InParty(f.shield))
            continue;
        f.shield = member;
        out.push_back(Member(f));
    }
    return out;
}

// 0x89 with the player's id and shield alone.
QByteArray BattleScene::PlayerShield() const
{
    QByteArray c;
    TS::PutU8(c, 0x89);
    TS::PutU32(c, m_playerId);
    TS::PutU8(c, m_playerShield);
    return c;
}
