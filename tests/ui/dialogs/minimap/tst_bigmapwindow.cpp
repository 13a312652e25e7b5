// The big map, the mark editor and the map piece under an X display, on the
// sample data set, with the render thread running: the window manager's
// show sequence and the settings, zoom and floor, block pictures refreshed
// as the view moves (coalesced, generations, missing blocks), clicks, the
// mark menu through the editor, party and player markers. Pictures of the
// windows are written beside the test program.
#include "ChatFixture.h"
#include "PaintCounter.h"
#include "WorldWire.h"

#include "data/ColorPalette.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapBlockFile.h"
#include "minimap/MinimapManager.h"
#include "net/GameConnection.h"
#include "ui/dialogs/minimap/GameMarkPartyMamber.h"
#include "ui/dialogs/minimap/MinimapLabel.h"
#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/minimap/dlg_marks.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/minimap/dlg_show_map.h"
#include "ui/dialogs/minimap/gameItemBigmap.h"
#include "ui/dialogs/minimap/gameMarkBigmap.h"
#include "ui/dialogs/minimap/gameMarkPlayer.h"
#include "ui/dialogs/minimap/gameViewBigmap.h"
#include "ui/dialogs/minimap/mapWidget.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/Skin.h"
#include "world/GameMap.h"
#include "world/PartyMember.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>
#include <malloc.h>
#include <set>

namespace {

const Position kPlayer(600, 500, 7);

QRgb Palette(int i) { return ColorPalette::Instance().GetColor(i).rgb() | 0xff000000u; }

// The heap in use, small and mapped chunks alike.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Blocks in three colours around the player, a wall along x = 604.
uint8_t ColourAt(int x, int y)
{
    if (x == 604)
        return 86;
    return uint8_t(12 + 40 * ((x / 16 + y / 16) % 3));
}

// The grass sprite at size x size, as the pictures scale it.
QImage GrassPicture(int size)
{
    const ItemType *grass = ItemTypeDatabase::Instance().FindType(SampleData::Grass);
    return SpriteStore::Instance()
        .GetPixmap(grass->Frames()[0].images[0].spriteId)
        ->toImage()
        .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// What the view shows. An OpenGL viewport's own grab holds only what its GL
// painting drew, not the scene the view paints into it.
QImage Shown(gameViewBigmap *view)
{
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    view->render(&p, QRectF(), view->viewport()->rect());
    return image;
}

void Save(QWidget *w, const char *name)
{
    QImage image = w->grab().toImage();
    if (auto *view = w->findChild<gameViewBigmap *>()) {
        QPainter p(&image);
        p.drawImage(view->mapTo(w, QPoint(0, 0)), Shown(view));
        // The side buttons and options stand over the view.
        for (QWidget *child : view->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child != view && child->isVisible())
                child->render(&p, child->mapTo(w, QPoint(0, 0)), QRegion(), QWidget::DrawChildren);
        }
    }
    image.save(QStringLiteral(KV_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name)));
}

// A full description of empty tiles naming the area, read by connection.
bool EnterArea(GameConnection &connection, quint32 area)
{
    return WorldWire::Deliver(
        connection, {Wire().U8(0x30).U32(0).U8(0).U32(area).Pos(600, 500, 7).Raw(QByteArray(8 * 384, '\0')).Bytes()});
}

} // namespace

class tst_BigmapWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void showSequenceBuildsTheSceneOnce();
    void zoomButtonsStepThroughFiveLevels_data();
    void zoomButtonsStepThroughFiveLevels();
    void floorKeepsTheBlocksZoomAndSurfaceRebuild();
    void visibleBlocksGetTheirColours();
    void drawnBlocksCarryItemSprites();
    void scrollStepsInOnePassRefreshOnce();
    void panningKeepsOnlyVisiblePictures();
    void staleResultIsDroppedAndAskedAgain();
    void missingBlockComesBackAfterAMapDescription();
    void scrollingTheFloorKeepsNoBlankBlocks();
    void upToDateBlocksSendNoBatch();
    void shortClickWalksLongerDrags();
    void markMenuAddsEditsAndRemoves();
    void addingOnTheEdgeOfAMarkedCellKeepsItsMark();
    void hiddenMarksTellNoText();
    void wholeIconOpensItsMarkAtHalfScale_data();
    void wholeIconOpensItsMarkAtHalfScale();
    void hiddenPartyMembersTellNoName();
    void eachIconClickedIsTheMarkShown_data();
    void eachIconClickedIsTheMarkShown();
    void returnInTheTextConfirmsTheMark_data();
    void returnInTheTextConfirmsTheMark();
    void minimapShowsTheMarksTheBigMapChanges();
    void markBurstRebuildsTheSceneOnce();
    void partyAndPlayerMarkers();
    void settingsSurviveClosingAndRestart();
    void showingAnOpenWindowKeepsItsChoices();
    void resizingLeavesTheKeyboardWithTheMap();
    void sidePanelButtonTakesClicksThroughTheWindow();
    void mapPieceDrawsFortyFiveCells();
    void firstOpeningStaysInsideASmallMainWindow_data();
    void firstOpeningStaysInsideASmallMainWindow();
    // Last: they move the player to another floor or area and back.
    void markAddedAfterTheMapWentUpstairsStaysOnItsFloor();
    void marksFollowTheAreaWhileOpen();
    void wipedAreaTakesItsMarksOffTheOpenMap();

private:
    Minimap &Area() { return *MinimapManager::Instance().GetMinimap(-1); }
    dlg_big_minimap *Open();
    void Close();
    // Pumps until no block picture is being worked on.
    bool Settle(dlg_big_minimap *w);
    int PictureCount(dlg_big_minimap *w) const;
    gameItemBigmap *BlockAt(dlg_big_minimap *w, int cellX, int cellY);
    // Origins of the floor's blocks in memory, of the big map's 2048 x 2048 cells.
    std::set<Position> BlocksInMemory(uint8_t floor);

    std::unique_ptr<ChatFixture> m_f;
};

void tst_BigmapWindow::initTestCase()
{
    m_f = std::make_unique<ChatFixture>();
    const QString gamedata = m_f->m_dir.filePath(QStringLiteral("gamedata"));
    ItemTypeDatabase::Instance().SetFolder(gamedata);
    SpriteStore::Instance().SetFolder(gamedata);
    QVERIFY(ItemTypeDatabase::Instance().Load());
    QVERIFY(SpriteStore::Instance().Open());
    for (int y = 440; y < 560; ++y)
        for (int x = 540; x < 660; ++x)
            Area().GetStore().SetCell(Position(uint16_t(x), uint16_t(y), 7), MinimapCell{5, ColourAt(x, y), 100});
}

void tst_BigmapWindow::init()
{
    Close();
    GameSettings &s = m_f->state->settings;
    s.bigmapZoom = 2;
    s.bigmapSurface = false;
    s.bigmapShowMarks = true;
    s.bigmapPartyMembers = true;
    s.bigmapCentred = false;
    m_f->player->SetPosition(kPlayer);
}

void tst_BigmapWindow::cleanupTestCase()
{
    Close();
    m_f.reset();
}

dlg_big_minimap *tst_BigmapWindow::Open()
{
    m_f->windows->ShowBigMinimap(true, true);
    dlg_big_minimap *w = m_f->windows->bigMinimapWindow;
    if (w)
        (void)QTest::qWaitForWindowExposed(w);
    return w;
}

