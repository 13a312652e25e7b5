/*
 * Checks the sizes, spacers and window states that MainWindow arrives at, with a new
 * MainWindowFixture in each test. The layout tests show the window through ShowAt and compare the
 * result with numbers worked out from the real widget sizes or taken from the data row. The
 * full-screen tests drive the window through its settings and the global g_inGame, which outlives
 * the fixtures and so has to be false again when a test ends.
 */
#include "MainWindowFixture.h"

#include "core/ClientGlobals.h"
#include "render/GLGameWidget.h"

#include <QScopeGuard>
#include <QScrollArea>
#include <QSpacerItem>
#include <QtTest>

namespace {

void ShowAt(MainWindow &w, const QSize &size)
{
    w.resize(size);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // An exposed window may still have layout events queued; they are delivered here so that
    // callers read final sizes.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TstMainWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void keepsViewAtTwentyOneByThirteenTiles_data();
    void keepsViewAtTwentyOneByThirteenTiles();
    void centresViewOnlyWhenAsked_data();
    void centresViewOnlyWhenAsked();
    void fitsWholeHotkeyRows_data();
    void fitsWholeHotkeyRows();
    void fullScreenWaitsForWorld();
    void leavingFullScreenKeepsWindowMaximised_data();
    void leavingFullScreenKeepsWindowMaximised();
    void buildsFormWithItsTexts();
    void showsGameViewWithoutOpenGL();
};

void TstMainWindowLayout::keepsViewAtTwentyOneByThirteenTiles_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("minimum") << QSize(800, 600);
    QTest::newRow("form size") << QSize(1119, 873);
    QTest::newRow("full HD") << QSize(1920, 1080);
    // This row and the next stretch the window in opposite directions, so that height limits the
    // tile size in one and width in the other.
    QTest::newRow("wide and low") << QSize(2400, 620);
    QTest::newRow("narrow and tall") << QSize(820, 1060);
}

void TstMainWindowLayout::keepsViewAtTwentyOneByThirteenTiles()
{
    QFETCH(QSize, window);
    MainWindowFixture f;
    ShowAt(*f.window, window);
    const QWidget *right = f.window->GetRightArea();
    // The tile is the largest whole number of pixels that fits both ways after 6 pixels are taken
    // off each side length. A right area of 1000 x 660 gives min(654 / 13, 994 / 21) = min(50, 47)
    // = 47, hence a view of 987 x 611 and a zoom of 47 / 64.
    const int expected = std::min((right->height() - 6) / 13, (right->width() - 6) / 21);
    QCOMPARE(f.window->GetTileSize(), expected);
    QCOMPARE(f.window->GetGameArea()->size(), QSize(21 * expected, 13 * expected));
    QCOMPARE(f.window->GetZoom(), expected / 64.0);
}

void TstMainWindowLayout::centresViewOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("centre");
    QTest::addColumn<QSize>("window");
    QTest::newRow("off") << false << QSize(2400, 700);
    QTest::newRow("on, room to spare") << true << QSize(2400, 700);
    QTest::newRow("on, no room") << true << QSize(800, 1060);
}

void TstMainWindowLayout::centresViewOnlyWhenAsked()
{
    QFETCH(bool, centre);
    QFETCH(QSize, window);
    MainWindowFixture f;
    f.state->settings.gameScreenCenter = centre;
    ShowAt(*f.window, window);
    f.window->ApplyGameScreenCenter(true);
    // The spacer pushes the view from the right area's left edge until its middle meets the
    // window's middle. With a window 2400 wide, the right area at x = 200 and a view 882 wide,
    // that is 1200 - 441 - 200 = 559.
    const int wanted =
        f.window->width() / 2 - f.window->GetGameArea()->width() / 2 - f.window->GetRightArea()->x();
    // A negative distance means the view already starts right of the centred position, and a
    // spacer cannot pull it back, so 0 is expected.
    QCOMPARE(f.window->GetCentringSpacer()->sizeHint().width(), centre ? std::max(wanted, 0) : 0);
}

void TstMainWindowLayout::fitsWholeHotkeyRows_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rest");
    QTest::newRow("exact rows") << 235 + 50 * 9 << 9 << 0;
    // The height is 235 + 600 + 37 = 872. Taking off 235 leaves 637, which holds 12 rows of 50 and
    // a rest of 37 for the spacer.
    QTest::newRow("rows and a rest") << 235 + 50 * 12 + 37 << 12 << 37;
}

void TstMainWindowLayout::fitsWholeHotkeyRows()
{
    QFETCH(int, height);
    QFETCH(int, rows);
    QFETCH(int, rest);
    MainWindowFixture f;
    ShowAt(*f.window, QSize(1200, height));
    // Confirms that the window really got the requested height; otherwise the expected rows would
    // belong to another size.
    QCOMPARE(f.window->height(), height);
    QCOMPARE(f.window->GetHotkeyArea()->maximumHeight(), 50 * rows);
    QCOMPARE(f.window->GetHotkeySpacer()->sizeHint().height(), rest);
}

