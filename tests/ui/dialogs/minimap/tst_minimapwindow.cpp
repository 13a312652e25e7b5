// The minimap window under an X display, on the sample data set's images:
// the disc drawn at every zoom (pictures written beside the test program),
// the view cell where the drawing puts it, marks (their text in the game
// tooltip while they lie under the pointer), party and player, the
// see-through style, the mouse (drag, click-to-walk, the goto pick) and the
// compose cache.
#include "ChatFixture.h"
#include "PaintCounter.h"
#include "WorldWire.h"

#include "data/ColorPalette.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapComposer.h"
#include "minimap/MinimapManager.h"
#include "net/GameConnection.h"
#include "ui/dialogs/minimap/MinimapLabel.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "world/GameMap.h"
#include "world/PartyMember.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

// The wall at x = 140 is ten cells east of this cell, and the goto test spells out 132,129,7,
// which is two east and one north of it. Moving the view means changing those numbers too.
const Position kView(130, 130, 7);
// Both must differ from the three block colours 12, 52 and 92, or a pixel check could pass on the
// wrong cell.
const uint8_t kViewColour = 180, kWallColour = 86;

// Made fully opaque so that it compares equal to what QImage::pixel returns where the map covers a
// pixel completely.
QRgb Palette(int i) { return ColorPalette::Instance().GetColor(i).rgb() | 0xff000000u; }

// Blocks of 16 in three colours, a wall along x = 140 and one odd cell: the view's.
uint8_t ColourAt(int x, int y)
{
    // Tested before the wall and the blocks, so exactly one cell has this colour and finding it in
    // a picture gives the place of the view cell.
    if (x == kView.x && y == kView.y)
        return kViewColour;
    if (x == 140)
        return kWallColour;
    // Cell (131, 130) lies in block (8, 8): 16 % 3 is 1, which gives 12 + 40 = 52. Blocks that
    // share a side have different colours.
    return uint8_t(12 + 40 * ((x / 16 + y / 16) % 3));
}

} // namespace

// Drives one real minimap window, built once in initTestCase and shared by all tests, while init
// puts zoom, style, view, player, party, marks and pending modes back before each test or data
// row. Expected places are counted from the disc's centre at pixel (97, 102): at zoom 1 a cell is
// one pixel, so an offset in cells is also an offset in pixels. Most picture checks go through
// Render, mouse checks send events to the label, and server checks deliver wire messages and wait
// for the label to repaint.
class tst_MinimapWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void drawsTheDiscAtEveryZoom_data();
    void drawsTheDiscAtEveryZoom();
    void zoomAndFloorButtonsStopAtTheirEnds_data();
    void zoomAndFloorButtonsStopAtTheirEnds();
    void marksStayOnTheDiscAndTellTheirText();
    void restingOnAServerMarkShowsItsText_data();
    void restingOnAServerMarkShowsItsText();
    void aMarksTextGoesWithTheMark_data();
    void aMarksTextGoesWithTheMark();
    void partyDotsShowOnTheViewedFloorOnly();
    void partyDotsLeaveWithTheirMembers_data();
    void partyDotsLeaveWithTheirMembers();
    void seeThroughStyleHandsTheMouseToTheGame();
    void clickWalksAndDragMovesTheView();
    void gotoPickSendsOneSayRequest();
    void onlyAChangeOnScreenRecomposes();

private:
    QImage Render();
    Minimap &Area() { return *MinimapManager::Instance().GetMinimap(-1); }
    void Click(const QPoint &at);
    // A move with the left button held.
    void Drag(const QPoint &to);

    std::unique_ptr<ChatFixture> m_f;
    // Taken from the fixture's windows, not deleted here, and not to be used once cleanupTestCase
    // has dropped the fixture.
    dlg_minimap *m_window = nullptr;
    MinimapLabel *m_label = nullptr;
};

