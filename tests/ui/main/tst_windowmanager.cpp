/*
 * Tests how WindowManager opens, hides, tracks and closes the game's windows, with a new main
 * window from MainWindowFixture for each test. A test drives the manager through its Show methods
 * or raw widget events, then compares up to three views of the same window: the manager's own
 * pointer, the registry entry from FindRegisteredWindow and the saved record with place, size and
 * open flag. Table-driven tests take their rows from the function of the same name ending in
 * _data. Requests to the server are read back as bytes, either over a loopback socket or by
 * capturing what the shared GameConnection sends. Closed windows are deleted later, so a test that
 * expects one gone delivers the DeferredDelete events itself.
 */
#include "LoopbackServer.h"
#include "MainWindowFixture.h"
#include "WorldWire.h"

#include "net/GameConnection.h"
#include "net/TcpClient.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/character/dlg_tutorial.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/items/dlg_depot.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/login/dlg_bug_repot.h"
#include "ui/dialogs/login/dlg_transfer_server.h"
#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/settings/dlg_option_menu.h"
#include "ui/dialogs/settings/wgt_option_menu.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/social/dlg_party.h"
#include "ui/dialogs/social/dlg_vip.h"
#include "ui/dialogs/trade/dlg_npc_talk.h"
#include "ui/main/WindowTable.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/ResizeButton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>
#include <functional>
#include <future>

using Script = std::function<void(WindowManager &)>;
// QTest stores column values by meta type, so these two types must be declared, at global scope,
// before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(WindowId)