void tst_BigmapWindow::Close()
{
    if (m_f && m_f->windows->bigMinimapWindow)
        m_f->windows->ShowBigMinimap(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool tst_BigmapWindow::Settle(dlg_big_minimap *w)
{
    // A batch is out, or a refresh is posted, until everything visible is done.
    for (int round = 0; round < 400; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const uint64_t sent = w->GetBatchesSent(), refreshes = w->GetRefreshCount();
        if (!w->Renderer().IsBatchInFlight() && w->Renderer().Wanted().empty()) {
            QCoreApplication::processEvents();
            if (sent == w->GetBatchesSent() && refreshes == w->GetRefreshCount() &&
                !w->Renderer().IsBatchInFlight())
                return true;
        }
        QThread::msleep(2);
    }
    return false;
}

int tst_BigmapWindow::PictureCount(dlg_big_minimap *w) const
{
    int n = 0;
    for (gameItemBigmap *item : w->Blocks())
        n += item->HasPicture() ? 1 : 0;
    return n;
}

gameItemBigmap *tst_BigmapWindow::BlockAt(dlg_big_minimap *w, int cellX, int cellY)
{
    return w->FindBlockItem(BigmapBlockKey{w->GetAreaId(), uint16_t(cellX / 16), uint16_t(cellY / 16),
                                           uint8_t(w->GetFloor()), uint8_t(w->GetZoomLevel()),
                                           uint8_t(w->IsSurface() ? 1 : 0)});
}

std::set<Position> tst_BigmapWindow::BlocksInMemory(uint8_t floor)
{
    std::set<Position> out;
    for (int y = 0; y < dlg_big_minimap::kMapCells; y += 16)
        for (int x = 0; x < dlg_big_minimap::kMapCells; x += 16)
            if (Area().HasBlock(Position(uint16_t(x), uint16_t(y), floor)))
                out.insert(Position(uint16_t(x), uint16_t(y), floor));
    return out;
}

void tst_BigmapWindow::showSequenceBuildsTheSceneOnce()
{
    dlg_big_minimap *w = Open();
    QVERIFY(w);
    QCOMPARE(int(w->Blocks().size()), dlg_big_minimap::kGridSize);
    QCOMPARE(w->GetFloor(), 7);
    QCOMPARE(w->GetZoomLevel(), 2);
    QCOMPARE(w->Scene()->sceneRect(), QRectF(0, 0, 2048 * 4, 2048 * 4));
    QVERIFY(w->PlayerItem());
    // The view's centre is the player's cell at 4 pixels a cell.
    const QPointF centre = w->View()->mapToScene(w->View()->viewport()->rect().center());
    QVERIFY2(qAbs(centre.x() - 2400) <= 2 && qAbs(centre.y() - 2000) <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
    gameItemBigmap *first = w->Blocks().front();
    m_f->windows->ShowBigMinimap(true, true);
    QCOMPARE(w->Blocks().front(), first);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lbl_title"))->text(), QStringLiteral("Big Map"));
    QCOMPARE(w->findChild<QCheckBox *>(QStringLiteral("cbx_show_marks"))->text(), QStringLiteral("Show marks"));
}

void tst_BigmapWindow::zoomButtonsStepThroughFiveLevels_data()
{
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("ppt");
    QTest::newRow("out once") << "-" << 1 << 1.0 << 2;
    QTest::newRow("out to half scale") << "--" << 0 << 0.5 << 2;
    QTest::newRow("out stops at 0") << "---" << 0 << 0.5 << 2;
    QTest::newRow("in") << "+" << 3 << 1.0 << 8;
    QTest::newRow("in stops at 4") << "+++" << 4 << 1.0 << 16;
}

void tst_BigmapWindow::zoomButtonsStepThroughFiveLevels()
{
    QFETCH(QString, clicks);
    QFETCH(int, zoom);
    QFETCH(double, scale);
    QFETCH(int, ppt);
    // Far enough from the map's corner that even half scale centres there.
    m_f->player->SetPosition(Position(700, 600, 7));
    dlg_big_minimap *w = Open();
    QVERIFY(w);
    for (const QChar c : clicks)
        w->findChild<QPushButton *>(c == QLatin1Char('+') ? QStringLiteral("pb_zoom_in")
                                                           : QStringLiteral("pb_zoom_out"))
            ->click();
    QCOMPARE(w->GetZoomLevel(), zoom);
    QCOMPARE(w->View()->transform().m11(), scale);
    QCOMPARE(w->PixelsPerTile(), ppt);
    QCOMPARE(w->Blocks().front()->ppt, ppt);
    QCOMPARE(w->Scene()->sceneRect().width(), 2048.0 * ppt);
    // The view stays on the player.
    const QPointF centre = w->View()->mapToScene(w->View()->viewport()->rect().center()) / ppt;
    QVERIFY2(qAbs(centre.x() - 700) <= 2 && qAbs(centre.y() - 600) <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
}

void tst_BigmapWindow::floorKeepsTheBlocksZoomAndSurfaceRebuild()
{
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    QVERIFY(PictureCount(w) > 0);
    gameItemBigmap *first = w->Blocks().front();
    w->findChild<QPushButton *>(QStringLiteral("pb_floor_up"))->click();
    QCOMPARE(w->GetFloor(), 6);
    QCOMPARE(w->Blocks().front(), first);
    QCOMPARE(int(first->floor), 6);
    QCOMPARE(PictureCount(w), 0);
    w->findChild<QPushButton *>(QStringLiteral("pb_floor_down"))->click();
    QCOMPARE(w->GetFloor(), 7);
    // The surface style is another scene: drawn pictures sit one cell up and left.
    w->findChild<QCheckBox *>(QStringLiteral("cbx_surface"))->click();
    QVERIFY(w->IsSurface());
    QCOMPARE(int(w->Blocks().size()), dlg_big_minimap::kGridSize);
    QCOMPARE(w->Blocks()[1]->pos(), QPointF(0, 16 * 4));
    w->findChild<QCheckBox *>(QStringLiteral("cbx_surface"))->click();
    QCOMPARE(w->Blocks()[1]->pos(), QPointF(4, 4 + 16 * 4));
    // Floors stop at 0 and 15.
    for (int n = 0; n < 20; ++n)
        w->on_pb_floor_down_clicked();
    QCOMPARE(w->GetFloor(), 15);
    for (int n = 0; n < 20; ++n)
        w->on_pb_floor_up_clicked();
    QCOMPARE(w->GetFloor(), 0);
}

void tst_BigmapWindow::visibleBlocksGetTheirColours()
{
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    gameItemBigmap *item = BlockAt(w, 600, 500);
    QVERIFY(item && item->HasPicture());
    uint64_t cells = 0, items = 0;
    QVERIFY(Area().GetBlockRevisions(Position(592, 496, 7), cells, items));
    QCOMPARE(item->revision, cells);
    // Map cell (x, y) starts at scene ((x + 1) * ppt, (y + 1) * ppt).
    const QImage picture = item->picture.toImage();
    for (const QPoint cell : {QPoint(592, 496), QPoint(600, 500), QPoint(604, 501), QPoint(607, 511)}) {
        const QPointF scene((cell.x() + 1) * 4 + 1, (cell.y() + 1) * 4 + 1);
        const QPoint at = (scene - item->pos()).toPoint();
        QCOMPARE(picture.pixel(at), Palette(ColourAt(cell.x(), cell.y())));
    }
    // The view shows it too.
    const QImage shown = Shown(w->View());
    const QPoint player = w->View()->mapFromScene(QPointF(601 * 4 + 2, 501 * 4 + 2));
    QCOMPARE(shown.pixel(player.x() + 8, player.y() + 8) | 0xff000000u, Palette(ColourAt(602, 502)));
    Save(w, "bigmap_colour");
}

void tst_BigmapWindow::drawnBlocksCarryItemSprites()
{
    BigmapRenderBlockRequest request;
    std::unordered_map<uint32_t, int> sprites;
    dlg_big_minimap::AddItemSprites(request, sprites, 4, 8, 12, SampleData::Tree);
    dlg_big_minimap::AddItemSprites(request, sprites, 4, 0, 0, SampleData::Grass);
    dlg_big_minimap::AddItemSprites(request, sprites, 4, 0, 0, SampleData::Grass);
    dlg_big_minimap::AddItemSprites(request, sprites, 4, 0, 0, 99999);  // no such type
    // The tree's four cells reach one cell left and up; the grass is one
    // sprite used twice.
    QCOMPARE(int(request.spriteImages.size()), 5);
    QCOMPARE(int(request.placements.size()), 6);
    QCOMPARE(QPoint(request.placements[0].x, request.placements[0].y), QPoint(8, 12));
    QCOMPARE(QPoint(request.placements[1].x, request.placements[1].y), QPoint(8, 16));
    QCOMPARE(QPoint(request.placements[2].x, request.placements[2].y), QPoint(12, 12));
    QCOMPARE(QPoint(request.placements[3].x, request.placements[3].y), QPoint(12, 16));
    QCOMPARE(QPoint(request.placements[4].x, request.placements[4].y), QPoint(4, 4));
    QCOMPARE(request.placements[4].imageIndex, 4);
    QCOMPARE(request.placements[5].imageIndex, 4);

    // Grass around the player, stone along the wall, trees every few cells.
    for (int y = 440; y < 560; ++y) {
        for (int x = 540; x < 660; ++x) {
            std::vector<uint32_t> ids{x == 604 ? uint32_t(SampleData::StoneFloor) : uint32_t(SampleData::Grass)};
            if (x % 7 == 0 && y % 5 == 0)
                ids.push_back(SampleData::Tree);
            Area().GetStore().SetCellItems(Position(uint16_t(x), uint16_t(y), 7), ids);
        }
    }
    m_f->state->settings.bigmapSurface = true;
    m_f->state->settings.bigmapZoom = 4;
    dlg_big_minimap *w = Open();
    QVERIFY(w->IsSurface());
    QVERIFY(Settle(w));
    // The grass sprite at 16 pixels a cell, one cell up and left of the
    // colour picture's place.
    gameItemBigmap *item = BlockAt(w, 600, 500);
    QVERIFY(item && item->HasPicture());
    QCOMPARE(item->pos(), QPointF(37 * 16 * 16, 31 * 16 * 16));
    const QImage grass = GrassPicture(16);
    // Cell (601, 497): column 9, row 1 of its block, drawn at picture cell (10, 2).
    QCOMPARE(item->picture.toImage().pixel(10 * 16 + 8, 2 * 16 + 8), grass.pixel(8, 8));
    Save(w, "bigmap_drawn");
}

void tst_BigmapWindow::scrollStepsInOnePassRefreshOnce()
{
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    const uint64_t before = w->GetRefreshCount();
    for (int step = 0; step < 25; ++step)
        w->View()->horizontalScrollBar()->setValue(w->View()->horizontalScrollBar()->value() + 3);
    QCOMPARE(w->GetRefreshCount(), before);
    QCoreApplication::processEvents();
    QCOMPARE(w->GetRefreshCount(), before + 1);
}

void tst_BigmapWindow::panningKeepsOnlyVisiblePictures()
{
    dlg_big_minimap *w = Open();
    for (int x = 0; x < 2048 * 4; x += 900) {
        w->View()->centerOn(QPointF(x, 2000));
        QVERIFY(Settle(w));
    }
    w->View()->centerOn(QPointF(2400, 2000));
    QVERIFY(Settle(w));
    // The view is about 994 x 600 pixels: 16 x 10 blocks of 64 pixels, at
    // most one more each way where it cuts a block, plus a block of margin.
    const QSize view = w->View()->viewport()->size();
    const int columns = view.width() / 64 + 2 + 2, rows = view.height() / 64 + 2 + 2;
    QVERIFY2(PictureCount(w) <= columns * rows, qPrintable(QString::number(PictureCount(w))));
    QVERIFY(BlockAt(w, 600, 500)->HasPicture());
    QVERIFY(!BlockAt(w, 1900, 500)->HasPicture());
}

void tst_BigmapWindow::staleResultIsDroppedAndAskedAgain()
{
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    gameItemBigmap *item = BlockAt(w, 600, 500);
    const BigmapBlockKey key{w->GetAreaId(), 600 / 16, 500 / 16, 7, 2, 0};
    // A picture of another generation never shows.
    item->SetPicture(QPixmap(), 0);
    BigmapBatchWorkResult old;
    old.generation = w->GetGeneration() - 1;
    BigmapRenderBlockResult render;
    render.key = key;
    render.generation = old.generation;
    render.hasPicture = true;
    render.picture = QImage(68, 68, QImage::Format_ARGB32_Premultiplied);
    render.picture.fill(Qt::red);
    old.renders.push_back(render);
    w->onBigmapBatchCompleted(old);
    QVERIFY(!item->HasPicture());
    // The refresh it asked for paints the block again, in its colours.
    QVERIFY(Settle(w));
    QVERIFY(item->HasPicture());
    QVERIFY(item->picture.toImage().pixel(20, 20) != qRgb(255, 0, 0));
}

void tst_BigmapWindow::missingBlockComesBackAfterAMapDescription()
{
    // A block no other test shows (shown once, it would be in memory as
    // unexplored), whose file cannot be read.
    const Position far(1700, 1700, 7);
    QDir().mkpath(QStringLiteral("minimap"));
    QFile file(MinimapBlockFile(Area().GetAreaId()).BlockPath(MinimapBlock::IndexOf(far), 7));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a block");
    file.close();
    dlg_big_minimap *w = Open();
    w->View()->centerOn(QPointF(1700 * 4, 1700 * 4));
    QVERIFY(Settle(w));
    const BigmapBlockKey key{w->GetAreaId(), uint16_t(far.x / 16), uint16_t(far.y / 16), 7, 2, 0};
    QVERIFY(w->Renderer().Missing().count(key));
    QVERIFY(!BlockAt(w, far.x, far.y)->HasPicture());
    // Explored meanwhile: a plain refresh leaves it missing, the one after a
    // map description asks again.
    file.remove();
    Area().GetStore().SetCell(far, MinimapCell{5, 86, 100});
    w->ScheduleRefresh(false);
    QVERIFY(Settle(w));
    QVERIFY(!BlockAt(w, far.x, far.y)->HasPicture());
    w->OnPlayerMoved();
    QVERIFY(Settle(w));
    QVERIFY(BlockAt(w, far.x, far.y)->HasPicture());
}

// Zoomed out and scrolled over every block of the floor, the big map reads
// the one saved block it passes and keeps no unexplored block in memory.
void tst_BigmapWindow::scrollingTheFloorKeepsNoBlankBlocks()
{
    const Position saved(1520, 304, 7);
    MinimapBlockSnapshot block;
    block.index = MinimapBlock::IndexOf(saved);
    block.floor = 7;
    block.content.colour.fill(86);
    QDir().mkpath(QStringLiteral("minimap"));
    QVERIFY(MinimapBlockFile(Area().GetAreaId()).Write(block));
    std::set<Position> before = BlocksInMemory(7);
    QVERIFY(!before.count(saved));
    const size_t heap = HeapInUse();

    dlg_big_minimap *w = Open();
    QVERIFY(w);
    w->SetZoomLevel(0);
    QVERIFY(Settle(w));
    const QSize shown = w->View()->viewport()->size() / 2;  // cells: 2 pixels each at half scale
    for (int y = 0; y < dlg_big_minimap::kMapCells + shown.height(); y += shown.height()) {
        for (int x = 0; x < dlg_big_minimap::kMapCells + shown.width(); x += shown.width()) {
            w->View()->centerOn(QPointF(x * 2, y * 2));
            QVERIFY(Settle(w));
        }
    }
    before.insert(saved);
    QCOMPARE(BlocksInMemory(7), before);
    QVERIFY2(HeapInUse() < heap + 50 * 1024 * 1024, qPrintable(QString::number(HeapInUse() - heap)));
    w->View()->centerOn(QPointF(saved.x * 2, saved.y * 2));
    QVERIFY(Settle(w));
    QVERIFY(BlockAt(w, saved.x, saved.y)->HasPicture());
    QCOMPARE(QColor(BlockAt(w, saved.x, saved.y)->picture.toImage().pixel(1, 1)), QColor(Palette(86)));
}

void tst_BigmapWindow::upToDateBlocksSendNoBatch()
{
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    const uint64_t sent = w->GetBatchesSent();
    w->ScheduleRefresh(true);
    QVERIFY(Settle(w));
    QCOMPARE(w->GetBatchesSent(), sent);
    QVERIFY(!w->Renderer().IsBatchInFlight());
    // A changed cell repaints its block only.
    Area().GetStore().SetCell(Position(601, 501, 7), MinimapCell{5, 200, 100});
    w->ScheduleRefresh(false);
    QVERIFY(Settle(w));
    QCOMPARE(w->GetBatchesSent(), sent + 1);
    Area().GetStore().SetCell(Position(601, 501, 7), MinimapCell{5, ColourAt(601, 501), 100});
}

void tst_BigmapWindow::shortClickWalksLongerDrags()
{
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    QWidget *viewport = w->View()->viewport();
    const QPoint at = w->View()->mapFromScene(QPointF((603 + 1) * 4 + 1, (498 + 1) * 4 + 1));
    MainWindow &main = *m_f->window;
    main.autoWalkTarget = Position(2048, 2048, 15);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at + QPoint(1, 0));
    QCOMPARE(main.autoWalkTarget, Position(603, 498, 7));
    main.autoWalkTarget = Position(2048, 2048, 15);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(viewport, at + QPoint(1, 1));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at + QPoint(1, 1));
    QCOMPARE(main.autoWalkTarget, Position(2048, 2048, 15));
    // Cell 0 of the scene is one cell before the map: 16 bits wrap.
    QCOMPARE(dlg_big_minimap::SceneToCell(QPointF(1, 1), 4, 7), Position(65535, 65535, 7));
}

void tst_BigmapWindow::markMenuAddsEditsAndRemoves()
{
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    dlg_menu_context *menu = m_f->windows->contextMenu;
    QWidget *viewport = w->View()->viewport();
    const Position cell(602, 497, 7);
    const QPoint at = w->View()->mapFromScene(QPointF((cell.x + 1) * 4 + 2, (cell.y + 1) * 4 + 2));
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(menu->GetOptions(), (QList<CONTEXT_MENU_OPTION>{dlg_big_minimap::kAddMark}));
    QCOMPARE(w->GetContextPosition(), cell);
    emit menu->signal_select(dlg_big_minimap::kAddMark);
    MinimapMarkEntry mark;
    QVERIFY(Area().GetMark(cell, mark));
    QCOMPARE(int(mark.type), 0);
    QVERIFY(w->MarkItems().count(cell));
    dlg_marks *editor = w->MarkEditor();
    QVERIFY(editor && editor->isVisible());
    QVERIFY(editor->MarkButton(0)->isChecked());
    Save(editor, "bigmap_mark_editor_new");

    editor->MarkButton(16)->click();
    QCOMPARE(editor->GetSelectedType(), 16u);
    QVERIFY(!editor->MarkButton(0)->isChecked());
    QLineEdit *description = editor->findChild<QLineEdit *>(QStringLiteral("le_description"));
    QCOMPARE(editor->focusWidget(), description);
    description->setText(QStringLiteral("<b>well</b>"));
    // Pressed with the mouse, OK takes the focus.
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("pb_ok")), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QVERIFY(Area().GetMark(cell, mark));
    QCOMPARE(int(mark.type), 16);
    QCOMPARE(mark.description, QStringLiteral("<b>well</b>"));
    // The icon is looked up as it paints: paint the view now (an OpenGL
    // viewport's repaint may come later).
    Shown(w->View());
    // The icon's tooltip shows the text as typed.
    QCOMPARE(w->MarkItems().at(cell)->toolTip().contains(QStringLiteral("&lt;b&gt;")), true);
    Save(w, "bigmap_marks");

    // On the mark: remove and edit; Escape keeps the mark as it is.
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(menu->GetOptions(),
             (QList<CONTEXT_MENU_OPTION>{dlg_big_minimap::kRemoveMark, dlg_big_minimap::kEditMark}));
    emit menu->signal_select(dlg_big_minimap::kEditMark);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->GetSelectedType(), 16u);
    QCOMPARE(editor->GetDescription(), QStringLiteral("<b>well</b>"));
    // Typing goes on in the text again, not to the button pressed last.
    QCOMPARE(editor->focusWidget(), description);
    Save(editor, "bigmap_mark_editor");
    editor->MarkButton(3)->click();
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QVERIFY(Area().GetMark(cell, mark));
    QCOMPARE(int(mark.type), 16);

    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    emit menu->signal_select(dlg_big_minimap::kRemoveMark);
    QVERIFY(!Area().GetMark(cell, mark));
    QVERIFY(!w->MarkItems().count(cell));
    // A type without a button selects none.
    editor->SetMark(23, QString());
    QCOMPARE(editor->GetSelectedType(), 0u);
}

