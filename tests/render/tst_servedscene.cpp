// The game view drawing what the server's messages built: frames written by
// hand go through a loopback server and the real receive pump, then the
// view paints under Xvfb and its pixels are read back.
#include "ViewFixture.h"
#include "WorldWire.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ColorPalette.h"
#include "net/GameConnection.h"
#include "world/Creature.h"
#include "world/CreatureDynamicText.h"
#include "world/GameMap.h"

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

// A full uncompressed description around the centre: floors 7 to 0 column
// by column, ground with the player on the centre of floor 7, above it open
// sky except a roof tile on each of roofs.
QByteArray MapDescription(const QList<Position> &roofs)
{
    Wire d;
    d.U8(0).U32(1).Pos(kCentre.x, kCentre.y, kCentre.z);
    for (int f = 7; f >= 0; --f) {
        for (int x = kCentre.x - 11; x <= kCentre.x + 12; ++x) {
            for (int y = kCentre.y - 7; y <= kCentre.y + 8; ++y) {
                const Position p{quint16(x), quint16(y), quint8(f)};
                if (f == kCentre.z) {
                    d.U8(1).U8(1).U16(Ground).U8(0);
                    if (p == kCentre)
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
    // The same for an item laid there whose running time the server sent.
    QTest::addColumn<bool>("ofAnItem");
    QTest::addColumn<int>("remainingMs");
    QTest::addColumn<bool>("whiteRight");
    QTest::addColumn<bool>("whiteLeft");
    QTest::newRow("just begun") << false << 4000 << false << false;
    QTest::newRow("half gone") << false << 2000 << true << false;
    QTest::newRow("three quarters gone") << false << 1000 << true << true;
    QTest::newRow("item, just begun") << true << 4000 << false << false;
    QTest::newRow("item, half gone") << true << 2000 << true << false;
    QTest::newRow("item, three quarters gone") << true << 1000 << true << true;
}

void tst_ServedScene::tileCountdownRingShowsTheTimeGone()
{
    QFETCH(bool, ofAnItem);
    QFETCH(int, remainingMs);
    QFETCH(bool, whiteRight);
    QFETCH(bool, whiteLeft);
    QVERIFY(Enter({}));
    // The item's one attribute: its total, then the time left.
    const QByteArray countdown =
        ofAnItem ? Wire().U8(0x70).Pos(101, 100, 7).U32(0xffffffff).U16(Raised).U8(1).U8(101).U32(4000)
                       .U32(quint32(remainingMs)).Bytes()
                 : Wire().U8(0x2c).Pos(101, 100, 7).U32(4000).U32(quint32(remainingMs)).Bytes();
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

QTEST_MAIN(tst_ServedScene)
#include "tst_servedscene.moc"
