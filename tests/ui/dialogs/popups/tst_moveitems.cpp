// The amount chooser: a Control-drop of a stack opens it; typed digits (two
// at most), the scroll bar's keys and the wheel pick the amount, clamped to
// the stack; Enter moves that many through the usual move request, Escape
// and close move nothing and end the drag.
#include "ItemWindowFixture.h"

#include "ui/dialogs/login/ClientAccountWindows.h"
#include "ui/dialogs/popups/dlg_move_items.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWindow>

namespace {

struct ChooserFixture : ItemWindowFixture
{
    // Coins of a stack of count dragged from bag 1 slot 2 to bag 1 slot 5
    // with Control held, press, move and release: the drop asks for the
    // amount.
    dlg_move_items *DropWithControl(int count, bool releaseSeen = true)
    {
        const auto bag = NewContainer(SampleData::Bag, 8);
        bag->SetItem(CreateItem(SampleData::GoldCoins, quint16(count)), 2);
        dlg_container *bagWindow = ShowBag(bag, QPoint(40, 40));
        if (!bagWindow)
            return nullptr;
        QTest::keyPress(window.get(), Qt::Key_Control);
        SystemDrag::Drag(bagWindow->GetCells()[2], bagWindow->GetCells()[5], Qt::ControlModifier);
        // Let go while the chooser is open, the release may reach no one.
        if (releaseSeen)
            QTest::keyRelease(window.get(), Qt::Key_Control);
        return windows->moveItemsWindow;
    }
    static QScrollBar *Bar(dlg_move_items *w) { return w->findChild<QScrollBar *>(QStringLiteral("horizontalScrollBar")); }
    static QString Shown(dlg_move_items *w) { return w->findChild<StrokeLabel *>(QStringLiteral("lbl_value"))->text(); }
    static void Key(QWidget *to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(to, &press);
    }
    static QByteArray Move(int count)
    {
        return Wire().U8(0x77).U32(SampleData::GoldCoins).U8(quint32(count)).U8(1).U8(2).U8(1).U8(5);
    }
};

} // namespace

class TstMoveItems : public QObject
{
    Q_OBJECT

private slots:
    void controlDropOfAStackOpensTheChooser();
    void keysPickTheAmount_data();
    void keysPickTheAmount();
    void endReachesTheWholeStack();
    void enterMovesTheChosenAmount();
    void typedKeysReachTheOpenedChooser();
    void controlLetGoUnseenAsksNoMore();
    void escapeAndCloseMoveNothing_data();
    void escapeAndCloseMoveNothing();
    void leavingTheGameClosesTheChooser();
    void aServerBoxLeavesTheChoiceOpen();
};

void TstMoveItems::controlDropOfAStackOpensTheChooser()
{
    ChooserFixture f;
    QVERIFY(f.loaded);
    QList<QByteArray> sent;
    dlg_move_items *chooser = nullptr;
    sent = ItemWindowFixture::Sent([&] { chooser = f.DropWithControl(37); });
    QVERIFY(sent.isEmpty());
    QVERIFY(chooser);
    QVERIFY(chooser->isVisible());
    // The drag lasts while the chooser is open.
    QVERIFY(f.state->dragInProgress);
    QCOMPARE(f.state->dragSource.count, 37);
    QCOMPARE(f.Bar(chooser)->maximum(), 37);
    QCOMPARE(chooser->Amount(), 1);
    QCOMPARE(f.Shown(chooser), QStringLiteral("1"));
    // While it is shown it holds the keyboard and keeps keys from the game.
    QVERIFY(!f.windows->GameKeysAllowed());
    QVERIFY(f.windows->WindowHoldsKeyboard());
    const QString out = QStringLiteral(KV_TEST_OUTPUT_DIR "/popups_move_items.png");
    QVERIFY(chooser->grab().save(out));
}

