// The battle order popup on the offscreen platform, opened and closed by
// the window manager: it shows the stored order, stores the one ticked and
// closes on a tick, Escape or the loss of its focus (once, though its own
// hiding takes the focus again), and the battle list's next rebuild uses it.
#include "CreatureListFixture.h"

#include "core/GameState.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/character/dlg_battle_order.h"
#include "ui/main/WindowManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QPointer>
#include <QtTest>

using namespace CreatureListFixture;

namespace {

// On the box's indicator: a box without a caption takes clicks only there.
void Tick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// What a desktop does when the window holding the focus hides: the focus
// leaves it, while it is still being hidden.
class FocusLeavesOnHide : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(watched, &out);
        }
        return false;
    }
};

// The warnings of the closing: closing twice would delete a window that is
// already gone.
QStringList g_warnings;
void KeepWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}

} // namespace

class tst_BattleOrder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheStoredOrderTicked_data();
    void showsTheStoredOrderTicked();
    void tickStoresTheOrderAndCloses_data();
    void tickStoresTheOrderAndCloses();
    void escapeOrLostFocusClosesOnceWithoutStoring_data();
    void escapeOrLostFocusClosesOnceWithoutStoring();
    void focusMovingToABoxKeepsItOpen();
    void anotherWindowTakingTheKeyboardClosesIt();
    void nextRebuildUsesTheOrder();

private:
    dlg_battle_order *Open();
    GameState &State() { return *m_f->main.state; }
    WindowManager &Windows() { return *m_f->main.windows; }

    std::unique_ptr<Fixture> m_f;
};

void tst_BattleOrder::init()
{
    QVERIFY(WorldFixture::LoadData());
    m_f = std::make_unique<Fixture>();
}

void tst_BattleOrder::cleanup() { m_f.reset(); }

dlg_battle_order *tst_BattleOrder::Open()
{
    Windows().ShowBattleOrder(true, true);
    dlg_battle_order *popup = Windows().battleOrderWindow;
    if (popup && QTest::qWaitForWindowActive(popup))
        return popup;
    return nullptr;
}

void tst_BattleOrder::showsTheStoredOrderTicked_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("lowest health first") << 5;
    QTest::newRow("name descending") << 8;
    QTest::newRow("unsorted: no box") << 0;
}

void tst_BattleOrder::showsTheStoredOrderTicked()
{
    QFETCH(int, order);
    State().settings.battleOrder = quint8(order);
    dlg_battle_order *popup = Open();
    QVERIFY(popup);
    for (int box = 1; box <= 8; ++box)
        QCOMPARE(popup->Box(box)->isChecked(), box == order);
}

void tst_BattleOrder::tickStoresTheOrderAndCloses_data()
{
    QTest::addColumn<int>("box");
    QTest::newRow("another order") << 3;
    QTest::newRow("the order already ticked") << 1;
    QTest::newRow("the last") << 8;
}

void tst_BattleOrder::tickStoresTheOrderAndCloses()
{
    QFETCH(int, box);
    State().settings.battleOrder = 1;
    QPointer<dlg_battle_order> popup = Open();
    QVERIFY(popup);
    Tick(popup->Box(box));
    QCOMPARE(int(State().settings.battleOrder), box);
    QVERIFY(!Windows().battleOrderWindow);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!popup);
    // Opened again, it is made anew with the new order ticked.
    QVERIFY(Open());
    QVERIFY(Windows().battleOrderWindow->Box(box)->isChecked());
}

void tst_BattleOrder::escapeOrLostFocusClosesOnceWithoutStoring_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("escape") << true;
    QTest::newRow("the popup's own focus lost") << false;
}

void tst_BattleOrder::escapeOrLostFocusClosesOnceWithoutStoring()
{
    QFETCH(bool, escape);
    State().settings.battleOrder = 6;
    QPointer<dlg_battle_order> popup = Open();
    QVERIFY(popup);
    // The popup itself holds the focus: hiding it takes the focus away and
    // brings a second focus-out while the first one is closing it.
    popup->setFocus();
    QVERIFY(popup->hasFocus());
    FocusLeavesOnHide desktop;
    popup->installEventFilter(&desktop);
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
    if (escape) {
        QTest::keyClick(popup, Qt::Key_Escape);
    } else {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(popup, &out);
    }
    qInstallMessageHandler(previous);
    QVERIFY2(g_warnings.filter(QStringLiteral("receiver")).isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    QVERIFY(!Windows().battleOrderWindow);
    QVERIFY(popup->isHidden());
    QCOMPARE(int(State().settings.battleOrder), 6);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!popup);
}

void tst_BattleOrder::focusMovingToABoxKeepsItOpen()
{
    dlg_battle_order *popup = Open();
    QVERIFY(popup);
    popup->setFocus();
    popup->Box(4)->setFocus();
    QCOMPARE(Windows().battleOrderWindow, popup);
    QVERIFY(popup->isVisible());
}

void tst_BattleOrder::anotherWindowTakingTheKeyboardClosesIt()
{
    State().settings.battleOrder = 6;
    QPointer<dlg_battle_order> popup = Open();
    QVERIFY(popup);
    // Opened, the popup hands the keyboard to one of its boxes.
    QVERIFY(popup->isAncestorOf(QApplication::focusWidget()));
    QWidget elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QVERIFY(!Windows().battleOrderWindow);
    QVERIFY(!popup || popup->isHidden());
    QCOMPARE(int(State().settings.battleOrder), 6);
}

void tst_BattleOrder::nextRebuildUsesTheOrder()
{
    m_f->Add(2, 'M', QStringLiteral("Bat"));
    m_f->Add(3, 'M', QStringLiteral("Rat"), 2);
    m_f->Add(4, 'M', QStringLiteral("Elk"), 3);
    dlg_battle_ogl *battle = Windows().battleWindow;
    Windows().ShowBattle(true);
    QVERIFY(QTest::qWaitForWindowExposed(battle));
    Pump();
    QCOMPARE(battle->Painter()->GetRowIds(), (std::vector<uint32_t>{2, 3, 4}));

    dlg_battle_order *popup = Open();
    QVERIFY(popup);
    Tick(popup->Box(8));
    Pump();
    // Storing asks for nothing; the list keeps its order until rebuilt.
    QCOMPARE(battle->Painter()->GetRowIds(), (std::vector<uint32_t>{2, 3, 4}));
    battle->RequestUpdate(true);
    Pump();
    QCOMPARE(battle->Painter()->GetRowIds(), (std::vector<uint32_t>{3, 4, 2}));
}

QTEST_MAIN(tst_BattleOrder)
#include "tst_battleorder.moc"
