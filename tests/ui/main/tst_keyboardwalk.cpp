// Held arrow keys walk the player through the local test server: a step at
// once, the next 200 ms later, then every 80 ms, never more than one walk
// request unanswered; a key pressed and released between two passes acts
// once, and two such keys act in turn, also two hotkey keys tapped closer
// together than the hotkeys' pace; a key held on acts once for its press
// however the keyboard repeats it, and one that closed a window shown with
// the mouse not at all; two keys walk diagonally, Control turns, Escape and
// Enter act once; an open context menu holds the mouse-button bindings, and
// SmartCast arms a spell on the press and casts it on the release; a step
// under a resting pointer takes the tooltip of what lay there; a refusal,
// a teleport or stairs drop the step queued before the key was let go; the
// number pad walks; a wall
// or a creature the server puts in the way stops the key and turns the
// route, and taken away again frees both. Keys are
// synthesized events through the application's filter, time is a manual
// clock, and the server's received requests are the evidence.
#include "ServedMainWindowTest.h"
#include "WorldWire.h"
#include "FieldWriter.h"

#include "base/Clock.h"
#include "core/OptionsFile.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "data/Item.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "fixtures/SampleDataSet.h"
#include "net/GameConnection.h"
#include "platform/HeldKeys.h"
#include "settings/HotkeySets.h"
#include "settings/Shortcut.h"
#include "ui/dialogs/character/dlg_skills.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/login/dlg_bug_repot.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/settings/dlg_option_menu.h"
#include "ui/dialogs/settings/dlg_options.h"
#include "ui/dialogs/settings/wgt_option_menu.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "world/Creature.h"
#include "ui/main/WindowTable.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "world/GameMap.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

class TstKeyboardWalk : public ServedMainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void heldArrowStepsAtOnceThenAfter200ThenEvery80Ms();
    void heldArrowKeepsItsPaceWhenWallClockJumps_data();
    void heldArrowKeepsItsPaceWhenWallClockJumps();
    void keyNamedAnewAtItsReleaseIsNotLeftHeld();
    void tapBetweenTwoPassesActsOnce_data();
    void tapBetweenTwoPassesActsOnce();
    void twoTapsBetweenTwoPassesActInTurn();
    void twoHotkeyKeysTappedCloseTogetherAreBothUsed_data();
    void twoHotkeyKeysTappedCloseTogetherAreBothUsed();
    void heldKeyActsOncePerPressThroughAutoRepeat_data();
    void heldKeyActsOncePerPressThroughAutoRepeat();
    void keyThatClosedItsWindowDoesNotActThroughAutoRepeat_data();
    void keyThatClosedItsWindowDoesNotActThroughAutoRepeat();
    void stepAskedWhilePendingFollowsServerAnswer();
    void twoHeldKeysWalkDiagonally_data();
    void twoHeldKeysWalkDiagonally();
    void threeHeldArrowsWalkTheNewest();
    void controlWithArrowTurnsWithoutWalking();
    void turnDuringStepKeepsPlayerOnItsPath();
    void escapeClosesLootWindowFirst();
    void controlTTakesAllFromTheShownLoot();
    void escapeDropsUseTargetOrSendsCancel_data();
    void escapeDropsUseTargetOrSendsCancel();
    void enterOpensChatLineForOneLine();
    void walkPathChecksOnlySingleSteps_data();
    void walkPathChecksOnlySingleSteps();
    void walkStoppedWithRetryPlansRouteAgain();
    void clickOnMapWalksThere();
    void clickRightAfterAMoveThatCutAStepFindsTheCellUnderIt_data();
    void clickRightAfterAMoveThatCutAStepFindsTheCellUnderIt();
    void highlightFollowsWhatMovesUnderARestingPointer_data();
    void highlightFollowsWhatMovesUnderARestingPointer();
    void mapTooltipGoesWhenAStepMovesTheMapUnderARestingPointer();
    void heldMouseButtonUsesItemHotkeyEvery50Ms_data();
    void heldMouseButtonUsesItemHotkeyEvery50Ms();
    void openContextMenuHoldsMouseBindings_data();
    void openContextMenuHoldsMouseBindings();
    void smartCastArmsOnPressAndCastsOnRelease_data();
    void smartCastArmsOnPressAndCastsOnRelease();
    void answerThatEndsTheWalkDropsTheQueuedStep_data();
    void answerThatEndsTheWalkDropsTheQueuedStep();
    void numberPadKeysWalk_data();
    void numberPadKeysWalk();
    void stepsAndRoutesFollowWhatTheServerChanges_data();
    void stepsAndRoutesFollowWhatTheServerChanges();

private:
    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Release(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void AnswerStepEast(const Position &to);
    // The server ends the walk (walk stopped, no retry).
    void StopWalk();
    // The shortcuts, none bound but the skills window on K.
    OptionsFile &BindOnlySkillsToK();
    // Rows of the server's answers that move the player off a step: a
    // teleport far away, and stairs down to below (the floor that comes
    // into reach, then the whole window of floors 7 to 10).
    void AddJumpRows(const Position &below);

    QTemporaryDir m_data;
};

void TstKeyboardWalk::initTestCase()
{
    QVERIFY(WorldFixture::LoadData());
    // The sample spells, for the spell hotkeys.
    const QString gamedata = m_data.filePath(QStringLiteral("gamedata"));
    QVERIFY(SampleData::Write(gamedata));
    SpellTable::Instance().SetFolder(gamedata);
    QVERIFY(SpellTable::Instance().Load());
    QVERIFY(EnterWorld());
}

void TstKeyboardWalk::cleanupTestCase() { LeaveWorld(); }

// Each test starts on the centre of a freshly described map, nothing held.
void TstKeyboardWalk::init()
{
    m_main->window->pendingUseMode = 0;
    QVERIFY(DescribeAfresh());
    QCOMPARE(m_player->GetPosition(), kCentre);
    Requests();
}

void TstKeyboardWalk::cleanup()
{
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Escape, Qt::Key_Return})
        Release(key);
    Release(Qt::Key_Control);
    Release(Qt::Key_Shift);
}