void TstMoveItems::keysPickTheAmount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("amount");
    const auto k = [](std::initializer_list<int> keys) { return QList<int>(keys); };
    QTest::newRow("50 clamped to 37") << 37 << k({Qt::Key_5, Qt::Key_0}) << 37;
    QTest::newRow("a third digit starts over") << 37 << k({Qt::Key_5, Qt::Key_0, Qt::Key_2}) << 2;
    QTest::newRow("one digit each below 10") << 8 << k({Qt::Key_3, Qt::Key_6}) << 6;
    QTest::newRow("0 changes nothing") << 8 << k({Qt::Key_3, Qt::Key_0}) << 3;
    QTest::newRow("9 clamped to 8") << 8 << k({Qt::Key_9}) << 8;
    QTest::newRow("100 typed gives 10") << 100 << k({Qt::Key_1, Qt::Key_0, Qt::Key_0}) << 10;
    // The codes after the digits and 96..111 are no digits.
    // The handle goes the way the arrow points.
    QTest::newRow("right arrow raises") << 37 << k({Qt::Key_5, Qt::Key_Right, Qt::Key_Right}) << 7;
    QTest::newRow("left arrow lowers") << 37 << k({Qt::Key_5, Qt::Key_Left}) << 4;
    QTest::newRow("left arrow stops at 1") << 37 << k({Qt::Key_Left}) << 1;
    QTest::newRow("colon and the codes 96..111") << 37 << k({Qt::Key_Colon, Qt::Key_Question, 96, 100, 111}) << 1;
}

void TstMoveItems::keysPickTheAmount()
{
    QFETCH(int, count);
    QFETCH(QList<int>, keys);
    QFETCH(int, amount);
    ChooserFixture f;
    dlg_move_items *chooser = f.DropWithControl(count);
    QVERIFY(chooser);
    for (const int key : keys)
        f.Key(f.Bar(chooser), key);
    QCOMPARE(chooser->Amount(), amount);
    QCOMPARE(f.Shown(chooser), QString::number(amount));
    QCOMPARE(f.Bar(chooser)->value(), amount);
}

void TstMoveItems::endReachesTheWholeStack()
{
    ChooserFixture f;
    dlg_move_items *chooser = f.DropWithControl(100);
    // Keypad digits count as digits.
    f.Key(f.Bar(chooser), Qt::Key_4, Qt::KeypadModifier);
    QCOMPARE(chooser->Amount(), 4);
    f.Key(f.Bar(chooser), Qt::Key_End);
    QCOMPARE(chooser->Amount(), 100);
    QCOMPARE(f.Shown(chooser), QStringLiteral("100"));
}

void TstMoveItems::enterMovesTheChosenAmount()
{
    ChooserFixture f;
    dlg_move_items *chooser = f.DropWithControl(100);
    QVERIFY(chooser);
    const QList<QByteArray> sent = ItemWindowFixture::Sent([&] { f.Key(f.Bar(chooser), Qt::Key_Return); });
    QCOMPARE(ItemWindowFixture::Hex(sent), ItemWindowFixture::Hex({f.Move(1)}));
    QVERIFY(!f.windows->moveItemsWindow);
    QVERIFY(!f.state->dragInProgress);
    QVERIFY(f.windows->GameKeysAllowed());
}

// The player types into whatever holds the keyboard: the chooser comes up
// with the amount bar holding it, so the digits and Enter reach it.
void TstMoveItems::typedKeysReachTheOpenedChooser()
{
    ChooserFixture f;
    QVERIFY(f.loaded);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    dlg_move_items *chooser = f.DropWithControl(37);
    QVERIFY(chooser);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(chooser));
    QWindow *typedInto = chooser->windowHandle();
    QVERIFY(typedInto);
    QTest::keyClick(typedInto, Qt::Key_2);
    QTest::keyClick(typedInto, Qt::Key_5);
    QCOMPARE(chooser->Amount(), 25);
    QCOMPARE(f.Shown(chooser), QStringLiteral("25"));
    // The press alone: the chooser is gone before the key comes up.
    const QList<QByteArray> sent = ItemWindowFixture::Sent([&] { QTest::keyPress(typedInto, Qt::Key_Return); });
    QCOMPARE(ItemWindowFixture::Hex(sent), ItemWindowFixture::Hex({f.Move(25)}));
    QVERIFY(!f.windows->moveItemsWindow);
}

