/*
 * Checks which game windows live as long as the main window, where they are put back, and what
 * happens to them when the player leaves the world or closes the client. Each test builds its own
 * MainWindowFixture and drives its WindowManager or main window directly, then reads back
 * visibility, the stored window records and the files under data/. The globals g_inGame,
 * g_loginWindow and g_messageBox lie outside the fixture, so tests that need them set them by
 * hand.
 */
#include "MainWindowFixture.h"

#include "core/ClientGlobals.h"
#include "core/RichPresence.h"
#include "data/Container.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QFileInfo>
#include <QtTest>

class TstPersistentWindows : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void makesPersistentWindowsOnceHidden();
    void restoreKeepsWindowsOnMainWindow_data();
    void restoreKeepsWindowsOnMainWindow();
    void leavingKeepsEquipmentAndClosesFriendList();
    void showsContainersByLocation_data();
    void showsContainersByLocation();
    void hidingLootEmptiesItEvenWhenHidden();
    void goOfflineDoesNothingOutsideWorld();
    void goOfflineReturnsToLoginAndSaves();
    void closingSavesOnceAndStopsLoop();
};

// Runs after each test and each data row, also when a check failed and returned early, so the next
// one starts outside the world.
void TstPersistentWindows::cleanup() { g_inGame = false; }

void TstPersistentWindows::makesPersistentWindowsOnceHidden()
{
    MainWindowFixture f;
    const WindowManager &w = *f.windows;
    QVERIFY(w.chatWindow && w.battleWindow && w.partyWindow && w.corpseWindow && w.tileContainerWindow);
    QCOMPARE(int(w.tileContainerWindow->GetLocation()), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(int(w.containerWindows[size_t(i)]->GetLocation()), i);
        // Window 0 stands for slot 2 with bag index 0. Windows 1 to 5 share slot 12 and differ by
        // bag index, one less than their location: window 5 has bag index 4.
        QCOMPARE(int(w.containerWindows[size_t(i)]->GetSlotCode()), i == 0 ? 2 : 12);
        QCOMPARE(int(w.containerWindows[size_t(i)]->GetBagIndex()), i == 0 ? 0 : i - 1);
        QVERIFY(!w.containerWindows[size_t(i)]->isVisible());
    }
    QVERIFY(!w.IsChatVisible() && !w.IsBattleVisible() && !w.IsPartyVisible());
    QVERIFY(!w.FindRegisteredWindow(WindowId::BattleOrder));
}

void TstPersistentWindows::restoreKeepsWindowsOnMainWindow_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QRect>("placed");
    // The main window covers (100, 100) to (1099, 899); the chat window is 400 x 200 now.
    QTest::newRow("inside") << QRect(300, 300, 440, 220) << QRect(300, 300, 440, 220);
    // A width of 0 discards the whole saved size, the height of 220 included; the window keeps its
    // 400 x 200 and only the position is taken over.
    QTest::newRow("no saved size") << QRect(300, 300, 0, 220) << QRect(300, 300, 400, 200);
    QTest::newRow("left of and above") << QRect(10, 20, 440, 220) << QRect(100, 100, 440, 220);
    // The right edge is at 100 + 1000 = 1100, so x is pulled back to 1100 - 440 = 660. The size is
    // not touched.
    QTest::newRow("beyond the right edge") << QRect(1000, 300, 440, 220) << QRect(660, 300, 440, 220);
    // Both edges can't be kept here, and the right one wins: 1100 - 1200 = -100, which leaves the
    // left part outside.
    QTest::newRow("wider than the main window") << QRect(100, 100, 1200, 220) << QRect(-100, 100, 1200, 220);
}

void TstPersistentWindows::restoreKeepsWindowsOnMainWindow()
{
    QFETCH(QRect, saved);
    QFETCH(QRect, placed);
    MainWindowFixture f;
    f.window->setGeometry(100, 100, 1000, 800);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The platform may put the main window's contents somewhere other than (100, 100). The
    // difference is added to the saved position and taken off the results, so the rows hold
    // wherever it lands.
    const QPoint shift = f.window->mapToGlobal(QPoint(0, 0)) - QPoint(100, 100);
    QWidget *chat = static_cast<QWidget *>(f.windows->chatWindow);
    chat->resize(400, 200);
    const auto record = f.Record(WindowChat);
    record->x = saved.x() + shift.x();
    record->y = saved.y() + shift.y();
    record->w = saved.width();
    record->h = saved.height();
    f.windows->RestorePersistentWindows();
    QCOMPARE(QRect(chat->pos() - shift, chat->size()), placed);
    // The corrected position must also reach the record, not just the window.
    QCOMPARE(QPoint(record->x, record->y) - shift, placed.topLeft());
    QVERIFY(!chat->isVisible());
}

void TstPersistentWindows::leavingKeepsEquipmentAndClosesFriendList()
{
    MainWindowFixture f;
    // GoOffline does nothing outside the world, so this has to be set first.
    g_inGame = true;
    f.windows->ShowInventory(true);
    f.windows->ShowVip(true, true);
    QWidget *inventory = static_cast<QWidget *>(f.windows->inventoryWindow);
    inventory->move(321, 222);
    f.window->GoOffline();
    // The inventory is the same object as before, merely hidden, and its record stays open with
    // the position it was moved to. The friend list is gone and its record says closed.
    QCOMPARE(static_cast<QWidget *>(f.windows->inventoryWindow), inventory);
    QVERIFY(!inventory->isVisible());
    const auto equipment = f.Record(WindowInventory);
    QVERIFY(equipment->open);
    QCOMPARE(QPoint(equipment->x, equipment->y), inventory->pos());
    QVERIFY(!f.windows->vipWindow);
    QVERIFY(!f.Record(WindowVip)->open);
    QVERIFY(!f.windows->FindRegisteredWindow(WindowId::Inventory));
}