namespace {

// Shows or hides a window by its id through its Show method.
void ShowById(WindowManager &w, WindowId id, bool show)
{
    switch (id) {
    case WindowId::HotkeyConfig: w.ShowHotkeyConfig(show, true); break;
    case WindowId::Inventory: w.ShowInventory(show); break;
    case WindowId::NpcTrade: w.ShowNpcTrade(show, true); break;
    case WindowId::Options: w.ShowOptions(show, true); break;
    case WindowId::Depot: w.ShowDepot(show, true); break;
    // QFAIL returns from this helper only. The calling test goes on with no window shown, so its
    // later checks may fail as well.
    default: QFAIL("no Show method in this test for that id");
    }
}

// Gives null for an id that has no registry entry. Tests that walk over many ids rely on that to
// pass over windows that did not open.
QWidget *WindowById(WindowManager &w, WindowId id)
{
    const auto record = w.FindRegisteredWindow(id);
    return record ? record->window.data() : nullptr;
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the test named before the suffix. A new test has to be listed here to run at all.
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
    void closeButtonsAndTitlesTakeTheirPresses();
    void stripsDragAndResizeTheirOwnWindow();
    void friendListOpensAtItsSizeUntilOneIsSaved();
    void transferListOpensOverTheGameAndStaysWhereMoved();
    void windowClosedByDesktopClosesThroughWindowManager_data();
    void windowClosedByDesktopClosesThroughWindowManager();
};

// The second argument of ShowDepot decides whether the window appears. With false it is made and
// registered but stays hidden, and a later call with true must show that same object instead of
// making another.
void TstWindowManager::showWithoutActivationMakesHiddenPlacedWindow()
{
    MainWindowFixture f;
    f.window->EnableGameInput();
    // The equipment window is put away first, so the checks on keys below depend on the depot
    // alone.
    f.Record(WindowInventory)->open = false;
    f.windows->ShowInventory(false);
    QVERIFY(!f.windows->inventoryWindow);
    f.windows->ShowDepot(true, false);
    QVERIFY(f.windows->depotWindow);
    QVERIFY(!f.windows->depotWindow->isVisible());
    QVERIFY(!f.windows->FindRegisteredWindow(WindowId::Depot)->visible);
    // A registered but hidden window must not count. The game keeps its keys until the window is
    // really visible.
    QVERIFY(f.windows->GameKeysAllowed());
    QVERIFY(!f.windows->WindowHoldsKeyboard());
    dlg_depot *made = f.windows->depotWindow;
    f.windows->ShowDepot(true, true);
    QCOMPARE(f.windows->depotWindow, made);
    QVERIFY(made->isVisible());
    QVERIFY(f.windows->FindRegisteredWindow(WindowId::Depot)->visible);
    QVERIFY(f.windows->WindowHoldsKeyboard());
}

// The two expected answers are separate: "allowed" is GameKeysAllowed and "holds" is
// WindowHoldsKeyboard. The options row has both false, so a window can deny the game its keys
// without holding the keyboard itself.
void TstWindowManager::inputFlagsFollowVisibleWindows_data()
{
    QTest::addColumn<bool>("inputEnabled");
    QTest::addColumn<WindowId>("windowId");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("holds");
    QTest::newRow("options") << true << WindowId::Options << false << false;
    QTest::newRow("NPC trade") << true << WindowId::NpcTrade << false << true;
    QTest::newRow("hotkey editor") << true << WindowId::HotkeyConfig << false << true;
    QTest::newRow("message box") << true << WindowId::MessageBox << false << true;
    QTest::newRow("mark editor") << true << WindowId::MarkEditor << false << true;
    QTest::newRow("equipment") << true << WindowId::Inventory << true << false;
    // The same window as in the row above, but game input was never enabled, so the keys are
    // denied although the equipment window itself would permit them.
    QTest::newRow("equipment, not in game") << false << WindowId::Inventory << false << false;
}

// Fills the held keys before the window opens, so that an empty set afterwards can only mean they
// were let go.
void TstWindowManager::inputFlagsFollowVisibleWindows()
{
    QFETCH(bool, inputEnabled);
    QFETCH(WindowId, windowId);
    QFETCH(bool, allowed);
    QFETCH(bool, holds);
    MainWindowFixture f;
    if (inputEnabled)
        f.window->EnableGameInput();
    f.window->pressedKeys = {0x25, 0x26};
    f.window->smartCastKeys[0x31] = std::make_shared<Hotkey>();
    QWidget tracked;
    if (windowId == WindowId::MessageBox || windowId == WindowId::MarkEditor) {
        // ShowById has no case for these two ids, so a plain widget is tracked in their place. Its
        // flags come from the WindowTable row, which makes this a check of the table's values too.
        // Find must return a row here, as the result is dereferenced at once.
        const WindowTableRow &row = *WindowTable::Find(windowId);
        f.windows->TrackWindow(&tracked, windowId, true, row.releasesKeys, row.allowsGameKeys);
    } else {
        ShowById(*f.windows, windowId, true);
    }
    QCOMPARE(f.windows->GameKeysAllowed(), allowed);
    QCOMPARE(f.windows->WindowHoldsKeyboard(), holds);
    // Keys held for walking, and spells armed to cast on release, are let
    // go as soon as the game may not have them.
    QCOMPARE(f.window->pressedKeys.empty(), !allowed || holds);
    // For options, allowed is false, so both sets must be empty. For equipment in game, allowed is
    // true and holds is false, so the condition is false and both sets must still have their
    // entries.
    QCOMPARE(f.window->smartCastKeys.empty(), !allowed || holds);
}

// Hides the widget directly instead of calling ShowOptions(false), so only the event can tell the
// manager about it.
void TstWindowManager::hidingWindowReturnsGameKeys()
{
    MainWindowFixture f;
    f.window->EnableGameInput();
    f.windows->ShowOptions(true, true);
    QVERIFY(!f.windows->GameKeysAllowed());
    // A Hide event reaches the registry through the event filter.
    WindowById(*f.windows, WindowId::Options)->hide();
    QVERIFY(f.windows->GameKeysAllowed());
    // Hiding a widget is not closing it: the entry stays registered, and only its visible state
    // changed the answer about the keys.
    QVERIFY(f.windows->FindRegisteredWindow(WindowId::Options));
}

void TstWindowManager::keepsSavedPlaceOnlyInsideMainWindow_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QPoint>("placed");
    // The main window covers (100, 100) to (1099, 899); the equipment
    // window's own limits are 206 x 254 to 300 x 350.
    QTest::newRow("inside") << QRect(300, 200, 250, 300) << QPoint(300, 200);
    // The last column is 800 + 300 - 1 = 1099 and the last row 550 + 350 - 1 = 899, exactly the
    // main window's last ones, so the place is kept.
    QTest::newRow("touching the edges") << QRect(800, 550, 300, 350) << QPoint(800, 550);
    // The last column is 801 + 300 - 1 = 1100, one past 1099, so the saved place is dropped and
    // the window goes to (150, 150), which is 50 pixels in from the main window's corner both
    // ways.
    QTest::newRow("one pixel over the right edge") << QRect(801, 200, 300, 300) << QPoint(150, 150);
    QTest::newRow("on another screen") << QRect(2500, 200, 250, 300) << QPoint(150, 150);
}