// Fills a 400 by 400 square on floor 7 only, with the colour as the middle value of each cell.
// init does not refill it, so a test that changes a cell has to put it back.
void tst_MinimapWindow::initTestCase()
{
    m_f = std::make_unique<ChatFixture>();
    m_f->windows->CreateMinimapWindow();
    m_window = m_f->windows->minimapWindow;
    QVERIFY(m_window);
    m_label = m_window->GetMinimapLabel();
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            Area().GetStore().SetCell(Position(uint16_t(x), uint16_t(y), 7), MinimapCell{5, ColourAt(x, y), 100});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// The player stands 30 cells west and north of the view, so at zoom 1 its marker is centred on
// pixel (67, 72), away from the view cell. Settings and the tooltip's state are not reset here;
// tests that depend on them set them themselves.
void tst_MinimapWindow::init()
{
    MinimapManager &manager = MinimapManager::Instance();
    manager.SetZoom(1);
    manager.SetStyle(0);
    manager.SetViewPosition(kView);
    m_f->player->SetPosition(Position(100, 100, 7));
    m_f->state->party.clear();
    m_f->window->pendingUseMode = 0;
    m_f->window->gotoMapMode = false;
    m_f->window->autoWalkTarget = Position();
    for (const MinimapMarkEntry &m : Area().GetMarks())
        Area().RemoveMarkAt(m.position);
    // Throws away whatever was gathered so far, so that a test which counts requests sees its own
    // only.
    m_f->requests->Take();
}

void tst_MinimapWindow::cleanupTestCase()
{
    m_window = nullptr;
    m_f.reset();
}

// Draws through the label's own routine into a plain image. The image starts transparent, so the
// alpha of a pixel tells whether, and how strongly, something was drawn there. The drawing also
// rebuilds the list of mark hits, which is why some tests call this before reading them.
QImage tst_MinimapWindow::Render()
{
    QImage image(212, 207, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    m_label->RenderSurface(painter);
    return image;
}

// Press and release at one point with no move between them, which the label takes as a click and
// not as a drag.
void tst_MinimapWindow::Click(const QPoint &at)
{
    QTest::mousePress(m_label, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(m_label, Qt::LeftButton, Qt::NoModifier, at);
}

// Qt reports a move with no causing button and the held ones in a separate set, hence NoButton
// followed by LeftButton. The caller sends the press before and the release after.
void tst_MinimapWindow::Drag(const QPoint &to)
{
    QMouseEvent move(QEvent::MouseMove, to, m_label->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_label, &move);
}

// The view cell is z pixels wide from first; the formula of the shift puts
// it on the disc's centre at every zoom.
void tst_MinimapWindow::drawsTheDiscAtEveryZoom_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("first");  // first pixel column of the view cell
    QTest::addColumn<int>("width");
    // At zoom 0.5 a cell would be half a pixel wide, so the one pixel at the centre stands for it.
    QTest::newRow("0.5") << 0.5f << 97 << 1;
    QTest::newRow("1") << 1.0f << 97 << 1;
    QTest::newRow("2") << 2.0f << 96 << 2;
    QTest::newRow("4") << 4.0f << 95 << 4;
    // Eight pixels around column 97: 97 - 4 = 93, so the cell covers columns 93 to 100.
    QTest::newRow("8") << 8.0f << 93 << 8;
}

void tst_MinimapWindow::drawsTheDiscAtEveryZoom()
{
    QFETCH(float, zoom);
    QFETCH(int, first);
    QFETCH(int, width);
    MinimapManager::Instance().SetZoom(zoom);
    m_label->update();
    const QImage shot = m_label->grabFramebuffer();
    // The zoom is part of the name, so each data row leaves its own picture, such as
    // minimap-zoom-0.5.png.
    const QString name = QStringLiteral("%1/minimap-zoom-%2.png").arg(QStringLiteral(KV_TEST_OUTPUT_DIR)).arg(zoom);
    QVERIFY(shot.save(name));

    const QImage frame = Render();
    const int firstRow = first + 5;  // the centre is (97, 102)
    // Walks both diagonals of the cell's square. At zoom 8 these run from (93, 98) to (100, 105)
    // and from (100, 98) to (93, 105), so all four corners are covered.
    for (int d = 0; d < width; ++d) {
        QCOMPARE(frame.pixel(first + d, firstRow + d), Palette(kViewColour));
        QCOMPARE(frame.pixel(first + width - 1 - d, firstRow + d), Palette(kViewColour));
    }
    // The pixels just left, right and above must have another colour, which catches a cell drawn
    // too large or shifted.
    QVERIFY(frame.pixel(first - 1, firstRow) != Palette(kViewColour));
    QVERIFY(frame.pixel(first + width, firstRow) != Palette(kViewColour));
    QVERIFY(frame.pixel(first, firstRow - 1) != Palette(kViewColour));
    // The wall ten cells east, where zoom z puts it.
    const int wall = first + int(10 * zoom);
    QCOMPARE(frame.pixel(wall, firstRow), Palette(kWallColour));
    // Beyond the disc only the border picture may be drawn.
    QCOMPARE(qAlpha(frame.pixel(97 + 89, 102)) == 0 || frame.pixel(97 + 89, 102) != Palette(kWallColour), true);
    QCOMPARE(qAlpha(frame.pixel(2, 2)), 0);
    // The real surface shows the same map at its centre.
    QCOMPARE(QColor(shot.pixel(first, firstRow)).rgb() | 0xff000000u, Palette(kViewColour));
}

// The buttons double or halve the zoom between 0.5 and 8 and move one floor between 0 and 15,
// where up means a smaller number. A zoom of 3 is not one of the steps, and both buttons leave it
// as it is.
void tst_MinimapWindow::zoomAndFloorButtonsStopAtTheirEnds_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("floor");
    QTest::addColumn<float>("zoomAfter");
    QTest::addColumn<int>("floorAfter");
    QTest::newRow("in") << "pb_zoom_in" << 1.0f << 7 << 2.0f << 7;
    QTest::newRow("in at 8") << "pb_zoom_in" << 8.0f << 7 << 8.0f << 7;
    QTest::newRow("in at 3") << "pb_zoom_in" << 3.0f << 7 << 3.0f << 7;
    QTest::newRow("out") << "pb_zoom_out" << 1.0f << 7 << 0.5f << 7;
    QTest::newRow("out at 0.5") << "pb_zoom_out" << 0.5f << 7 << 0.5f << 7;
    QTest::newRow("out at 3") << "pb_zoom_out" << 3.0f << 7 << 3.0f << 7;
    QTest::newRow("up") << "pb_arrow_up" << 1.0f << 7 << 1.0f << 6;
    QTest::newRow("up at 0") << "pb_arrow_up" << 1.0f << 0 << 1.0f << 0;
    QTest::newRow("down") << "pb_arrow_down" << 1.0f << 7 << 1.0f << 8;
    QTest::newRow("down at 15") << "pb_arrow_down" << 1.0f << 15 << 1.0f << 15;
}

void tst_MinimapWindow::zoomAndFloorButtonsStopAtTheirEnds()
{
    QFETCH(QString, button);
    QFETCH(float, zoom);
    QFETCH(int, floor);
    QFETCH(float, zoomAfter);
    QFETCH(int, floorAfter);
    MinimapManager &manager = MinimapManager::Instance();
    manager.SetZoom(zoom);
    manager.SetViewPosition(Position(kView.x, kView.y, uint8_t(floor)));
    // Found by object name, so renaming a button in the window's form makes the next check fail.
    auto *pb = m_window->findChild<QPushButton *>(button);
    QVERIFY(pb);
    pb->click();
    QCOMPARE(manager.GetZoom(), zoomAfter);
    QCOMPARE(int(manager.GetViewPosition().z), floorAfter);
    QCOMPARE(manager.GetViewPosition().x, kView.x);
}

// Of the four marks only the first may give a hit: the second has no text, the third straddles the
// edge and the fourth is on another floor.
void tst_MinimapWindow::marksStayOnTheDiscAndTellTheirText()
{
    const auto add = [this](int dx, int dy, int floor, const QString &text) {
        MinimapMarkEntry m;
        m.position = Position(uint16_t(kView.x + dx), uint16_t(kView.y + dy), uint8_t(floor));
        m.type = 1;
        m.description = text;
        Area().AddMark(m);
    };
    // The text looks like markup on purpose: the tooltip must show the tags as typed.
    add(5, 0, 7, QStringLiteral("<b>Well</b> & spring"));
    add(0, 30, 7, QString());              // drawn, no text
    add(86, 0, 7, QStringLiteral("edge"));  // straddles the disc's edge
    add(-20, 0, 6, QStringLiteral("below"));
    const QImage icon = *ImageArchive::Instance().GetImage(dlg_minimap::GetMarkImageId(1));
    const QImage frame = Render();
    const std::vector<MinimapMarkHit> &hits = m_label->GetMarkHits();
    QCOMPARE(int(hits.size()), 1);
    // The icon is centred on the mark's cell, five pixels right of the disc's centre. An 11 by 11
    // icon would start at (97, 97) and have its middle at (102, 102).
    const QRect expected(5 - icon.width() / 2 + 97, 102 - icon.height() / 2, icon.width(), icon.height());
    QCOMPARE(hits[0].rect, expected);
    QCOMPARE(frame.pixel(expected.center()), icon.pixel(icon.width() / 2, icon.height() / 2));
    // The mark without text, 30 cells south, is still drawn at row 132 although it has no entry in
    // the hits.
    QCOMPARE(frame.pixel(97, 132 - icon.height() / 2 + icon.height() / 2), icon.pixel(icon.width() / 2, icon.height() / 2));
    QVERIFY(frame.pixel(97 - 20, 102) != icon.pixel(icon.width() / 2, icon.height() / 2));

    QVERIFY(!m_window->ShowMarkTooltip(QPoint(20, 20)));
    QVERIFY(m_window->ShowMarkTooltip(expected.center()));
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    QCOMPARE(tooltip->GetText(), QStringLiteral("<b>Well</b> & spring"));
    QCOMPARE(tooltip->findChild<QLabel *>(QStringLiteral("lbl_descricao"))->textFormat(), Qt::PlainText);

    // The hits follow the drawing, so it takes another Render for the setting to empty them.
    m_f->state->settings.showMinimapMarks = false;
    Render();
    QVERIFY(m_label->GetMarkHits().empty());
    m_f->state->settings.showMinimapMarks = true;
}

void tst_MinimapWindow::restingOnAServerMarkShowsItsText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QPoint>("offset");  // from the icon's middle
    QTest::addColumn<bool>("shown");
    QTest::newRow("on the icon") << QByteArray("Spring <of> the spawn") << QPoint(0, 0) << true;
    QTest::newRow("beside the icon") << QByteArray("Spring") << QPoint(0, 20) << false;
    QTest::newRow("a mark without text") << QByteArray() << QPoint(0, 0) << false;
}