void TstKeyboardWalk::Press(int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent event(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(m_main->window.get(), &event);
}

void TstKeyboardWalk::Release(int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent event(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(m_main->window.get(), &event);
}

void TstKeyboardWalk::AnswerStepEast(const Position &to)
{
    m_scene.server.SendToWorld(TestServer::Frame(WorldScene::StepEast(to, SceneTypes()) + WorldScene::WorldLight(61, 0)));
    QVERIFY(PumpUntil(GameConnection::Instance(),
                      [&] { return m_player->GetPosition() == to && !PlayerSession::Instance().walking; }));
}

OptionsFile &TstKeyboardWalk::BindOnlySkillsToK()
{
    OptionsFile &options = m_main->state->options;
    options.SetDefaultShortcuts();
    for (const std::shared_ptr<Shortcut> &shortcut : options.Shortcuts())
        shortcut->ClearBinding();
    options.GetShortcut(10)->key = Qt::Key_K;
    return options;
}

void TstKeyboardWalk::heldArrowStepsAtOnceThenAfter200ThenEvery80Ms()
{
    MainWindow &w = *m_main->window;
    Press(Qt::Key_Right);
    w.PollHeldKeys();
    QCOMPARE(Requests(), QStringList{"200102"});
    AnswerStepEast(Position(501, 400, 7));
    // The server's answer starts the step animation, not the key.
    QCOMPARE(w.walkAnimationActive, 1);
    QCOMPARE(w.walkDirection, quint8(2));

    m_clock.AdvanceMs(200);
    w.PollHeldKeys();
    QVERIFY(Requests().isEmpty());
    m_clock.AdvanceMs(1);
    w.PollHeldKeys();
    QCOMPARE(Requests(), QStringList{"200102"});
    AnswerStepEast(Position(502, 400, 7));

    m_clock.AdvanceMs(80);
    w.PollHeldKeys();
    QVERIFY(Requests().isEmpty());
    m_clock.AdvanceMs(1);
    w.PollHeldKeys();
    QCOMPARE(Requests(), QStringList{"200102"});
}

void TstKeyboardWalk::heldArrowKeepsItsPaceWhenWallClockJumps_data()
{
    QTest::addColumn<qint64>("jumpMs");
    QTest::newRow("set back an hour") << qint64(-3600000);
    QTest::newRow("set forward an hour") << qint64(3600000);
}

// The system clock changed between two steps: the held key still steps
// 200 ms after the first, neither an hour later nor at once.
void TstKeyboardWalk::heldArrowKeepsItsPaceWhenWallClockJumps()
{
    QFETCH(qint64, jumpMs);
    MainWindow &w = *m_main->window;
    Press(Qt::Key_Right);
    w.PollHeldKeys();
    QCOMPARE(Requests(), QStringList{"200102"});
    AnswerStepEast(Position(501, 400, 7));

    m_clock.JumpSystemMs(jumpMs);
    const auto restore = qScopeGuard([&] { m_clock.JumpSystemMs(-jumpMs); });
    m_clock.AdvanceMs(200);
    w.PollHeldKeys();
    QVERIFY(Requests().isEmpty());
    m_clock.AdvanceMs(1);
    w.PollHeldKeys();
    QCOMPARE(Requests(), QStringList{"200102"});
}

void TstKeyboardWalk::keyNamedAnewAtItsReleaseIsNotLeftHeld()
{
    MainWindow &w = *m_main->window;
    // As X11 reports Shift and then Alt (its keys 50 and 64): the Alt key
    // under Shift comes as Meta and, Shift let go, goes as Alt.
    const auto send = [&](QEvent::Type type, int key, Qt::KeyboardModifiers mods, quint32 scan) {
        QKeyEvent event(type, key, mods, scan, 0, 0);
        QApplication::sendEvent(m_main->window.get(), &event);
    };
    send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50);
    send(QEvent::KeyPress, Qt::Key_Meta, Qt::ShiftModifier | Qt::AltModifier, 64);
    send(QEvent::KeyRelease, Qt::Key_Shift, Qt::AltModifier, 50);
    send(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, 64);
    w.PollHeldKeys();
    m_clock.AdvanceMs(500);
    w.PollHeldKeys();
    QVERIFY(HeldKeys::Instance().IsEmpty());
    QVERIFY(w.pressedKeys.empty());
    Requests();
}

void TstKeyboardWalk::tapBetweenTwoPassesActsOnce_data()
{
    // The key pressed and released before the pass, whether it goes to the
    // game view (where the focus lies in play, so the events travel up
    // through the window's widgets) or to the window itself, whether a
    // window that holds the keyboard opens after the tap, and what the pass
    // does.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("toView");
    QTest::addColumn<bool>("heldByWindow");
    QTest::addColumn<bool>("skills");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("K opens the skills window") << int(Qt::Key_K) << false << false << false << true << QStringList();
    QTest::newRow("K on the game view") << int(Qt::Key_K) << false << true << false << true << QStringList();
    // Control let go before the pass too: the binding of Control and K.
    QTest::newRow("Control and K") << int(Qt::Key_K) << true << true << false << true << QStringList();
    QTest::newRow("an arrow makes one step") << int(Qt::Key_Right) << false << false << false << false
                                             << QStringList{"200102"};
    QTest::newRow("an arrow on the game view") << int(Qt::Key_Right) << false << true << false << false
                                               << QStringList{"200102"};
    QTest::newRow("K, then a window holds the keyboard") << int(Qt::Key_K) << false << false << true << false
                                                         << QStringList();
}

void TstKeyboardWalk::tapBetweenTwoPassesActsOnce()
{
    QFETCH(int, key);
    QFETCH(bool, control);
    QFETCH(bool, toView);
    QFETCH(bool, heldByWindow);
    QFETCH(bool, skills);
    QFETCH(QStringList, requests);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    OptionsFile &options = BindOnlySkillsToK();
    options.GetShortcut(10)->control = control;
    QVERIFY(!windows.skillsWindow);
    QWidget box;
    QWidget *target = toView ? w.GetGameArea() : &w;
    if (control)
        QTest::keyPress(target, Qt::Key_Control);
    QTest::keyClick(target, Qt::Key(key), control ? Qt::ControlModifier : Qt::NoModifier);
    if (control)
        QTest::keyRelease(target, Qt::Key_Control);
    if (heldByWindow) {
        const WindowTableRow &row = *WindowTable::Find(WindowId::MessageBox);
        windows.TrackWindow(&box, WindowId::MessageBox, true, row.releasesKeys, row.allowsGameKeys);
        w.PollHeldKeys();
        windows.TrackWindow(&box, WindowId::MessageBox, false, row.releasesKeys, row.allowsGameKeys);
    }
    w.PollHeldKeys();
    const bool opened = windows.skillsWindow && windows.skillsWindow->isVisible();
    const QStringList sent = Requests();
    if (!requests.isEmpty())
        AnswerStepEast(Position(501, 400, 7));
    // Once: the later passes neither close the window again nor walk on.
    m_clock.AdvanceMs(500);
    w.PollHeldKeys();
    w.UpdateFrame(1000);
    const bool stillOpen = windows.skillsWindow && windows.skillsWindow->isVisible();
    const QStringList later = Requests();
    const bool forgotten = w.pressedKeys.empty();
    windows.ShowSkills(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    options.GetShortcut(10)->ClearBinding();
    QCOMPARE(opened, skills);
    QCOMPARE(stillOpen, skills);
    QCOMPARE(sent, requests);
    QVERIFY(later.isEmpty());
    QVERIFY(forgotten);
}

void TstKeyboardWalk::twoTapsBetweenTwoPassesActInTurn()
{
    // K, then an arrow, both pressed and released before a pass: the newer
    // steps, and K opens the skills window in the next pass.
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    OptionsFile &options = BindOnlySkillsToK();
    QWidget *view = w.GetGameArea();
    QTest::keyClick(view, Qt::Key_K);
    QTest::keyClick(view, Qt::Key_Right);
    w.PollHeldKeys();
    const bool openedFirst = windows.skillsWindow && windows.skillsWindow->isVisible();
    const QStringList first = Requests();
    if (!first.isEmpty())
        AnswerStepEast(Position(501, 400, 7));
    m_clock.AdvanceMs(1);
    w.PollHeldKeys();
    const bool opened = windows.skillsWindow && windows.skillsWindow->isVisible();
    m_clock.AdvanceMs(500);
    w.PollHeldKeys();
    const QStringList later = Requests();
    const bool stillOpen = windows.skillsWindow && windows.skillsWindow->isVisible();
    const bool forgotten = w.pressedKeys.empty() && w.tappedKeys.empty();
    windows.ShowSkills(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    options.GetShortcut(10)->ClearBinding();
    QCOMPARE(first, QStringList{"200102"});
    QVERIFY(!openedFirst);
    QVERIFY(opened);
    QVERIFY(stillOpen);
    QVERIFY(later.isEmpty());
    QVERIFY(forgotten);
}

void TstKeyboardWalk::twoHotkeyKeysTappedCloseTogetherAreBothUsed_data()
{
    // How many passes, 16 ms apart, lie between the two taps.
    QTest::addColumn<int>("passesBetween");
    QTest::newRow("both before one pass") << 0;
    QTest::newRow("the second in the next pass") << 1;
    QTest::newRow("the second two passes later") << 2;
}

void TstKeyboardWalk::twoHotkeyKeysTappedCloseTogetherAreBothUsed()
{
    // F1 and F2, each pressed and released within the 50 ms that part two
    // hotkey uses: each is used once, in turn.
    QFETCH(int, passesBetween);
    MainWindow &w = *m_main->window;
    OptionsFile &options = BindOnlySkillsToK();
    HotkeySets &sets = m_main->state->hotkeys;
    Hotkey &first = *sets.GetHotkey(1);
    first = Hotkey(1);
    first.item = 0x1234;
    first.usage = 1;
    first.key = Qt::Key_F1;
    Hotkey &second = *sets.GetHotkey(2);
    second = Hotkey(2);
    second.item = 0x5678;
    second.usage = 1;
    second.key = Qt::Key_F2;
    QWidget *view = w.GetGameArea();
    QTest::keyClick(view, Qt::Key_F1);
    for (int i = 0; i < passesBetween; ++i) {
        w.PollHeldKeys();
        m_clock.AdvanceMs(16);
    }
    QTest::keyClick(view, Qt::Key_F2);
    for (int i = 0; i < 10; ++i) {
        w.PollHeldKeys();
        m_clock.AdvanceMs(16);
    }
    QStringList sent = Requests();
    sent.sort();
    const bool forgotten = w.pressedKeys.empty() && w.tappedKeys.empty();
    first = Hotkey(1);
    second = Hotkey(2);
    options.GetShortcut(10)->ClearBinding();
    QCOMPARE(sent, (QStringList{"9934120000", "9978560000"}));
    QVERIFY(forgotten);
}

void TstKeyboardWalk::heldKeyActsOncePerPressThroughAutoRepeat_data()
{
    // The key held down, the shortcut action bound to it (-1 none), the
    // window its press shows, what the press sends, and what a new press
    // after the release sends (a window goes again; this server never
    // answers the sheet, which is asked for again).
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("again");
    QTest::newRow("K shows the skills window") << int(Qt::Key_K) << 10 << "skills" << QStringList() << QStringList();
    QTest::newRow("O shows the options") << int(Qt::Key_O) << 20 << "options" << QStringList() << QStringList();
    QTest::newRow("R shows the bug report") << int(Qt::Key_R) << 21 << "bug report" << QStringList()
                                            << QStringList();
    QTest::newRow("I asks for the character sheet") << int(Qt::Key_I) << 8 << QString() << QStringList{"b7"}
                                                    << QStringList{"b7"};
    QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << -1 << QString() << QStringList{"d0"}
                                    << QStringList{"d0"};
}

void TstKeyboardWalk::heldKeyActsOncePerPressThroughAutoRepeat()
{
    QFETCH(int, key);
    QFETCH(int, action);
    QFETCH(QString, window);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, again);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    OptionsFile &options = BindOnlySkillsToK();
    options.GetShortcut(10)->ClearBinding();
    if (action >= 0)
        options.GetShortcut(action)->key = key;
    const auto shown = [&]() -> QWidget * {
        QWidget *named = nullptr;
        if (window == QLatin1String("skills"))
            named = windows.skillsWindow;
        else if (window == QLatin1String("options"))
            named = windows.optionsWindow;
        else if (window == QLatin1String("bug report"))
            named = windows.bugRepotWindow;
        return named && named->isVisible() ? named : nullptr;
    };
    // The keys go where the keyboard is: the window the press showed, else
    // the main window.
    const auto send = [&](QEvent::Type type, bool autoRepeat) {
        QWidget *to = shown() ? shown() : static_cast<QWidget *>(&w);
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(to, &event);
    };
    send(QEvent::KeyPress, false);
    w.PollHeldKeys();
    const QStringList sent = Requests();
    QCOMPARE(shown() != nullptr, !window.isEmpty());
    // Held on, the keyboard repeats it as X11 does: a release and a press,
    // both marked as repeats.
    bool stillShown = true;
    for (int i = 0; i < 4; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
        m_clock.AdvanceMs(100);
        w.PollHeldKeys();
        stillShown = stillShown && (window.isEmpty() || shown() != nullptr);
    }
    const QStringList repeated = Requests();
    send(QEvent::KeyRelease, false);
    // Pressed anew, it acts again: the window goes.
    send(QEvent::KeyPress, false);
    w.PollHeldKeys();
    send(QEvent::KeyRelease, false);
    const QStringList anew = Requests();
    const bool gone = shown() == nullptr;
    windows.ShowSkills(false, true);
    windows.ShowOptions(false, true);
    windows.ShowBugRepot(false, true, QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (action >= 0)
        options.GetShortcut(action)->ClearBinding();
    QCOMPARE(sent, requests);
    QVERIFY(stillShown);
    QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(QLatin1Char(' '))));
    QCOMPARE(anew, again);
    QVERIFY(gone);
}

void TstKeyboardWalk::keyThatClosedItsWindowDoesNotActThroughAutoRepeat_data()
{
    // The option menu's entry that shows the window, the window's key and
    // its shortcut action, and the key pressed in the window to close it:
    // its own or Escape.
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("closer");
    QTest::newRow("K closes the skills window") << 2 << int(Qt::Key_K) << 10 << "skills" << int(Qt::Key_K);
    QTest::newRow("O closes the options") << 14 << int(Qt::Key_O) << 20 << "options" << int(Qt::Key_O);
    QTest::newRow("R closes the bug report") << 15 << int(Qt::Key_R) << 21 << "bug report" << int(Qt::Key_R);
    QTest::newRow("Escape closes the options") << 14 << int(Qt::Key_O) << 20 << "options" << int(Qt::Key_Escape);
}

void TstKeyboardWalk::keyThatClosedItsWindowDoesNotActThroughAutoRepeat()
{
    QFETCH(int, entry);
    QFETCH(int, key);
    QFETCH(int, action);
    QFETCH(QString, window);
    QFETCH(int, closer);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    OptionsFile &options = BindOnlySkillsToK();
    options.GetShortcut(10)->ClearBinding();
    options.GetShortcut(action)->key = key;
    const auto shown = [&]() -> QWidget * {
        QWidget *named = window == QLatin1String("skills")    ? static_cast<QWidget *>(windows.skillsWindow)
                         : window == QLatin1String("options") ? static_cast<QWidget *>(windows.optionsWindow)
                                                              : static_cast<QWidget *>(windows.bugRepotWindow);
        return named && named->isVisible() ? named : nullptr;
    };
    // The keys go where the keyboard is: the window while it is shown, else
    // the main window.
    const auto send = [&](int k, QEvent::Type type, bool autoRepeat) {
        QWidget *to = shown() ? shown() : static_cast<QWidget *>(&w);
        QKeyEvent event(type, k, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(to, &event);
    };
    // Shown with the mouse: the menu button, then the window's entry.
    QTest::mouseClick(w.GetMenuButton(), Qt::LeftButton);
    QVERIFY(windows.optionMenuWindow);
    const QList<wgt_option_menu *> entries =
        windows.optionMenuWindow->findChildren<wgt_option_menu *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(entry < entries.size());
    QTest::mousePress(entries[entry], Qt::LeftButton);
    QTest::mouseRelease(entries[entry], Qt::LeftButton);
    windows.ShowOptionMenu(false);
    const bool opened = shown() != nullptr;
    Requests();

    // The closing key, held on: the window goes with its press, and the
    // repeats, as X11 sends them, then reach the main window.
    send(closer, QEvent::KeyPress, false);
    const bool closed = shown() == nullptr;
    bool stayedClosed = true;
    for (int i = 0; i < 4; ++i) {
        send(closer, QEvent::KeyRelease, true);
        send(closer, QEvent::KeyPress, true);
        m_clock.AdvanceMs(100);
        w.PollHeldKeys();
        stayedClosed = stayedClosed && shown() == nullptr;
    }
    const QStringList repeated = Requests();
    send(closer, QEvent::KeyRelease, false);
    // Pressed anew in the game, the window's key shows it again.
    send(key, QEvent::KeyPress, false);
    w.PollHeldKeys();
    send(key, QEvent::KeyRelease, false);
    const bool shownAnew = shown() != nullptr;
    windows.ShowSkills(false, true);
    windows.ShowOptions(false, true);
    windows.ShowBugRepot(false, true, QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    options.GetShortcut(action)->ClearBinding();
    QVERIFY(opened);
    QVERIFY(closed);
    QVERIFY(stayedClosed);
    QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(QLatin1Char(' '))));
    QVERIFY(shownAnew);
}

void TstKeyboardWalk::stepAskedWhilePendingFollowsServerAnswer()
{
    MainWindow &w = *m_main->window;
    Press(Qt::Key_Right);
    w.PollHeldKeys();
    m_clock.AdvanceMs(500);
    w.PollHeldKeys();
    w.UpdateFrame(1000);
    QCOMPARE(Requests(), QStringList{"200102"});
    QCOMPARE(PlayerSession::Instance().queuedStep, quint8(2));

    // Released meanwhile: the queued step is still taken.
    Release(Qt::Key_Right);
    AnswerStepEast(Position(501, 400, 7));
    w.UpdateFrame(1000);
    QCOMPARE(Requests(), QStringList{"200102"});
    QCOMPARE(PlayerSession::Instance().queuedStep, quint8(0));
}

void TstKeyboardWalk::twoHeldKeysWalkDiagonally_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("right and up") << int(Qt::Key_Right) << int(Qt::Key_Up) << 0 << QStringList{"200108"};
    QTest::newRow("up and right") << int(Qt::Key_Up) << int(Qt::Key_Right) << 0 << QStringList{"200108"};
    QTest::newRow("right and down") << int(Qt::Key_Right) << int(Qt::Key_Down) << 0 << QStringList{"200106"};
    QTest::newRow("left and up") << int(Qt::Key_Left) << int(Qt::Key_Up) << 0 << QStringList{"200107"};
    QTest::newRow("down and left") << int(Qt::Key_Down) << int(Qt::Key_Left) << 0 << QStringList{"200105"};
    QTest::newRow("shift held") << int(Qt::Key_Right) << int(Qt::Key_Up) << int(Qt::Key_Shift) << QStringList();
}

