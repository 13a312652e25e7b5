// The game view drawing what the server's messages built: frames written by
// hand go through a loopback server and the real receive pump, then the
// view paints under Xvfb and its pixels are read back.
#include "ViewFixture.h"
#include "WorldWire.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ColorPalette.h"
#include "data/ImageArchive.h"
#include "net/GameConnection.h"
#include "render/LightMap.h"
#include "world/Creature.h"
#include "world/CreatureDynamicText.h"
#include "world/CreatureEffect.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QtTest>

using namespace SceneSamples;

namespace {

const Position kCentre(100, 100, 7);
constexpr quint32 kPlayerId = 0x10000001;

// Session start: the player's id, privilege, Vip and save seconds, several
// messages a frame, one more byte.
QByteArray SessionStart() { return Wire().U8(0x20).U32(kPlayerId).U32(0).U32(0).U32(0).U8(1).U8(0); }

// The player's record: head, the three player bytes, no guild, look, six
// colours, skull, shield, mana, mark, no effects.
Wire PlayerRecord()
{
    Wire w;
    w.U32(kPlayerId).U8('P').Str("Knight").U8(3).U16(220).U16(8).U8(100).U8(0).U8(0);
    w.U8(1).U8(0).U8(1).Str("").U16(0).U16(PlayerLook).U8(0);
    w.U8(78).U8(68).U8(58).U8(76).U8(0).U8(0);
    return w.U8(0).U8(0).U8(80).U8(0).U8(0);
}

// A full uncompressed description around a centre: floors 7 to 0 column
// by column, ground with the player on the centre of floor 7, above it open
// sky except a roof tile on each of roofs. A tile of floor 7 that extra
// names holds these items after the ground, written as records.
QByteArray MapDescription(const QList<Position> &roofs, const Position &centre = kCentre,
                          const QHash<Position, QByteArray> &extra = {})
{
    Wire d;
    d.U8(0).U32(1).Pos(centre.x, centre.y, centre.z);
    for (int f = 7; f >= 0; --f) {
        for (int x = centre.x - 11; x <= centre.x + 12; ++x) {
            for (int y = centre.y - 7; y <= centre.y + 8; ++y) {
                const Position p{quint16(x), quint16(y), quint8(f)};
                if (f == centre.z) {
                    const QByteArray more = extra.value(p);
                    d.U8(1).U8(1 + (more.isEmpty() ? 0 : 1)).U16(Ground).U8(0).Raw(more);
                    if (p == centre)
                        d.U8(1).Raw(PlayerRecord());
                    else
                        d.U8(0);
                } else if (roofs.contains(p)) {
                    d.U8(1).U8(1).U16(Roof).U8(0).U8(0);
                } else {
                    d.U8(0);
                }
            }
        }
    }
    return Wire().U8(0x30).U32(0).Raw(d);
}

// An item added to a tile by stack order (0x70), and the top item removed (0x71).
QByteArray AddRoof(const Position &p) { return Wire().U8(0x70).Pos(p.x, p.y, p.z).U32(0xffffffff).U16(Roof).U8(0); }
QByteArray RemoveItem(const Position &p) { return Wire().U8(0x71).Pos(p.x, p.y, p.z).U32(Roof).U32(0); }

// A missile of the player's (origin 1) and a floating text on a creature.
QByteArray MissileFrom(const Position &from, const Position &to, quint32 factor)
{
    return Wire().U8(0xa4).U8(1).Pos(from.x, from.y, from.z).Pos(to.x, to.y, to.z).U32(Bolt).U32(factor).U8(0).U8(0);
}
QByteArray FloatingText(quint32 creature, quint32 value, quint8 colour)
{
    return Wire().U8(0xa8).U32(creature).U32(value).U8(colour).U8(0).U32(0).U32(0).U8(1);
}

// Another creature's record, as 0x44 and tile descriptions carry it: a
// monster (head, its five bytes, look, no effects) or a player (head, the
// three player bytes, no guild, look, colours, skull, shield, mark, no
// effects).
Wire MonsterRecord(quint32 id, quint8 direction, quint16 speed, quint16 look = MonsterLook)
{
    Wire w;
    w.U32(id).U8('M').Str("Rat").U8(direction).U16(speed).U16(5).U8(90).U8(0).U8(0);
    w.U32(77).U8(1).U8(1).U8(0).U8(0).U8(100).U16(look);
    return w.U8(0);
}
Wire OtherPlayerRecord(quint32 id, quint16 look, quint8 top, quint8 bottom)
{
    Wire w;
    w.U32(id).U8('P').Str("Scout").U8(3).U16(200).U16(20).U8(70).U8(0).U8(0);
    w.U8(2).U8(0).U8(1).Str("").U16(0).U16(look).U8(0);
    w.U8(top).U8(40).U8(50).U8(bottom).U8(0).U8(0);
    return w.U8(0).U8(0).U8(0).U8(0);
}
QByteArray Described(const Position &p, const Wire &record) { return Wire().U8(0x44).Pos(p.x, p.y, p.z).Raw(record); }
QByteArray Moved(quint32 id, const Position &from, const Position &to)
{
    return Wire().U8(0x43).U32(id).Pos(from.x, from.y, from.z).Pos(to.x, to.y, to.z);
}

// Widget pixel inside the drawn cell of the tile (dx, dy) from the centre.
QPoint CellPixel(int dx, int dy, int px = 32, int py = 32)
{
    return QPoint(640 + 64 * dx + px, 384 + 64 * dy + py);
}

bool Near(QRgb got, const QColor &want, int tolerance = 6)
{
    return qAbs(qRed(got) - want.red()) <= tolerance && qAbs(qGreen(got) - want.green()) <= tolerance &&
           qAbs(qBlue(got) - want.blue()) <= tolerance;
}

bool AnyPixel(const QImage &frame, const QRect &area, const QColor &want, int tolerance = 12)
{
    const QRect r = area.intersected(frame.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Near(frame.pixel(x, y), want, tolerance))
                return true;
    return false;
}

QString Describe(QRgb p)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p));
}

} // namespace