void TstPersistentWindows::showsContainersByLocation_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("shown");
    QTest::newRow("quiver") << 0 << QStringLiteral("container 0");
    QTest::newRow("fifth bag") << 5 << QStringLiteral("container 5");
    QTest::newRow("tile") << 6 << QStringLiteral("container 6");
    QTest::newRow("loot") << 7 << QStringLiteral("loot");
    QTest::newRow("no such location") << 8 << QString();
}

// Gathers the name of each visible container window, so a second one opened by mistake fails as
// well: "container 5,loot" is not "container 5".
void TstPersistentWindows::showsContainersByLocation()
{
    QFETCH(int, location);
    QFETCH(QString, shown);
    MainWindowFixture f;
    f.windows->ShowContainer(uint8_t(location), true);
    QStringList visible;
    for (int i = 0; i < 6; ++i)
        if (f.windows->containerWindows[size_t(i)]->isVisible())
            visible << QStringLiteral("container %1").arg(i);
    if (f.windows->tileContainerWindow->isVisible())
        visible << QStringLiteral("container 6");
    if (f.windows->corpseWindow->isVisible())
        visible << QStringLiteral("loot");
    QCOMPARE(visible.join(QLatin1Char(',')), shown);
}

// Neither window was ever shown here. Hiding must still let go of the container held in the state,
// rather than return early because there is nothing to hide.
void TstPersistentWindows::hidingLootEmptiesItEvenWhenHidden()
{
    MainWindowFixture f;
    f.state->lootContainer = std::make_shared<Container>();
    f.state->tileContainer = std::make_shared<Container>();
    f.windows->ShowCorpse(false);
    f.windows->ShowTileContainer(false);
    QVERIFY(!f.state->lootContainer);
    QVERIFY(!f.state->tileContainer);
}

void TstPersistentWindows::goOfflineDoesNothingOutsideWorld()
{
    MainWindowFixture f;
    f.window->show();
    f.window->GoOffline();
    QVERIFY(f.window->isVisible());
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/korvalithe.xml")));
}

void TstPersistentWindows::goOfflineReturnsToLoginAndSaves()
{
    MainWindowFixture f;
    dlg_login login;
    g_loginWindow = &login;
    g_inGame = true;
    // Input, chat and presence details are all set to something other than what leaving should
    // produce, so the checks at the end can't pass by default.
    f.window->EnableGameInput();
    f.window->show();
    f.windows->ShowChat(true);
    RichPresence::Instance().SetDetails(QStringLiteral("In the world"));
    // A question asked in the game goes with it, unanswered.
    dlg_messagebox box;
    g_messageBox = &box;
    bool answered = false;
    // Notices an answer: the box must disappear without emitting signal_close, or leaving would
    // count as a reply to the question.
    QObject::connect(&box, &dlg_messagebox::signal_close, [&answered] { answered = true; });
    box.ShowMessage(QStringLiteral("Sair"), QStringLiteral("Deseja sair do jogo?"),
                    int(MESSAGEBOX_BUTTON::YES) | int(MESSAGEBOX_BUTTON::NO), int(MESSAGEBOX_BUTTON::NO));
    QVERIFY(box.isVisible());
    f.window->GoOffline();
    g_messageBox = nullptr;
    QVERIFY(!box.isVisible());
    QVERIFY(!answered);
    g_loginWindow = nullptr;
    QVERIFY(!g_inGame);
    QVERIFY(!f.window->isVisible());
    QVERIFY(login.isVisible());
    QVERIFY(!f.windows->IsChatVisible());
    // The chat is hidden, yet its record stays open: leaving the world is not the same as the
    // player closing the window.
    QVERIFY(f.Record(WindowChat)->open);
    QVERIFY(QFileInfo::exists(QStringLiteral("data/korvalithe.xml")));
    QVERIFY(QFileInfo::exists(QStringLiteral("data/korvalithe.hot")));
    QVERIFY(!f.window->IsGameInputEnabled());
    QCOMPARE(RichPresence::Instance().GetActivity().details, QStringLiteral("Offline"));
}

void TstPersistentWindows::closingSavesOnceAndStopsLoop()
{
    MainWindowFixture f;
    f.window->show();
    QVERIFY(f.window->IsRunning());
    f.window->close();
    QVERIFY(!f.window->IsRunning());
    QVERIFY(!f.window->GetGameState());
    // QFile::remove succeeds only if the file was there, so this proves that closing saved. It
    // also clears the way for the last two checks, where a file that exists again would mean a
    // second save during destruction.
    QVERIFY(QFile::remove(QStringLiteral("data/korvalithe.xml")));
    QVERIFY(QFile::remove(QStringLiteral("data/korvalithe.hot")));
    // The window's destruction touches no game state.
    f.window.reset();
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/korvalithe.xml")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/korvalithe.hot")));
}

QTEST_MAIN(TstPersistentWindows)
#include "tst_persistentwindows.moc"