// At the largest zoom a cell's last pixel column lies outside its mark's
// icon, so the menu offers "add" there: choosing it opens the mark as it is
// (a server mark keeps its id) instead of putting an empty one in its place.
void tst_BigmapWindow::addingOnTheEdgeOfAMarkedCellKeepsItsMark()
{
    m_f->state->settings.bigmapZoom = 4;
    const Position cell(603, 498, 7);
    MinimapMarkEntry placed;
    placed.position = cell;
    placed.type = 16;
    placed.id = 7;
    placed.description = QStringLiteral("Temple");
    Area().AddMark(placed);
    const auto removeMark = qScopeGuard([&] { Area().RemoveMarkAt(cell); });
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    QCOMPARE(w->GetZoomLevel(), 4);
    dlg_menu_context *menu = m_f->windows->contextMenu;
    QWidget *viewport = w->View()->viewport();
    const QPoint at = w->View()->mapFromScene(QPointF((cell.x + 2) * 16 - 1, (cell.y + 1) * 16 + 8));
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(menu->GetOptions(), (QList<CONTEXT_MENU_OPTION>{dlg_big_minimap::kAddMark}));
    QCOMPARE(w->GetContextPosition(), cell);
    QListWidget *list = menu->List();
    QCOMPARE(list->count(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());

    MinimapMarkEntry mark;
    QVERIFY(Area().GetMark(cell, mark));
    QCOMPARE(int(mark.type), 16);
    QCOMPARE(int(mark.id), 7);
    QCOMPARE(mark.description, QStringLiteral("Temple"));
    dlg_marks *editor = w->MarkEditor();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->GetSelectedType(), 16u);
    QCOMPARE(editor->GetDescription(), QStringLiteral("Temple"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QVERIFY(Area().GetMark(cell, mark));
    QCOMPARE(int(mark.id), 7);
}

void tst_BigmapWindow::wholeIconOpensItsMarkAtHalfScale_data()
{
    // Pixels of the 16 x 16 icon as the player sees it.
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("inIcon");
    QTest::newRow("half scale, top left") << 0 << QPoint(4, 4);
    QTest::newRow("half scale, centre") << 0 << QPoint(8, 8);
    QTest::newRow("half scale, bottom right") << 0 << QPoint(12, 12);
    QTest::newRow("full scale, bottom right") << 1 << QPoint(12, 12);
}

// A right press anywhere on a mark's icon offers that mark, at half scale
// too, where the icon covers twice as many scene pixels as at full scale.
void tst_BigmapWindow::wholeIconOpensItsMarkAtHalfScale()
{
    QFETCH(int, zoom);
    QFETCH(QPoint, inIcon);
    m_f->state->settings.bigmapZoom = zoom;
    // Away from the player's marker, which would stand over the icon.
    const Position cell(612, 490, 7);
    MinimapMarkEntry placed;
    placed.position = cell;
    placed.type = 9;
    placed.description = QStringLiteral("Well");
    Area().AddMark(placed);
    const auto removeMark = qScopeGuard([&] { Area().RemoveMarkAt(cell); });
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    QCOMPARE(w->GetZoomLevel(), zoom);
    const QPoint corner = w->View()->mapFromScene(w->MarkItems().at(cell)->pos());
    // The icon is drawn there, 16 pixels a side at every scale.
    const QImage shown = Shown(w->View());
    const QImage icon = Skin::Image(dlg_big_minimap::MarkImageId(9))
                            ->scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown.pixel(corner + inIcon), icon.pixel(inIcon));
    QTest::mousePress(w->View()->viewport(), Qt::RightButton, Qt::NoModifier, corner + inIcon);
    dlg_menu_context *menu = m_f->windows->contextMenu;
    QCOMPARE(menu->GetOptions(),
             (QList<CONTEXT_MENU_OPTION>{dlg_big_minimap::kRemoveMark, dlg_big_minimap::kEditMark}));
    QCOMPARE(w->GetContextPosition(), cell);
    menu->Close();
}

// With "show marks" off the icons go, and so do their texts: resting the
// mouse where one stood shows nothing, and its text comes back with it.
void tst_BigmapWindow::hiddenMarksTellNoText()
{
    const Position cell(603, 498, 7);
    MinimapMarkEntry placed;
    placed.position = cell;
    placed.type = 3;
    placed.description = QStringLiteral("Temple");
    Area().AddMark(placed);
    const auto removeMark = qScopeGuard([&] { Area().RemoveMarkAt(cell); });
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    QWidget *viewport = w->View()->viewport();
    const QPoint at = w->View()->mapFromScene(QPointF((cell.x + 1) * 4 + 2, (cell.y + 1) * 4 + 2));
    const auto restOn = [&] {
        Shown(w->View());
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QVERIFY(restOn().contains(QStringLiteral("Temple")));
    QToolTip::hideText();

    auto *marks = w->findChild<QCheckBox *>(QStringLiteral("cbx_show_marks"));
    QTest::mouseClick(marks, Qt::LeftButton, Qt::NoModifier, QPoint(6, marks->height() / 2));
    QVERIFY(!marks->isChecked());
    QCOMPARE(restOn(), QString());
    QToolTip::hideText();

    QTest::mouseClick(marks, Qt::LeftButton, Qt::NoModifier, QPoint(6, marks->height() / 2));
    QVERIFY(marks->isChecked());
    QVERIFY(restOn().contains(QStringLiteral("Temple")));
    QToolTip::hideText();
}

// With "party members" off their dots go, and so do their names: resting
// the mouse where one stood shows nothing, and the name comes back with it.
void tst_BigmapWindow::hiddenPartyMembersTellNoName()
{
    PartyMember mira;
    mira.id = 0x10000006;
    mira.name = QStringLiteral("Mira");
    mira.position = Position(604, 499, 7);
    mira.SetShield(3);
    m_f->state->SetPartyMember(mira);
    const auto leave = qScopeGuard([&] { m_f->state->ClearParty(); });
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    QCOMPARE(int(w->PartyItems().size()), 1);
    QWidget *viewport = w->View()->viewport();
    const QPoint at = w->View()->mapFromScene(QPointF((mira.position.x + 1) * 4 + 2, (mira.position.y + 1) * 4 + 2));
    const auto restOn = [&] {
        Shown(w->View());
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QVERIFY(restOn().contains(QStringLiteral("Mira")));
    QToolTip::hideText();

    auto *party = w->findChild<QCheckBox *>(QStringLiteral("cbx_show_party_members"));
    QTest::mouseClick(party, Qt::LeftButton, Qt::NoModifier, QPoint(6, party->height() / 2));
    QVERIFY(!party->isChecked());
    QCOMPARE(restOn(), QString());
    QToolTip::hideText();

    QTest::mouseClick(party, Qt::LeftButton, Qt::NoModifier, QPoint(6, party->height() / 2));
    QVERIFY(party->isChecked());
    QVERIFY(restOn().contains(QStringLiteral("Mira")));
    QToolTip::hideText();
}

void tst_BigmapWindow::eachIconClickedIsTheMarkShown_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QPoint>("place");
    for (int n = 1; n <= 14; ++n)
        QTest::addRow("first row %d", n) << n - 1 << QPoint(11 + 18 * (n - 1) + 8, 93 + 8);
    for (int n = 1; n <= 9; ++n)
        QTest::addRow("second row %d", n) << n + 13 << QPoint(56 + 18 * (n - 1) + 8, 112 + 8);
}

// A click where an icon stands in the editor, then OK: the mark keeps that
// type, and the big map draws that type's picture for it.
void tst_BigmapWindow::eachIconClickedIsTheMarkShown()
{
    QFETCH(int, type);
    QFETCH(QPoint, place);
    const Position cell(602, 497, 7);
    MinimapMarkEntry placed;
    placed.position = cell;
    placed.type = type == 4 ? 5 : 4;
    placed.description = QStringLiteral("Cave");
    Area().AddMark(placed);
    const auto removeMark = qScopeGuard([&] { Area().RemoveMarkAt(cell); });
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    const QPoint at = w->View()->mapFromScene(QPointF((cell.x + 1) * 4 + 2, (cell.y + 1) * 4 + 2));
    QTest::mousePress(w->View()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    dlg_menu_context *menu = m_f->windows->contextMenu;
    QCOMPARE(menu->GetOptions(),
             (QList<CONTEXT_MENU_OPTION>{dlg_big_minimap::kRemoveMark, dlg_big_minimap::kEditMark}));
    QListWidget *list = menu->List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    dlg_marks *editor = w->MarkEditor();
    QVERIFY(editor && editor->isVisible());
    QWidget *hit = editor->childAt(place);
    QVERIFY(hit);
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(editor, place));
    QCOMPARE(editor->GetSelectedType(), uint32_t(type));
    int checked = 0;
    for (int t = 0; t < dlg_marks::kMarkTypes; ++t)
        checked += editor->MarkButton(uint32_t(t))->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("pb_ok")), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    MinimapMarkEntry mark;
    QVERIFY(Area().GetMark(cell, mark));
    QCOMPARE(int(mark.type), type);
    QCOMPARE(mark.description, QStringLiteral("Cave"));

    // The icon drawn: the type's picture at 16 x 16.
    const QImage shown = Shown(w->View());
    const QPointF corner = w->View()->mapFromScene(w->MarkItems().at(cell)->pos());
    const QImage icon = Skin::Image(dlg_big_minimap::MarkImageId(uint32_t(type)))
                            ->scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage drawn = shown.copy(QRect(corner.toPoint(), QSize(16, 16)));
    QCOMPARE(drawn.pixel(8, 8), icon.pixel(8, 8));
}

void tst_BigmapWindow::returnInTheTextConfirmsTheMark_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

// The key typed in the text confirms the mark as OK does: the editor's one
// button, pressed for the icon and the text the player has just chosen.
void tst_BigmapWindow::returnInTheTextConfirmsTheMark()
{
    QFETCH(int, key);
    const Position cell(602, 497, 7);
    const auto removeMark = qScopeGuard([&] { Area().RemoveMarkAt(cell); });
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    const QPoint at = w->View()->mapFromScene(QPointF((cell.x + 1) * 4 + 2, (cell.y + 1) * 4 + 2));
    QTest::mousePress(w->View()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QListWidget *list = m_f->windows->contextMenu->List();
    QCOMPARE(list->count(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
    dlg_marks *editor = w->MarkEditor();
    QVERIFY(editor && editor->isVisible());
    QTest::mouseClick(editor->MarkButton(5), Qt::LeftButton);
    auto *description = editor->findChild<QLineEdit *>(QStringLiteral("le_description"));
    QCOMPARE(editor->focusWidget(), description);
    QTest::keyClicks(description, QStringLiteral("cave"));
    QTest::keyClick(description, Qt::Key(key));
    QVERIFY(!editor->isVisible());
    MinimapMarkEntry mark;
    QVERIFY(Area().GetMark(cell, mark));
    QCOMPARE(int(mark.type), 5);
    QCOMPARE(mark.description, QStringLiteral("cave"));
}

// A mark added, edited or removed on the big map shows so on the open
// minimap straight away, text for its tooltip included.
void tst_BigmapWindow::minimapShowsTheMarksTheBigMapChanges()
{
    if (!m_f->windows->minimapWindow)
        m_f->windows->CreateMinimapWindow();
    dlg_minimap *minimap = m_f->windows->minimapWindow;
    QVERIFY(minimap);
    m_f->state->settings.showMinimapMarks = true;
    MinimapManager::Instance().SetZoom(1);
    MinimapManager::Instance().SetStyle(0);
    MinimapManager::Instance().SetViewPosition(kPlayer);
    minimap->show();
    const auto hideMinimap = qScopeGuard([minimap] { minimap->hide(); });
    QVERIFY(QTest::qWaitForWindowExposed(minimap));
    MinimapLabel *surface = minimap->GetMinimapLabel();
    PaintCounter paints;
    surface->installEventFilter(&paints);

    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    dlg_menu_context *menu = m_f->windows->contextMenu;
    QListWidget *list = menu->List();
    QWidget *viewport = w->View()->viewport();
    const Position cell(602, 497, 7);
    const auto removeMark = qScopeGuard([&] { Area().RemoveMarkAt(cell); });
    const QPoint at = w->View()->mapFromScene(QPointF((cell.x + 1) * 4 + 2, (cell.y + 1) * 4 + 2));
    const auto choose = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
    };
    const auto shownTexts = [surface] {
        QStringList texts;
        for (const MinimapMarkHit &hit : surface->GetMarkHits())
            texts << hit.description;
        return texts;
    };
    QVERIFY(shownTexts().isEmpty());

    // Added, with a text typed in the editor.
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(menu->GetOptions(), (QList<CONTEXT_MENU_OPTION>{dlg_big_minimap::kAddMark}));
    choose(0);
    dlg_marks *editor = w->MarkEditor();
    QVERIFY(editor && editor->isVisible());
    QTest::keyClicks(editor->findChild<QLineEdit *>(QStringLiteral("le_description")), QStringLiteral("Camp"));
    QCoreApplication::processEvents();
    int shown = paints.paints;
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("pb_ok")), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QTRY_VERIFY2(paints.paints > shown, "the minimap was not drawn anew");
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Camp")});

    // Removed.
    QCoreApplication::processEvents();
    shown = paints.paints;
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(menu->GetOptions(),
             (QList<CONTEXT_MENU_OPTION>{dlg_big_minimap::kRemoveMark, dlg_big_minimap::kEditMark}));
    choose(0);
    MinimapMarkEntry mark;
    QVERIFY(!Area().GetMark(cell, mark));
    QTRY_VERIFY2(paints.paints > shown, "the minimap was not drawn anew");
    QVERIFY(shownTexts().isEmpty());
}

// Marks added and removed by the server in one frame: the open big map
// rebuilds its scene once for them all and shows the marks that stayed.
void tst_BigmapWindow::markBurstRebuildsTheSceneOnce()
{
    dlg_big_minimap *w = Open();
    QVERIFY(w);
    QVERIFY(Settle(w));
    const uint64_t rebuilt = w->GetRebuildCount();
    Wire frame;
    for (quint32 i = 0; i < 6; ++i)
        frame.U8(0x34)
            .U16(700 + i)
            .Pos(quint16(590 + 3 * i), quint16(495 + i), 7)
            .U8(1 + i)
            .Str("Server mark " + QByteArray::number(i));
    frame.U8(0x35).U16(702);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {frame.Bytes()}));
    QTRY_COMPARE(w->GetRebuildCount(), rebuilt + 1);
    QCoreApplication::processEvents();
    QCOMPARE(w->GetRebuildCount(), rebuilt + 1);
    for (quint32 i = 0; i < 6; ++i)
        QCOMPARE(w->MarkItems().count(Position(quint16(590 + 3 * i), quint16(495 + i), 7)), size_t(i == 2 ? 0 : 1));

    // Removed again in a second frame: one rebuild more.
    Wire removals;
    for (quint32 i = 0; i < 6; ++i)
        removals.U8(0x35).U16(700 + i);
    QVERIFY(WorldWire::Deliver(connection, {removals.Bytes()}));
    QTRY_COMPARE(w->GetRebuildCount(), rebuilt + 2);
    for (quint32 i = 0; i < 6; ++i)
        QVERIFY(!w->MarkItems().count(Position(quint16(590 + 3 * i), quint16(495 + i), 7)));
}

