/*
 * The creature table of a game state is tested here: adding, replacing and removing creatures,
 * finding them by position, and the numbers and flags kept for them. One item type with standing
 * and walking frames is written to a temporary folder and loaded once, since the creatures wear it
 * as their look. Each test then builds its own GameState, so the tables do not affect each other.
 * What the tests do share is the player singleton, whose local player is dropped after every test.
 */
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ItemTypeDatabase.h"
#include "fixtures/ItemTypeFileWriter.h"
#include "world/Creature.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A look with a standing and a walking frame, so creatures can walk.
constexpr uint32_t kLook = 500;

// Ends the whole run on failure. A QVERIFY in a helper would only leave the helper, and the tests
// would go on with a missing or partial file.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The creature is not yet in any table. Its look exists only once initTestCase() has loaded the
// item types.
std::shared_ptr<Creature> MakeCreature(uint32_t id, const Position &p, bool present = true)
{
    auto c = Creature::Create(id);
    c->SetPosition(p);
    c->SetPresent(present);
    c->SetHealthPercent(100);
    c->SetOutfitType(kLook);
    return c;
}

} // namespace

class TstCreatureTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void addReplacesAndStandsCreature();
    void localPlayerIsNeverRemoved();
    void clearingEmptiesTable();
    void creaturesAtPosition_data();
    void creaturesAtPosition();
    void creaturesAtFollowTheirMoves_data();
    void creaturesAtFollowTheirMoves();
    void creaturesAtKeepTableOrder();
    void outOfRangeCreaturesLeaveButLocalPlayerStays();
    void stampGivesAscendingNumbers();
    void walkingFlagFollowsCreature();

private:
    QTemporaryDir m_dir;
};

// Both files have to be on disk before the database is pointed at the folder and loaded.
void TstCreatureTable::initTestCase()
{
    ItemTypeRecord look = ItemTypeRecord::Simple(kLook, 'T', 1);
    // The ready-made frames are replaced by one for each pairing of two states and four
    // directions, eight in all.
    look.frames.clear();
    for (char state : {'S', 'W'})
        for (uint8_t direction = 1; direction <= 4; ++direction) {
            ItemFrameRecord frame;
            frame.state = state;
            frame.direction = direction;
            frame.sprites = {1};
            look.frames.push_back(frame);
        }
    WriteFile(m_dir.filePath(QStringLiteral("korvalithe.dat")), ItemTypeFileWriter::EncodeTypes({look}));
    WriteFile(m_dir.filePath(QStringLiteral("korvalithe.ioi")), ItemTypeFileWriter::EncodeItemInfo({}));
    ItemTypeDatabase::Instance().SetFolder(m_dir.path());
    QVERIFY(ItemTypeDatabase::Instance().Load());
}

// Two tests set a local player; left in place, it would be exempt from removal in the tests that
// follow.
void TstCreatureTable::cleanup() { PlayerSession::Instance().localPlayer.reset(); }

// Adding a creature stops its walk but keeps the direction it faces. A second creature with the
// same id takes the place of the first, so the table still holds one.
void TstCreatureTable::addReplacesAndStandsCreature()
{
    GameState s;
    auto first = MakeCreature(5, Position(10, 10, 7));
    first->SetAnimation('W', 2);
    s.AddCreature(first);
    QCOMPARE(first->GetState(), 'S');
    QCOMPARE(int(first->GetDirection()), 2);
    auto second = MakeCreature(5, Position(11, 10, 7));
    s.AddCreature(second);
    QCOMPARE(s.FindCreature(5), second);
    QCOMPARE(s.Creatures().size(), 1);
    QVERIFY(!s.FindCreature(6));
}

// Removing an unknown id, here 3, does nothing. The player stays although it is removed by id just
// like creature 2.
void TstCreatureTable::localPlayerIsNeverRemoved()
{
    GameState s;
    auto player = MakeCreature(1, Position(10, 10, 7));
    PlayerSession::Instance().localPlayer = player;
    s.AddCreature(player);
    s.AddCreature(MakeCreature(2, Position(10, 10, 7)));
    s.RemoveCreature(1);
    s.RemoveCreature(2);
    s.RemoveCreature(3);
    QCOMPARE(s.FindCreature(1), player);
    QVERIFY(!s.FindCreature(2));
}

void TstCreatureTable::clearingEmptiesTable()
{
    GameState s;
    s.AddCreature(MakeCreature(2, Position(10, 10, 7)));
    s.ClearCreatures();
    QVERIFY(s.Creatures().isEmpty());
}