// The server's mark, the repaint it brings and a pointer resting on the
// disc: the help event goes where Qt sends it, through the main window.
void tst_MinimapWindow::restingOnAServerMarkShowsItsText()
{
    QFETCH(QByteArray, text);
    QFETCH(QPoint, offset);
    QFETCH(bool, shown);
    // A filter on the application sees the help event before the label does, as in the running
    // game. It is taken off again ahead of the comparisons, because a failing one leaves the
    // function at once.
    qApp->installEventFilter(m_f->window.get());
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    QVERIFY(tooltip);
    // A known text and owner 0 make it visible when the help event changes nothing, which is what
    // two of the rows expect.
    tooltip->SetText(QStringLiteral("before"));
    m_f->window->tooltipOwner = 0;
    PaintCounter paints;
    m_label->installEventFilter(&paints);
    GameConnection connection;
    // Message 0x34 carries the mark's id 7, its position, its type 1 and its text. The id comes
    // back below as the tooltip's owner.
    QVERIFY(WorldWire::Deliver(
        connection, {Wire().U8(0x34).U16(7).Pos(kView.x + 5, kView.y, kView.z).U8(1).Str(text).Bytes()}));
    // The place where a mark can be hit is worked out while drawing, so the pointer may rest on it
    // only after the repaint.
    QTRY_VERIFY(paints.paints > 0);
    m_label->removeEventFilter(&paints);

    const QImage icon = *ImageArchive::Instance().GetImage(dlg_minimap::GetMarkImageId(1));
    // The two halves of the icon's width cancel out, leaving column 5 + 97 = 102.
    const QPoint at = QPoint(5 - icon.width() / 2 + 97 + icon.width() / 2, 102) + offset;
    QHelpEvent rest(QEvent::ToolTip, at, m_label->mapToGlobal(at));
    QApplication::sendEvent(m_label, &rest);
    qApp->removeEventFilter(m_f->window.get());
    QCOMPARE(m_f->window->tooltipOwner == 7, shown);
    QCOMPARE(tooltip->GetText(), shown ? QString::fromUtf8(text) : QStringLiteral("before"));
}

