// The death screen offscreen with the sample data set: its two message
// forms, the server's later text, the bar, the countdown the main window's
// frame update drives on a manual clock, and its three buttons.
#include "AccountFixture.h"
#include "WindowClick.h"

#include "core/ClientGlobals.h"
#include "ui/dialogs/login/ClientAccountWindows.h"
#include "ui/dialogs/login/dlg_dead.h"

#include <QLabel>
#include <QtTest>

class tst_DeathScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void messageShowsMinutesAndSeconds_data();
    void messageShowsMinutesAndSeconds();
    void laterTextOffersTheRevive();
    void textWithoutWindowIsIgnored();
    void barShrinksOverFifteenMinutes_data();
    void barShrinksOverFifteenMinutes();
    void countdownReturnsOnceAtZero();
    void buttonsSendTheirChoice_data();
    void buttonsSendTheirChoice();
    void closingAllWindowsSendsNothing();
    void keysChooseNothing();
    void escapeKeepsTheChoices();

private:
    dlg_dead *Dead() const { return f->windows->deadWindow; }
    QString Message() const { return Dead()->MessageText(); }
    bool ReviveEnabled() const { return Dead()->findChild<QWidget *>(QStringLiteral("pb_revive"))->isEnabled(); }
    void Frame(qint64 ms)
    {
        f->clock.AdvanceMs(ms);
        f->window->UpdateFrame(ms * 1000);
    }

    std::unique_ptr<AccountFixture> f;
    ClientAccountWindows m_windows;
};

void tst_DeathScreen::init()
{
    f = std::make_unique<AccountFixture>();
    QVERIFY(f->opened);
    f->window->move(100, 50);
    f->window->show();
    g_inGame = true;
}

void tst_DeathScreen::cleanup()
{
    g_inGame = false;
    f.reset();
}

void tst_DeathScreen::messageShowsMinutesAndSeconds_data()
{
    QTest::addColumn<quint32>("ms");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("time");
    QTest::newRow("125 s") << 125000u << "" << "02:05";
    QTest::newRow("just under a minute") << 59999u << "" << "00:59";
    QTest::newRow("with a text") << 600000u << "Blessing of <Aurora>" << "10:00";
}

void tst_DeathScreen::messageShowsMinutesAndSeconds()
{
    QFETCH(quint32, ms);
    QFETCH(QString, text);
    QFETCH(QString, time);
    m_windows.ShowDeadWithText(ms, text);
    QVERIFY(Dead() && Dead()->isVisible());
    const QString timeMarkup = QStringLiteral("<font size=\"4\" color=\"#60A9E8\"><b>%1</b></font>").arg(time);
    if (text.isEmpty()) {
        QCOMPARE(Message(), QStringLiteral("%1 %2 %3 %4").arg(f->Text(259), timeMarkup, f->Text(260), f->Text(261)));
        QVERIFY(!ReviveEnabled());
        AccountFixture::Keep(Dead(), QStringLiteral("account_dead"));
    } else {
        // The server's text enters the markup escaped.
        const QString escaped = QStringLiteral("<font size=\"4\" color=\"#60A9E8\"><b>Blessing of &lt;Aurora&gt;</b></font>");
        QCOMPARE(Message(), QStringLiteral("%1 %2 %3 %4").arg(escaped, f->Text(262), timeMarkup, f->Text(263)));
        QVERIFY(ReviveEnabled());
        AccountFixture::Keep(Dead(), QStringLiteral("account_dead_text"));
    }
    // Centred over the main window, 75 pixels below its top.
    const QPoint origin = f->window->mapToGlobal(QPoint(0, 0));
    QCOMPARE(Dead()->pos(), QPoint(origin.x() + (f->window->width() - 575) / 2, origin.y() + 75));
}

void tst_DeathScreen::laterTextOffersTheRevive()
{
    m_windows.ShowDeadWithText(125000, QString());
    QVERIFY(!ReviveEnabled());
    m_windows.SetDeadText(QStringLiteral("Blessing"));
    // The next frame redraws, even within the same second.
    Frame(1);
    QVERIFY(ReviveEnabled());
    QVERIFY(Message().startsWith(QStringLiteral("<font size=\"4\" color=\"#60A9E8\"><b>Blessing</b></font>")));
    QVERIFY(Message().contains(QStringLiteral("02:04")));
    m_windows.SetDeadText(QString());
    Frame(1);
    QVERIFY(!ReviveEnabled());
    QVERIFY(Message().startsWith(f->Text(259)));
}

void tst_DeathScreen::textWithoutWindowIsIgnored()
{
    m_windows.SetDeadText(QStringLiteral("Blessing"));
    QVERIFY(!Dead());
}

void tst_DeathScreen::barShrinksOverFifteenMinutes_data()
{
    QTest::addColumn<qint64>("remainingMs");
    QTest::addColumn<int>("width");
    QTest::newRow("over") << qint64(0) << 0;
    QTest::newRow("a second") << qint64(1000) << 0;
    QTest::newRow("half") << qint64(450000) << 245;
    QTest::newRow("fifteen minutes") << qint64(900000) << 491;
    QTest::newRow("twenty minutes") << qint64(1200000) << 491;
    // Past the 32-bit product of the remaining time and the width.
    QTest::newRow("eighty minutes") << qint64(4800000) << 491;
    QTest::newRow("longest countdown") << qint64(UINT32_MAX) << 491;
}

