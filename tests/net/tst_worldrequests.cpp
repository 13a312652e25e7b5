// The movement, combat and use requests on the wire, against fixtures
// written by hand from the request tables (opcode, then the fields).
#include "WorldWire.h"

#include "core/ItemLocation.h"
#include "net/GameConnection.h"

#include <QtTest>
#include <functional>

namespace {

using Send = std::function<void(GameConnection &)>;

// Fills every field whatever the kind. Which of them reach the wire depends on the kind, so a row
// may put values in the others to show that they are left out.
ItemLocation Place(int32_t kind, uint8_t place, int32_t slot, uint8_t index, Position p = Position())
{
    ItemLocation l;
    l.kind = kind;
    l.place = place;
    l.slot = slot;
    l.index = index;
    l.position = p;
    return l;
}

// The item type leads the location on the wire: 555 is 0x22b and is sent as 2b020000. The 7 and
// the 1 are there to turn up in the bytes if count or flag were ever written.
ItemLocation Source(int32_t kind, int32_t type, uint8_t place, int32_t slot, uint8_t index)
{
    ItemLocation l = Place(kind, place, slot, index);
    l.itemType = type;
    l.count = 7;  // never sent
    l.flag = 1;   // never sent
    return l;
}

// One request: the call that sends it and the bytes it must produce. The spaces in hex only group
// the fields, since fromHex() skips them.
struct Row
{
    const char *name;
    Send send;
    const char *hex;
};

const std::vector<Row> &Rows()
{
    // Numbers go low byte first: 0x01020304 becomes 04030201. A position takes two bytes each for
    // x and y and one for the floor, so (100, 200, 7) is 6400 c800 07. A walk is preceded by its
    // number of steps, and an empty one still sends the count 0.
    static const std::vector<Row> rows = {
        {"walk three steps", [](GameConnection &c) { c.SendWalk({2, 2, 3}); }, "20 03 02 02 03"},
        {"walk no step", [](GameConnection &c) { c.SendWalk({}); }, "20 00"},
        {"turn west", [](GameConnection &c) { c.SendTurn(4); }, "21 04"},
        {"attack", [](GameConnection &c) { c.SendAttack(0x01020304); }, "92 04030201"},
        {"stop attacking", [](GameConnection &c) { c.SendAttack(0); }, "92 00000000"},
        {"stop following", [](GameConnection &c) { c.SendFollow(0); }, "97 00000000"},
        {"follow", [](GameConnection &c) { c.SendFollow(9); }, "97 09000000"},
        {"use a map cell",
         [](GameConnection &c) { c.SendUseMapThing(Position(100, 200, 7), Position(100, 200, 7), 0x0abc, 0); },
         "90 6400 c800 07 6400 c800 07 bc0a0000 00"},
        {"use an item by type", [](GameConnection &c) { c.SendUseItemById(300); }, "99 2c010000"},
        {"use an item on a creature", [](GameConnection &c) { c.SendUseItemOnCreature(300, 7); },
         "9a 2c010000 07000000"},
        {"use a hotkey item", [](GameConnection &c) { c.SendUseHotkeyItem(300); }, "9b 2c010000"},
        {"use from an equipment slot on a map cell",
         [](GameConnection &c) {
             // An equipment slot sends kind 03, place 0c (12) and index 02, but not its slot
             // number. A map cell sends kind 01 and its position, here 3200 3c00 08 for (50, 60,
             // 8).
             ItemLocation target = Place(ItemLocation::MapTile, 0, 0, 0, Position(50, 60, 8));
             c.SendUseItemOnLocation(Source(ItemLocation::EquipmentSlot, 555, 12, 0, 2), target);
         },
         "98 2b020000 03 0c 02 01 3200 3c00 08"},
        {"use from a container slot on a depot slot",
         [](GameConnection &c) {
             // A container slot sends its place and a four-byte slot, without the index. A depot
             // sends the slot alone; 70000 is 0x11170, too large for two bytes, so the row would
             // catch a narrower field.
             c.SendUseItemOnLocation(Source(ItemLocation::ContainerSlot, 555, 3, 9, 0),
                                     Place(ItemLocation::Depot, 0, 70000, 0));
         },
         "98 2b020000 04 03 09000000 05 70110100"},
        {"other places send their kind alone",
         [](GameConnection &c) {
             // Neither kind has fields of its own on the wire, so none of the values 3, 9, 1 and
             // 2, 3, 4 may appear after the kinds 02 and 0a.
             c.SendUseItemOnLocation(Source(ItemLocation::Loot, 555, 3, 9, 1), Place(ItemLocation::Trade, 2, 3, 4));
         },
         "98 2b020000 02 0a"},
        {"cast at the attack target",
         [](GameConnection &c) { c.SendCastSpell(17, 2, 2, 99, Position::None()); },
         "91 11000000 02 02 63000000 0008 0008 0f"},
        {"push a creature", [](GameConnection &c) { c.SendPushCreature(5, Position(10, 11, 7)); },
         "70 05000000 0a00 0b00 07"},
        {"look at a map thing", [](GameConnection &c) { c.SendInspectMapThing(Position(1, 2, 3), 4); },
         "6b 0100 0200 03 04000000"},
        {"look at a container item", [](GameConnection &c) { c.SendInspectContainerItem(4, 2, 9); },
         "7d 04000000 02 09"},
        {"item option 4", [](GameConnection &c) { c.SendItemMenuOption4(4, 2, 9); }, "69 04000000 02 09"},
        {"item option 46", [](GameConnection &c) { c.SendItemMenuOption46(Position(1, 2, 3), 4); },
         "6c 0100 0200 03 04000000"},
        {"item option 35", [](GameConnection &c) { c.SendItemMenuOption35(); }, "c9"},
        {"item option 36", [](GameConnection &c) { c.SendItemMenuOption36(); }, "c8"},
        {"item option 37", [](GameConnection &c) { c.SendItemMenuOption37(Position(1, 2, 3)); }, "ca 0100 0200 03"},
        {"creature option 14", [](GameConnection &c) { c.SendCreatureMenuOption14(5); }, "d7 05000000"},
        {"map position action", [](GameConnection &c) { c.SendMapPositionAction(Position(1, 2, 3)); },
         "95 0100 0200 03"},
        {"cancel", [](GameConnection &c) { c.SendCancel(); }, "d0"},
        {"red fight mode", [](GameConnection &c) { c.SendSetPvpMode(2); }, "d2 02"},
        {"level a spell", [](GameConnection &c) { c.SendSpellLevelUp(17, 3); }, "d3 11000000 03"},
        {"ask for the character sheet", [](GameConnection &c) { c.SendCharacterSheetRequest(); }, "b7"},
        {"leave the instance", [](GameConnection &c) { c.SendExitInstance(); }, "5a"},
    };
    return rows;
}

} // namespace