void tst_MinimapWindow::aMarksTextGoesWithTheMark_data()
{
    // The pointer rests on the server's mark 7, whose text is shown; what
    // the server sends next, and whether the text is still shown at the
    // next frame.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("stays");
    // Both rows remove a mark that exists, so both bring a repaint to wait for; only the first
    // takes away the mark under the pointer.
    QTest::newRow("the mark removed") << Wire().U8(0x35).U16(7).Bytes() << false;
    QTest::newRow("another mark removed") << Wire().U8(0x35).U16(9).Bytes() << true;
}

void tst_MinimapWindow::aMarksTextGoesWithTheMark()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, stays);
    // init leaves this setting alone, so the test sets what it needs.
    m_f->state->settings.showMinimapMarks = true;
    MainWindow &w = *m_f->window;
    // Frames run while the game is shown.
    w.show();
    qApp->installEventFilter(&w);
    // Runs on every way out, including a failed check, so the shared main window is hidden and off
    // the application's filters for the tests that follow.
    const auto restore = qScopeGuard([&] {
        qApp->removeEventFilter(&w);
        w.HideTooltip();
        w.hide();
    });
    GameConnection connection;
    PaintCounter paints;
    m_label->installEventFilter(&paints);
    // Mark 9 lies 20 cells west and south of the view, well away from the pointer, which rests on
    // mark 7.
    QVERIFY(WorldWire::Deliver(
        connection, {Wire().U8(0x34).U16(7).Pos(kView.x + 5, kView.y, kView.z).U8(1).Str("Spring").Bytes(),
                     Wire().U8(0x34).U16(9).Pos(kView.x - 20, kView.y + 20, kView.z).U8(1).Str("Cave").Bytes()}));
    QTRY_VERIFY(paints.paints > 0);
    const QImage icon = *ImageArchive::Instance().GetImage(dlg_minimap::GetMarkImageId(1));
    const QPoint at(5 - icon.width() / 2 + 97 + icon.width() / 2, 102);
    QHelpEvent rest(QEvent::ToolTip, at, m_label->mapToGlobal(at));
    QApplication::sendEvent(m_label, &rest);
    w.UpdateFrame(16000);
    w.UpdateTooltip();
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    QCOMPARE(tooltip->GetText(), QStringLiteral("Spring"));

    // Counting starts again so that the wait below is met by a repaint after this message, not by
    // an earlier one.
    paints.paints = 0;
    QVERIFY(WorldWire::Deliver(connection, {message}));
    QTRY_VERIFY(paints.paints > 0);
    m_label->removeEventFilter(&paints);
    w.UpdateFrame(16000);
    w.UpdateTooltip();
    QCOMPARE(tooltip->isVisible(), stays);
    if (stays)
        QCOMPARE(tooltip->GetText(), QStringLiteral("Spring"));
}