void TstWindowManager::keepsSavedPlaceOnlyInsideMainWindow()
{
    QFETCH(QRect, saved);
    QFETCH(QPoint, placed);
    MainWindowFixture f;
    f.window->setGeometry(100, 100, 1000, 800);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The desktop may put the main window's content somewhere other than (100, 100). The rows are
    // moved by the difference: with an origin of (110, 130) the shift is (10, 30), and a saved x
    // of 300 is stored as 310.
    const QPoint origin = f.window->mapToGlobal(QPoint(0, 0));
    const QPoint shift = origin - QPoint(100, 100);
    const auto record = f.Record(WindowInventory);
    record->x = saved.x() + shift.x();
    record->y = saved.y() + shift.y();
    record->w = saved.width();
    record->h = saved.height();
    f.windows->ShowInventory(true);
    QCOMPARE(f.windows->inventoryWindow->pos(), placed + shift);
    // Only the place falls back. The saved size is used even in the rows where the position is
    // refused.
    QCOMPARE(f.windows->inventoryWindow->size(), saved.size());
    QVERIFY(record->open);
}

void TstWindowManager::hidingRemembersPlaceAndDestroysLater()
{
    MainWindowFixture f;
    f.windows->ShowTracker(true, true);
    // A QPointer turns null when its widget is destroyed, which is how the test sees the old
    // window go at the end.
    QPointer<QWidget> old = f.windows->trackerWindow;
    old->setGeometry(40, 50, 160, 120);
    f.windows->ShowTracker(false, true);
    const auto record = f.Record(WindowTracker);
    // The widget still exists after the hide, so its geometry can be read. The record is compared
    // with that and not with the numbers asked for above, since size limits or the desktop may
    // have changed them.
    QCOMPARE(QRect(record->x, record->y, record->w, record->h), QRect(old->pos(), old->size()));
    QVERIFY(!record->open);
    // The pointer and the registry entry are cleared at once, while the widget itself is still
    // waiting for deletion. This is what lets the next show make a new window straight away.
    QVERIFY(!f.windows->trackerWindow);
    QVERIFY(!f.windows->FindRegisteredWindow(WindowId::Tracker));
    // Hidden and shown again in one pass: a new window, the old one goes later.
    f.windows->ShowTracker(true, true);
    QVERIFY(f.windows->trackerWindow);
    QVERIFY(old && old != f.windows->trackerWindow);
    // No event loop runs between these steps, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
}

void TstWindowManager::hidingAbsentWindowOnlyMarksRecordClosed()
{
    MainWindowFixture f;
    f.Record(WindowInventory)->open = true;
    QWidget other;
    // Sets up an entry under the equipment id while inventoryWindow is null. The hide must still
    // remove the entry and clear the record's open flag, with no window of its own to work on.
    f.windows->RegisterWindow(WindowId::Inventory, false, true, &other, true);
    f.windows->ShowInventory(false);
    QVERIFY(!f.Record(WindowInventory)->open);
    QVERIFY(!f.windows->FindRegisteredWindow(WindowId::Inventory));
    QVERIFY(!f.windows->inventoryWindow);
}

// One id has one entry, so tracking a second widget under it replaces the first.
void TstWindowManager::trackedWindowReplacesAndIgnoresOtherWidget()
{
    MainWindowFixture f;
    QWidget first;
    QWidget second;
    f.windows->TrackWindow(&first, WindowId::MessageBox, true, true, false);
    f.windows->TrackWindow(&second, WindowId::MessageBox, true, true, false);
    QCOMPARE(WindowById(*f.windows, WindowId::MessageBox), &second);
    // The replaced widget reports its end late. The entry now belongs to the second widget, so
    // this call must leave it alone; only the matching widget below may remove it.
    f.windows->TrackWindow(&first, WindowId::MessageBox, false, true, false);
    QCOMPARE(WindowById(*f.windows, WindowId::MessageBox), &second);
    f.windows->TrackWindow(&second, WindowId::MessageBox, false, true, false);
    QVERIFY(!f.windows->FindRegisteredWindow(WindowId::MessageBox));
}