void TstMoveItems::controlLetGoUnseenAsksNoMore()
{
    ChooserFixture f;
    dlg_move_items *chooser = f.DropWithControl(100, false);
    QVERIFY(chooser);
    f.Key(f.Bar(chooser), Qt::Key_Return);
    QVERIFY(!f.windows->moveItemsWindow);
    // A plain drop of the stack, the mouse telling no key held: moved whole.
    dlg_container *bag = f.windows->containerWindows[1];
    QVERIFY(bag);
    const QList<QByteArray> sent =
        ItemWindowFixture::Sent([&] { SystemDrag::Drag(bag->GetCells()[2], bag->GetCells()[6]); });
    QVERIFY(!f.windows->moveItemsWindow);
    QCOMPARE(ItemWindowFixture::Hex(sent),
             ItemWindowFixture::Hex({Wire().U8(0x77).U32(SampleData::GoldCoins).U8(100).U8(1).U8(2).U8(1).U8(6)}));
}

void TstMoveItems::escapeAndCloseMoveNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("escape") << "escape";
    QTest::newRow("close button") << "button";
    // What the desktop sends for Alt+F4 or its own close.
    QTest::newRow("closed by the system") << "system";
}

void TstMoveItems::escapeAndCloseMoveNothing()
{
    QFETCH(QString, how);
    ChooserFixture f;
    dlg_move_items *chooser = f.DropWithControl(20);
    QVERIFY(chooser);
    f.Key(f.Bar(chooser), Qt::Key_7);
    QVERIFY(f.state->dragInProgress);
    const QList<QByteArray> sent = ItemWindowFixture::Sent([&] {
        if (how == QLatin1String("button"))
            chooser->findChild<QPushButton *>(QStringLiteral("pb_close"))->click();
        else if (how == QLatin1String("system"))
            chooser->windowHandle()->close();
        else
            f.Key(f.Bar(chooser), Qt::Key_Escape);
    });
    QVERIFY(sent.isEmpty());
    QVERIFY(!f.windows->moveItemsWindow);
    QVERIFY(!f.state->dragInProgress);
    // No drop waits for the chooser: the next drag starts.
    QVERIFY(!f.state->dragAwaitsAnswer);
    // Both places start afresh: nothing is left for a later drop.
    QCOMPARE(f.state->dragSource.kind, int32_t(ItemLocation::None));
    QCOMPARE(f.state->dragTarget.kind, int32_t(ItemLocation::None));
}

void TstMoveItems::leavingTheGameClosesTheChooser()
{
    ChooserFixture f;
    QVERIFY(f.DropWithControl(20));
    f.windows->CloseAllWindows();
    QVERIFY(!f.windows->moveItemsWindow);
    // The drag ended with it: nothing waits for an answer that cannot come.
    QVERIFY(!f.state->dragInProgress);
    QVERIFY(!f.state->dragAwaitsAnswer);
}

void TstMoveItems::aServerBoxLeavesTheChoiceOpen()
{
    ChooserFixture f;
    QVERIFY(f.loaded);
    QVERIFY(!g_messageBox);
    dlg_messagebox box;
    g_messageBox = &box;
    ClientAccountWindows accountWindows;
    dlg_move_items *chooser = f.DropWithControl(20);
    QVERIFY(chooser);
    // The server's box comes while the amount is being chosen.
    GameConnection server;
    const bool delivered =
        WorldWire::Deliver(server, {Wire().U8(0x05).U32(1).U32(1).U32(189).U32(2142).U32(0)});
    const bool boxShown = box.isVisible();
    f.Key(f.Bar(chooser), Qt::Key_7);
    const QList<QByteArray> sent = ItemWindowFixture::Sent([&] { f.Key(f.Bar(chooser), Qt::Key_Return); });
    box.hide();
    g_messageBox = nullptr;
    QVERIFY(delivered);
    QVERIFY(boxShown);
    QCOMPARE(ItemWindowFixture::Hex(sent), ItemWindowFixture::Hex({f.Move(7)}));
}

QTEST_MAIN(TstMoveItems)
#include "tst_moveitems.moc"