class tst_ServedScene : public QObject, private ViewFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void roofOverThePlayerHidesTheFloorsAbove_data();
    void roofOverThePlayerHidesTheFloorsAbove();
    void roofLaidAndTakenAwayByTileMessages();
    void missileFliesFromItsSourceToItsTarget();
    void floatingTextsOfOneCreatureSpreadOut();
    void creatureEffectLiesAroundItsAnchor();
    void tileCountdownRingShowsTheTimeGone_data();
    void tileCountdownRingShowsTheTimeGone();
    void creatureSlidesFromCellToCellAsItWalks_data();
    void creatureSlidesFromCellToCellAsItWalks();
    void lookAndColoursFollowANewRecord();
    void creatureLeavesTheViewWhenRemovedOrKilled_data();
    void creatureLeavesTheViewWhenRemovedOrKilled();
    void statsMessageFillsTheStatusPanel_data();
    void statsMessageFillsTheStatusPanel();
    void oneShotEffectEndsWithItsCycleALastingOneStays();
    void missileKeepsItsPlaceInTheWorldAcrossAJump();
    void recordInTheMiddleOfAStepStandsItInItsNewLook();
    void laterCreatureOnATileIsDrawnOverTheEarlier();
    void worldLightFollowsTheServerAboveGroundOnly();
    void creatureLosingItsLookMidStepKeepsItsEffectOnItsCell_data();
    void creatureLosingItsLookMidStepKeepsItsEffectOnItsCell();
    void onlyCreaturesInSightShowTheirBars_data();
    void onlyCreaturesInSightShowTheirBars();

private:
    bool Enter(const QList<Position> &roofs);
    GameConnection m_connection;
};

void tst_ServedScene::initTestCase()
{
    QVERIFY(PrepareData());
}

void tst_ServedScene::init()
{
    StartView(kCentre);
    GameState::SetCurrent(m_state.get());
    m_state->settings.ownName = false;
    m_state->settings.ownHealth = false;
}

void tst_ServedScene::cleanup()
{
    GameState::SetCurrent(nullptr);
    StopView();
}

bool tst_ServedScene::Enter(const QList<Position> &roofs)
{
    if (!WorldWire::Deliver(m_connection, {SessionStart() + MapDescription(roofs)}))
        return false;
    m_host->player = PlayerSession::Instance().localPlayer;
    return m_host->player && m_host->player->GetPosition() == kCentre;
}

void tst_ServedScene::roofOverThePlayerHidesTheFloorsAbove_data()
{
    // A roof 8 east of the player on floor 6, and maybe one more near him.
    QTest::addColumn<QList<Position>>("near");
    QTest::addColumn<bool>("onlyOwnFloor");
    QTest::addColumn<bool>("farRoofShown");
    QTest::newRow("open sky") << QList<Position>{} << false << true;
    QTest::newRow("roof over the player") << QList<Position>{Position(100, 100, 6)} << false << false;
    QTest::newRow("roof north-west of him covers") << QList<Position>{Position(99, 99, 6)} << false << false;
    QTest::newRow("roof south-east of him does not") << QList<Position>{Position(101, 101, 6)} << false << true;
    QTest::newRow("a roof three floors up leaves floor 6 drawn") << QList<Position>{Position(100, 100, 4)} << false << true;
    QTest::newRow("own floor only") << QList<Position>{} << true << false;
}

void tst_ServedScene::roofOverThePlayerHidesTheFloorsAbove()
{
    QFETCH(QList<Position>, near);
    QFETCH(bool, onlyOwnFloor);
    QFETCH(bool, farRoofShown);
    m_state->settings.onlyOwnFloor = onlyOwnFloor;
    QVERIFY(Enter(QList<Position>{Position(108, 100, 6)} + near));
    const QImage frame = Render();
    const QRgb far = frame.pixel(CellPixel(8, 0));
    if (!Near(far, farRoofShown ? kRoof : kGround)) {
        SaveFailure(frame, QStringLiteral("served_roof"));
        QFAIL(qPrintable(Describe(far)));
    }
}

void tst_ServedScene::roofLaidAndTakenAwayByTileMessages()
{
    QVERIFY(Enter({Position(108, 100, 6), Position(100, 100, 6)}));
    QVERIFY(Near(Render().pixel(CellPixel(8, 0)), kGround));
    // The roof over the player is taken away: the floor above shows.
    QVERIFY(WorldWire::Deliver(m_connection, {RemoveItem(Position(100, 100, 6))}));
    QImage frame = Render();
    QVERIFY2(Near(frame.pixel(CellPixel(8, 0)), kRoof), qPrintable(Describe(frame.pixel(CellPixel(8, 0)))));
    // A roof laid over him again hides it.
    QVERIFY(WorldWire::Deliver(m_connection, {AddRoof(Position(100, 100, 6))}));
    frame = Render();
    QVERIFY2(Near(frame.pixel(CellPixel(8, 0)), kGround), qPrintable(Describe(frame.pixel(CellPixel(8, 0)))));
}