void tst_BigmapWindow::partyAndPlayerMarkers()
{
    dlg_big_minimap *w = Open();
    // Zoom level 2: the marker sits one pixel up and left of the cell's corner.
    QCOMPARE(w->PlayerItem()->pos(), QPointF(-1 + 4 * 600, -1 + 4 * 500));
    const int frame = w->PlayerItem()->blinkFrame;
    w->slot_timer_timeout();
    QCOMPARE(w->PlayerItem()->blinkFrame, 1 - frame);

    PartyMember mira;
    mira.id = 0x10000005;
    mira.name = QStringLiteral("Mira <3");
    mira.position = Position(604, 499, 7);
    mira.SetShield(3);
    m_f->state->SetPartyMember(mira);
    PartyMember self;
    self.id = ChatFixture::kPlayerId;
    self.position = kPlayer;
    self.SetShield(3);
    m_f->state->SetPartyMember(self);
    QCOMPARE(int(w->PartyItems().size()), 1);
    GameMarkPartyMamber *item = w->PartyItems().at(mira.id);
    // ((x + 1) * 4 + 2 - 4, (y + 1) * 4 + 2 - 4)
    QCOMPARE(item->pos(), QPointF(2418, 1998));
    QCOMPARE(item->toolTip().contains(QStringLiteral("&lt;3")), true);
    Save(w, "bigmap_party");

    mira.position = Position(606, 499, 7);
    m_f->state->UpdatePartyMemberStatus(mira, false);
    QCOMPARE(w->PartyItems().at(mira.id)->pos(), QPointF(2426, 1998));
    mira.position = Position(606, 499, 6);
    m_f->state->UpdatePartyMemberStatus(mira, false);
    QVERIFY(w->PartyItems().empty());
    mira.position = Position(606, 499, 7);
    m_f->state->UpdatePartyMemberStatus(mira, false);
    QCOMPARE(int(w->PartyItems().size()), 1);
    m_f->state->RemovePartyMember(mira.id);
    QVERIFY(w->PartyItems().empty());
    m_f->state->SetPartyMember(mira);
    QCOMPARE(int(w->PartyItems().size()), 1);
    m_f->state->ClearParty();
    QVERIFY(w->PartyItems().empty());

    // Centred: the view follows the player after a map description.
    w->findChild<QCheckBox *>(QStringLiteral("cbx_centralized"))->setChecked(true);
    m_f->player->SetPosition(Position(630, 520, 7));
    w->OnPlayerMoved();
    QCOMPARE(w->PlayerItem()->pos(), QPointF(-1 + 4 * 630, -1 + 4 * 520));
    const QPointF centre = w->View()->mapToScene(w->View()->viewport()->rect().center());
    QVERIFY(qAbs(centre.x() - 4 * 630) <= 8 && qAbs(centre.y() - 4 * 520) <= 8);
    m_f->player->SetPosition(Position(630, 520, 6));
    w->OnPlayerMoved();
    QCOMPARE(w->GetFloor(), 6);
}

