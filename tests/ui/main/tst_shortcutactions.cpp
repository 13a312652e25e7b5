// Every shortcut action once, from a key held down, against the local test
// server: the window it opens (and closes on the next press), the request
// it sends, or its setting; the key is taken off the held list so it runs
// once per press. Logging out asks while connected and leaves at once when
// not.
#include "LoopbackScene.h"
#include "MainWindowFixture.h"
#include "NamedWindows.h"
#include "WorldFixture.h"
#include "WorldWire.h"

#include "core/ClientGlobals.h"
#include "core/PlayerSession.h"
#include "settings/HotkeySets.h"
#include "ui/dialogs/bestiary/dlg_cyclopedia.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/character/dlg_skills.h"
#include "ui/dialogs/character/dlg_tutorial.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/login/dlg_bug_repot.h"
#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/settings/dlg_options.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/social/dlg_open_chat.h"
#include "ui/dialogs/social/dlg_party.h"
#include "ui/dialogs/social/dlg_vip.h"
#include "ui/widgets/dlg_messagebox.h"
#include "world/Creature.h"

#include <QtTest>
#include <functional>

// Runs shortcut actions by id on one main window and checks what each leaves behind: a visible or
// hidden window, the requests the server got, a changed setting, and whether the key is still
// held. Two tests are driven by tables, their rows supplied by the matching _data slot; the third
// walks through a fixed sequence. The window, the connection and the message box are built once
// and shared, so state carries over from row to row. QtTest runs the slots in the order declared,
// and the logout test has to stay last: it cuts the connection and leaves g_inGame false.
class TstShortcutActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void eachActionRunsOncePerPress_data();
    void eachActionRunsOncePerPress();
    void idsWithoutAnActionDoNothing_data();
    void idsWithoutAnActionDoNothing();
    void logoutAsksWhileConnectedAndLeavesAtOnceWhenNot();

private:
    // The window an action toggles, by the name the table gives it.
    QWidget *Window(const QString &name) const { return NamedWindow(*m_main->windows, name); }
    // Taking the requests also empties the list, so a second call returns only what was sent in
    // between.
    QStringList Requests() { return m_scene.Requests(); }

    std::unique_ptr<MainWindowFixture> m_main;
    LoopbackScene m_scene;
    // Owned here, while g_messageBox merely points to it.
    std::unique_ptr<dlg_messagebox> m_box;
};

// QVERIFY returns at the first failure, and QtTest then skips the test functions, so none runs on
// a half-built scene.
void TstShortcutActions::initTestCase()
{
    QVERIFY(WorldFixture::LoadData());
    m_main = std::make_unique<MainWindowFixture>();
    m_main->windows->CreateMinimapWindow();
    m_box = std::make_unique<dlg_messagebox>();
    g_messageBox = m_box.get();
    QVERIFY(m_scene.Enter(TestServer::Script()));
    g_inGame = true;
    m_main->window->EnableGameInput();
}

void TstShortcutActions::cleanupTestCase()
{
    m_scene.Leave();
    m_main.reset();
    // Cleared before the box is destroyed, so the global never points to a deleted widget.
    g_messageBox = nullptr;
    m_box.reset();
}

// QtTest calls this before each data row too, not just once per test function.
void TstShortcutActions::init()
{
    m_main->windows->ClearWindowRegistry();
    // The result is dropped on purpose: what was sent while entering or by an earlier row must not
    // count for the next one.
    Requests();
}

// Ids 23, 41 to 44 and 51 are absent because the logout test runs them; 19 is in the other table.
void TstShortcutActions::eachActionRunsOncePerPress_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("window");  // shown by the first press, hidden by the second
    // One hex string per message: "6f00" is a single request of two bytes, 6f and 00.
    QTest::addColumn<QStringList>("requests");

    const QString none;
    QTest::newRow("8 character sheet asked for") << 8 << none << QStringList{"b7"};
    QTest::newRow("9 inventory") << 9 << "inventory" << QStringList();
    QTest::newRow("10 skills") << 10 << "skills" << QStringList();
    QTest::newRow("11 minimap") << 11 << "minimap" << QStringList();
    QTest::newRow("12 quest log asked for") << 12 << none << QStringList{"e6"};
    QTest::newRow("13 battle list") << 13 << "battle" << QStringList();
    QTest::newRow("14 friends") << 14 << "friends" << QStringList();
    QTest::newRow("15 chat") << 15 << "chat" << QStringList();
    QTest::newRow("16 guild asked for") << 16 << none << QStringList{"6f00"};
    QTest::newRow("17 tutorial") << 17 << "tutorial" << QStringList();
    QTest::newRow("18 store asked for") << 18 << none << QStringList{"e9"};
    QTest::newRow("20 options") << 20 << "options" << QStringList();
    QTest::newRow("21 bug report") << 21 << "bug report" << QStringList();
    // With neither window nor request, such a row proves only that the action is handled, releases
    // the key and sends nothing.
    QTest::newRow("22 next monster, none listed") << 22 << none << QStringList();
    QTest::newRow("24 bag 1, none carried") << 24 << none << QStringList();
    QTest::newRow("29 quiver, none carried") << 29 << none << QStringList();
    for (int chat = 30; chat <= 32; ++chat)
        QTest::newRow(qPrintable(QStringLiteral("%1 chat tab").arg(chat))) << chat << none << QStringList();
    QTest::newRow("34 first chat tab") << 34 << none << QStringList();
    for (int map = 35; map <= 39; ++map)
        QTest::newRow(qPrintable(QStringLiteral("%1 minimap view").arg(map))) << map << none << QStringList();
    QTest::newRow("40 big map") << 40 << "big map" << QStringList();
    QTest::newRow("46 cyclopedia") << 46 << "cyclopedia" << QStringList();
    QTest::newRow("47 kill tracker") << 47 << "kill tracker" << QStringList();
    QTest::newRow("48 loot tracker") << 48 << "loot tracker" << QStringList();
    QTest::newRow("49 previous monster, none listed") << 49 << none << QStringList();
    QTest::newRow("50 first monster, none listed") << 50 << none << QStringList();
    QTest::newRow("52 party list") << 52 << "party" << QStringList();
}

