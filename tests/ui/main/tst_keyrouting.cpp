// Where a key goes when a floating window that lets the game keys through
// is the active window: the game acts on it (Space attacks the next
// monster), and the window's controls, which came up with the keyboard
// focus of a window just activated, are not worked by it as well. Keys are
// sent where the system sends them, to the focus widget of the active
// window; the world server's received requests are the evidence.
#include "ServedMainWindowTest.h"

#include "core/PlayerSession.h"
#include "ui/main/WindowTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

class TstKeyRouting : public ServedMainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(WorldFixture::LoadData());
        QVERIFY(EnterWorld());
    }
    void cleanupTestCase() { LeaveWorld(); }
    void init()
    {
        QVERIFY(DescribeAfresh());
        m_main->state->options.SetDefaultShortcuts();
        m_main->state->SetAttackTarget(0, false, false);
        Requests();
    }

    void spaceInActivatedWindowAttacksWithoutWorkingItsControls_data();
    void spaceInActivatedWindowAttacksWithoutWorkingItsControls();
};

void TstKeyRouting::spaceInActivatedWindowAttacksWithoutWorkingItsControls_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("control");
    QTest::newRow("character sheet: the reset of the experience per hour")
        << int(WindowId::PlayerInfo) << "pb_reset_exp_hour";
    QTest::newRow("friends: show offline") << int(WindowId::Vip) << "chb_show_off";
    QTest::newRow("server question: hide") << int(WindowId::Question) << "cbx_hide";
}

void TstKeyRouting::spaceInActivatedWindowAttacksWithoutWorkingItsControls()
{
    QFETCH(int, window);
    QFETCH(QString, control);
    const WindowId id = WindowId(window);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    PlayerSession::Instance().ClearExperienceGains();
    PlayerSession::Instance().AddExperienceGain(500);

    windows.ShowWindow(id, true, true);
    const auto record = windows.FindRegisteredWindow(id);
    QVERIFY(record && record->window);
    QWidget *shown = record->window.data();
    QTRY_COMPARE(QApplication::activeWindow(), shown);
    auto *button = shown->findChild<QAbstractButton *>(control);
    QVERIFY(button);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : shown;
    QTest::keyClick(keyboard, Qt::Key_Space);
    w.PollHeldKeys();
    const QStringList sent = Requests();
    const size_t gains = PlayerSession::Instance().ExperienceGains().size();
    windows.ShowWindow(id, false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The game took the key: the monster is attacked.
    QVERIFY2(sent.contains(QStringLiteral("9201000040")), qPrintable(sent.join(QLatin1Char(' '))));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(gains, size_t(1));
}

QTEST_MAIN(TstKeyRouting)
#include "tst_keyrouting.moc"
