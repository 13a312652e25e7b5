#pragma once
// The house clerk the local test server puts beside a player in the world:
// a creature of kind 'N' whose conversation opens the house list (a few
// towns, free and owned houses with their cells), the player's own house
// (sub-owners, guests and a name of another role), the enter list, a house
// transfer (editable, fixed and accepted), the upgrade state and the door
// access list, each naming the player as the owner. Buying answers with
// text 2739 and a new list in which the house is the player's; asking for
// a house's map answers with the cells around it. The door west of the
// spawn answers a door access request.
// The message builders are public so tests can write the same messages.
// Lives on the server thread.

#include "Purse.h"
#include "WorldScene.h"

#include "base/Position.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <cstdint>
#include <memory>

class HouseScene
{
public:
    struct Types
    {
        std::uint16_t look = 0;  // the clerk's outfit; 0: no clerk
        std::uint16_t ground = 0;
        std::uint16_t floor = 0;   // the ground inside houses
        std::uint16_t tree = 0;    // a type of 2 x 2 cells
        std::uint16_t banner = 0;  // a type of draw layer 2
        std::uint16_t needed[2] = {0, 0};  // what an upgrade needs
        std::uint32_t nameText = 0;  // first of three house name texts
    };

    struct House
    {
        std::uint32_t id = 0;
        std::uint32_t nameText = 0;
        std::uint8_t number = 0;
        Position mark;
        Position centre;
        std::uint32_t town = 0;
        std::uint16_t size = 0;
        std::uint8_t floors = 1;
        std::uint32_t value = 0;
        std::uint32_t rent = 0;
        std::uint32_t owners = 0;
        QByteArray owner;
        QList<Position> tiles;
    };

    struct Own
    {
        House house;
        std::uint8_t access = 1;
        std::uint64_t msUntilRent = 0;
        std::uint32_t items = 0;
        std::uint32_t itemLimit = 0;
        std::uint32_t points = 0;
        QList<QPair<QByteArray, std::uint8_t>> names;  // name, role
    };

    struct EnterEntry
    {
        std::uint32_t id;
        std::uint32_t points;
        QByteArray name;
        bool open;
    };

    static constexpr std::uint32_t kClerkId = 0x40000044;
    static constexpr std::uint32_t kBoughtText = 2739;

    // The player's own house, the houses bought, the enter list and the
    // transfers name playerName as the owner. A house bought is paid from
    // purse, when there is one, and the statistics then tell the gold left
    // (with the player's level).
    HouseScene(const Types &types, const Position &player, const QByteArray &playerName = QByteArrayLiteral("Alba"),
               std::shared_ptr<Purse> purse = nullptr, std::uint16_t playerLevel = WorldScene::Player().level);

    // The clerk beside the player.
    QList<QByteArray> Enter() const;
    // The answer to a request that is the clerk's, or that the clerk's
    // conversation is under way for; handled false for the others.
    QList<QByteArray> Answer(std::uint8_t opcode, const QByteArray &frame, bool &handled);
    Position Door() const { return m_door; }
    const QList<House> &Houses() const { return m_houses; }

    // Messages (opcode and fields).
    static QByteArray HouseList(const QList<House> &houses, std::uint8_t flag = 0, std::uint32_t houseId = 0);
    static QByteArray OwnHouse(const Own &own);
    static QByteArray EnterList(std::uint32_t nameText, std::uint8_t number, const QByteArray &owner,
                                std::uint32_t ownHouse, const QList<EnterEntry> &entries);
    static QByteArray DoorAccess(const QList<QPair<QByteArray, bool>> &names);
    static QByteArray Transfer(std::uint32_t nameText, std::uint8_t number, bool editable, const QByteArray &owner,
                               const QByteArray &receiver, std::uint32_t gold, bool accepted);
    static QByteArray Upgrade(std::uint8_t level, std::uint8_t maximum,
                              const QList<QPair<std::uint32_t, std::uint32_t>> &needed);
    // The 31 x 19 cells around centre (column by column), each with the
    // item types cell gives it.
    template <typename Cell> static QByteArray AreaAround(const Position &centre, Cell cell)
    {
        QByteArray m = AreaStart(centre);
        for (int c = 0; c < 31; ++c)
            for (int r = 0; r < 19; ++r)
                AreaCell(m, cell(int(centre.x) - 16 + c, int(centre.y) - 10 + r));
        return m;
    }

private:
    static QByteArray AreaStart(const Position &centre);
    static void AreaCell(QByteArray &m, const QList<std::uint32_t> &types);
    QByteArray Conversation() const;
    QByteArray Area(const House &house) const;
    QByteArray ToTalk(std::uint32_t answer);

    Types m_types;
    QByteArray m_player;
    std::shared_ptr<Purse> m_purse;
    std::uint16_t m_playerLevel;
    Position m_at;
    Position m_door;
    QList<House> m_houses;
    Own m_own;
    bool m_talking = false;
    int m_transfers = 0;
    std::uint8_t m_level = 2;
};