void TstKeyboardWalk::twoHeldKeysWalkDiagonally()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, modifier);
    QFETCH(QStringList, requests);
    if (modifier)
        Press(modifier, Qt::ShiftModifier);
    Press(first);
    Press(second);
    m_main->window->PollHeldKeys();
    QCOMPARE(Requests(), requests);
}

void TstKeyboardWalk::threeHeldArrowsWalkTheNewest()
{
    Press(Qt::Key_Right);
    Press(Qt::Key_Up);
    Press(Qt::Key_Down);
    m_main->window->PollHeldKeys();
    QCOMPARE(Requests(), QStringList{"200103"});
}

void TstKeyboardWalk::controlWithArrowTurnsWithoutWalking()
{
    MainWindow &w = *m_main->window;
    Press(Qt::Key_Control, Qt::ControlModifier);
    Press(Qt::Key_Up, Qt::ControlModifier);
    w.PollHeldKeys();
    // The turn obeys the walk delay like a step.
    m_clock.AdvanceMs(150);
    w.PollHeldKeys();
    QCOMPARE(Requests(), QStringList{"2101"});
}

// A turn the server confirms while a step is still drawn changes where the
// player looks, not the way it walks: the player stays on the middle cell
// and the grid goes on sliding east.
void TstKeyboardWalk::turnDuringStepKeepsPlayerOnItsPath()
{
    MainWindow &w = *m_main->window;
    Press(Qt::Key_Right);
    w.PollHeldKeys();
    Release(Qt::Key_Right);
    QCOMPARE(Requests(), QStringList{"200102"});
    AnswerStepEast(Position(501, 400, 7));
    const int stepMs = m_player->GetFrameDuration();
    QCOMPARE(stepMs, 454);  // speed 220 on ground of speed 100

    m_clock.AdvanceMs(250);
    Press(Qt::Key_Control, Qt::ControlModifier);
    Press(Qt::Key_Up, Qt::ControlModifier);
    w.PollHeldKeys();
    Release(Qt::Key_Up, Qt::ControlModifier);
    Release(Qt::Key_Control);
    QCOMPARE(Requests(), QStringList{"2101"});
    m_scene.server.SendToWorld(TestServer::Frame(Wire().U8(0x31).U32(m_player->GetId()).U8(1)));
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_player->GetDirection() == 1; }));

    m_clock.AdvanceMs(50);
    w.UpdateFrame(1000);
    QCOMPARE(m_player->GetState(), 'W');
    const int k = 42;  // 300 ms of 454 ms of a 64-pixel step, rounded
    QCOMPARE(w.GetMapPixelOffset(), QPoint(-k, 0));
    // Where the player is drawn: its cell from the view centre, the grid's
    // shift and its own step offset together.
    const Position cell = m_player->GetTilePosition();
    const Position centre = w.GetViewCentre();
    const QPoint drawn((int(cell.x) - int(centre.x)) * 64 + w.GetMapPixelOffset().x() + w.GetWalkOffsetX(),
                       (int(cell.y) - int(centre.y)) * 64 + w.GetMapPixelOffset().y() + w.GetWalkOffsetY());
    QCOMPARE(drawn, QPoint(0, 0));

    // The step ends on the cell it went to, the view centred there.
    m_clock.AdvanceMs(stepMs);
    w.UpdateFrame(1000);
    QCOMPARE(m_player->GetTilePosition(), Position(501, 400, 7));
    QCOMPARE(w.GetViewCentre(), Position(501, 400, 7));
    QCOMPARE(w.GetMapPixelOffset(), QPoint());
}