void tst_ServedScene::missileFliesFromItsSourceToItsTarget()
{
    QVERIFY(Enter({}));
    // Four cells west to east at factor 100: 200 ms of flight.
    QVERIFY(WorldWire::Deliver(m_connection, {MissileFrom(Position(97, 102, 7), Position(101, 102, 7), 100)}));
    QCOMPARE(GameMap::Instance().GetMissiles().size(), size_t(1));
    struct Moment
    {
        int afterMs;
        int dx;  // the cell it is over
    };
    int elapsed = 0;
    for (const Moment &m : {Moment{0, -3}, Moment{100, -1}, Moment{150, 0}}) {
        m_clock.AdvanceMs(m.afterMs - elapsed);
        elapsed = m.afterMs;
        const QImage frame = Render();
        const QPoint at = CellPixel(m.dx, 2);
        if (!Near(frame.pixel(at), kBolt, 12)) {
            SaveFailure(frame, QStringLiteral("served_missile"));
            QFAIL(qPrintable(QStringLiteral("%1 ms: %2").arg(m.afterMs).arg(Describe(frame.pixel(at)))));
        }
    }
    m_clock.AdvanceMs(60);
    const QImage landed = Render();
    QVERIFY(GameMap::Instance().GetMissiles().empty());
    QVERIFY(!AnyPixel(landed, QRect(CellPixel(-4, 2, 0, 0), QSize(64 * 6, 64)), kBolt, 12));
}

void tst_ServedScene::floatingTextsOfOneCreatureSpreadOut()
{
    QVERIFY(Enter({}));
    const QColor colour = ColorPalette::Instance().GetColor(180);
    // The text of the centre cell's creature is centred at widget x 666 and
    // starts at y 396; later ones of the same creature go right, then left.
    const int middle = 666;
    auto shownAt = [&](const QImage &frame, int dx) {
        return AnyPixel(frame, QRect(middle + dx - 8, 396, 16, 28), colour);
    };
    QVERIFY(WorldWire::Deliver(m_connection, {FloatingText(kPlayerId, 7, 180)}));
    QImage frame = Render();
    QVERIFY(shownAt(frame, 0));
    QVERIFY(!shownAt(frame, 30));
    QVERIFY(!shownAt(frame, -30));
    QVERIFY(WorldWire::Deliver(m_connection, {FloatingText(kPlayerId, 7, 180) + FloatingText(kPlayerId, 7, 180)}));
    frame = Render();
    if (!shownAt(frame, 0) || !shownAt(frame, 30) || !shownAt(frame, -30)) {
        SaveFailure(frame, QStringLiteral("served_texts"));
        QFAIL("three texts not spread out");
    }
    // Past 1.5 s they are gone.
    m_clock.AdvanceMs(1600);
    Render();
    QVERIFY(m_state->floatingTexts.empty());
}

void tst_ServedScene::creatureEffectLiesAroundItsAnchor()
{
    QVERIFY(Enter({}));
    // A lasting effect of the server's (origin 4) on the player: three
    // sparks in a row of its grid, anchored on the middle one.
    const QByteArray effect = Wire().U8(0x91).U32(9).U32(kPlayerId).U8(4).U8(1).U8(1).U8(0).U8(3)
                                  .U8(0).U8(0).U16(Spark).U8(1).U8(0).U16(Spark).U8(2).U8(0).U16(Spark);
    QVERIFY(WorldWire::Deliver(m_connection, {effect}));
    QImage frame = Render();
    for (int dx : {-1, 1}) {
        if (!Near(frame.pixel(CellPixel(dx, 0)), kSpark)) {
            SaveFailure(frame, QStringLiteral("served_effect"));
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(dx).arg(Describe(frame.pixel(CellPixel(dx, 0))))));
        }
    }
    QVERIFY(Near(frame.pixel(CellPixel(-2, 0)), kGround));
    QVERIFY(Near(frame.pixel(CellPixel(2, 0)), kGround));
    // The server takes it away.
    QVERIFY(WorldWire::Deliver(m_connection, {Wire().U8(0x92).U32(kPlayerId).U32(9)}));
    frame = Render();
    QVERIFY(Near(frame.pixel(CellPixel(-1, 0)), kGround));
    QVERIFY(Near(frame.pixel(CellPixel(1, 0)), kGround));
}

void tst_ServedScene::tileCountdownRingShowsTheTimeGone_data()
{
    // A countdown of 4 s on the tile east of the player: its ring lies in
    // the cell's top-left quarter around widget (725, 405); the white arc
    // runs clockwise from twelve o'clock over the part of the time gone.
    // The same for an item laid there whose running time the server sent,
    // and for one that a description of the map brings.
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("remainingMs");
    QTest::addColumn<bool>("whiteRight");
    QTest::addColumn<bool>("whiteLeft");
    enum { OfTheTile, ItemLaid, ItemDescribed };
    QTest::newRow("just begun") << int(OfTheTile) << 4000 << false << false;
    QTest::newRow("half gone") << int(OfTheTile) << 2000 << true << false;
    QTest::newRow("three quarters gone") << int(OfTheTile) << 1000 << true << true;
    QTest::newRow("item, just begun") << int(ItemLaid) << 4000 << false << false;
    QTest::newRow("item, half gone") << int(ItemLaid) << 2000 << true << false;
    QTest::newRow("item, three quarters gone") << int(ItemLaid) << 1000 << true << true;
    QTest::newRow("described item, just begun") << int(ItemDescribed) << 4000 << false << false;
    QTest::newRow("described item, half gone") << int(ItemDescribed) << 2000 << true << false;
    QTest::newRow("described item, three quarters gone") << int(ItemDescribed) << 1000 << true << true;
}