void tst_BigmapWindow::settingsSurviveClosingAndRestart()
{
    dlg_big_minimap *w = Open();
    w->findChild<QPushButton *>(QStringLiteral("pb_zoom_in"))->click();
    w->findChild<QCheckBox *>(QStringLiteral("cbx_surface"))->click();
    w->findChild<QCheckBox *>(QStringLiteral("cbx_show_marks"))->click();
    w->findChild<QCheckBox *>(QStringLiteral("cbx_centralized"))->click();
    w->findChild<QPushButton *>(QStringLiteral("pb_close"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_f->windows->bigMinimapWindow);
    GameSettings &s = m_f->state->settings;
    QCOMPARE(s.bigmapZoom, 3);
    QVERIFY(s.bigmapSurface);
    QVERIFY(!s.bigmapShowMarks);
    QVERIFY(s.bigmapPartyMembers);
    QVERIFY(s.bigmapCentred);

    // Through the options file into a fresh game state.
    QVERIFY(OptionsFile().Write(*m_f->state));
    GameState restarted;
    OptionsFile().Read(restarted);
    QCOMPARE(restarted.settings.bigmapZoom, 3);
    QVERIFY(restarted.settings.bigmapSurface);
    QVERIFY(!restarted.settings.bigmapShowMarks);
    QVERIFY(restarted.settings.bigmapCentred);

    w = Open();
    QCOMPARE(w->GetZoomLevel(), 3);
    QVERIFY(w->IsSurface());
    QVERIFY(!w->IsShowMarks());
    QVERIFY(w->IsShowPartyMembers());
    QVERIFY(w->IsCentralized());
    // The settings file can hold any number; the zoom stays in range.
    w->SetZoomLevel(9);
    QCOMPARE(w->GetZoomLevel(), 4);
}

void tst_BigmapWindow::resizingLeavesTheKeyboardWithTheMap()
{
    dlg_big_minimap *w = Open();
    QVERIFY(w);
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    auto *zoomIn = w->findChild<QAbstractButton *>(QStringLiteral("pb_zoom_in"));
    QTest::mouseClick(zoomIn, Qt::LeftButton, {}, QPoint(5, zoomIn->height() / 2));
    // The player drags the corner grip, then goes on with the keys.
    auto *grip = w->findChild<QAbstractButton *>(QStringLiteral("pb_resize"));
    QVERIFY(grip);
    const QSize before = w->size();
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(4, 4));
    QMouseEvent drag(QEvent::MouseMove, QPointF(24, 14), QPointF(grip->mapToGlobal(QPoint(24, 14))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &drag);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(24, 14));
    QCOMPARE(w->size(), before + QSize(20, 10));
    QWidget *keyboard = QApplication::focusWidget();
    QVERIFY(keyboard);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape})
        QTest::keyClick(keyboard, key);

    // The map keeps the keyboard, which swallows its keys: the window stays
    // as the resize left it, open, and closes the usual way.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->View()));
    QVERIFY(w->isVisible());
    QCOMPARE(w->size(), before + QSize(20, 10));
    const auto record = m_f->windows->FindRegisteredWindow(WindowId::BigMinimap);
    QVERIFY(record && record->visible);
    Close();
    QVERIFY(!m_f->windows->bigMinimapWindow);
    QCOMPARE(m_f->state->settings.bigmapZoom, 3);
}