// With the shift on, a creature walking west is found one column to the east of its position, one
// walking north one row to the south, and one walking north-west at both offsets together. South
// and east cause no shift, and neither does standing. A shifted creature is found only at the
// shifted place, as the "not at position" row shows.
void TstCreatureTable::creaturesAtPosition_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("walking");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<Position>("asked");
    QTest::addColumn<bool>("found");
    const Position p(100, 100, 7);
    QTest::newRow("standing at its position") << 3 << false << true << p << true;
    QTest::newRow("walking west, shifted east") << 4 << true << true << Position(101, 100, 7) << true;
    QTest::newRow("walking west, unshifted") << 4 << true << false << p << true;
    QTest::newRow("walking north, shifted south") << 1 << true << true << Position(100, 101, 7) << true;
    QTest::newRow("walking north-west, both") << 7 << true << true << Position(101, 101, 7) << true;
    QTest::newRow("walking south, no shift") << 3 << true << true << p << true;
    QTest::newRow("walking east, no shift") << 2 << true << true << p << true;
    QTest::newRow("walking west, not at position") << 4 << true << true << p << false;
    QTest::newRow("other floor") << 3 << false << true << Position(100, 100, 6) << false;
    // 68, 100 and 132 all leave 4 when divided by 32, so a look-up that sorts tiles by such a
    // remainder must still compare the full position.
    QTest::newRow("32 columns and rows away") << 3 << false << false << Position(132, 68, 7) << false;
}

void TstCreatureTable::creaturesAtPosition()
{
    QFETCH(int, direction);
    QFETCH(bool, walking);
    QFETCH(bool, shift);
    QFETCH(Position, asked);
    QFETCH(bool, found);
    GameState s;
    auto c = MakeCreature(9, Position(100, 100, 7));
    s.AddCreature(c);
    c->SetDirection(uint8_t(direction));
    // The walk has to start after the creature is added, because adding makes it stand.
    if (walking)
        c->SetAnimation('W', uint8_t(direction));
    const auto at = s.GetCreaturesAt(asked, shift);
    QCOMPARE(at.size(), size_t(found ? 1 : 0));
    if (found)
        QCOMPARE(at.front(), c);
}

// Each row names one change to a creature or to the table, then the place asked about afterwards
// and whether the creature should be there.
void TstCreatureTable::creaturesAtFollowTheirMoves_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<Position>("asked");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("found");
    const Position p(100, 100, 7);
    QTest::newRow("moved away: not at the old place") << "move" << p << false << false;
    QTest::newRow("moved away: at the new place") << "move" << Position(103, 100, 7) << false << true;
    QTest::newRow("starts walking west: shifted") << "walk" << Position(101, 100, 7) << true << true;
    QTest::newRow("turns west while walking: shifted") << "turn" << Position(101, 100, 7) << true << true;
    QTest::newRow("stops walking: no shift") << "stand" << p << true << true;
    QTest::newRow("removed") << "remove" << p << false << false;
    QTest::newRow("table cleared") << "clear" << p << false << false;
    QTest::newRow("replaced by a creature elsewhere") << "replace" << p << false << false;
    QTest::newRow("no longer present") << "vanish" << p << false << false;
    QTest::newRow("no longer present, walking shift") << "vanish" << p << true << false;
    QTest::newRow("present again") << "appear" << p << false << true;
}

// A look-up before the change must not hide the change from the next one.
void TstCreatureTable::creaturesAtFollowTheirMoves()
{
    QFETCH(QString, change);
    QFETCH(Position, asked);
    QFETCH(bool, shift);
    QFETCH(bool, found);
    GameState s;
    const Position p(100, 100, 7);
    const bool presentBefore = change != QLatin1String("appear");
    auto c = MakeCreature(9, p, presentBefore);
    s.AddCreature(c);
    // These two rows need a creature already on its way. "turn" begins southward, where nothing is
    // shifted, so that turning west brings the shift in; "stand" begins westward, so that stopping
    // takes it away.
    if (change == QLatin1String("turn"))
        c->SetAnimation('W', 3);
    else if (change == QLatin1String("stand"))
        c->SetAnimation('W', 4);
    // The unshifted question finds a walking creature at its own position, so only the absent one
    // gives 0 here.
    QCOMPARE(s.GetCreaturesAt(p, false).size(), size_t(presentBefore ? 1 : 0));
    // The answer does not matter. Asking in both modes makes sure that anything remembered from
    // either would show up as a stale result below.
    s.GetCreaturesAt(p, true);
    if (change == QLatin1String("move"))
        c->SetPosition(Position(103, 100, 7));
    else if (change == QLatin1String("walk"))
        c->SetAnimation('W', 4);
    else if (change == QLatin1String("turn"))
        c->SetDirection(4);
    else if (change == QLatin1String("stand"))
        c->SetAnimation('S', 4);
    else if (change == QLatin1String("remove"))
        s.RemoveCreature(9);
    else if (change == QLatin1String("clear"))
        s.ClearCreatures();
    else if (change == QLatin1String("replace"))
        s.AddCreature(MakeCreature(9, Position(50, 50, 7)));
    else if (change == QLatin1String("vanish"))
        c->SetPresent(false);
    else if (change == QLatin1String("appear"))
        c->SetPresent(true);
    // Apart from the table changes, the creature itself is altered and the table is not told, so
    // the look-up has to notice such changes on its own. A creature that is no longer present
    // stays in the table and is found again once it returns, without being added anew.
    const auto at = s.GetCreaturesAt(asked, shift);
    QCOMPARE(at.size(), size_t(found ? 1 : 0));
    if (found)
        QCOMPARE(at.front(), c);
}