void TstKeyboardWalk::escapeClosesLootWindowFirst()
{
    MainWindow &w = *m_main->window;
    dlg_corpse *loot = m_main->windows->corpseWindow;
    QVERIFY(loot);
    loot->show();
    Press(Qt::Key_Escape);
    w.PollHeldKeys();
    QVERIFY(!loot->isVisible());
    QCOMPARE(Requests(), QStringList{"8107"});
    // Still down on the next pass: the cancel follows, once.
    w.PollHeldKeys();
    w.PollHeldKeys();
    QCOMPARE(Requests(), QStringList{"d0"});
}

// Control+T with the server's loot shown takes all and hides it; with no
// loot shown it acts on the player's own tile.
void TstKeyboardWalk::controlTTakesAllFromTheShownLoot()
{
    MainWindow &w = *m_main->window;
    m_main->state->options.SetDefaultShortcuts();
    dlg_corpse *loot = m_main->windows->corpseWindow;
    QVERIFY(loot && !loot->isVisible());
    // 0x85: the dead look (a 'T' container), open, one record of 5 coins.
    m_scene.server.SendToWorld(TestServer::Frame(
        Wire().U8(0x85).U32(WorldFixture::Outfit).U8(1).U8(1).U16(WorldFixture::Coins).U8(5).U8(0).Bytes()));
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return loot->isVisible(); }));
    QCOMPARE(int(loot->GetRows().size()), 1);
    const auto controlT = [&] {
        Press(Qt::Key_Control, Qt::ControlModifier);
        Press(Qt::Key_T, Qt::ControlModifier);
        w.PollHeldKeys();
        Release(Qt::Key_T, Qt::ControlModifier);
        Release(Qt::Key_Control);
        w.PollHeldKeys();
    };
    controlT();
    QVERIFY(!loot->isVisible());
    QCOMPARE(Requests(), QStringList{"93"});
    // 0x95 with the player's place: x 500, y 400, floor 7.
    controlT();
    QCOMPARE(Requests(), QStringList{"95f401900107"});
}

