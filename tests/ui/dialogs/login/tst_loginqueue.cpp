// The login-queue box: its texts, its painted frame, and that Cancel and
// Escape both end the queue without hiding the box behind the play step.
#include "ReturnKeys.h"
#include "SkinArchive.h"
#include "core/GameState.h"
#include "fixtures/TextFileWriter.h"
#include "ui/dialogs/login/dlg_login_queue.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/StrokeLabel.h"

#include <QtTest>
#include <memory>

using SkinArchive::ColourOf;

// init() builds a new MainWindow and GameState for each test, while the skin pictures and the text
// file written by initTestCase() serve the whole run. The box is constructed without arguments, so
// the main window has to exist before it, and each box is a local that is gone before cleanup()
// destroys that window. The _data() methods feed their rows to the test of the same name.
class tst_LoginQueue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsPositionAndWholeSeconds_data();
    void showsPositionAndWholeSeconds();
    void takesCaptionsFromTheTextTable();
    void keepsPlaceholdersWithoutGameState();
    void cancelEndsTheQueueWithoutHiding_data();
    void cancelEndsTheQueueWithoutHiding();
    void returnKeepsThePlace();
    void dragsByItsTitleBar();
    void paintsGroundAndFrame_data();
    void paintsGroundAndFrame();

private:
    // Searches the whole child tree by object name and yields null when nothing matches. Callers
    // use the result at once, so a name passed here has to be one the box gives its labels.
    StrokeLabel *Label(dlg_login_queue &q, const char *name)
    {
        return q.findChild<StrokeLabel *>(QLatin1String(name));
    }
    // Serves as working folder, skin folder and text folder; it is removed from disk when the test
    // object is destroyed.
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> main;
};

void tst_LoginQueue::initTestCase()
{
    // the game state saves its options into the working folder
    QVERIFY(QDir::setCurrent(dir.path()));
    // Both ends of the range count: 580 to 587 are eight pictures of 3 x 3 pixels, the pieces of
    // the frame that paintsGroundAndFrame() looks for.
    QVERIFY(SkinArchive::Builder().AddRange(580, 587, QSize(3, 3)).InstallInto(dir.path()));
    // The languages of an entry have different words, so a caption taken from the wrong one fails
    // its comparison.
    QVERIFY(TextFileWriter()
                .Add(112, QStringLiteral("Cancelar"), QStringLiteral("Cancel"), QString(), QString())
                .Add(2075, QStringLiteral("Fila"), QStringLiteral("Login queue"), QString(), QString())
                .Add(2076, QStringLiteral("x"), QStringLiteral("Place %1, next try in %2 s"), QString(), QString())
                .WriteTo(dir.filePath(QStringLiteral("texts.msg"))));
}

void tst_LoginQueue::init()
{
    auto *state = new GameState;
    // The 1 selects the second text of each entry: 2075 gives "Login queue" and not "Fila". The
    // texts are loaded before the window receives the state.
    QVERIFY(state->Texts().Load(dir.filePath(QStringLiteral("texts.msg")), 1));
    main = std::make_unique<MainWindow>(nullptr, state);
    main->setGeometry(0, 0, 1200, 900);
}

void tst_LoginQueue::cleanup()
{
    // Does nothing after keepsPlaceholdersWithoutGameState(), which has already emptied the
    // pointer.
    main.reset();
}

void tst_LoginQueue::showsPositionAndWholeSeconds_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("text");
    // The remainder is dropped, not rounded: 59999 ms is 59 whole seconds, where rounding would
    // show 60.
    QTest::newRow("59.999 s") << 12 << 59999 << "Place 12, next try in 59 s";
    QTest::newRow("none left") << 12 << 0 << "Place 12, next try in 0 s";
    QTest::newRow("whole minute") << 1 << 60000 << "Place 1, next try in 60 s";
    // 65535 is the largest 16-bit number and has to appear as it is, not as a negative one; 999 ms
    // is less than a second and shows 0.
    QTest::newRow("under a second") << 65535 << 999 << "Place 65535, next try in 0 s";
}

void tst_LoginQueue::showsPositionAndWholeSeconds()
{
    QFETCH(int, position);
    QFETCH(int, ms);
    QFETCH(QString, text);
    dlg_login_queue q;
    q.SetQueueInfo(position, ms);
    QCOMPARE(Label(q, "lbl_info")->text(), text);
}

void tst_LoginQueue::takesCaptionsFromTheTextTable()
{
    dlg_login_queue q;
    QCOMPARE(Label(q, "lbl_title")->text(), QStringLiteral("Login queue"));
    QCOMPARE(q.findChild<GameBtn *>(QStringLiteral("pb_cancel"))->text(), QStringLiteral("Cancel"));
    QCOMPARE(q.size(), QSize(406, 202));
    // The minimum equals the size itself, so the box cannot be made smaller than its painted
    // frame.
    QCOMPARE(q.minimumSize(), QSize(406, 202));
    QVERIFY(q.isModal());
    QVERIFY(q.testAttribute(Qt::WA_TranslucentBackground));
}

