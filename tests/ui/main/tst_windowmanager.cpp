#include "../../net/LoopbackServer.h"
#include "MainWindowFixture.h"

#include "net/GameConnection.h"
#include "net/TcpClient.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/character/dlg_tutorial.h"
#include "ui/dialogs/items/dlg_depot.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/login/dlg_bug_repot.h"
#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/trade/dlg_npc_talk.h"
#include "ui/main/WindowTable.h"

#include <QPushButton>
#include <QtTest>
#include <functional>
#include <future>

using Script = std::function<void(MainWindow &)>;
Q_DECLARE_METATYPE(Script)

namespace {

// Shows or hides a window by its id through its Show method.
void ShowById(MainWindow &w, int id, bool show)
{
    switch (id) {
    case 22: w.ShowHotkeyConfig(show, true); break;
    case 29: w.ShowInventory(show); break;
    case 38: w.ShowNpcTrade(show, true); break;
    case 41: w.ShowOptions(show, true); break;
    case 9: w.ShowDepot(show, true); break;
    default: QFAIL("no Show method in this test for that id");
    }
}

QWidget *WindowById(MainWindow &w, int id)
{
    const auto record = w.FindRegisteredWindow(uint8_t(id));
    return record ? record->window.data() : nullptr;
}

} // namespace

class TstWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void showWithoutActivationMakesHiddenPlacedWindow();
    void inputFlagsFollowVisibleWindows_data();
    void inputFlagsFollowVisibleWindows();
    void hidingWindowReturnsGameKeys();
    void keepsSavedPlaceOnlyInsideMainWindow_data();
    void keepsSavedPlaceOnlyInsideMainWindow();
    void hidingRemembersPlaceAndDestroysLater();
    void hidingAbsentWindowOnlyMarksRecordClosed();
    void trackedWindowReplacesAndIgnoresOtherWidget();
    void sendsCloseRequestOncePerOpenServerWindow_data();
    void sendsCloseRequestOncePerOpenServerWindow();
    void openChatNeedsVisibleChat();
    void optionMenuHideUnchecksMenuButton();
    void tutorialSelectsWithoutSecondWindow();
    void bigMapReopensWithOptionsItClosedWith();
    void bugReportOpensOnlyWithName();
    void npcTalkIsFilledBetweenItsTwoShows();
    void filterReadsNothingOnceGameStateIsGone();
};

void TstWindowManager::showWithoutActivationMakesHiddenPlacedWindow()
{
    MainWindowFixture f;
    f.window->EnableGameInput();
    f.Record(WindowInventory)->open = false;
    f.window->ShowInventory(false);
    QVERIFY(!f.window->inventoryWindow);
    f.window->ShowDepot(true, false);
    QVERIFY(f.window->depotWindow);
    QVERIFY(!f.window->depotWindow->isVisible());
    QVERIFY(!f.window->FindRegisteredWindow(9)->visible);
    QVERIFY(f.state->gameKeysAllowed);
    QVERIFY(!f.state->windowHoldsKeyboard);
    dlg_depot *made = f.window->depotWindow;
    f.window->ShowDepot(true, true);
    QCOMPARE(f.window->depotWindow, made);
    QVERIFY(made->isVisible());
    QVERIFY(f.window->FindRegisteredWindow(9)->visible);
    QVERIFY(f.state->windowHoldsKeyboard);
}

void TstWindowManager::inputFlagsFollowVisibleWindows_data()
{
    QTest::addColumn<bool>("inputEnabled");
    QTest::addColumn<int>("windowId");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("holds");
    QTest::newRow("options") << true << 41 << false << false;
    QTest::newRow("NPC trade") << true << 38 << false << true;
    QTest::newRow("hotkey editor") << true << 22 << false << true;
    QTest::newRow("message box") << true << 57 << false << true;
    QTest::newRow("mark editor") << true << 58 << false << true;
    QTest::newRow("equipment") << true << 29 << true << false;
    QTest::newRow("equipment, not in game") << false << 29 << false << false;
}

void TstWindowManager::inputFlagsFollowVisibleWindows()
{
    QFETCH(bool, inputEnabled);
    QFETCH(int, windowId);
    QFETCH(bool, allowed);
    QFETCH(bool, holds);
    MainWindowFixture f;
    if (inputEnabled)
        f.window->EnableGameInput();
    f.window->pressedKeys = {0x25, 0x26};
    f.window->smartCastKeys[0x31] = std::make_shared<Hotkey>();
    QWidget tracked;
    if (windowId == 57 || windowId == 58) {
        const WindowTableRow &row = *WindowTable::Find(uint8_t(windowId));
        f.window->TrackWindow(&tracked, uint8_t(windowId), true, row.releasesKeys, row.allowsGameKeys);
    } else {
        ShowById(*f.window, windowId, true);
    }
    QCOMPARE(f.state->gameKeysAllowed, allowed);
    QCOMPARE(f.state->windowHoldsKeyboard, holds);
    // Keys held for walking, and spells armed to cast on release, are let
    // go as soon as the game may not have them.
    QCOMPARE(f.window->pressedKeys.empty(), !allowed || holds);
    QCOMPARE(f.window->smartCastKeys.empty(), !allowed || holds);
}