// Three members, one dot: the second is on floor 6, and the third is the player's own entry, which
// gets no party dot.
void tst_MinimapWindow::partyDotsShowOnTheViewedFloorOnly()
{
    const auto member = [this](uint32_t id, const Position &at) {
        auto m = std::make_shared<PartyMember>();
        m->id = id;
        m->position = at;
        m_f->state->party.insert(id, m);
    };
    // Cell (140, 110) is ten east and twenty north of the view, so its dot is expected at that
    // same offset in pixels.
    member(7, Position(kView.x + 10, kView.y - 20, 7));
    member(8, Position(kView.x - 10, kView.y - 20, 6));
    // Placed away from where the player really stands, so that the player's marker cannot be
    // mistaken for this dot.
    member(ChatFixture::kPlayerId, Position(kView.x, kView.y - 40, 7));
    const QImage frame = Render();
    const QRgb party = m_f->state->settings.partyColor.rgb();
    // The dot's middle on the member's cell, where the player's marker has
    // its own middle on the player's.
    const auto dotAt = [&](int dx, int dy) {
        return frame.pixel(MinimapComposer::kCentreX + dx, MinimapComposer::kCentreY + dy);
    };
    QCOMPARE(dotAt(10, -20), party);
    QVERIFY(dotAt(-10, -20) != party);
    QVERIFY(dotAt(0, -40) != party);
}