void tst_LoginQueue::keepsPlaceholdersWithoutGameState()
{
    // The window that carries the state has to go first; otherwise the box could still find its
    // texts and the placeholders would not show.
    main.reset();
    MainWindow bare(nullptr, nullptr);
    dlg_login_queue q;
    QCOMPARE(Label(q, "lbl_title")->text(), QStringLiteral("Fila de entrada"));
    QCOMPARE(q.findChild<GameBtn *>(QStringLiteral("pb_cancel"))->text(), QStringLiteral("Cancelar"));
    q.SetQueueInfo(3, 5000);
    // With no text to fill in, SetQueueInfo() leaves the label as the form made it, so neither the
    // 3 nor the 5 seconds appear.
    QCOMPARE(Label(q, "lbl_info")->text(), QStringLiteral("TextLabel"));
}

void tst_LoginQueue::cancelEndsTheQueueWithoutHiding_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("closing the window") << 2;
}

void tst_LoginQueue::cancelEndsTheQueueWithoutHiding()
{
    QFETCH(int, how);
    dlg_login_queue q;
    // Starts from a cleared flag, so that a true value further down comes from the action under
    // test.
    q.SetCancelled(false);
    q.show();
    // A static query: it finds the shown box without being handed a pointer to it.
    QVERIFY(dlg_login_queue::IsQueueRunning());
    if (how == 0)
        QTest::mouseClick(q.findChild<GameBtn *>(QStringLiteral("pb_cancel")), Qt::LeftButton);
    else if (how == 1)
        QTest::keyClick(&q, Qt::Key_Escape);
    else
        q.close();
    // All three ways lead to the same flag. For close() this also means that the request is turned
    // down, since the box is still visible afterwards.
    QVERIFY(q.IsCancelled());
    // the play step sees the flag at its next pass and hides the box itself
    QVERIFY(q.isVisible());
}

// The box comes up with the keyboard right after the Return that asked to
// play: another Return or an Enter keeps the place in the queue.
void tst_LoginQueue::returnKeepsThePlace()
{
    dlg_login_queue q;
    q.SetCancelled(false);
    q.show();
    q.activateWindow();
    // Key presses depend on the active window, and activation arrives through the event loop, so
    // the test waits for it before it presses anything.
    QVERIFY(QTest::qWaitForWindowActive(&q));
    PressReturnAndEnter(&q);
    QVERIFY(!q.IsCancelled());
    QVERIFY(q.isVisible());
}

void tst_LoginQueue::dragsByItsTitleBar()
{
    dlg_login_queue q;
    auto *pb_move = q.findChild<MoveButton *>(QStringLiteral("pb_move"));
    // The strip has to move the box itself, not the panel it sits in.
    QCOMPARE(pb_move->target, &q);
    // Without keyboard focus on the strip, a drag leaves the keys where they were.
    QCOMPARE(pb_move->focusPolicy(), Qt::NoFocus);
    // The strip fills its panel, and the panel starts at (3, 3): 3 + 400 + 3 gives the box width
    // of 406, which leaves the 3-pixel frame free on both sides.
    QCOMPARE(pb_move->geometry(), QRect(0, 0, 400, 22));
    QCOMPARE(pb_move->parentWidget()->geometry(), QRect(3, 3, 400, 22));
}

void tst_LoginQueue::paintsGroundAndFrame_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    // The numbers run clockwise from the top-left corner. In a box of 406 x 202 the right edge
    // covers x 403 to 405 and the bottom edge y 199 to 201, so each sampled point lies inside its
    // own piece.
    QTest::newRow("top-left corner") << QPoint(0, 0) << ColourOf(580);
    QTest::newRow("top edge") << QPoint(200, 1) << ColourOf(581);
    QTest::newRow("right edge") << QPoint(404, 100) << ColourOf(583);
    QTest::newRow("bottom-right corner") << QPoint(405, 201) << ColourOf(584);
    QTest::newRow("bottom edge") << QPoint(100, 200) << ColourOf(585);
    QTest::newRow("left edge") << QPoint(1, 120) << ColourOf(587);
    QTest::newRow("ground") << QPoint(200, 120) << QColor(60, 45, 43);
}

void tst_LoginQueue::paintsGroundAndFrame()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    dlg_login_queue q;
    // grab() renders the box without showing it. The points are used directly as picture pixels,
    // which holds at a device pixel ratio of one.
    QCOMPARE(q.grab().toImage().pixelColor(pixel), colour);
}

QTEST_MAIN(tst_LoginQueue)
#include "tst_loginqueue.moc"