void tst_ServedScene::tileCountdownRingShowsTheTimeGone()
{
    QFETCH(int, how);
    QFETCH(int, remainingMs);
    QFETCH(bool, whiteRight);
    QFETCH(bool, whiteLeft);
    QVERIFY(Enter({}));
    // The item's one attribute: its total, then the time left.
    const QByteArray item = Wire().U16(Raised).U8(1).U8(101).U32(4000).U32(quint32(remainingMs));
    const Position east(101, 100, 7);
    QByteArray countdown;
    if (how == 0)
        countdown = Wire().U8(0x2c).Pos(east.x, east.y, east.z).U32(4000).U32(quint32(remainingMs));
    else if (how == 1)
        countdown = Wire().U8(0x70).Pos(east.x, east.y, east.z).U32(0xffffffff).Raw(item);
    else
        countdown = MapDescription({}, kCentre, {{east, item}});
    QVERIFY(WorldWire::Deliver(m_connection, {countdown}));
    const QImage frame = Render();
    const QColor white(255, 255, 255);
    const bool right = AnyPixel(frame, QRect(728, 402, 4, 6), white, 40);
    const bool left = AnyPixel(frame, QRect(718, 402, 4, 6), white, 40);
    // The ring's black underlay darkens the cell where no arc is.
    const bool ring = !Near(frame.pixel(720, 405), QColor(frame.pixel(740, 430)), 20);
    if (right != whiteRight || left != whiteLeft || !ring) {
        SaveFailure(frame, QStringLiteral("served_countdown"));
        QFAIL(qPrintable(QStringLiteral("right %1 left %2 ring %3").arg(right).arg(left).arg(ring)));
    }
}

void tst_ServedScene::creatureSlidesFromCellToCellAsItWalks_data()
{
    // A monster of speed 200 on ground of speed 100: 500 ms a step, twice
    // that diagonally. Cells are counted from the player's.
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("stepMs");
    QTest::newRow("east") << QPoint(2, 1) << QPoint(3, 1) << 500;
    QTest::newRow("west") << QPoint(3, 1) << QPoint(2, 1) << 500;
    QTest::newRow("north") << QPoint(2, 2) << QPoint(2, 1) << 500;
    QTest::newRow("south") << QPoint(-2, -2) << QPoint(-2, -1) << 500;
    QTest::newRow("south-west") << QPoint(3, 1) << QPoint(2, 2) << 1000;
    QTest::newRow("north-east") << QPoint(2, 2) << QPoint(3, 1) << 1000;
    QTest::newRow("north-west") << QPoint(-2, -1) << QPoint(-3, -2) << 1000;
    QTest::newRow("south-east") << QPoint(-3, -2) << QPoint(-2, -1) << 1000;
}

void tst_ServedScene::creatureSlidesFromCellToCellAsItWalks()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, stepMs);
    QVERIFY(Enter({}));
    const quint32 rat = 0x40000021;
    const Position a(quint16(kCentre.x + from.x()), quint16(kCentre.y + from.y()), kCentre.z);
    const Position b(quint16(kCentre.x + to.x()), quint16(kCentre.y + to.y()), kCentre.z);
    QVERIFY(WorldWire::Deliver(m_connection, {Described(a, MonsterRecord(rat, 3, 200))}));
    QVERIFY(Near(Render().pixel(CellPixel(from.x(), from.y())), kMonster));
    QVERIFY(WorldWire::Deliver(m_connection, {Moved(rat, a, b)}));
    const std::shared_ptr<Creature> c = m_state->FindCreature(rat);
    QVERIFY(c);
    QCOMPARE(c->GetPosition(), b);
    QCOMPARE(c->GetState(), 'W');
    // Its middle goes evenly from the middle of one cell to that of the
    // other; 40 pixels before and behind it lies the ground.
    const QPoint way = to - from;
    int elapsed = 0;
    for (int percent : {0, 25, 50, 75, 100}) {
        const int at = stepMs * percent / 100;
        m_clock.AdvanceMs(at - elapsed);
        elapsed = at;
        const QImage frame = Render();
        const QPoint middle = CellPixel(from.x(), from.y()) + way * 64 * percent / 100;
        const QPoint ahead = middle + way * 40, behind = middle - way * 40;
        if (!Near(frame.pixel(middle), kMonster) || !Near(frame.pixel(ahead), kGround) ||
            !Near(frame.pixel(behind), kGround)) {
            SaveFailure(frame, QStringLiteral("served_walk"));
            QFAIL(qPrintable(QStringLiteral("%1 %: middle %2 ahead %3 behind %4")
                                 .arg(percent)
                                 .arg(Describe(frame.pixel(middle)), Describe(frame.pixel(ahead)),
                                      Describe(frame.pixel(behind)))));
        }
    }
}