void TstKeyboardWalk::escapeDropsUseTargetOrSendsCancel_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("modeAfter");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("use with target") << 1 << 0 << QStringList();
    QTest::newRow("spell target") << 2 << 2 << QStringList{"d0"};
    QTest::newRow("goto pick") << 3 << 3 << QStringList{"d0"};
    QTest::newRow("nothing pending") << 0 << 0 << QStringList{"d0"};
}

void TstKeyboardWalk::escapeDropsUseTargetOrSendsCancel()
{
    QFETCH(int, mode);
    QFETCH(int, modeAfter);
    QFETCH(QStringList, requests);
    MainWindow &w = *m_main->window;
    w.pendingUseMode = mode;
    Press(Qt::Key_Escape);
    w.PollHeldKeys();
    QCOMPARE(w.pendingUseMode, modeAfter);
    QCOMPARE(Requests(), requests);
    QVERIFY(w.pressedKeys.empty());
}

void TstKeyboardWalk::enterOpensChatLineForOneLine()
{
    MainWindow &w = *m_main->window;
    dlg_chat *chat = m_main->windows->chatWindow;
    QVERIFY(chat);
    chat->show();
    chat->SetInputEnabled(0);
    Press(Qt::Key_Return);
    w.PollHeldKeys();
    QCOMPARE(chat->GetInputState(), 2);
    // The server hears the line close and open.
    QCOMPARE(Requests(), QStringList({"5000", "5001"}));
    // Typing does not walk.
    Release(Qt::Key_Return);
    Press(Qt::Key_Up);
    w.PollHeldKeys();
    QVERIFY(Requests().isEmpty());
    Press(Qt::Key_Return);
    w.PollHeldKeys();
    QCOMPARE(chat->GetInputState(), 0);
    // Opened by its lock button, the line stays open after Enter.
    chat->SetInputEnabled(1);
    Release(Qt::Key_Return);
    Press(Qt::Key_Return);
    w.PollHeldKeys();
    QCOMPARE(chat->GetInputState(), 1);
    chat->SetInputEnabled(0);
    chat->hide();
    Requests();
}

void TstKeyboardWalk::walkPathChecksOnlySingleSteps_data()
{
    QTest::addColumn<QVector<int>>("path");
    QTest::addColumn<int>("health");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("one step") << QVector<int>{3} << 100 << QStringList{"200103"};
    QTest::newRow("one step of a dead player") << QVector<int>{3} << 0 << QStringList();
    QTest::newRow("invalid direction") << QVector<int>{9} << 100 << QStringList();
    QTest::newRow("three steps go whole") << QVector<int>{3, 3, 9} << 100 << QStringList{"2003030309"};
    QTest::newRow("empty path") << QVector<int>{} << 100 << QStringList();
}

void TstKeyboardWalk::walkPathChecksOnlySingleSteps()
{
    QFETCH(QVector<int>, path);
    QFETCH(int, health);
    QFETCH(QStringList, requests);
    m_player->SetHealthPercent(uint8_t(health));
    std::vector<uint8_t> steps;
    for (int d : path)
        steps.push_back(uint8_t(d));
    m_main->window->autoWalkActive = true;
    m_main->window->SendWalkPath(steps);
    m_player->SetHealthPercent(100);
    QCOMPARE(Requests(), requests);
    // A keyboard step ends a click-to-walk.
    QCOMPARE(m_main->window->autoWalkActive, requests.isEmpty());
}

void TstKeyboardWalk::walkStoppedWithRetryPlansRouteAgain()
{
    MainWindow &w = *m_main->window;
    w.WalkTo(Position(503, 400, 7));
    QCOMPARE(Requests(), QStringList{"2003020202"});
    QVERIFY(w.autoWalkActive);
    // Nothing else while the route is unanswered.
    w.WalkTo(Position(503, 400, 7));
    QVERIFY(Requests().isEmpty());

    auto stopped = [&](std::uint8_t retry) {
        QByteArray m;
        TestServer::PutU8(m, 0x41);
        TestServer::PutU16(m, 501);
        TestServer::PutU16(m, 400);
        TestServer::PutU8(m, 7);
        TestServer::PutU8(m, retry);
        m_scene.server.SendToWorld(TestServer::Frame(m + WorldScene::WorldLight(62 + retry, 0)));
        QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == 62 + retry; }));
    };
    stopped(1);
    QCOMPARE(Requests(), QStringList{"2003020202"});
    stopped(0);
    QVERIFY(Requests().isEmpty());
    QVERIFY(!w.autoWalkActive);
    QVERIFY(!PlayerSession::Instance().walking);
}