void tst_BigmapWindow::showingAnOpenWindowKeepsItsChoices()
{
    dlg_big_minimap *w = Open();
    QVERIFY(w);
    const auto click = [w](const char *name) {
        auto *button = w->findChild<QAbstractButton *>(QLatin1String(name));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
    };
    click("pb_zoom_in");
    click("cbx_surface");
    click("cbx_show_marks");
    QVERIFY(w->IsSurface());
    QVERIFY(Settle(w));
    // The minimap's big-map button while the big map is open.
    m_f->windows->ShowBigMinimap(true, true);
    QCOMPARE(m_f->windows->bigMinimapWindow, w);
    QCOMPARE(w->GetZoomLevel(), 3);
    QVERIFY(w->IsSurface());
    QVERIFY(w->findChild<QCheckBox *>(QStringLiteral("cbx_surface"))->isChecked());
    QVERIFY(!w->IsShowMarks());
    QVERIFY(Settle(w));
    // The blocks stay drawn ones, at the drawn place (a colour block lies
    // a cell further right and down), at 8 pixels a cell.
    gameItemBigmap *item = BlockAt(w, 600, 500);
    QVERIFY(item && item->HasPicture());
    QCOMPARE(item->pos(), QPointF(37 * 16 * 8, 31 * 16 * 8));
}