void tst_ServedScene::lookAndColoursFollowANewRecord()
{
    QVERIFY(Enter({}));
    const quint32 scout = 0x10000077;
    const Position p(102, 101, 7);
    const ColorPalette &palette = ColorPalette::Instance();
    // The look's upper half takes the first colour, its lower half the fourth.
    auto halves = [&](const QImage &frame) {
        return qMakePair(QColor(frame.pixel(CellPixel(2, 1, 32, 12))), QColor(frame.pixel(CellPixel(2, 1, 32, 52))));
    };
    QVERIFY(WorldWire::Deliver(m_connection, {Described(p, OtherPlayerRecord(scout, PlayerLook, 86, 10))}));
    QImage frame = Render();
    const auto first = halves(frame);
    QVERIFY2(Near(first.first.rgb(), palette.GetColor(86), 8), qPrintable(Describe(first.first.rgb())));
    QVERIFY2(Near(first.second.rgb(), palette.GetColor(10), 8), qPrintable(Describe(first.second.rgb())));
    // New colours on the same look.
    QVERIFY(WorldWire::Deliver(m_connection, {Described(p, OtherPlayerRecord(scout, PlayerLook, 10, 86))}));
    frame = Render();
    const auto second = halves(frame);
    if (!Near(second.first.rgb(), palette.GetColor(10), 8) || !Near(second.second.rgb(), palette.GetColor(86), 8)) {
        SaveFailure(frame, QStringLiteral("served_colours"));
        QFAIL(qPrintable(Describe(second.first.rgb()) + Describe(second.second.rgb())));
    }
    // Another look altogether.
    QVERIFY(WorldWire::Deliver(m_connection, {Described(p, OtherPlayerRecord(scout, MonsterLook, 10, 86))}));
    frame = Render();
    QVERIFY2(Near(frame.pixel(CellPixel(2, 1)), kMonster), qPrintable(Describe(frame.pixel(CellPixel(2, 1)))));
    QCOMPARE(m_state->Creatures().size(), 2);
}

void tst_ServedScene::creatureLeavesTheViewWhenRemovedOrKilled_data()
{
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<bool>("keptInTable");
    const quint32 rat = 0x40000031;
    QTest::newRow("removed") << QByteArray(Wire().U8(0x45).U32(rat)) << false;
    QTest::newRow("killed") << QByteArray(Wire().U8(0x47).U32(rat)) << false;
    QTest::newRow("walked out of sight") << Moved(rat, Position(102, 101, 7), Position(114, 101, 7)) << true;
}

void tst_ServedScene::creatureLeavesTheViewWhenRemovedOrKilled()
{
    QFETCH(QByteArray, ending);
    QFETCH(bool, keptInTable);
    const quint32 rat = 0x40000031;
    QVERIFY(Enter({}));
    QVERIFY(WorldWire::Deliver(m_connection, {Described(Position(102, 101, 7), MonsterRecord(rat, 2, 180))}));
    QVERIFY(Near(Render().pixel(CellPixel(2, 1)), kMonster));
    // It turns west first.
    QVERIFY(WorldWire::Deliver(m_connection, {Wire().U8(0x31).U32(rat).U8(4)}));
    QCOMPARE(m_state->FindCreature(rat)->GetDirection(), quint8(4));
    QVERIFY(WorldWire::Deliver(m_connection, {ending}));
    const QImage frame = Render();
    if (!Near(frame.pixel(CellPixel(2, 1)), kGround)) {
        SaveFailure(frame, QStringLiteral("served_gone"));
        QFAIL(qPrintable(Describe(frame.pixel(CellPixel(2, 1)))));
    }
    QCOMPARE(bool(m_state->FindCreature(rat)), keptInTable);
    const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(Position(102, 101, 7), false);
    QVERIFY(tile);
    for (const auto &c : tile->GetCreatures())
        QVERIFY(c->GetId() != rat || c->GetHealthPercent() == 0);
}

QTEST_MAIN(tst_ServedScene)
#include "tst_servedscene.moc"

// The player's statistics (0x22) with a distinct value in every field: the
// status panel shows the numbers, and its bars are filled by the health
// percent (rounded up) and the mana percent (rounded down).
void tst_ServedScene::statsMessageFillsTheStatusPanel_data()
{
    QTest::addColumn<quint32>("health");
    QTest::addColumn<quint32>("maxHealth");
    QTest::addColumn<quint32>("mana");
    QTest::addColumn<quint32>("maxMana");
    QTest::addColumn<int>("healthPercent");
    QTest::addColumn<int>("manaPercent");
    QTest::newRow("distinct values") << 123u << 456u << 78u << 910u << 27 << 8;
    QTest::newRow("one of three rounds up") << 1u << 3u << 2u << 3u << 34 << 66;
    QTest::newRow("no maximum") << 5u << 0u << 6u << 0u << 0 << 0;
    QTest::newRow("above the maximum, large") << 900u << 300u << 4000000000u << 4000000001u << 100 << 99;
}