void TstMainWindowLayout::fullScreenWaitsForWorld()
{
    MainWindowFixture f;
    f.state->settings.fullScreen = true;
    ShowAt(*f.window, QSize(1000, 700));
    g_inGame = false;
    f.window->ApplyFullScreenMode();
    // The setting alone must not switch the mode while g_inGame is false; the same call has to
    // succeed once it is true.
    QVERIFY(!(f.window->windowState() & Qt::WindowFullScreen));
    g_inGame = true;
    f.window->ApplyFullScreenMode();
    QVERIFY(f.window->windowState() & Qt::WindowFullScreen);
    f.state->settings.fullScreen = false;
    f.window->ApplyFullScreenMode();
    QVERIFY(!(f.window->windowState() & Qt::WindowFullScreen));
    g_inGame = false;
}

void TstMainWindowLayout::leavingFullScreenKeepsWindowMaximised_data()
{
    QTest::addColumn<bool>("enteredFullScreen");
    QTest::newRow("maximised, full screen and back") << false;
    QTest::newRow("entered in full screen, left it") << true;
}

void TstMainWindowLayout::leavingFullScreenKeepsWindowMaximised()
{
    QFETCH(bool, enteredFullScreen);
    MainWindowFixture f;
    // toggle() below relies on these default key bindings.
    f.state->options.SetDefaultShortcuts();
    f.state->settings.fullScreen = enteredFullScreen;
    // As start-up leaves it: maximised over a smaller normal place.
    f.window->setGeometry(60, 50, 900, 650);
    f.window->setWindowState(Qt::WindowMaximized);
    QVERIFY(f.ShowInGame());
    // Declared after the fixture, so it runs before the window is destroyed, also when a failed
    // check returns early. The application must not keep a deleted window as its event filter.
    const auto filtered = qScopeGuard([&f] {
        qApp->removeEventFilter(f.window.get());
        g_inGame = false;
    });
    // Window state changes can arrive late from the window system, so they are polled for instead
    // of being checked once.
    QTRY_VERIFY(f.window->windowState() & Qt::WindowMaximized);
    const QRect maximised = f.window->geometry();
    // If maximising did not change the size, the geometry check at the end could not tell a
    // maximised window from a restored one.
    QVERIFY(maximised.size() != QSize(900, 650));
    const int tiles = f.window->GetTileSize();
    // Entering the world applies the setting.
    f.window->ApplyFullScreenMode();
    // Control+F, the full-screen shortcut, pressed on the game window.
    const auto toggle = [&f] {
        QTest::keyClick(f.window.get(), Qt::Key_F, Qt::ControlModifier);
        // The setting is checked straight after toggle() without waiting, so the held keys are
        // polled right here.
        f.window->PollHeldKeys();
    };
    // Only the first row has to enter full screen by key. In the second the setting has already
    // done so, and an extra toggle would leave it again.
    if (!enteredFullScreen) {
        toggle();
        QVERIFY(f.state->settings.fullScreen);
    }
    QTRY_VERIFY(f.window->windowState() & Qt::WindowFullScreen);
    toggle();
    QVERIFY(!f.state->settings.fullScreen);
    QTRY_VERIFY(!(f.window->windowState() & Qt::WindowFullScreen));
    // Leaving must bring back the maximised state, not the smaller 900 x 650 place set before it.
    QVERIFY(f.window->windowState() & Qt::WindowMaximized);
    QTRY_COMPARE(f.window->geometry(), maximised);
    QCOMPARE(f.window->GetTileSize(), tiles);
}

void TstMainWindowLayout::buildsFormWithItsTexts()
{
    MainWindowFixture f;
    QCOMPARE(f.window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Korvalithe - Umbrathorn"));
    QCOMPARE(f.window->minimumSize(), QSize(800, 600));
    QVERIFY(f.window->findChild<QWidget *>(QStringLiteral("lbl_hotkey")));
    QCOMPARE(f.window->findChild<QWidget *>(QStringLiteral("wgt_left"))->maximumWidth(), 80);
    // The form has to be complete from construction alone, as nothing in this test shows the
    // window.
    QVERIFY(!f.window->isVisible());
}

void TstMainWindowLayout::showsGameViewWithoutOpenGL()
{
    // The offscreen platform offers no OpenGL context: painting must not crash.
    MainWindowFixture f;
    f.window->CreateGameWidget();
    ShowAt(*f.window, QSize(1000, 700));
    GLGameWidget *view = f.window->GetGameView();
    QVERIFY(view);
    // repaint() paints at once, unlike update(), so a crash while painting would happen inside
    // this test.
    view->repaint();
    QVERIFY(view->isVisible());
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below, after the class definition.
QTEST_MAIN(TstMainWindowLayout)
#include "tst_mainwindowlayout.moc"