void tst_BigmapWindow::sidePanelButtonTakesClicksThroughTheWindow()
{
    dlg_big_minimap *w = Open();
    QVERIFY(w);
    auto *open = w->findChild<QPushButton *>(QStringLiteral("pb_open"));
    auto *options = w->findChild<QWidget *>(QStringLiteral("wgt_options"));
    auto *zoomIn = w->findChild<QPushButton *>(QStringLiteral("pb_zoom_in"));
    QVERIFY(open && options && zoomIn && options->isVisible());
    const QPoint at = open->mapTo(w, open->rect().center());
    // Clicked where it is shown, the window hands the press to the button,
    // not to the move strip.
    QCOMPARE(w->childAt(at), static_cast<QWidget *>(open));
    QTest::mouseMove(w->windowHandle(), at);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
    QVERIFY(!options->isVisible());
    QVERIFY(!zoomIn->isVisible());
    QCOMPARE(open->toolTip(), PlainToolTip(m_f->state->GetText(7797)));
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
    QVERIFY(options->isVisible());
    QVERIFY(zoomIn->isVisible());
    QCOMPARE(open->toolTip(), PlainToolTip(m_f->state->GetText(7798)));
}

void tst_BigmapWindow::mapPieceDrawsFortyFiveCells()
{
    const Position centre(100, 100, 7);
    std::vector<ShowMapTile> tiles;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 5; ++j) {
            ShowMapTile tile;
            tile.position = Position(uint16_t(centre.x - 5 + i), uint16_t(centre.y - 3 + j), 7);
            if (!(i == 0 && j == 0))
                tile.itemTypeIds = {SampleData::Grass};
            if (i == 5 && j == 3)
                tile.itemTypeIds = {SampleData::StoneFloor, 99999, SampleData::Tree};
            tiles.push_back(tile);
        }
    }
    m_f->windows->ShowShowMap(true, false);
    dlg_show_map *piece = m_f->windows->showMapWindow;
    QVERIFY(piece);
    piece->SetMapPiece(tiles, 1, centre);
    m_f->windows->ShowShowMap(true, true);
    QVERIFY(piece->IsFlagShown());
    const QImage map = piece->MapView()->grab().toImage();
    QCOMPARE(map.size(), QSize(288, 160));
    // The first cell has nothing; grass fills the others at 32 pixels.
    QCOMPARE(qAlpha(map.pixel(16, 16)), 0);
    const QImage grass = GrassPicture(32);
    QCOMPARE(map.pixel(32 + 16, 16), grass.pixel(16, 16));
    // The tree on the centre cell reaches a cell left and up: (128, 64) to (192, 128).
    for (const QPoint cell : {QPoint(144, 80), QPoint(176, 80), QPoint(144, 112), QPoint(176, 112)}) {
        QVERIFY(qAlpha(map.pixel(cell)) == 255);
        QVERIFY(map.pixel(cell) != grass.pixel(16, 16));
    }
    QCOMPARE(map.pixel(200, 66), grass.pixel(8, 2));
    Save(piece, "bigmap_piece");
    // Each piece the server sends says whether the flag shows: a later
    // one without it takes it away, the next with it brings it back.
    GameConnection connection;
    const auto MapPiece = [](quint8 flag) {
        Wire w;
        w.U8(0x97).U8(flag).Pos(300, 200, 6);
        for (int cell = 0; cell < 45; ++cell) {
            if (cell == 22)
                w.U8(1).U32(SampleData::Tree);
            else
                w.U8(0);
        }
        return w.Bytes();
    };
    QVERIFY(WorldWire::Deliver(connection, {MapPiece(0)}));
    QCOMPARE(m_f->windows->showMapWindow, piece);
    QVERIFY(!piece->IsFlagShown());
    QVERIFY(WorldWire::Deliver(connection, {MapPiece(1)}));
    QVERIFY(piece->IsFlagShown());
    QTest::keyClick(piece, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_f->windows->showMapWindow);
    m_f->windows->ShowShowMap(true, false);
    QVERIFY(!m_f->windows->showMapWindow->IsFlagShown());
    m_f->windows->ShowShowMap(false, true);
}

