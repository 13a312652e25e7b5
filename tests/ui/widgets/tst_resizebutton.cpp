// Dragging a resize button resizes its window; over it the game's cursor
// gives way to the resize cursor and comes back on leave.
#include "SkinArchive.h"
#include "core/GameState.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/ResizeButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

class tst_ResizeButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void dragResizesByCursorTravel_data();
    void dragResizesByCursorTravel();
    void enterSetsResizeCursorOfShape_data();
    void enterSetsResizeCursorOfShape();
    void leaveWithoutGameStateDropsResizeCursor();

private:
    static void Send(QWidget *w, QEvent::Type type, QPoint global)
    {
        const QPoint local = w->mapFromGlobal(global);
        QMouseEvent e(type, local, local, global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static QImage CursorImage()
    {
        const QCursor *c = QApplication::overrideCursor();
        return c ? c->pixmap().toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
    }
    QTemporaryDir dir;
};

void tst_ResizeButton::initTestCase()
{
    // the game state saves its options into the working folder
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(SkinArchive::Builder()
                .AddSolid(1374, QSize(16, 16))
                .AddSolid(1378, QSize(20, 10))
                .InstallInto(dir.path()));
}

void tst_ResizeButton::cleanup()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void tst_ResizeButton::dragResizesByCursorTravel_data()
{
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<bool>("fixedHeight");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("grow both") << QPoint(40, 15) << false << QSize(340, 215);
    QTest::newRow("shrink") << QPoint(-100, -50) << false << QSize(200, 150);
    QTest::newRow("fixed height keeps its height") << QPoint(40, 15) << true << QSize(340, 200);
    QTest::newRow("minimum size is the limit") << QPoint(-290, -190) << false << QSize(120, 80);
}

void tst_ResizeButton::dragResizesByCursorTravel()
{
    QFETCH(QPoint, by);
    QFETCH(bool, fixedHeight);
    QFETCH(QSize, expected);
    QWidget window(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    window.setGeometry(200, 200, 300, 200);
    window.setMinimumSize(120, 80);
    if (fixedHeight)
        window.setFixedHeight(200);
    auto *pb_resize = new ResizeButton(&window);
    pb_resize->setGeometry(0, 195, 300, 5);
    QVERIFY(!pb_resize->target);
    pb_resize->target = &window;

    const QPoint from(350, 398);
    Send(pb_resize, QEvent::MouseButtonPress, from);
    Send(pb_resize, QEvent::MouseMove, from + by / 3);
    Send(pb_resize, QEvent::MouseMove, from + by);
    Send(pb_resize, QEvent::MouseButtonRelease, from + by);
    QCOMPARE(window.size(), expected);
    Send(pb_resize, QEvent::MouseMove, from + by + QPoint(30, 30));
    QCOMPARE(window.size(), expected);
}

void tst_ResizeButton::enterSetsResizeCursorOfShape_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("image");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::newRow("vertical") << int(Qt::SizeVerCursor) << 1378 << QPoint(0, 5);
    QTest::newRow("diagonal") << int(Qt::SizeFDiagCursor) << 1374 << QPoint(8, 8);
    QTest::newRow("horizontal sets none") << int(Qt::SizeHorCursor) << 0 << QPoint();
    QTest::newRow("other diagonal sets none") << int(Qt::SizeBDiagCursor) << 0 << QPoint();
}

void tst_ResizeButton::enterSetsResizeCursorOfShape()
{
    QFETCH(int, shape);
    QFETCH(int, image);
    QFETCH(QPoint, hotSpot);
    MainWindow main(nullptr, new GameState);
    main.GetGameState()->SetCursorMode(2);
    const QImage gameCursor = CursorImage();
    QVERIFY(!gameCursor.isNull());

    ResizeButton b;
    QCOMPARE(b.cursorShape, int(Qt::SizeVerCursor));
    b.cursorShape = shape;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&b, &enter);
    if (image == 0) {
        QVERIFY(!QApplication::overrideCursor());
    } else {
        QCOMPARE(CursorImage(), SkinArchive::Solid(image, CursorImage().size()));
        QCOMPARE(CursorImage().size(), ImageArchive::Instance().GetImage(image)->size());
        QCOMPARE(QApplication::overrideCursor()->hotSpot(), hotSpot);
    }

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&b, &leave);
    QCOMPARE(CursorImage(), gameCursor);
    QCOMPARE(main.GetGameState()->GetCursorMode(), quint8(2));
}

void tst_ResizeButton::leaveWithoutGameStateDropsResizeCursor()
{
    QVERIFY(!MainWindow::Instance());
    ResizeButton b;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&b, &enter);
    QVERIFY(QApplication::overrideCursor());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&b, &leave);
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(tst_ResizeButton)
#include "tst_resizebutton.moc"