// A member the server moves to another floor, or a party that ends, takes
// its dot off the minimap at once, not at the player's next step.
void tst_MinimapWindow::partyDotsLeaveWithTheirMembers_data()
{
    const quint32 member = 0x10000007;
    QTest::addColumn<QByteArray>("frame");
    // The member keeps its x and y and changes only from floor 7 to 8, so the dot can vanish only
    // because of the floor.
    QTest::newRow("member goes downstairs") << Wire().U8(0x4a).U32(member).Pos(kView.x + 10, kView.y - 20, 8).U8(0).Bytes();
    // The same message that adds a member ends the party when it carries the player's own id and a
    // zero.
    QTest::newRow("party ends") << Wire().U8(0x89).U32(ChatFixture::kPlayerId).U8(0).Bytes();
}

void tst_MinimapWindow::partyDotsLeaveWithTheirMembers()
{
    QFETCH(QByteArray, frame);
    // Must be the id used in the data function, or the first row would move a member who is not in
    // the party.
    const quint32 member = 0x10000007;
    const QRgb party = m_f->state->settings.partyColor.rgb();
    const QPoint dot(MinimapComposer::kCentreX + 10, MinimapComposer::kCentreY - 20);
    PaintCounter paints;
    m_label->installEventFilter(&paints);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(
        connection, {Wire().U8(0x89).U32(member).U8(3).Str("Wren").Pos(kView.x + 10, kView.y - 20, 7).U8(0).U8(1).Bytes()}));
    QTRY_VERIFY(paints.paints > 0);
    QCOMPARE(Render().pixel(dot), party);
    // Lets repaints still queued from the first message run before the count is taken; a late one
    // would otherwise satisfy the wait below. Render paints straight into an image and sends the
    // label no paint event.
    QCoreApplication::processEvents();
    const int shown = paints.paints;

    QVERIFY(WorldWire::Deliver(connection, {frame}));
    QTRY_VERIFY2(paints.paints > shown, "the minimap still shows the dot");
    QVERIFY(Render().pixel(dot) != party);
}

// In style 1 the label passes the pointer on to the game view, so the same events that would move
// the view or start a walk in style 0 must leave the minimap unchanged.
void tst_MinimapWindow::seeThroughStyleHandsTheMouseToTheGame()
{
    qApp->installEventFilter(m_f->window.get());
    m_f->window->EnableGameInput();
    const QImage solid = Render();
    m_window->findChild<QPushButton *>(QStringLiteral("pb_style"))->click();
    QCOMPARE(int(MinimapManager::Instance().GetStyle()), 1);
    const QImage seeThrough = Render();
    // The map comes through twice at 0.65; the border stays whole.
    QCOMPARE(qAlpha(solid.pixel(60, 102)), 255);
    // 0.65 * 0.65 * 255 is about 107.7, hence 108, with two steps either way for rounding.
    QVERIFY(qAbs(qAlpha(seeThrough.pixel(60, 102)) - 108) <= 2);

    // Cleared first, so that only the enter event can set it.
    m_f->window->cursorOverMap = false;
    QEnterEvent enter(QPointF(97, 102), QPointF(97, 102), QPointF(97, 102));
    QCoreApplication::sendEvent(m_label, &enter);
    QVERIFY(m_f->window->cursorOverMap);  // taken as the game view's
    // A drag of 40 pixels and then a click ten cells east of the view, both of which would have an
    // effect in the solid style.
    QTest::mousePress(m_label, Qt::LeftButton, Qt::NoModifier, QPoint(107, 102));
    Drag(QPoint(147, 102));
    QTest::mouseRelease(m_label, Qt::LeftButton, Qt::NoModifier, QPoint(147, 102));
    Click(QPoint(107, 102));
    QCOMPARE(MinimapManager::Instance().GetViewPosition(), kView);
    QVERIFY(m_f->requests->Take().isEmpty());

    // Back to the solid style, where the very same enter event must no longer count as the game
    // view's.
    m_window->findChild<QPushButton *>(QStringLiteral("pb_style"))->click();
    m_f->window->cursorOverMap = false;
    QCoreApplication::sendEvent(m_label, &enter);
    QVERIFY(!m_f->window->cursorOverMap);
    qApp->removeEventFilter(m_f->window.get());
}