void tst_BigmapWindow::firstOpeningStaysInsideASmallMainWindow_data()
{
    QTest::addColumn<QSize>("mainSize");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("atFifty");
    // Room for the designed size at the saved place: both kept.
    QTest::newRow("room enough") << QSize(1280, 800) << dlg_big_minimap::kDesignedSize << false;
    // Too narrow for it at (50, 50): as wide as fits from there, so its
    // close button and resize corner stay on the window.
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QSize(974, 650) << true;
    QTest::newRow("smallest main window") << QSize(800, 600) << QSize(750, 550) << true;
}

// The first opening, at the designed size as far as it fits, over a main
// window: where it does not lie inside at the saved place, it goes to the
// main window's (50, 50), and lies inside from there.
void tst_BigmapWindow::firstOpeningStaysInsideASmallMainWindow()
{
    QFETCH(QSize, mainSize);
    QFETCH(QSize, size);
    QFETCH(bool, atFifty);
    Close();
    MainWindow &main = *m_f->window;
    const QRect before = main.geometry();
    main.setGeometry(QRect(QPoint(0, 0), mainSize));
    const std::shared_ptr<GameWindowOption> record = m_f->state->GetWindowOption(WindowBigmap);
    QVERIFY(record);
    const GameWindowOption kept = *record;
    const auto restore = qScopeGuard([&] {
        Close();
        *record = kept;
        main.setGeometry(before);
    });
    record->x = 90;
    record->y = 20;
    record->w = record->h = 0;
    dlg_big_minimap *w = Open();
    QVERIFY(w);
    QCOMPARE(w->size(), size);
    QCOMPARE(w->pos(), atFifty ? main.mapToGlobal(QPoint(50, 50)) : QPoint(90, 20));
    QVERIFY(QRect(main.mapToGlobal(QPoint(0, 0)), main.size()).contains(w->geometry()));
}

// Walking into another area with the big map open: its marks go with the
// area they belong to.
// The menu is open on a cell of this floor when the player goes upstairs
// and the centred map follows: "add" puts the mark on the cell the menu was
// opened on, which the floor shown now does not draw.
void tst_BigmapWindow::markAddedAfterTheMapWentUpstairsStaysOnItsFloor()
{
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    auto *centred = w->findChild<QCheckBox *>(QStringLiteral("cbx_centralized"));
    QTest::mouseClick(centred, Qt::LeftButton, Qt::NoModifier, QPoint(6, centred->height() / 2));
    QVERIFY(w->IsCentralized());
    const Position cell(603, 498, 7);
    const auto removeMark = qScopeGuard([&] { Area().RemoveMarkAt(cell); });
    const QPoint at = w->View()->mapFromScene(QPointF((cell.x + 1) * 4 + 2, (cell.y + 1) * 4 + 2));
    QTest::mousePress(w->View()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    dlg_menu_context *menu = m_f->windows->contextMenu;
    QCOMPARE(menu->GetOptions(), (QList<CONTEXT_MENU_OPTION>{dlg_big_minimap::kAddMark}));

    GameConnection connection;
    const quint32 area = quint32(GameMap::Instance().GetAreaId());
    const auto arrive = [&](quint8 z) {
        return WorldWire::Deliver(connection, {Wire().U8(0x30).U32(0).U8(0).U32(area).Pos(600, 500, z)
                                                    .Raw(QByteArray(8 * 384, '\0')).Bytes()});
    };
    const auto backDown = qScopeGuard([&] { arrive(7); });
    QVERIFY(arrive(6));
    QTRY_COMPARE(w->GetFloor(), 6);
    QVERIFY(Settle(w));
    QListWidget *list = menu->List();
    QCOMPARE(list->count(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
    MinimapMarkEntry mark;
    QVERIFY(Area().GetMark(cell, mark));
    dlg_marks *editor = w->MarkEditor();
    QVERIFY(editor && editor->isVisible());
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    // Floor 6 shows no icon for it, and a press there offers no mark.
    QVERIFY(!w->MarkItems().count(cell));
    const QImage shown = Shown(w->View());
    const QPoint iconAt = w->View()->mapFromScene(QPointF((cell.x + 1) * 4 + 2 - 9, (cell.y + 1) * 4 + 2 - 9));
    const QImage icon = Skin::Image(dlg_big_minimap::MarkImageId(0))
                            ->scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(shown.pixel(iconAt + QPoint(8, 8)) != icon.pixel(8, 8));
    QTest::mousePress(w->View()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(menu->GetOptions(), (QList<CONTEXT_MENU_OPTION>{dlg_big_minimap::kAddMark}));
    QCOMPARE(w->GetContextPosition(), Position(cell.x, cell.y, 6));
    menu->Close();

    // Back on floor 7 it is there.
    QVERIFY(arrive(7));
    QTRY_COMPARE(w->GetFloor(), 7);
    QVERIFY(w->MarkItems().count(cell));
}

void tst_BigmapWindow::marksFollowTheAreaWhileOpen()
{
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    const quint32 home = quint32(GameMap::Instance().GetAreaId());
    GameConnection connection;
    const auto enter = [&](quint32 area) { return EnterArea(connection, area); };
    const auto mark = [&](quint16 id, const Position &at) {
        return WorldWire::Deliver(connection, {Wire().U8(0x34).U16(id).Pos(at.x, at.y, at.z).U8(2).Str("m").Bytes()});
    };
    const Position here(603, 498, 7), there(597, 502, 7);
    QVERIFY(mark(810, here));
    QTRY_VERIFY(w->MarkItems().count(here));

    QVERIFY(enter(home + 1));
    QTRY_VERIFY(!w->MarkItems().count(here));
    QVERIFY(mark(811, there));
    QTRY_VERIFY(w->MarkItems().count(there));

    QVERIFY(enter(home));
    QTRY_VERIFY(!w->MarkItems().count(there));
    QVERIFY(w->MarkItems().count(here));
}

// The server wipes the explored area the player stands in: its marks go
// from the open big map with it, so no icon stays to be hovered or chosen.
void tst_BigmapWindow::wipedAreaTakesItsMarksOffTheOpenMap()
{
    dlg_big_minimap *w = Open();
    QVERIFY(Settle(w));
    const quint32 home = quint32(GameMap::Instance().GetAreaId());
    GameConnection connection;
    const auto enter = [&](quint32 area) { return EnterArea(connection, area); };
    // An area of its own, so that the wipe leaves the others' cells.
    const quint32 wiped = home + 5;
    QVERIFY(enter(wiped));
    const auto goHome = qScopeGuard([&] { enter(home); });
    QTRY_COMPARE(w->GetAreaId(), int(wiped));
    const Position cell(602, 497, 7);
    QVERIFY(WorldWire::Deliver(
        connection, {Wire().U8(0x34).U16(830).Pos(cell.x, cell.y, cell.z).U8(4).Str("Shrine").Bytes()}));
    QTRY_VERIFY(w->MarkItems().count(cell));
    Shown(w->View());
    QCOMPARE(w->MarkItems().at(cell)->toolTip().contains(QStringLiteral("Shrine")), true);

    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x98).U8(1).U32(wiped).Bytes()}));
    MinimapMarkEntry mark;
    QVERIFY(!Area().GetMark(cell, mark));
    QVERIFY(Settle(w));
    QVERIFY(!w->MarkItems().count(cell));
    // The cell is free again: the menu offers to add a mark there.
    const QPoint at = w->View()->mapFromScene(QPointF((cell.x + 1) * 4 + 2, (cell.y + 1) * 4 + 2));
    QTest::mousePress(w->View()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(m_f->windows->contextMenu->GetOptions(), (QList<CONTEXT_MENU_OPTION>{dlg_big_minimap::kAddMark}));
    m_f->windows->contextMenu->Close();
}

QTEST_MAIN(tst_BigmapWindow)
#include "tst_bigmapwindow.moc"