void TstKeyboardWalk::clickOnMapWalksThere()
{
    MainWindow &w = *m_main->window;
    QWidget *view = w.GetGameArea();
    const int t = w.GetTileSize();
    // Column 13, row 6 of the view is three tiles east of the player.
    const QPointF at(13 * t + 1, 6 * t + 1);
    const QPoint global = view->mapToGlobal(at.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QCOMPARE(w.itemDragState, 1);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    QCOMPARE(w.itemDragState, 0);
    QCOMPARE(Requests(), QStringList{"2003020202"});
    QCOMPARE(w.autoWalkTarget, Position(503, 400, 7));
}

void TstKeyboardWalk::AddJumpRows(const Position &below)
{
    const Position far(520, 410, 7);
    QTest::newRow("teleport") << WorldScene::MapDescription(3, far, SceneTypes(), m_player->GetId(), kMonster, false)
                              << far;
    const QByteArray whole = WorldScene::MapDescription(3, below, SceneTypes(), m_player->GetId(), kMonster, false);
    FieldWriter stairs;
    stairs.U8(0x30).U32(0).U8(255).Pos(below);
    for (int i = 0; i < 24 * 16; ++i)
        stairs.U8(1).U8(1).U16(std::uint16_t(WorldFixture::Ground)).U8(0).U8(0);
    // Behind opcode, length, mode, area and centre come the tiles.
    stairs.Raw(whole.mid(15));
    QTest::newRow("stairs down") << stairs.bytes << below;
}

void TstKeyboardWalk::clickRightAfterAMoveThatCutAStepFindsTheCellUnderIt_data()
{
    // The server's answer that ends the step half way: a teleport far
    // away, and stairs down (a derived description: the floor that comes
    // into reach, then the whole window of floors 7 to 10).
    QTest::addColumn<QByteArray>("move");
    QTest::addColumn<Position>("arrival");
    AddJumpRows(Position(502, 401, 8));
}

// A step east is half drawn when the server moves the player elsewhere; a
// click before the next frame lands on the cell the view now shows under
// the pointer, three east of the arrival, not on its neighbour.
void TstKeyboardWalk::clickRightAfterAMoveThatCutAStepFindsTheCellUnderIt()
{
    QFETCH(QByteArray, move);
    QFETCH(Position, arrival);
    MainWindow &w = *m_main->window;
    Press(Qt::Key_Right);
    w.PollHeldKeys();
    Release(Qt::Key_Right);
    QCOMPARE(Requests(), QStringList{"200102"});
    AnswerStepEast(Position(501, 400, 7));
    m_clock.AdvanceMs(w.walkStepDuration / 2);
    w.UpdateFrame(1000);
    QVERIFY(w.walkOffsetX < -16);

    m_scene.server.SendToWorld(TestServer::Frame(move + WorldScene::WorldLight(64, 0)));
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == 64; }));
    QCOMPARE(m_player->GetPosition(), arrival);
    QCOMPARE(w.walkAnimationActive, 0);

    // Three quarters across column 13, the third cell east of the player.
    QWidget *view = w.GetGameArea();
    const int t = w.GetTileSize();
    const QPointF at(13 * t + 3 * t / 4, 6 * t + t / 2);
    const QPoint global = view->mapToGlobal(at.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    QCOMPARE(Requests(), QStringList{"2003020202"});
    QCOMPARE(w.autoWalkTarget, Position(arrival.x + 3, arrival.y, arrival.z));
}

void TstKeyboardWalk::highlightFollowsWhatMovesUnderARestingPointer_data()
{
    // What the server moves while the pointer rests on the rat, two cells
    // north of the player, and the creature then under the pointer.
    QTest::addColumn<QByteArray>("move");
    QTest::addColumn<quint32>("under");
    QTest::newRow("the rat walks away")
        << WorldScene::CreatureMove(kMonster, Position(500, 398, 7), Position(501, 398, 7)) << 0u;
    // Another monster two cells north of the arrival.
    const quint32 wolf = 0x40000031;
    QTest::newRow("teleported beside another")
        << WorldScene::MapDescription(3, Position(520, 410, 7), SceneTypes(), m_player->GetId(), wolf, false)
        << wolf;
}

// The highlight (the white mark on the map, the battle list's frame) names
// the creature under the pointer once the next frame is drawn, not the one
// the pointer came to before the map moved under it.
void TstKeyboardWalk::highlightFollowsWhatMovesUnderARestingPointer()
{
    QFETCH(QByteArray, move);
    QFETCH(quint32, under);
    MainWindow &w = *m_main->window;
    QWidget *area = w.GetGameArea();
    const int t = w.GetTileSize();
    const QPoint at(10 * t + t / 2, 4 * t + t / 2);
    QEnterEvent enter(at, at, area->mapToGlobal(at));
    QApplication::sendEvent(area, &enter);
    QCOMPARE(m_main->state->GetHighlightedCreature(), quint32(kMonster));

    m_scene.server.SendToWorld(TestServer::Frame(move + WorldScene::WorldLight(65, 0)));
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == 65; }));
    w.UpdateFrame(1000);
    QCOMPARE(m_main->state->GetHighlightedCreature(), under);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(area, &leave);
    m_main->state->SetHighlightedCreature(0);
}

// The pointer rests on the chair east of the player (given a name for the
// while, so that it has a tooltip); the server's step east brings the plain
// ground under the pointer, and the chair's tooltip goes with the step.
void TstKeyboardWalk::mapTooltipGoesWhenAStepMovesTheMapUnderARestingPointer()
{
    ItemType *chair = ItemTypeDatabase::Instance().FindType(WorldFixture::Chair);
    QVERIFY(chair);
    chair->nameTextId = 30001;
    MainWindow &w = *m_main->window;
    const auto restore = qScopeGuard([&] {
        chair->nameTextId = 0;
        w.HideTooltip();
    });
    QWidget *area = w.GetGameArea();
    const int t = w.GetTileSize();
    const QPoint at(11 * t + t / 2, 6 * t + t / 2);
    QMouseEvent move(QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QHelpEvent rest(QEvent::ToolTip, at, area->mapToGlobal(at));
    QApplication::sendEvent(area, &rest);
    w.UpdateFrame(1000);
    w.UpdateTooltip();
    dlg_tooltip_game *tooltip = m_main->windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    QVERIFY(tooltip->GetItem());
    QCOMPARE(tooltip->GetItem()->GetTypeId(), quint32(WorldFixture::Chair));

    AnswerStepEast(Position(kCentre.x + 1, kCentre.y, kCentre.z));
    // The step's animation played out.
    m_clock.AdvanceMs(1000);
    w.UpdateFrame(1000000);
    w.UpdateTooltip();
    QVERIFY(!tooltip->isVisible());
}

void TstKeyboardWalk::heldMouseButtonUsesItemHotkeyEvery50Ms_data()
{
    // The system clock changed just after the press.
    QTest::addColumn<qint64>("jumpMs");
    QTest::newRow("clock left alone") << qint64(0);
    QTest::newRow("clock set back an hour") << qint64(-3600000);
    QTest::newRow("clock set forward an hour") << qint64(3600000);
}

void TstKeyboardWalk::heldMouseButtonUsesItemHotkeyEvery50Ms()
{
    QFETCH(qint64, jumpMs);
    MainWindow &w = *m_main->window;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const std::shared_ptr<Hotkey> potion = m_main->state->hotkeys.GetHotkey(0);
    QVERIFY(potion);
    potion->item = 0x6a;
    potion->mouseButton = 4;
    QWidget *view = w.GetGameArea();
    const QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at.toPoint()), Qt::BackButton, Qt::BackButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QCOMPARE(Requests(), QStringList{"996a000000"});
    m_clock.JumpSystemMs(jumpMs);
    const auto restore = qScopeGuard([&] { m_clock.JumpSystemMs(-jumpMs); });

    m_clock.AdvanceMs(49);
    w.PollHeldKeys();
    QVERIFY(Requests().isEmpty());
    m_clock.AdvanceMs(1);
    w.PollHeldKeys();
    QCOMPARE(Requests(), QStringList{"996a000000"});

    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at.toPoint()), Qt::BackButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    m_clock.AdvanceMs(100);
    w.PollHeldKeys();
    QVERIFY(Requests().isEmpty());
    potion->item = 0;
    potion->mouseButton = 0;
}