// Each row's call runs against a connection whose output WorldWire::Capture() returns without the
// frame header, so the fixtures begin at the opcode. A new request needs only a new entry in
// Rows().
class tst_WorldRequests : public QObject
{
    Q_OBJECT
private slots:
    void requestHasItsExactBytes_data();
    void requestHasItsExactBytes();
    void useOnLocationWithoutGameStateSendsNothing();
};

void tst_WorldRequests::requestHasItsExactBytes_data()
{
    // Only the index goes through the QtTest table, because a Row holds a std::function that a
    // column could not take without a registered type. Rows() is built once, so the index means
    // the same entry in both functions.
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < Rows().size(); ++i)
        QTest::newRow(Rows()[i].name) << int(i);
}

void tst_WorldRequests::requestHasItsExactBytes()
{
    QFETCH(int, row);
    const Row &r = Rows()[size_t(row)];
    // Both sides are turned into hex with a space after each byte, so the fixture's own grouping
    // does not matter and a mismatch is printed readably.
    QCOMPARE(WorldWire::Capture(r.send).toHex(' '), QByteArray::fromHex(r.hex).toHex(' '));
}

void tst_WorldRequests::useOnLocationWithoutGameStateSendsNothing()
{
    // The form without arguments has to find its item and target elsewhere. This program sets up
    // no game state, so not even an opcode may go out.
    QCOMPARE(WorldWire::Capture([](GameConnection &c) { c.SendUseItemOnLocation(); }), QByteArray());
}

// No window or font is needed here, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(tst_WorldRequests)
#include "tst_worldrequests.moc"