void tst_ServedScene::statsMessageFillsTheStatusPanel()
{
    QFETCH(quint32, health);
    QFETCH(quint32, maxHealth);
    QFETCH(quint32, mana);
    QFETCH(quint32, maxMana);
    QFETCH(int, healthPercent);
    QFETCH(int, manaPercent);
    QVERIFY(Enter({}));
    const QByteArray stats = Wire()
                                 .U8(0x22)
                                 .U16(37)
                                 .U64(1234567)
                                 .U16(321)
                                 .U32(health)
                                 .U32(maxHealth)
                                 .U32(mana)
                                 .U32(maxMana)
                                 .U8(4)
                                 .U16(505)
                                 .U16(2400)
                                 .U64(7007)
                                 .U32(808)
                                 .U64(90)
                                 .U64(11)
                                 .U16(12)
                                 .U32(1313)
                                 .Bytes();
    QVERIFY(WorldWire::Deliver(m_connection, {stats}));
    QCOMPARE(int(m_host->player->GetHealthPercent()), healthPercent);
    const QImage frame = Render();
    const StatusPanelCache *panel = m_view->FindStatusPanel(kPlayerId);
    QVERIFY(panel);
    QCOMPARE(panel->level, int64_t(37));
    QCOMPARE(panel->healthNow, int64_t(health));
    QCOMPARE(panel->healthMax, int64_t(maxHealth));
    QCOMPARE(panel->manaNow, int64_t(mana));
    QCOMPARE(panel->manaMax, int64_t(maxMana));
    // The fills start two pixels inside the bar frames at (96 + 20, 24) and
    // (96 + 20, 41) of the panel drawn at (30, 12); a column counts as filled
    // when any of its rows shows the colour beside the white numbers.
    const QImage *bar = ImageArchive::Instance().GetImage(142);
    QVERIFY(bar && bar->width() > 20 && bar->height() > 6);
    const int inner = bar->width() - 4;
    auto filled = [&](int y, int percent, const QColor &colour) {
        const int width = inner * percent / 100;
        const int x = 30 + 96 + 22;
        auto column = [&](int at) { return AnyPixel(frame, QRect(at, y, 1, bar->height() - 5), colour, 40); };
        return column(x + 1) == (percent > 0) && column(x + width - 2) == (width > 2) && !column(x + width + 2);
    };
    const bool healthRight = filled(12 + 24 + 2, healthPercent, QColor(255, 0, 0));
    const bool manaRight = filled(12 + 41 + 2, manaPercent, QColor(0, 144, 255));
    if (!healthRight || !manaRight)
        SaveFailure(frame, QStringLiteral("served_status_panel"));
    QVERIFY(healthRight);
    QVERIFY(manaRight);
}

// The frames the main window gives the map: each advances the animated
// effects by 50 ms.
static void TickMap(ManualClock &clock, int frames)
{
    for (int i = 0; i < frames; ++i) {
        clock.AdvanceMs(50);
        GameMap::Instance().Tick(50000);
    }
}

// A floating text that brings an animated effect (0xa8, item A), and a
// lasting effect of the same picture (0x91): the one ends with its two
// frames, the other stays until the server takes it.
void tst_ServedScene::oneShotEffectEndsWithItsCycleALastingOneStays()
{
    QVERIFY(Enter({}));
    const quint32 rat = 0x40000041, other = 0x40000042;
    QVERIFY(WorldWire::Deliver(m_connection, {Described(Position(102, 101, 7), MonsterRecord(rat, 3, 150)) +
                                              Described(Position(98, 101, 7), MonsterRecord(other, 3, 160))}));
    const QByteArray hit = Wire().U8(0xa8).U32(rat).U32(0).U8(180).U8(0).U32(Flash).U32(0).U8(3);
    const QByteArray lasting =
        Wire().U8(0x91).U32(12).U32(other).U8(3).U8(1).U8(0).U8(0).U8(1).U8(0).U8(0).U16(Flash);
    QVERIFY(WorldWire::Deliver(m_connection, {hit + lasting}));
    QImage frame = Render();
    QVERIFY2(Near(frame.pixel(CellPixel(2, 1)), kSpark), qPrintable(Describe(frame.pixel(CellPixel(2, 1)))));
    QVERIFY2(Near(frame.pixel(CellPixel(-2, 1)), kSpark), qPrintable(Describe(frame.pixel(CellPixel(-2, 1)))));
    // Two frames of 100 ms, and a little more.
    TickMap(m_clock, 5);
    frame = Render();
    if (!Near(frame.pixel(CellPixel(2, 1)), kMonster) || !Near(frame.pixel(CellPixel(-2, 1)), kSpark)) {
        SaveFailure(frame, QStringLiteral("served_effect_end"));
        QFAIL(qPrintable(Describe(frame.pixel(CellPixel(2, 1))) + Describe(frame.pixel(CellPixel(-2, 1)))));
    }
    QVERIFY(m_state->FindCreature(rat)->GetEffects().empty());
    QCOMPARE(m_state->FindCreature(other)->GetEffects().size(), size_t(1));
}

// A missile in flight while the player is carried three cells east and one
// north: it goes on over the same ground, now further west in the view.
void tst_ServedScene::missileKeepsItsPlaceInTheWorldAcrossAJump()
{
    QVERIFY(Enter({}));
    QVERIFY(WorldWire::Deliver(m_connection, {MissileFrom(Position(97, 102, 7), Position(101, 102, 7), 100)}));
    const Position there(103, 99, 7);
    QVERIFY(WorldWire::Deliver(m_connection, {MapDescription({}, there)}));
    QCOMPARE(m_host->player->GetPosition(), there);
    m_clock.AdvanceMs(100);
    // Halfway, over (99, 102): four cells west of the player, three south.
    const QImage frame = Render();
    if (!Near(frame.pixel(CellPixel(-4, 3)), kBolt, 12)) {
        SaveFailure(frame, QStringLiteral("served_missile_jump"));
        QFAIL(qPrintable(Describe(frame.pixel(CellPixel(-4, 3)))));
    }
}