void TstKeyboardWalk::openContextMenuHoldsMouseBindings_data()
{
    // A potion hotkey on the back button, or the walk east action on the
    // forward button; pressed while the menu is open, or held from before.
    QTest::addColumn<bool>("walk");
    QTest::addColumn<bool>("heldBefore");
    QTest::newRow("potion pressed over the menu") << false << false;
    QTest::newRow("potion held from before stops") << false << true;
    QTest::newRow("walk pressed over the menu") << true << false;
}

void TstKeyboardWalk::openContextMenuHoldsMouseBindings()
{
    QFETCH(bool, walk);
    QFETCH(bool, heldBefore);
    MainWindow &w = *m_main->window;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const std::shared_ptr<Hotkey> potion = m_main->state->hotkeys.GetHotkey(0);
    QVERIFY(potion);
    // The shortcuts, none bound but walking east on the forward button.
    OptionsFile &options = m_main->state->options;
    options.SetDefaultShortcuts();
    for (const std::shared_ptr<Shortcut> &shortcut : options.Shortcuts())
        shortcut->ClearBinding();
    Qt::MouseButton button = Qt::BackButton;
    if (walk) {
        options.GetShortcut(1)->mouseButton = 5;
        button = Qt::ForwardButton;
    } else {
        potion->item = 0x6a;
        potion->mouseButton = 4;
    }
    const int t = w.GetTileSize();
    const QPoint player(10 * t + t / 2, 6 * t + t / 2);
    if (heldBefore) {
        Mouse(QEvent::MouseButtonPress, button, QPoint(10, 10));
        QCOMPARE(Requests(), QStringList{"996a000000"});
    }
    // Control and the right button on the player's own tile open the menu.
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, player, Qt::ControlModifier);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, player, Qt::ControlModifier);
    dlg_menu_context *menu = m_main->windows->contextMenu;
    QVERIFY(menu && menu->isVisible());
    if (!heldBefore)
        Mouse(QEvent::MouseButtonPress, button, QPoint(10, 10));
    for (int i = 0; i < 3; ++i) {
        m_clock.AdvanceMs(100);
        w.PollHeldKeys();
    }
    const QStringList sent = Requests();
    Mouse(QEvent::MouseButtonRelease, button, QPoint(10, 10));
    menu->hide();
    potion->item = 0;
    potion->mouseButton = 0;
    options.GetShortcut(1)->ClearBinding();
    QCOMPARE(sent, QStringList());
}

void TstKeyboardWalk::smartCastArmsOnPressAndCastsOnRelease_data()
{
    // The binding of the crosshair spell (a key or the back button), where
    // the binding comes up (a tile of the view, off the view with or
    // without a creature highlighted in the battle list, or after the next
    // hotkey set was chosen), and the cast that goes out.
    QTest::addColumn<bool>("key");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QStringList>("sent");
    // Fire wave, level 2, with the target of the crosshair (usage 4).
    const auto cast = [](quint32 id, quint16 x, quint16 y) {
        const QByteArray b = Wire().U8(0x91).U32(SampleData::FireWave).U8(2).U8(4).U32(id).Pos(x, y, 7);
        return QStringList{QString::fromLatin1(b.toHex())};
    };
    QTest::newRow("button, on a tile") << false << "tile" << cast(0, 503, 401);
    QTest::newRow("button, off the view on the highlighted creature")
        << false << "creature" << cast(kMonster, 500, 398);
    QTest::newRow("button, off the view, nothing highlighted") << false << "nothing" << QStringList();
    QTest::newRow("button, set changed") << false << "set" << QStringList();
    QTest::newRow("key, on a tile") << true << "tile" << cast(0, 503, 401);
    QTest::newRow("key, set changed") << true << "set" << QStringList();
    QTest::newRow("key tapped before the pass, on a tile") << true << "tap" << cast(0, 503, 401);
}

void TstKeyboardWalk::smartCastArmsOnPressAndCastsOnRelease()
{
    QFETCH(bool, key);
    QFETCH(QString, release);
    QFETCH(QStringList, sent);
    MainWindow &w = *m_main->window;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    m_main->state->settings.smartCast = true;
    m_main->state->hotkeys.current = 0;
    const std::shared_ptr<Hotkey> spell = m_main->state->hotkeys.GetHotkey(1);
    QVERIFY(spell);
    spell->spell = SampleData::FireWave;
    spell->spellLevel = 2;
    spell->usage = 4;
    if (key)
        spell->key = Qt::Key_F5;
    else
        spell->mouseButton = 4;
    const int t = w.GetTileSize();
    // Three tiles east of the player and one south.
    const QPoint tile(13 * t + t / 2, 7 * t + t / 2);
    QWidget *view = w.GetGameArea();
    QEnterEvent enter(QPointF(tile), QPointF(view->window()->mapFromGlobal(view->mapToGlobal(tile))),
                      QPointF(view->mapToGlobal(tile)));
    QApplication::sendEvent(view, &enter);
    // As a move over the creature would leave it.
    m_main->state->SetHighlightedCreature(release == QLatin1String("creature") ? kMonster : 0);
    const bool tap = release == QLatin1String("tap");
    if (tap) {
        QTest::keyClick(&w, Qt::Key_F5);
        w.PollHeldKeys();
    } else if (key) {
        Press(Qt::Key_F5);
        w.PollHeldKeys();
    } else {
        Mouse(QEvent::MouseButtonPress, Qt::BackButton, tile);
    }
    // Armed, not cast: the area shows while it is held. A tap both arms
    // and casts in its pass.
    if (!tap) {
        QVERIFY(Requests().isEmpty());
        QCOMPARE(int(w.smartCastKeys.size()), 1);
    }
    if (release == QLatin1String("set")) {
        QPushButton *next = w.findChild<QPushButton *>(QStringLiteral("pb_hotkey_next"));
        QVERIFY(next);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(int(m_main->state->hotkeys.current), 1);
    }
    const QPoint off(-40, 10);  // over the hotkey column
    if (key) {
        if (!tap)
            Release(Qt::Key_F5);
    } else {
        Mouse(QEvent::MouseButtonRelease, Qt::BackButton,
              release == QLatin1String("tile") || release == QLatin1String("set") ? tile : off);
    }
    const QStringList got = Requests();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    m_main->state->hotkeys.current = 0;
    m_main->state->settings.smartCast = false;
    m_main->state->SetHighlightedCreature(0);
    *spell = Hotkey(1);
    QCOMPARE(got, sent);
    QVERIFY(w.smartCastKeys.empty());
}