void tst_DeathScreen::barShrinksOverFifteenMinutes()
{
    QFETCH(qint64, remainingMs);
    QFETCH(int, width);
    QCOMPARE(dlg_dead::BarWidth(remainingMs), width);
    if (remainingMs < 60000)
        return;
    m_windows.ShowDeadWithText(quint32(remainingMs), QString());
    const QImage bar = Dead()->findChild<QLabel *>(QStringLiteral("lbl_bar"))->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(bar.size(), QSize(491, 10));
    // The fill ends where its width says, the frame alone after it.
    if (width < 491)
        QVERIFY(bar.pixelColor(width - 3, 5) != bar.pixelColor(width + 3, 5));
    else
        QCOMPARE(bar.pixelColor(487, 5), bar.pixelColor(3, 5));
}

void tst_DeathScreen::countdownReturnsOnceAtZero()
{
    m_windows.ShowDeadWithText(2000, QString());
    Frame(1999);
    QVERIFY(Dead());
    QCOMPARE(f->requests->Take(), QStringList());
    Frame(1);
    QVERIFY(!Dead());
    for (int i = 0; i < 5; ++i)
        Frame(16);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f->requests->Take(), QStringList{QStringLiteral("b0")});

    // A countdown over from the start returns at once.
    m_windows.ShowDeadWithText(0, QString());
    QVERIFY(!Dead());
    QCOMPARE(f->requests->Take(), QStringList{QStringLiteral("b0")});
}

void tst_DeathScreen::buttonsSendTheirChoice_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("inGame");
    QTest::newRow("return") << "pb_return" << QStringList{"b0"} << true;
    QTest::newRow("revive") << "pb_revive" << QStringList{"b1"} << true;
    QTest::newRow("leave") << "pb_logout" << QStringList() << false;
}

void tst_DeathScreen::buttonsSendTheirChoice()
{
    QFETCH(QString, button);
    QFETCH(QStringList, sent);
    QFETCH(bool, inGame);
    m_windows.ShowDeadWithText(60000, QStringLiteral("Blessing"));
    Dead()->findChild<QAbstractButton *>(button)->click();
    QVERIFY(!Dead());
    // Leaving closes the world connection; the choices keep it.
    QCOMPARE(GameConnection::Instance().IsConnected(), inGame);
    if (inGame)
        QCOMPARE(f->requests->Take(), sent);
    QCOMPARE(g_inGame, inGame);
    QCOMPARE(f->window->isVisible(), inGame);
}

void tst_DeathScreen::closingAllWindowsSendsNothing()
{
    m_windows.ShowDeadWithText(1000, QString());
    f->windows->CloseAllWindows();
    QVERIFY(!Dead());
    Frame(5000);
    QCOMPARE(f->requests->Take(), QStringList());
}

// The window shows unasked; a click on it gives it the keyboard. Return
// or Enter there then is no choice: only a button's click is.
// Return, Enter and Space (the attack key, which a player fighting on as
// he dies may still press) once a click gave the window the keyboard.
void tst_DeathScreen::keysChooseNothing()
{
    m_windows.ShowDeadWithText(60000, QStringLiteral("Blessing"));
    dlg_dead *dead = Dead();
    QVERIFY(ClickThroughWindow(dead->findChild<QLabel *>(QStringLiteral("lbl_bar"))));
    dead->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dead));
    QWidget *focus = QApplication::focusWidget();
    QWidget *keyboard = focus && focus->window() == dead ? focus : dead;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QTest::keyClick(keyboard, key);
        QCOMPARE(Dead(), dead);
        QVERIFY(dead->isVisible());
        QCOMPARE(f->requests->Take(), QStringList());
        QVERIFY(g_inGame);
    }
    QVERIFY(ClickThroughWindow(dead->findChild<QWidget *>(QStringLiteral("pb_revive"))));
    QVERIFY(!Dead());
    QCOMPARE(f->requests->Take(), QStringList{QStringLiteral("b1")});
}

// Escape once a click gave the window the keyboard: the screen and its
// choices stay, and the countdown still returns by itself at zero.
void tst_DeathScreen::escapeKeepsTheChoices()
{
    m_windows.ShowDeadWithText(3000, QString());
    dlg_dead *dead = Dead();
    QVERIFY(ClickThroughWindow(dead->findChild<QLabel *>(QStringLiteral("lbl_bar"))));
    dead->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dead));
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == dead ? focus : dead, Qt::Key_Escape);
    QCOMPARE(Dead(), dead);
    QVERIFY(dead->isVisible());
    QCOMPARE(f->requests->Take(), QStringList());
    Frame(3000);
    QVERIFY(!Dead());
    QCOMPARE(f->requests->Take(), QStringList{QStringLiteral("b0")});
}

QTEST_MAIN(tst_DeathScreen)
#include "tst_deathscreen.moc"