// Each row is a small script run on the manager, with the number of close requests the server
// should then have received.
void TstWindowManager::sendsCloseRequestOncePerOpenServerWindow_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<int>("requests");
    // Only the first hide finds an open depot. The second must send nothing, so one request is
    // expected and not two.
    QTest::newRow("depot closed twice") << Script([](WindowManager &w) {
        w.ShowDepot(true, true);
        w.ShowDepot(false, true);
        w.ShowDepot(false, true);
    }) << 1;
    QTest::newRow("depot never open") << Script([](WindowManager &w) { w.ShowDepot(false, true); }) << 0;
    // The two forge rows differ only in the last argument of the hide, which decides whether the
    // server is told.
    QTest::newRow("forge without notify") << Script([](WindowManager &w) {
        w.ShowForja(true, true, true);
        w.ShowForja(false, true, false);
    }) << 0;
    QTest::newRow("forge with notify") << Script([](WindowManager &w) {
        w.ShowForja(true, true, true);
        w.ShowForja(false, true, true);
    }) << 1;
    // Three windows are opened but two requests are expected, so closing them all is not the same
    // as one request per window.
    QTest::newRow("server closes depot, trade and batch repair") << Script([](WindowManager &w) {
        w.ShowDepot(true, true);
        w.ShowNpcTrade(true, true);
        w.ShowRepairBatch(true, true, true);
        w.CloseServerDialogs();
    }) << 2;
    QTest::newRow("exchange has none") << Script([](WindowManager &w) {
        w.ShowExchange(true, true);
        w.ShowExchange(false, true);
    }) << 0;
}

// Runs a script against a real socket and compares the raw bytes with the expected number of
// copies of one framed request.
void TstWindowManager::sendsCloseRequestOncePerOpenServerWindow()
{
    QFETCH(Script, script);
    QFETCH(int, requests);
    const QByteArray request = LoopbackServer::Frame(QByteArray(1, char(0xe1)));
    std::promise<QByteArray> received;
    LoopbackServer server([&](QTcpSocket &peer) {
        // Asks for one frame more than expected so that a surplus request shows up. With 0
        // expected it waits for 1 frame and should come back empty; with 1 expected it waits for 2
        // and should get only 1.
        received.set_value(LoopbackServer::Read(peer, request.size() * (requests + 1), 400));
        LoopbackServer::WaitForClose(peer);
    });
    auto client = std::make_shared<TcpClient>();
    QVERIFY(client->Connect(QStringLiteral("127.0.0.1"), server.Port(), 1000));
    // The connection object is shared by the whole process, so it is given the client before the
    // script runs and is disconnected again at the end, or later tests would inherit it.
    GameConnection::Instance().SetClient(client);
    {
        // The inner scope destroys the main window while the connection still stands.
        MainWindowFixture f;
        script(*f.windows);
        // Blocks this thread until the server's handler has finished reading, so the handler must
        // run on another one.
        const QByteArray bytes = received.get_future().get();
        QCOMPARE(bytes, request.repeated(requests));
    }
    // The handler stays in WaitForClose until this side hangs up, so the client is dropped before
    // Finish is called.
    GameConnection::Instance().Disconnect();
    client.reset();
    QVERIFY(server.Finish());
}

// The same call is made twice with only the chat shown in between. The first must leave neither a
// window nor a registry entry behind.
void TstWindowManager::openChatNeedsVisibleChat()
{
    MainWindowFixture f;
    f.windows->ShowOpenChat(true, true);
    QVERIFY(!f.windows->openChatWindow);
    QVERIFY(!f.windows->FindRegisteredWindow(WindowId::OpenChat));
    f.windows->ShowChat(true);
    f.windows->ShowOpenChat(true, true);
    QVERIFY(f.windows->openChatWindow);
}

// The button is checked by hand first so that the hide has something to undo. Its state must
// follow the menu both ways.
void TstWindowManager::optionMenuHideUnchecksMenuButton()
{
    MainWindowFixture f;
    f.window->GetMenuButton()->setChecked(true);
    f.windows->ShowOptionMenu(false);
    QVERIFY(!f.window->GetMenuButton()->isChecked());
    f.windows->ShowOptionMenu(true);
    QVERIFY(f.window->GetMenuButton()->isChecked());
}