// Every third id stands one column further east, which leaves 27 of the 40 on the tile asked
// about. The expected list is gathered by walking the table itself, so the test demands the
// table's order, whatever that is, and not ascending ids. Nobody walks, so both modes must agree.
void TstCreatureTable::creaturesAtKeepTableOrder()
{
    GameState s;
    const Position p(100, 100, 7);
    for (uint32_t id = 1; id <= 40; ++id)
        s.AddCreature(MakeCreature(id, id % 3 ? p : Position(101, 100, 7)));
    std::vector<std::shared_ptr<Creature>> expected;
    for (const auto &c : s.Creatures())
        if (c->GetPosition() == p)
            expected.push_back(c);
    QCOMPARE(s.GetCreaturesAt(p, true), expected);
    QCOMPARE(s.GetCreaturesAt(p, false), expected);
}

// Around (100, 100, 7), creature 2 is 11 columns and 7 rows away and stays. Creature 4 leaves at
// 12 columns on the same floor, while creature 3, also 12 columns away but on floor 6, stays.
// Creature 5 leaves from floor 8 although its column and row are those of the centre. The player
// stays at any distance.
void TstCreatureTable::outOfRangeCreaturesLeaveButLocalPlayerStays()
{
    GameState s;
    auto player = MakeCreature(1, Position(500, 500, 7));
    PlayerSession::Instance().localPlayer = player;
    s.AddCreature(player);
    s.AddCreature(MakeCreature(2, Position(89, 93, 7)));
    s.AddCreature(MakeCreature(3, Position(112, 108, 6)));
    s.AddCreature(MakeCreature(4, Position(88, 100, 7)));
    s.AddCreature(MakeCreature(5, Position(100, 100, 8)));
    s.RemoveCreaturesOutOfRange(Position(100, 100, 7));
    QVERIFY(s.FindCreature(1));
    QVERIFY(s.FindCreature(2));
    QVERIFY(s.FindCreature(3));
    QVERIFY(!s.FindCreature(4));
    QVERIFY(!s.FindCreature(5));
}

// The numbers come from one counter in the state. Stamping a creature again gives it the next
// number, 3, and does not reuse 1, so it then counts as seen after the other. Neither creature has
// to be in the table for this.
void TstCreatureTable::stampGivesAscendingNumbers()
{
    GameState s;
    auto a = MakeCreature(1, Position());
    auto b = MakeCreature(2, Position());
    s.StampCreature(*a);
    s.StampCreature(*b);
    QCOMPARE(s.GetAppearanceNumber(*a), 1u);
    QCOMPARE(s.GetAppearanceNumber(*b), 2u);
    s.StampCreature(*a);
    QCOMPARE(s.GetAppearanceNumber(*a), 3u);
    QCOMPARE(s.GetAppearanceCounter(), 3u);
}

// The flag goes with the table entry: it cannot be set for an id that is not there, and removing
// the creature takes it away.
void TstCreatureTable::walkingFlagFollowsCreature()
{
    GameState s;
    s.AddCreature(MakeCreature(2, Position(1, 1, 7)));
    s.SetCreatureWalking(2, 1);
    QVERIFY(s.IsCreatureWalking(2));
    s.SetCreatureWalking(3, 1);  // unknown: nothing
    QVERIFY(!s.IsCreatureWalking(3));
    s.RemoveCreature(2);
    QVERIFY(!s.IsCreatureWalking(2));
}

QTEST_MAIN(TstCreatureTable)
#include "tst_creaturetable.moc"