void TstWindowManager::hidingWindowReturnsGameKeys()
{
    MainWindowFixture f;
    f.window->EnableGameInput();
    f.window->ShowOptions(true, true);
    QVERIFY(!f.state->gameKeysAllowed);
    // A Hide event reaches the registry through the event filter.
    WindowById(*f.window, 41)->hide();
    QVERIFY(f.state->gameKeysAllowed);
    QVERIFY(f.window->FindRegisteredWindow(41));
}

void TstWindowManager::keepsSavedPlaceOnlyInsideMainWindow_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QPoint>("placed");
    // The main window covers (100, 100) to (1099, 899).
    QTest::newRow("inside") << QRect(300, 200, 180, 300) << QPoint(300, 200);
    QTest::newRow("touching the edges") << QRect(100, 100, 1000, 800) << QPoint(100, 100);
    QTest::newRow("one pixel over the right edge") << QRect(921, 200, 180, 300) << QPoint(150, 150);
    QTest::newRow("on another screen") << QRect(2500, 200, 180, 300) << QPoint(150, 150);
}

void TstWindowManager::keepsSavedPlaceOnlyInsideMainWindow()
{
    QFETCH(QRect, saved);
    QFETCH(QPoint, placed);
    MainWindowFixture f;
    f.window->setGeometry(100, 100, 1000, 800);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const QPoint origin = f.window->mapToGlobal(QPoint(0, 0));
    const QPoint shift = origin - QPoint(100, 100);
    const auto record = f.Record(WindowInventory);
    record->x = saved.x() + shift.x();
    record->y = saved.y() + shift.y();
    record->w = saved.width();
    record->h = saved.height();
    f.window->ShowInventory(true);
    QCOMPARE(f.window->inventoryWindow->pos(), placed + shift);
    QCOMPARE(f.window->inventoryWindow->size(), saved.size());
    QVERIFY(record->open);
}

void TstWindowManager::hidingRemembersPlaceAndDestroysLater()
{
    MainWindowFixture f;
    f.window->ShowTracker(true, true);
    QPointer<QWidget> old = f.window->trackerWindow;
    old->setGeometry(40, 50, 160, 120);
    f.window->ShowTracker(false, true);
    const auto record = f.Record(WindowTracker);
    QCOMPARE(QRect(record->x, record->y, record->w, record->h), QRect(old->pos(), old->size()));
    QVERIFY(!record->open);
    QVERIFY(!f.window->trackerWindow);
    QVERIFY(!f.window->FindRegisteredWindow(51));
    // Hidden and shown again in one pass: a new window, the old one goes later.
    f.window->ShowTracker(true, true);
    QVERIFY(f.window->trackerWindow);
    QVERIFY(old && old != f.window->trackerWindow);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
}

void TstWindowManager::hidingAbsentWindowOnlyMarksRecordClosed()
{
    MainWindowFixture f;
    f.Record(WindowInventory)->open = true;
    QWidget other;
    f.window->RegisterWindow(29, false, true, &other, true);
    f.window->ShowInventory(false);
    QVERIFY(!f.Record(WindowInventory)->open);
    QVERIFY(!f.window->FindRegisteredWindow(29));
    QVERIFY(!f.window->inventoryWindow);
}

void TstWindowManager::trackedWindowReplacesAndIgnoresOtherWidget()
{
    MainWindowFixture f;
    QWidget first;
    QWidget second;
    f.window->TrackWindow(&first, 57, true, true, false);
    f.window->TrackWindow(&second, 57, true, true, false);
    QCOMPARE(WindowById(*f.window, 57), &second);
    f.window->TrackWindow(&first, 57, false, true, false);
    QCOMPARE(WindowById(*f.window, 57), &second);
    f.window->TrackWindow(&second, 57, false, true, false);
    QVERIFY(!f.window->FindRegisteredWindow(57));
}

void TstWindowManager::sendsCloseRequestOncePerOpenServerWindow_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<int>("requests");
    QTest::newRow("depot closed twice") << Script([](MainWindow &w) {
        w.ShowDepot(true, true);
        w.ShowDepot(false, true);
        w.ShowDepot(false, true);
    }) << 1;
    QTest::newRow("depot never open") << Script([](MainWindow &w) { w.ShowDepot(false, true); }) << 0;
    QTest::newRow("forge without notify") << Script([](MainWindow &w) {
        w.ShowForja(true, true, true);
        w.ShowForja(false, true, false);
    }) << 0;
    QTest::newRow("forge with notify") << Script([](MainWindow &w) {
        w.ShowForja(true, true, true);
        w.ShowForja(false, true, true);
    }) << 1;
    QTest::newRow("server closes depot, trade and batch repair") << Script([](MainWindow &w) {
        w.ShowDepot(true, true);
        w.ShowNpcTrade(true, true);
        w.ShowRepairBatch(true, true, true);
        w.CloseServerDialogs();
    }) << 2;
    QTest::newRow("exchange has none") << Script([](MainWindow &w) {
        w.ShowExchange(true, true);
        w.ShowExchange(false, true);
    }) << 0;
}