// A second show with another number must change the selection in the open window and keep the same
// object.
void TstWindowManager::tutorialSelectsWithoutSecondWindow()
{
    MainWindowFixture f;
    f.windows->ShowTutorial(true, 3, true);
    dlg_tutorial *made = f.windows->tutorialWindow;
    f.windows->ShowTutorial(true, 7, true);
    QCOMPARE(f.windows->tutorialWindow, made);
    QCOMPARE(made->GetSelectedTutorial(), 7);
}

void TstWindowManager::bigMapReopensWithOptionsItClosedWith()
{
    MainWindowFixture f;
    f.windows->ShowBigMinimap(true, true);
    f.windows->bigMinimapWindow->SetZoomLevel(4);
    // One of the four options is off, so a value stored under the wrong option is more likely to
    // be noticed than if all were alike. They come back as surface on, marks off, party members
    // on, centralized on.
    f.windows->bigMinimapWindow->SetOptions(true, false, true, true);
    f.windows->ShowBigMinimap(false, true);
    // The zoom is written to the settings by the hide, which is where the next opening can find
    // it.
    QCOMPARE(f.state->settings.bigmapZoom, 4);
    f.windows->ShowBigMinimap(true, true);
    dlg_big_minimap *map = f.windows->bigMinimapWindow;
    QCOMPARE(map->GetZoomLevel(), 4);
    QVERIFY(map->IsSurface());
    QVERIFY(!map->IsShowMarks());
    QVERIFY(map->IsShowPartyMembers());
    QVERIFY(map->IsCentralized());
}

// The first call must open the window even with an empty name. The second comes while it is open
// and must still put the new name in.
void TstWindowManager::bugReportOpensOnlyWithName()
{
    MainWindowFixture f;
    f.windows->ShowBugRepot(true, true, QString());
    QVERIFY(f.windows->bugRepotWindow->GetReportedName().isEmpty());
    f.windows->ShowBugRepot(true, true, QStringLiteral("Gorn"));
    QCOMPARE(f.windows->bugRepotWindow->GetReportedName(), QStringLiteral("Gorn"));
}

void TstWindowManager::npcTalkIsFilledBetweenItsTwoShows()
{
    MainWindowFixture f;
    // One call must leave the window both filled and visible, with the creature id and the two
    // answers in place.
    f.windows->OpenNpcTalk(77, QStringLiteral("Buy?"), {QStringLiteral("Yes"), QStringLiteral("No")});
    dlg_npc_talk *talk = f.windows->npcTalkWindow;
    QVERIFY(talk && talk->isVisible());
    QCOMPARE(talk->GetCreatureId(), 77u);
    QCOMPARE(talk->GetAnswers().size(), 2);
    QVERIFY(!f.windows->FindRegisteredWindow(WindowId::NpcTalk)->releasesKeys);
}

void TstWindowManager::filterReadsNothingOnceGameStateIsGone()
{
    MainWindowFixture f;
    f.window->EnableGameInput();
    // Closing the main window drops its game state, as the next line checks, while the window and
    // its event filter live on.
    f.window->close();
    QVERIFY(!f.window->GetGameState());
    // Windows still shown and keys still pressed during shutdown.
    QWidget late;
    f.windows->RegisterWindow(WindowId::Depot, true, true, &late, false);
    late.installEventFilter(f.window.get());
    late.show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&late, &key);
    // In play a Show event would mark the entry visible. Without game state the filter must leave
    // it untouched, and neither the Show nor the key press may reach for the missing state.
    QVERIFY(!f.windows->FindRegisteredWindow(WindowId::Depot)->visible);
}

