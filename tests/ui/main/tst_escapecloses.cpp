// Windows that leave the game its keys and close themselves on Escape, in a
// main window with game input on: the Escape that closes one is that
// window's, so the game sends no cancel for it, also on the main loop's
// next passes. The key goes as the system sends it, to the window first.
#include "ItemWindowFixture.h"

#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/character/dlg_battle_order.h"
#include "ui/dialogs/character/dlg_player_info.h"
#include "ui/dialogs/social/dlg_vip.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

#include <QPointer>
#include <QWindow>
#include <QtTest>

class tst_EscapeCloses : public QObject
{
    Q_OBJECT
private slots:
    void escapeIsTheWindowsAlone_data();
    void escapeIsTheWindowsAlone();
};

void tst_EscapeCloses::escapeIsTheWindowsAlone_data()
{
    QTest::addColumn<QString>("window");
    for (const char *name : {"kill tracker", "loot tracker", "friends", "character sheet", "battle order"})
        QTest::newRow(name) << name;
}

void tst_EscapeCloses::escapeIsTheWindowsAlone()
{
    QFETCH(QString, window);
    ItemWindowFixture f;
    QVERIFY(f.loaded);
    WindowManager &w = *f.windows;
    const auto open = [&]() -> QWidget * {
        if (window == QLatin1String("kill tracker"))
            return w.ShowTracker(true, true), w.trackerWindow;
        if (window == QLatin1String("loot tracker"))
            return w.ShowTrackerDrop(true, true), w.trackerDropWindow;
        if (window == QLatin1String("friends"))
            return w.ShowVip(true, true), w.vipWindow;
        if (window == QLatin1String("character sheet"))
            return w.ShowPlayerInfo(true, true), w.playerInfoWindow;
        return w.ShowBattleOrder(true, true), w.battleOrderWindow;
    };
    const QPointer<QWidget> shown = open();
    QVERIFY(shown && shown->isVisible());
    QVERIFY(f.window->IsGameInputEnabled());
    shown->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), shown.data());

    const QList<QByteArray> sent = ItemWindowFixture::Sent([&] {
        QTest::keyPress(shown->windowHandle(), Qt::Key_Escape);
        if (QWindow *now = QGuiApplication::focusWindow())
            QTest::keyRelease(now, Qt::Key_Escape);
        f.window->PollHeldKeys();
        f.window->PollHeldKeys();
    });
    QVERIFY(!shown || !shown->isVisible());
    QCOMPARE(ItemWindowFixture::Hex(sent), QStringList());
}

QTEST_MAIN(tst_EscapeCloses)
#include "tst_escapecloses.moc"