void TstShortcutActions::eachActionRunsOncePerPress()
{
    QFETCH(int, action);
    QFETCH(QString, window);
    QFETCH(QStringList, requests);
    MainWindow &w = *m_main->window;
    const int key = 0x4b;  // K, held down
    // The key is the sole entry, so an empty list afterwards means that it was taken off.
    w.pressedKeys = {key};
    QVERIFY(w.RunShortcutAction(action, 100, key));
    QVERIFY(w.pressedKeys.empty());
    // Kept in a variable because the comparison and the failure text both need it, and a second
    // call would come back empty.
    const QStringList sent = Requests();
    QVERIFY2(sent == requests, qPrintable(QStringLiteral("sent: ") + sent.join(QLatin1Char(' '))));
    if (window.isEmpty())
        return;
    QWidget *shown = Window(window);
    QVERIFY2(shown && shown->isVisible(), qPrintable(window));
    // The next press closes it again.
    QVERIFY(w.RunShortcutAction(action, 100, 0));
    // No event loop runs between the presses, so a window closed with deleteLater would still
    // exist without this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Looked up afresh, since the first pointer may now dangle; a window either gone or merely
    // hidden counts as closed.
    QWidget *after = Window(window);
    QVERIFY(!after || !after->isVisible());
    QVERIFY(Requests().isEmpty());
}

void TstShortcutActions::idsWithoutAnActionDoNothing_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<bool>("keyStays");
    // The odd one out: it reports the action as handled yet leaves the key on the held list.
    QTest::newRow("19 holds the key") << 19 << true << true;
    QTest::newRow("53") << 53 << false << true;
    QTest::newRow("none") << 255 << false << true;
    QTest::newRow("negative") << -1 << false << true;
}

void TstShortcutActions::idsWithoutAnActionDoNothing()
{
    QFETCH(int, action);
    QFETCH(bool, handled);
    QFETCH(bool, keyStays);
    MainWindow &w = *m_main->window;
    w.pressedKeys = {0x4b};
    QCOMPARE(w.RunShortcutAction(action, 100, 0x4b), handled);
    QCOMPARE(!w.pressedKeys.empty(), keyStays);
    QVERIFY(Requests().isEmpty());
}

void TstShortcutActions::logoutAsksWhileConnectedAndLeavesAtOnceWhenNot()
{
    MainWindow &w = *m_main->window;
    // The settings and set actions first, while still in the game.
    GameState &state = *m_main->state;
    // Read first, so the check holds whichever way the setting starts; the new value is not put
    // back.
    const bool fps = state.settings.showFps;
    QVERIFY(w.RunShortcutAction(44, 100, 0));
    QCOMPARE(state.settings.showFps, !fps);
    QVERIFY(w.RunShortcutAction(42, 100, 0));
    QCOMPARE(int(state.hotkeys.current), 1);
    // Run twice from set 1: the index must end at 0, neither below it nor wrapped round to another
    // set.
    QVERIFY(w.RunShortcutAction(43, 100, 0));
    QVERIFY(w.RunShortcutAction(43, 100, 0));
    QCOMPARE(int(state.hotkeys.current), 0);
    QVERIFY(w.RunShortcutAction(51, 100, 0));
    QCOMPARE(w.GetCursorMarkRadius(), 100);
    QVERIFY(w.RunShortcutAction(23, 100, 0));
    const Position p = PlayerSession::Instance().GetLocalPlayer()->GetPosition();
    // The list covers everything since init, so this also shows that 44, 42, 43 and 51 sent
    // nothing.
    QCOMPARE(Requests(), QStringList{QStringLiteral("95") + QString::fromLatin1(Wire().Pos(p.x, p.y, p.z).Bytes().toHex())});

    QVERIFY(w.RunShortcutAction(41, 100, 0));
    QVERIFY(m_box->isVisible());
    QVERIFY(g_inGame);
    // Hidden by hand, so that the check after the second logout can tell whether the question came
    // up again.
    m_box->hide();
    QVERIFY(Requests().isEmpty());

    GameConnection::Instance().Disconnect();
    QVERIFY(w.RunShortcutAction(41, 100, 0));
    QVERIFY(!m_box->isVisible());
    QVERIFY(!g_inGame);
}

QTEST_MAIN(TstShortcutActions)
#include "tst_shortcutactions.moc"