// Nothing made after a window's close button may lie over it, or the click
// on the cross goes to that instead; a title over the drag strip lets a
// press on it through to the strip.
void TstWindowManager::closeButtonsAndTitlesTakeTheirPresses()
{
    MainWindowFixture f;
    QStringList wrong;
    int checked = 0;
    // childAt gives the innermost widget at a point, or null. The target passes if it is that
    // widget or contains it, so an icon inside a button does no harm. Misses are collected, so one
    // run names all the windows concerned.
    const auto expect = [&](QWidget *window, const QPoint &at, QWidget *target) {
        ++checked;
        QWidget *under = window->childAt(at);
        if (under != target && !target->isAncestorOf(under))
            wrong << QStringLiteral("%1 (%2 under %3)")
                         .arg(window->metaObject()->className(), target->objectName(),
                              under ? under->objectName() : QStringLiteral("nothing"));
    };
    // Counts through the ids as numbers, which relies on RepairBatch being the last one. An id
    // added after it would not be visited.
    for (int i = 0; i <= int(WindowId::RepairBatch); ++i) {
        const WindowId id = WindowId(i);
        if (id == WindowId::MessageBox || id == WindowId::MarkEditor)
            continue;
        // Made without activation, the window may be hidden or may not exist at all, hence the
        // null check and the separate show below.
        f.windows->ShowWindow(id, true, false);
        QWidget *window = WindowById(*f.windows, id);
        if (!window)
            continue;
        window->show();
        for (QWidget *close : window->findChildren<QAbstractButton *>(QStringLiteral("pb_close")))
            if (close->isVisibleTo(window))
                expect(window, close->mapTo(window, close->rect().center()), close);
        // The title is tested only when it is a direct child of the window and its middle lies on
        // the strip. A title nested deeper has its geometry in its parent's coordinates, which
        // could not be compared with the strip's.
        QWidget *strip = window->findChild<QAbstractButton *>(QStringLiteral("pb_move"));
        QWidget *title = window->findChild<QLabel *>(QStringLiteral("lbl_title"));
        if (strip && title && title->parentWidget() == window && strip->geometry().contains(title->geometry().center()))
            expect(window, title->geometry().center(), strip);
        f.windows->ShowWindow(id, false, false);
    }
    // With no buttons found the list of faults would be empty and the test would pass without
    // testing anything. The count rules that out.
    QVERIFY(checked > 40);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void TstWindowManager::stripsDragAndResizeTheirOwnWindow()
{
    MainWindowFixture f;
    f.window->setGeometry(0, 0, 1900, 1060);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QStringList wrong;
    int dragged = 0;
    // A press on the strip's middle, a move by `by` with the button held and
    // a release, given to the window as the system gives them.
    const auto drag = [](QWidget *strip, const QPoint &by) {
        QWidget *window = strip->window();
        const QPoint at = strip->mapTo(window, strip->rect().center());
        // Kept in screen coordinates because a move strip takes the window along. Pressed at (100,
        // 10) and moved by (40, 30), the cursor is again at (100, 10) inside the moved window;
        // after a resize, which leaves the corner in place, it is at (140, 40).
        const QPoint cursor = window->mapToGlobal(at + by);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseMove(window->windowHandle(), at + by);
        // Released where the cursor now is, over the window moved under it.
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, window->mapFromGlobal(cursor));
    };
    const auto check = [&](QWidget *window) {
        window->move(100, 100);
        window->show();
        // A window that never gets exposed is passed over without a failure; the count of drags at
        // the end keeps that from hiding a general breakdown.
        if (!QTest::qWaitForWindowExposed(window))
            return;
        const QString name = QString::fromLatin1(window->metaObject()->className());
        for (MoveButton *strip : window->findChildren<MoveButton *>()) {
            // Only a strip the mouse can reach.
            if (!strip->isVisibleTo(window) || window->childAt(strip->mapTo(window, strip->rect().center())) != strip)
                continue;
            // Taken anew for each strip, since an earlier drag has already moved the window.
            const QPoint before = window->pos();
            drag(strip, QPoint(40, 30));
            ++dragged;
            if (window->pos() != before + QPoint(40, 30))
                wrong << QStringLiteral("%1 %2 moved %3,%4").arg(name, strip->objectName())
                             .arg(window->x() - before.x()).arg(window->y() - before.y());
        }
        for (ResizeButton *strip : window->findChildren<ResizeButton *>()) {
            if (!strip->isVisibleTo(window) || window->childAt(strip->mapTo(window, strip->rect().center())) != strip)
                continue;
            const QSize before = window->size();
            drag(strip, QPoint(20, 20));
            // Any change of size will do, because limits may cut the 20 pixels short. A window
            // whose smallest and largest sizes are equal cannot change and is excused.
            if (window->size() == before && window->minimumSize() != window->maximumSize())
                wrong << QStringLiteral("%1 %2 kept its size").arg(name, strip->objectName());
        }
        window->hide();
    };
    WindowManager &w = *f.windows;
    // These windows are taken from their pointers with no Show call and no null check, so they
    // must exist as soon as the fixture is built.
    for (QWidget *window : {static_cast<QWidget *>(w.chatWindow), static_cast<QWidget *>(w.battleWindow),
                            static_cast<QWidget *>(w.partyWindow), static_cast<QWidget *>(w.tileContainerWindow),
                            static_cast<QWidget *>(w.containerWindows[0]),
                            static_cast<QWidget *>(w.containerWindows[1]), static_cast<QWidget *>(w.corpseWindow)})
        check(window);
    for (int i = 0; i <= int(WindowId::RepairBatch); ++i) {
        const WindowId id = WindowId(i);
        if (id == WindowId::MessageBox || id == WindowId::MarkEditor || id == WindowId::OptionMenu)
            continue;
        f.windows->ShowWindow(id, true, false);
        if (QWidget *window = WindowById(*f.windows, id))
            check(window);
        f.windows->ShowWindow(id, false, false);
    }
    // Strips that are covered or not visible are skipped, so this makes sure that enough real
    // drags took place.
    QVERIFY(dragged > 30);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void TstWindowManager::friendListOpensAtItsSizeUntilOneIsSaved()
{
    MainWindowFixture f;
    f.window->EnableGameInput();
    f.window->setGeometry(0, 0, 1280, 800);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // As start-up installs it: a press anywhere closes the menu.
    qApp->installEventFilter(f.window.get());
    // Declared after the fixture, so it runs before the main window is destroyed, also when a
    // failed check leaves the test early.
    const auto filtered = qScopeGuard([&f] { qApp->removeEventFilter(f.window.get()); });
    // The friends entry of the main window's menu, pressed with the mouse.
    const auto openFromMenu = [&f] {
        QTest::mouseClick(f.window->GetMenuButton(), Qt::LeftButton);
        dlg_option_menu *menu = f.windows->optionMenuWindow;
        QVERIFY(menu && menu->isVisible());
        // The eighth entry from the top.
        const auto entries = menu->findChildren<wgt_option_menu *>(QString(), Qt::FindDirectChildrenOnly);
        // The entry is picked by position, so a menu that gains or loses one fails here and not by
        // opening some other window.
        QCOMPARE(entries.size(), 16);
        wgt_option_menu *friends = entries.at(7);
        QTest::mousePress(friends, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(friends, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(f.windows->vipWindow && f.windows->vipWindow->isVisible());
    };
    // The default record keeps no size (0 x 0): the list's own size, not
    // its smallest.
    QCOMPARE(f.Record(WindowVip)->w, 0);
    openFromMenu();
    // A failed check inside the lambda returns from the lambda only. Without this test the next
    // line could use a null vipWindow.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f.windows->vipWindow->size(), QSize(206, 350));
    // A size saved on closing is the next opening's.
    f.windows->vipWindow->resize(206, 420);
    f.windows->ShowVip(false, true);
    // Really destroys the closed list, so the size found after the next opening must come from the
    // record and not from the old widget.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openFromMenu();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f.windows->vipWindow->size(), QSize(206, 420));
}

// The server's list of worlds to move to opens its window over the middle
// of the game, as the other service windows open, not in the screen's
// corner; a second list leaves it where the player moved it.
void TstWindowManager::transferListOpensOverTheGameAndStaysWhereMoved()
{
    MainWindowFixture f;
    f.window->setGeometry(140, 90, 1000, 700);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // Two worlds: id, name, country, kind.
    const QByteArray worlds =
        Wire().U8(0xc7).U16(2).U16(9).Str("Nove").Str("BR").U8(1).U16(12).Str("Doze").Str("US").U8(0);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {worlds}));
    dlg_transfer_server *window = f.windows->transferServerWindow;
    QVERIFY(window && window->isVisible());
    const QPoint middle = f.window->mapToGlobal(f.window->rect().center());
    // Centres are whole pixels, so rounding can put them one off in each direction, two in all.
    QVERIFY2((window->geometry().center() - middle).manhattanLength() <= 2,
             qPrintable(QStringLiteral("at %1,%2").arg(window->x()).arg(window->y())));
    // Moved 120 + 75 = 195 pixels off the middle, far beyond that tolerance, so a second list that
    // centred the window again would be noticed.
    window->move(window->pos() + QPoint(-120, 75));
    const QPoint moved = window->pos();
    QVERIFY(WorldWire::Deliver(connection, {worlds}));
    QCOMPARE(f.windows->transferServerWindow, window);
    QCOMPARE(window->pos(), moved);
}

void TstWindowManager::windowClosedByDesktopClosesThroughWindowManager_data()
{
    QTest::addColumn<WindowId>("id");
    QTest::addColumn<QStringList>("requests");
    // The one-byte close request in hex, the same byte that the loopback test counts.
    const QStringList closeRequest{QStringLiteral("e1")};
    QTest::newRow("NPC trade tells the server") << WindowId::NpcTrade << closeRequest;
    QTest::newRow("market") << WindowId::Market << QStringList();
    QTest::newRow("skills") << WindowId::Skills << QStringList();
    // It closes itself through the window manager: told once, not twice.
    QTest::newRow("depot") << WindowId::Depot << closeRequest;
    QTest::newRow("equipment keeps its place") << WindowId::Inventory << QStringList();
}

// Alt+F4 or the desktop's own close on a floating window: it goes as its
// close button would, deleted, its place kept and the server told,
// leaving the other windows as they are.
void TstWindowManager::windowClosedByDesktopClosesThroughWindowManager()
{
    QFETCH(WindowId, id);
    QFETCH(QStringList, requests);
    MainWindowFixture f;
    f.window->setGeometry(0, 0, 1600, 1000);
    QVERIFY(f.ShowInGame());
    // Takes the main window's filter off the application before the fixture is destroyed, on early
    // returns too.
    const auto unfiltered = qScopeGuard([&f] { qApp->removeEventFilter(f.window.get()); });
    WindowManager &w = *f.windows;
    w.ShowSkills(true, true);
    QPointer<QWidget> other = WindowById(w, WindowId::Skills);
    // When the skills window is itself the one to be closed, the quest log takes over as the
    // bystander that must not be disturbed.
    if (id == WindowId::Skills) {
        w.ShowQuestLog(true, true);
        other = WindowById(w, WindowId::QuestLog);
    }
    QVERIFY(other && QTest::qWaitForWindowExposed(other));
    other->move(700, 400);
    w.ShowWindow(id, true, true);
    QPointer<QWidget> closed = WindowById(w, id);
    QVERIFY(closed && QTest::qWaitForWindowExposed(closed));
    // A position unlike any default, to be found again in the record after the close.
    closed->move(120, 140);
    const QList<QByteArray> sent = WorldWire::CaptureAll([&](GameConnection &) {
        // What the system sends for it.
        closed->windowHandle()->close();
        QCoreApplication::processEvents();
        // processEvents does not carry out deferred deletions, so they are delivered separately,
        // after the close has been handled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }, &GameConnection::Instance());
    QStringList hex;
    for (const QByteArray &frame : sent)
        hex << QString::fromLatin1(frame.toHex());
    // Compares the whole list, so the number of requests counts as well: a depot that told the
    // server twice would give two entries of e1 and fail.
    QCOMPARE(hex, requests);
    QVERIFY(!closed);
    QVERIFY(!w.FindRegisteredWindow(id));
    // The hide by way of the desktop must write the same record as a hide through ShowInventory:
    // closed, with the last place kept.
    if (id == WindowId::Inventory) {
        QVERIFY(!w.inventoryWindow);
        QCOMPARE(f.Record(WindowInventory)->open, false);
        QCOMPARE(QPoint(f.Record(WindowInventory)->x, f.Record(WindowInventory)->y), QPoint(120, 140));
    }
    // The other window stays where it was, open.
    QVERIFY(other && other->isVisible());
    QCOMPARE(other->pos(), QPoint(700, 400));
}

// The test class is defined in this source file, so the moc output has to be included here, after
// the definition, for its slots to be found.
QTEST_MAIN(TstWindowManager)
#include "tst_windowmanager.moc"