// A walking player whom the server describes again halfway through the
// step, in another look: he stands at once on the place the record names,
// in the new look, and the cell he came from shows its ground.
void tst_ServedScene::recordInTheMiddleOfAStepStandsItInItsNewLook()
{
    QVERIFY(Enter({}));
    const quint32 scout = 0x10000088;
    const Position from(102, 101, 7), to(103, 101, 7);
    QVERIFY(WorldWire::Deliver(m_connection, {Described(from, OtherPlayerRecord(scout, PlayerLook, 86, 10))}));
    QVERIFY(WorldWire::Deliver(m_connection, {Moved(scout, from, to)}));
    m_clock.AdvanceMs(200);
    QVERIFY(WorldWire::Deliver(m_connection, {Described(to, OtherPlayerRecord(scout, MonsterLook, 86, 10))}));
    const std::shared_ptr<Creature> c = m_state->FindCreature(scout);
    QVERIFY(c);
    QCOMPARE(c->GetState(), 'S');
    QCOMPARE(c->GetTilePosition(), to);
    const QImage frame = Render();
    if (!Near(frame.pixel(CellPixel(3, 1)), kMonster) || !Near(frame.pixel(CellPixel(3, 1, 4, 4)), kMonster) ||
        !Near(frame.pixel(CellPixel(2, 1, 60, 32)), kGround)) {
        SaveFailure(frame, QStringLiteral("served_midstep_look"));
        QFAIL(qPrintable(Describe(frame.pixel(CellPixel(3, 1))) + Describe(frame.pixel(CellPixel(2, 1, 60, 32)))));
    }
}

// Two creatures on one tile: the one that came last is drawn over the
// other; one walking on to the tile comes over those there.
void tst_ServedScene::laterCreatureOnATileIsDrawnOverTheEarlier()
{
    QVERIFY(Enter({}));
    const quint32 scout = 0x10000099, rat = 0x40000051;
    const Position p(102, 101, 7);
    const ColorPalette &palette = ColorPalette::Instance();
    QVERIFY(WorldWire::Deliver(m_connection, {Described(p, OtherPlayerRecord(scout, PlayerLook, 86, 10)) +
                                              Described(p, MonsterRecord(rat, 3, 150))}));
    QImage frame = Render();
    QVERIFY2(Near(frame.pixel(CellPixel(2, 1, 32, 12)), kMonster), qPrintable(Describe(frame.pixel(CellPixel(2, 1, 32, 12)))));
    // The player is described again where he stands: he stays under.
    QVERIFY(WorldWire::Deliver(m_connection, {Described(p, OtherPlayerRecord(scout, PlayerLook, 86, 10))}));
    frame = Render();
    QVERIFY2(Near(frame.pixel(CellPixel(2, 1, 32, 12)), kMonster), qPrintable(Describe(frame.pixel(CellPixel(2, 1, 32, 12)))));
    // He steps off east and back west; back on the tile he is on top.
    const Position east(103, 101, 7);
    QVERIFY(WorldWire::Deliver(m_connection, {Moved(scout, p, east)}));
    m_clock.AdvanceMs(600);
    m_state->AdvanceCreatureAnimations();
    QVERIFY(WorldWire::Deliver(m_connection, {Moved(scout, east, p)}));
    m_clock.AdvanceMs(600);
    m_state->AdvanceCreatureAnimations();
    QCOMPARE(m_state->FindCreature(scout)->GetTilePosition(), p);
    frame = Render();
    if (!Near(frame.pixel(CellPixel(2, 1, 32, 12)), palette.GetColor(86), 8)) {
        SaveFailure(frame, QStringLiteral("served_tile_order"));
        QFAIL(qPrintable(Describe(frame.pixel(CellPixel(2, 1, 32, 12)))));
    }
}

// The world light (0x48) darkens the view by its level and tints it by its
// colour (the top byte of the colour is no part of it); down the stairs the
// view keeps a level of 30 whatever the server's light says.
void tst_ServedScene::worldLightFollowsTheServerAboveGroundOnly()
{
    m_state->settings.lighting = true;
    QVERIFY(Enter({}));
    QVERIFY(WorldWire::Deliver(m_connection, {Wire().U8(0x48).U8(64).U32(0xaa80ff40)}));
    QImage frame = Render();
    if (!m_view->IsGl33Available())
        QSKIP("no OpenGL 3.3 functions: the view is drawn unlit");
    QCOMPARE(int(LightMap::Instance().GetLevel()), 64);
    QCOMPARE(LightMap::Instance().GetAmbientColour(), QColor(0x80, 0xff, 0x40));
    // Far from the player's own light: ground times level and colour.
    auto lit = [](int channel, int level, int colour) { return int(channel * level / 255.0 * colour / 255.0); };
    const QColor dim(lit(40, 64, 0x80), lit(160, 64, 0xff), lit(40, 64, 0x40));
    QVERIFY2(Near(frame.pixel(CellPixel(8, 4)), dim, 4), qPrintable(Describe(frame.pixel(CellPixel(8, 4)))));

    // Down to floor 8: the layer of floor 10, then floors 7 to 10 in full,
    // ground and the player on floor 8.
    const Position below(100, 100, 8);
    Wire d;
    d.U8(255).Pos(below.x, below.y, below.z);
    auto layer = [&](int f) {
        for (int x = below.x - 11; x <= below.x + 12; ++x)
            for (int y = below.y - 7; y <= below.y + 8; ++y) {
                if (f != 8) {
                    d.U8(0);
                    continue;
                }
                d.U8(1).U8(1).U16(Ground).U8(0);
                if (x == below.x && y == below.y)
                    d.U8(1).Raw(PlayerRecord());
                else
                    d.U8(0);
            }
    };
    for (int f : {10, 7, 8, 9, 10})
        layer(f);
    QVERIFY(WorldWire::Deliver(m_connection, {Wire().U8(0x30).U32(0).Raw(d), Wire().U8(0x48).U8(200).U32(0xffffff)}));
    QCOMPARE(m_host->player->GetPosition(), below);
    frame = Render();
    QCOMPARE(int(LightMap::Instance().GetLevel()), 30);
    const QColor deep(lit(40, 30, 0xff), lit(160, 30, 0xff), lit(40, 30, 0xff));
    if (!Near(frame.pixel(CellPixel(8, 4)), deep, 4)) {
        SaveFailure(frame, QStringLiteral("served_light_below"));
        QFAIL(qPrintable(Describe(frame.pixel(CellPixel(8, 4)))));
    }
}

