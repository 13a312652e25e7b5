// Dragging a frameless window by its move button keeps it inside the main
// window's area.
#include "ui/main/MainWindow.h"
#include "ui/widgets/MoveButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

class tst_MoveButton : public QObject
{
    Q_OBJECT

private slots:
    void dragKeepsWindowInsideMainWindow_data();
    void dragKeepsWindowInsideMainWindow();
    void movesOnlyWhileDragging();
    void movesFreelyWithoutMainWindow();
    void neverTakesTheFocus();

private:
    static void Send(QWidget *w, QEvent::Type type, QPoint global, Qt::MouseButtons held)
    {
        const QPoint local = w->mapFromGlobal(global);
        QMouseEvent e(type, local, local, global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void Drag(MoveButton *b, QPoint from, QPoint by)
    {
        Send(b, QEvent::MouseButtonPress, from, Qt::LeftButton);
        Send(b, QEvent::MouseMove, from + by / 2, Qt::LeftButton);
        Send(b, QEvent::MouseMove, from + by, Qt::LeftButton);
        Send(b, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    }
};

void tst_MoveButton::dragKeepsWindowInsideMainWindow_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QPoint>("expected");
    // main window at (100, 100), 800 x 600; the window starts at (300, 300)
    QTest::newRow("inside") << QSize(300, 200) << QPoint(50, 20) << QPoint(350, 320);
    QTest::newRow("beyond the left edge") << QSize(300, 200) << QPoint(-500, 0) << QPoint(100, 300);
    QTest::newRow("beyond the top edge") << QSize(300, 200) << QPoint(0, -400) << QPoint(300, 100);
    QTest::newRow("beyond the right edge") << QSize(300, 200) << QPoint(900, 0) << QPoint(600, 300);
    QTest::newRow("beyond the bottom edge") << QSize(300, 200) << QPoint(0, 1000) << QPoint(300, 500);
    QTest::newRow("wider than the main window") << QSize(900, 200) << QPoint(-250, 0) << QPoint(0, 300);
    QTest::newRow("higher than the main window") << QSize(300, 700) << QPoint(0, 0) << QPoint(300, 0);
}

void tst_MoveButton::dragKeepsWindowInsideMainWindow()
{
    QFETCH(QSize, windowSize);
    QFETCH(QPoint, by);
    QFETCH(QPoint, expected);
    MainWindow main(nullptr, nullptr);
    main.setGeometry(100, 100, 800, 600);

    QWidget window(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    window.setGeometry(QRect(QPoint(300, 300), windowSize));
    auto *pb_move = new MoveButton(&window);
    pb_move->setGeometry(0, 0, windowSize.width(), 22);
    QCOMPARE(pb_move->target, &window);

    Drag(pb_move, QPoint(310, 305), by);
    QCOMPARE(window.pos(), expected);
    QVERIFY(!pb_move->IsDragging());
}

void tst_MoveButton::movesOnlyWhileDragging()
{
    MainWindow main(nullptr, nullptr);
    main.setGeometry(100, 100, 800, 600);
    QWidget window(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    window.setGeometry(300, 300, 300, 200);
    auto *pb_move = new MoveButton(&window);
    pb_move->resize(300, 22);

    Send(pb_move, QEvent::MouseMove, QPoint(400, 400), Qt::LeftButton);
    QCOMPARE(window.pos(), QPoint(300, 300));
    Drag(pb_move, QPoint(310, 305), QPoint(10, 10));
    Send(pb_move, QEvent::MouseMove, QPoint(500, 500), Qt::NoButton);
    QCOMPARE(window.pos(), QPoint(310, 310));
}

void tst_MoveButton::movesFreelyWithoutMainWindow()
{
    QVERIFY(!MainWindow::Instance());
    QWidget window(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    window.setGeometry(300, 300, 300, 200);
    auto *pb_move = new MoveButton(&window);
    pb_move->resize(300, 22);
    Drag(pb_move, QPoint(310, 305), QPoint(-290, -295));
    QCOMPARE(window.pos(), QPoint(10, 5));
}

void tst_MoveButton::neverTakesTheFocus()
{
    MoveButton b;
    QCOMPARE(b.focusPolicy(), Qt::NoFocus);
}

QTEST_MAIN(tst_MoveButton)
#include "tst_movebutton.moc"