void TstWindowManager::sendsCloseRequestOncePerOpenServerWindow()
{
    QFETCH(Script, script);
    QFETCH(int, requests);
    const QByteArray request = LoopbackServer::Frame(QByteArray(1, char(0xe1)));
    std::promise<QByteArray> received;
    LoopbackServer server([&](QTcpSocket &peer) {
        received.set_value(LoopbackServer::Read(peer, request.size() * (requests + 1), 400));
        LoopbackServer::WaitForClose(peer);
    });
    auto client = std::make_shared<TcpClient>();
    QVERIFY(client->Connect(QStringLiteral("127.0.0.1"), server.Port(), 1000));
    GameConnection::Instance().SetClient(client);
    {
        MainWindowFixture f;
        script(*f.window);
        const QByteArray bytes = received.get_future().get();
        QCOMPARE(bytes, request.repeated(requests));
    }
    GameConnection::Instance().Disconnect();
    client.reset();
    QVERIFY(server.Finish());
}

void TstWindowManager::openChatNeedsVisibleChat()
{
    MainWindowFixture f;
    f.window->ShowOpenChat(true, true);
    QVERIFY(!f.window->openChatWindow);
    QVERIFY(!f.window->FindRegisteredWindow(39));
    f.window->ShowChat(true);
    f.window->ShowOpenChat(true, true);
    QVERIFY(f.window->openChatWindow);
}

void TstWindowManager::optionMenuHideUnchecksMenuButton()
{
    MainWindowFixture f;
    f.window->GetMenuButton()->setChecked(true);
    f.window->ShowOptionMenu(false);
    QVERIFY(!f.window->GetMenuButton()->isChecked());
    f.window->ShowOptionMenu(true);
    QVERIFY(f.window->GetMenuButton()->isChecked());
}

void TstWindowManager::tutorialSelectsWithoutSecondWindow()
{
    MainWindowFixture f;
    f.window->ShowTutorial(true, 3, true);
    dlg_tutorial *made = f.window->tutorialWindow;
    f.window->ShowTutorial(true, 7, true);
    QCOMPARE(f.window->tutorialWindow, made);
    QCOMPARE(made->GetSelectedTutorial(), 7);
}

void TstWindowManager::bigMapReopensWithOptionsItClosedWith()
{
    MainWindowFixture f;
    f.window->ShowBigMinimap(true, true);
    f.window->bigMinimapWindow->SetZoomLevel(4);
    f.window->bigMinimapWindow->SetOptions(true, false, true, true);
    f.window->ShowBigMinimap(false, true);
    QCOMPARE(f.state->settings.bigmapZoom, 4);
    f.window->ShowBigMinimap(true, true);
    dlg_big_minimap *map = f.window->bigMinimapWindow;
    QCOMPARE(map->GetZoomLevel(), 4);
    QVERIFY(map->IsSurface());
    QVERIFY(!map->IsShowMarks());
    QVERIFY(map->IsShowPartyMembers());
    QVERIFY(map->IsCentralized());
}

void TstWindowManager::bugReportOpensOnlyWithName()
{
    MainWindowFixture f;
    f.window->ShowBugRepot(true, true, QString());
    QVERIFY(f.window->bugRepotWindow->GetReportedName().isEmpty());
    f.window->ShowBugRepot(true, true, QStringLiteral("Gorn"));
    QCOMPARE(f.window->bugRepotWindow->GetReportedName(), QStringLiteral("Gorn"));
}

void TstWindowManager::npcTalkIsFilledBetweenItsTwoShows()
{
    MainWindowFixture f;
    f.window->OpenNpcTalk(77, QStringLiteral("Buy?"), {QStringLiteral("Yes"), QStringLiteral("No")});
    dlg_npc_talk *talk = f.window->npcTalkWindow;
    QVERIFY(talk && talk->isVisible());
    QCOMPARE(talk->GetCreatureId(), 77u);
    QCOMPARE(talk->GetAnswers().size(), 2);
    QVERIFY(!f.window->FindRegisteredWindow(36)->releasesKeys);
}

void TstWindowManager::filterReadsNothingOnceGameStateIsGone()
{
    MainWindowFixture f;
    f.window->EnableGameInput();
    f.window->close();
    QVERIFY(!f.window->GetGameState());
    // Windows still shown and keys still pressed during shutdown.
    QWidget late;
    f.window->RegisterWindow(9, true, true, &late, false);
    late.installEventFilter(f.window.get());
    late.show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&late, &key);
    QVERIFY(!f.window->FindRegisteredWindow(9)->visible);
}

QTEST_MAIN(TstWindowManager)
#include "tst_windowmanager.moc"