// A monster without a look (invisible) that steps, having lost it halfway
// through the step or before it, and then gets a lasting effect: once the
// step's time is over the effect lies on the cell the monster stands on;
// one that had no look before the step is drawn taking none.
void tst_ServedScene::creatureLosingItsLookMidStepKeepsItsEffectOnItsCell_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("lostBefore");
    for (bool before : {false, true}) {
        const char *when = before ? "lost before, " : "lost midway, ";
        QTest::addRow("%swest", when) << QPoint(3, 1) << QPoint(2, 1) << before;
        QTest::addRow("%snorth", when) << QPoint(2, 2) << QPoint(2, 1) << before;
        QTest::addRow("%snorth-west", when) << QPoint(3, 2) << QPoint(2, 1) << before;
        QTest::addRow("%seast", when) << QPoint(1, 1) << QPoint(2, 1) << before;
    }
}

void tst_ServedScene::creatureLosingItsLookMidStepKeepsItsEffectOnItsCell()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, lostBefore);
    QVERIFY(Enter({}));
    const quint32 rat = 0x40000061;
    const Position a(quint16(kCentre.x + from.x()), quint16(kCentre.y + from.y()), kCentre.z);
    const Position b(quint16(kCentre.x + to.x()), quint16(kCentre.y + to.y()), kCentre.z);
    const QByteArray lasting =
        Wire().U8(0x91).U32(13).U32(rat).U8(4).U8(1).U8(0).U8(0).U8(1).U8(0).U8(0).U16(Spark);
    QVERIFY(WorldWire::Deliver(m_connection, {Described(a, MonsterRecord(rat, 3, 200))}));
    if (lostBefore)
        QVERIFY(WorldWire::Deliver(m_connection, {Described(a, MonsterRecord(rat, 3, 200, 0))}));
    QVERIFY(WorldWire::Deliver(m_connection, {Moved(rat, a, b)}));
    m_clock.AdvanceMs(200);
    m_state->AdvanceCreatureAnimations();
    QVERIFY(WorldWire::Deliver(m_connection, {lostBefore ? lasting : Described(b, MonsterRecord(rat, 3, 200, 0)) + lasting}));
    // The step's time runs out over the next frames.
    for (int i = 0; i < 4; ++i) {
        m_clock.AdvanceMs(300);
        m_state->AdvanceCreatureAnimations();
    }
    QCOMPARE(m_state->FindCreature(rat)->GetState(), 'S');
    const QImage frame = Render();
    const QPoint away = to + (to - from);
    if (!Near(frame.pixel(CellPixel(to.x(), to.y())), kSpark) ||
        !Near(frame.pixel(CellPixel(away.x(), away.y())), kGround) ||
        !Near(frame.pixel(CellPixel(from.x(), from.y())), kGround)) {
        SaveFailure(frame, QStringLiteral("served_invisible_effect"));
        QFAIL(qPrintable(Describe(frame.pixel(CellPixel(from.x(), from.y()))) +
                         Describe(frame.pixel(CellPixel(to.x(), to.y()))) +
                         Describe(frame.pixel(CellPixel(away.x(), away.y())))));
    }
}

// Health bars sit above their creatures: one in the view's last row or
// column shows its bar, one in the window's margin beyond (out of sight)
// shows none, and one walking in from there brings its bar along.
void tst_ServedScene::onlyCreaturesInSightShowTheirBars_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRect>("barArea");
    QTest::addColumn<bool>("shown");
    const QRect bottom(600, 700, 120, 132), right(1260, 300, 84, 160);
    QTest::newRow("last row") << QPoint(0, 6) << QPoint(0, 6) << bottom << true;
    QTest::newRow("row below the view") << QPoint(0, 7) << QPoint(0, 7) << bottom << false;
    QTest::newRow("walking in from below") << QPoint(0, 7) << QPoint(0, 6) << bottom << true;
    QTest::newRow("last column") << QPoint(10, 0) << QPoint(10, 0) << right << true;
    QTest::newRow("column east of the view") << QPoint(11, 0) << QPoint(11, 0) << right << false;
}

void tst_ServedScene::onlyCreaturesInSightShowTheirBars()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, at);
    QFETCH(QRect, barArea);
    QFETCH(bool, shown);
    m_state->settings.creatureHealth = true;
    m_state->settings.creatureTarget = false;
    QVERIFY(Enter({}));
    const quint32 rat = 0x40000091;
    const Position a(quint16(kCentre.x + from.x()), quint16(kCentre.y + from.y()), kCentre.z);
    const Position b(quint16(kCentre.x + at.x()), quint16(kCentre.y + at.y()), kCentre.z);
    QVERIFY(WorldWire::Deliver(m_connection, {Described(a, MonsterRecord(rat, 3, 200))}));
    if (a != b) {
        QVERIFY(WorldWire::Deliver(m_connection, {Moved(rat, a, b)}));
        m_clock.AdvanceMs(250);
    }
    const QImage frame = Render();
    if (AnyPixel(frame, barArea, kHealthFill, 30) != shown) {
        SaveFailure(frame, QStringLiteral("served_edge_bars"));
        QFAIL(shown ? "no bar" : "a bar of a creature out of sight");
    }
}