void tst_MinimapWindow::clickWalksAndDragMovesTheView()
{
    // With the view on the player, a click's distance from the centre is also its distance from
    // the player.
    MinimapManager::Instance().SetViewPosition(Position(100, 100, 7));
    Click(QPoint(103, 102));  // six cells east of the player
    QCOMPARE(m_f->window->autoWalkTarget, Position(106, 100, 7));
    // Drops what the walk sent, so that the empty check further down speaks for the drag alone.
    m_f->requests->Take();

    m_f->window->autoWalkTarget = Position();
    QTest::mousePress(m_label, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // The pointer goes 20 left and 10 up, so the view goes 10 east and 5 south, from (100, 100) to
    // (110, 105).
    Drag(QPoint(80, 90));
    QTest::mouseRelease(m_label, Qt::LeftButton, Qt::NoModifier, QPoint(80, 90));
    // Half the cursor's way at zoom 1, the other way round.
    QCOMPARE(MinimapManager::Instance().GetViewPosition().x, uint16_t(110));
    QCOMPARE(MinimapManager::Instance().GetViewPosition().y, uint16_t(105));
    // A release that ends a drag must not count as a click and start a walk.
    QCOMPARE(m_f->window->autoWalkTarget, Position());
    QVERIFY(m_f->requests->Take().isEmpty());
    Click(QPoint(5, 5));  // off the map square
    QCOMPARE(m_f->window->autoWalkTarget, Position());
}

void tst_MinimapWindow::gotoPickSendsOneSayRequest()
{
    m_f->window->pendingUseMode = 3;
    m_f->window->gotoMapMode = true;
    Click(QPoint(5, 5));  // off the map: the pick waits
    QCOMPARE(m_f->window->pendingUseMode, 3);
    // Two right of and one above the centre (97, 102), which is cell (132, 129) on floor 7.
    Click(QPoint(99, 101));
    QCOMPARE(m_f->window->pendingUseMode, 0);
    QVERIFY(!m_f->window->gotoMapMode);
    const QStringList sent = m_f->requests->Take();
    QVERIFY2(sent.size() == 1, qPrintable(sent.join(' ')));
    const QString text = QStringLiteral("\\cgoto Alba,132,129,7");
    // The recorded requests are hex text, so the expected words are turned into the hex of their
    // Latin-1 bytes. Case is ignored because hex digits may be written either way.
    QVERIFY2(sent[0].contains(QString::fromLatin1(text.toLatin1().toHex()), Qt::CaseInsensitive),
             qPrintable(sent[0] + " " + text.toLatin1().toHex()));
    // The click was used up by the pick and must not start a walk as well.
    QCOMPARE(m_f->window->autoWalkTarget, Position());
}

void tst_MinimapWindow::onlyAChangeOnScreenRecomposes()
{
    const MinimapComposer &composer = m_label->GetComposer();
    Render();
    // The count runs on across tests, so it is compared with this starting value. The Render
    // before it brings the cache up to date with what init changed.
    const uint64_t composed = composer.GetComposeCount();
    Render();
    QCOMPARE(composer.GetComposeCount(), composed);
    // 170 cells from the view on both axes, far outside the disc at zoom 1.
    Area().GetStore().SetCell(Position(300, 300, 7), MinimapCell{5, 1, 100});  // off screen
    Render();
    QCOMPARE(composer.GetComposeCount(), composed);
    // Ten cells west and north of the view, so it shows at pixel (87, 92) and must cost exactly
    // one new composition.
    Area().GetStore().SetCell(Position(120, 120, 7), MinimapCell{5, 1, 100});
    QCOMPARE(Render().pixel(97 - 10, 102 - 10), Palette(1));
    QCOMPARE(composer.GetComposeCount(), composed + 1);
    MinimapManager::Instance().SetViewPosition(Position(kView.x + 1, kView.y, 7));
    Render();
    QCOMPARE(composer.GetComposeCount(), composed + 2);
    // Puts back the block's colour, 92, since init does not refill the cells.
    Area().GetStore().SetCell(Position(120, 120, 7), MinimapCell{5, ColourAt(120, 120), 100});
}

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(tst_MinimapWindow)
#include "tst_minimapwindow.moc"