void TstKeyboardWalk::answerThatEndsTheWalkDropsTheQueuedStep_data()
{
    // The server's answer to a step east while the held key has queued the
    // next: the step refused, a teleport, and stairs down (the floor that
    // comes into reach, then the whole window of floors 7 to 10); where
    // the player stands then.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<Position>("arrival");
    QTest::newRow("refused") << Wire().U8(0x41).U16(500).U16(400).U8(7).U8(0).Bytes() << kCentre;
    AddJumpRows(Position(501, 401, 8));
}

// The queued step goes with the walk the answer ended: the next frame sends
// nothing; a click-to-walk plans from where the player stands, the view
// centred there, and the key steps on from there.
void TstKeyboardWalk::answerThatEndsTheWalkDropsTheQueuedStep()
{
    QFETCH(QByteArray, answer);
    QFETCH(Position, arrival);
    MainWindow &w = *m_main->window;
    Press(Qt::Key_Right);
    w.PollHeldKeys();
    QCOMPARE(Requests(), QStringList{"200102"});
    m_clock.AdvanceMs(250);
    w.PollHeldKeys();
    QCOMPARE(PlayerSession::Instance().queuedStep, quint8(2));
    // Let go: the step it queued would follow an answer that took the step.
    Release(Qt::Key_Right);

    m_scene.server.SendToWorld(TestServer::Frame(answer + WorldScene::WorldLight(70, 0)));
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == 70; }));
    QCOMPARE(m_player->GetPosition(), arrival);
    QCOMPARE(w.GetViewCentre(), arrival);
    QVERIFY(!PlayerSession::Instance().walking);
    w.UpdateFrame(1000);
    QVERIFY(Requests().isEmpty());

    // A route planned there starts from there, on that floor.
    w.WalkTo(Position(arrival.x + 2, arrival.y, arrival.z));
    QCOMPARE(Requests(), QStringList{"20020202"});
    StopWalk();
    m_clock.AdvanceMs(81);
    Press(Qt::Key_Right);
    w.PollHeldKeys();
    Release(Qt::Key_Right);
    QCOMPARE(Requests(), QStringList{"200102"});
}

void TstKeyboardWalk::numberPadKeysWalk_data()
{
    // The keys of the number pad as the system sends them with Num Lock
    // off: the arrows and the block keys, with the keypad's modifier.
    QTest::addColumn<QVector<int>>("keys");
    QTest::addColumn<QString>("request");
    QTest::newRow("8 walks north") << QVector<int>{Qt::Key_Up} << "200101";
    QTest::newRow("4 walks west") << QVector<int>{Qt::Key_Left} << "200104";
    QTest::newRow("7 walks north-west") << QVector<int>{Qt::Key_Home} << "200107";
    QTest::newRow("3 walks south-east") << QVector<int>{Qt::Key_PageDown} << "200106";
    QTest::newRow("6 and 8 walk north-east") << QVector<int>{Qt::Key_Right, Qt::Key_Up} << "200108";
}

// One step for a press and release on the game view, and nothing more once
// the keys are up.
void TstKeyboardWalk::numberPadKeysWalk()
{
    QFETCH(QVector<int>, keys);
    QFETCH(QString, request);
    MainWindow &w = *m_main->window;
    QWidget *view = w.GetGameArea();
    for (int key : keys)
        QTest::keyPress(view, Qt::Key(key), Qt::KeypadModifier);
    w.PollHeldKeys();
    for (int key : keys)
        QTest::keyRelease(view, Qt::Key(key), Qt::KeypadModifier);
    QCOMPARE(Requests(), QStringList{request});
    m_clock.AdvanceMs(500);
    w.PollHeldKeys();
    w.UpdateFrame(1000);
    QVERIFY(Requests().isEmpty());
    QVERIFY(w.pressedKeys.empty());
    StopWalk();
}

void TstKeyboardWalk::stepsAndRoutesFollowWhatTheServerChanges_data()
{
    // What comes into the way and goes again, the key that steps into it
    // and the cell beyond, with the straight route there.
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QByteArray>("unblock");
    QTest::addColumn<int>("key");
    QTest::addColumn<Position>("beyond");
    QTest::addColumn<QString>("straight");
    // East of the player lie the ground and the chair; a wall goes on top.
    const Position east(501, 400, 7);
    QTest::newRow("a wall east")
        << Wire().U8(0x70).Pos(east.x, east.y, east.z).U32(0xffffffff).U16(WorldFixture::Wall).U8(0).Bytes()
        << Wire().U8(0x71).Pos(east.x, east.y, east.z).U32(WorldFixture::Wall).U32(2).Bytes() << int(Qt::Key_Right)
        << Position(502, 400, 7) << "20020202";
    // The monster, two north, steps next to the player and then aside.
    const Position north(500, 399, 7);
    QTest::newRow("the monster north") << WorldScene::CreatureMove(kMonster, Position(500, 398, 7), north)
                                       << WorldScene::CreatureMove(kMonster, north, Position(501, 399, 7))
                                       << int(Qt::Key_Up) << Position(500, 397, 7) << "2003010101";
}

// While something stands in the way the key sends nothing and a route goes
// round it; once it is gone the key steps and the route goes straight.
void TstKeyboardWalk::stepsAndRoutesFollowWhatTheServerChanges()
{
    QFETCH(QByteArray, block);
    QFETCH(QByteArray, unblock);
    QFETCH(int, key);
    QFETCH(Position, beyond);
    QFETCH(QString, straight);
    MainWindow &w = *m_main->window;
    const auto tell = [&](const QByteArray &message, std::uint8_t mark) {
        m_scene.server.SendToWorld(TestServer::Frame(message + WorldScene::WorldLight(mark, 0)));
        QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == mark; }));
    };
    tell(block, 72);
    Press(key);
    w.PollHeldKeys();
    Release(key);
    QVERIFY(Requests().isEmpty());
    w.WalkTo(beyond);
    const QStringList round = Requests();
    QCOMPARE(round.size(), 1);
    QVERIFY2(round.front() != straight && round.front().size() > straight.size(), qPrintable(round.front()));
    StopWalk();

    tell(unblock, 73);
    m_clock.AdvanceMs(500);
    Press(key);
    w.PollHeldKeys();
    Release(key);
    QCOMPARE(Requests().size(), 1);
    StopWalk();
    w.WalkTo(beyond);
    QCOMPARE(Requests(), QStringList{straight});
    StopWalk();
}

void TstKeyboardWalk::StopWalk()
{
    const Position at = m_player->GetPosition();
    m_scene.server.SendToWorld(
        TestServer::Frame(Wire().U8(0x41).Pos(at.x, at.y, at.z).U8(0).Bytes() + WorldScene::WorldLight(69, 0)));
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == 69; }));
}

QTEST_MAIN(TstKeyboardWalk)
#include "tst_keyboardwalk.moc"
