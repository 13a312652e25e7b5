// What the client keeps between two runs, played through the real windows
// against the local test server: the player ticks "remember", enters,
// moves the battle list, opens the kill tracker, filters and orders the
// battle list, turns the frame counter off and takes the next hotkey set;
// then quits by closing the main window. The client is started again in the
// same working folder the way start-up does: the account name is there, and
// entering again, with the same character and then with the other one of
// the account, brings everything back as it was left. The other character
// moves the list again and leaves by the logout button and the login
// window's close; the next run shows its place. The music each run plays,
// in and out of the world, follows the options window and the login
// window's sound button, and the next run keeps what they set.
#include "ClientScene.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "minimap/MinimapMarksFile.h"
#include "world/GameMap.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/character/dlg_battle_order.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/minimap/dlg_marks.h"
#include "ui/dialogs/minimap/gameViewBigmap.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/settings/dlg_options.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/social/dlg_party.h"
#include "core/SoundManager.h"
#include "ui/dialogs/social/dlg_open_chat.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSpinBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The server script is centred here in initTestCase() and AddEntered() waits for the player to
// stand here, so both have to use the same position.
const Position kArrival(100, 100, 7);
// Finds the shortcut's row in the options table through ActionRole, and later the stored binding
// through GetShortcut().
constexpr int kPartyAction = 52;
// Two cells from kArrival along x (100 + 2 = 102). The big map click is computed from it, and the
// saved mark is searched for by it.
const Position kMarked(102, 100, 7);

// Gives null when the window has no push button of that name; the callers use the result
// unchecked, so a renamed button ends in a crash rather than a failed check.
QPushButton *Button(const QWidget *window, const char *name) { return window->findChild<QPushButton *>(QLatin1String(name)); }

// Looked up on each call, because a restart replaces the login window and a stored pointer would
// dangle.
QCheckBox *RememberBox() { return g_loginWindow->findChild<QCheckBox *>(QStringLiteral("cbx_remeber")); }

bool OnCharacterPage() { return !g_inGame && g_loginWindow->isVisible() && g_loginWindow->CurrentPage() == 1; }

// Waits for what the key pressed last brings. A key pressed while the system
// moves the activation between windows is let go with the held keys before
// it acts; on a busy machine the same key is pressed again once it has been
// waited for in vain, as a player would.
std::function<bool()> PressedUntil(MainWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers,
                                   std::function<bool()> done)
{
    // Shared, because std::function copies the closure and the copies have to see the same clock;
    // the [=] captures are also const, so a plain timer could not be started from inside.
    auto since = std::make_shared<QElapsedTimer>();
    return [=] {
        // Asked before the clock is looked at, so no further key is sent once the goal is reached,
        // however late that is.
        if (done())
            return true;
        // The clock starts at the first poll that fails, not when the step is queued, as steps
        // queued earlier may take long. With polls failing throughout, the key goes out again just
        // after 3000 ms and then about every 3000 ms.
        if (!since->isValid())
            since->start();
        else if (since->elapsed() > 3000) {
            // The target is asked for at this moment, since the focus may have moved since the
            // first press.
            QTest::keyClick(SceneActions::KeyTarget(window), key, modifiers);
            since->restart();
        }
        return false;
    };
}

// On the box's indicator: a box without a caption takes clicks only there.
void Tick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// What one stay in the world shows of the kept settings.
struct Kept
{
    QPoint battle;
    // The defaults here and below are the opposite of what the first run leaves behind (tracker
    // shown, monsters hidden, order 3, counter off, set 1), so a Kept that was never filled in
    // cannot pass for settings brought back.
    bool trackerShown = false;
    QPoint tracker;
    bool monstersShown = true;
    int order = 0;
    bool fps = true;
    int hotkeySet = 0;
    QStringList tabs;
    QString name;
};

// Reads places, visibility and the filter from the widgets, but order, frame counter and hotkey
// set from the game state. It needs a client that is in the world: the state, the battle window
// and the chat window are used without a null check.
Kept Look(const MainWindow *window)
{
    Kept k;
    const WindowManager &w = window->Windows();
    const GameState *state = window->GetGameState();
    k.battle = w.battleWindow->pos();
    // The tracker window may not exist; it then counts as hidden and at (0, 0).
    k.trackerShown = w.trackerWindow && w.trackerWindow->isVisible();
    k.tracker = w.trackerWindow ? w.trackerWindow->pos() : QPoint();
    k.monstersShown = Button(w.battleWindow, "pb_filter_monster")->isChecked();
    k.order = state->settings.battleOrder;
    k.fps = state->settings.showFps;
    k.hotkeySet = state->hotkeys.current;
    const QTabBar *bar = w.chatWindow->findChild<QTabWidget *>(QStringLiteral("tabChat"))->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        k.tabs << bar->tabText(i);
    // Without a local player the name stays empty, which matches neither character in the later
    // checks.
    const auto player = PlayerSession::Instance().GetLocalPlayer();
    k.name = player ? player->GetName() : QString();
    return k;
}

// The client's music as its players are told to play it: for each track
// made, whether it sounds now and at what volume ("music_002 on 35").
class MusicLog
{
public:
    // The factory keeps a pointer to this log and each output a pointer to its track, so the log
    // has to stay in place for as long as the sound manager uses them.
    void Attach(SoundManager &sound)
    {
        sound.SetOutputFactory([this](const QString &path, bool) -> std::unique_ptr<SoundOutput> {
            // Tracks are keyed by file name without folder or last suffix. Two players made for
            // the same file therefore share one entry, and operator[] creates the entry, off and
            // with volume -1, before the player does anything.
            return std::make_unique<Output>(&m_tracks[QFileInfo(path).completeBaseName()]);
        });
    }
    QStringList Tracks() const
    {
        QStringList shown;
        // QMap iterates in key order, so music_001 comes before music_002 whichever was made
        // first, and the tests can compare whole lists.
        for (auto it = m_tracks.cbegin(); it != m_tracks.cend(); ++it)
            shown << QStringLiteral("%1 %2 %3").arg(it.key(), it->on ? "on" : "off").arg(it->volume);
        return shown;
    }

private:
    struct Track
    {
        bool on = false;
        // Shows up as "off -1" for a track whose volume was never set, which no expected list
        // contains.
        int volume = -1;
    };
    class Output : public SoundOutput
    {
    public:
        explicit Output(Track *track) : m_track(track) {}
        void Start() override { m_track->on = true; }
        void Stop() override { m_track->on = false; }
        void SetVolume(int percent) override { m_track->volume = percent; }

    private:
        Track *m_track;
    };
    // Outputs point into this map. Adding a key leaves the other entries where they are, but a
    // copy of the map would make the next write detach, and the outputs would go on writing to the
    // old data.
    QMap<QString, Track> m_tracks;
};

} // namespace

// Each test queues steps in m_script, a condition to wait for and an action to take, and Run()
// plays them. All tests share one scene and one working folder. Qt Test runs the slots in the
// order declared: the first test expects an account not yet remembered and clears nothing itself,
// while the others begin by deleting the settings files.
class tst_ComingBack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void keptAcrossRunsAndCharacters();
    void keptFromTheWindowsThatChangeThem();
    void damagedFileGivesDefaultsAndSparesTheOthers_data();
    void damagedFileGivesDefaultsAndSparesTheOthers();
    void musicFollowsTheWorldAndItsSwitchesAcrossRuns();

private:
    // Asked for anew after a restart, which replaces the main window; a pointer taken before it is
    // no longer valid.
    MainWindow *Window() const { return m_scene.client.GetMainWindow(); }
    // The password alone: the account name is remembered.
    void AddLoginRemembered(const char *character);
    void AddEntered(const char *name);
    void AddLogout(const char *name);
    QString Run();
    bool Restart();
    // As the first start in a working folder with no settings yet.
    bool FreshStart();
    // A new start of the program, whose music goes to log.
    bool StartWithMusic(MusicLog &log, bool fresh);

    ClientScene m_scene{QStringLiteral("comingback_failed")};
    // Declared after m_scene because it refers to a member of it, and members are initialised in
    // the order of declaration.
    ClientScript &m_script = m_scene.script;
};

void tst_ComingBack::initTestCase()
{
    TestServer::Script script = SampleWorld::Script();
    // Without this the arrival that AddEntered() waits for might never come.
    script.sceneCentre = kArrival;
    QVERIFY(m_scene.Start(script));
}

void tst_ComingBack::cleanupTestCase() { m_scene.Stop(); }

// Plays the queued steps and returns an empty text when all went well, otherwise the reason, which
// the callers hand to QVERIFY2.
QString tst_ComingBack::Run()
{
    // The script drives the client here in place of client.Run(), so the window is marked as
    // running by hand; closing the window clears that mark again.
    Window()->SetRunning(true);
    return m_script.Run(120000);
}

// As a new start of the program: the client gone, then made again.
bool tst_ComingBack::Restart()
{
    // Shutdown comes first and the files stay untouched, so the new client can know nothing but
    // what the old one wrote to disk.
    m_scene.client.Shutdown();
    return m_scene.client.Start();
}

bool tst_ComingBack::FreshStart()
{
    // The files are deleted after the shutdown, not before, because a client that has not saved
    // yet writes them while shutting down. A file that does not exist is no error: the result of
    // remove() is ignored.
    m_scene.client.Shutdown();
    for (const char *file : {"data/korvalithe.xml", "data/korvaoption.xml", "data/korvalithe.hot"})
        QFile::remove(QLatin1String(file));
    return m_scene.client.Start();
}

// Queues four steps and plays none of them. The lambdas keep the bare pointer to the name, so the
// text has to live until Run() is over; the callers pass literals.
void tst_ComingBack::AddLoginRemembered(const char *character)
{
    m_script.Add({"login window shown", [] { return g_loginWindow && g_loginWindow->isVisible(); },
                  [] {
                      QTest::keyClicks(g_loginWindow->PasswordField(), QStringLiteral("secret"));
                      QTest::keyClick(g_loginWindow->PasswordField(), Qt::Key_Return);
                  }});
    // The list is tested for null first, as it may not exist yet when this step starts polling.
    m_script.Add({"world list shown", [] { return g_loginWindow->ServerList() && g_loginWindow->ServerList()->isVisible(); },
                  [] {
                      dlg_servers *list = g_loginWindow->ServerList();
                      // The first world in the list is taken, whatever its name.
                      list->Table()->selectRow(0);
                      QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
                  }});
    // The wait is for the Knight's button even when another character is asked for: it stands for
    // the page being filled. The click then goes to the character given.
    m_script.Add({"character page shown", [] { return OnCharacterPage() && ClientScript::CharacterButton("Knight"); },
                  [character] { QTest::mouseClick(ClientScript::CharacterButton(character), Qt::LeftButton); }});
    // Play is pressed in a step of its own, after the choice has taken effect; pressed together
    // with the choice, it could start with the character chosen before.
    m_script.Add({"character chosen", [character] { return ClientScript::CharacterButton(character)->isChecked(); },
                  [] { QTest::mouseClick(Button(g_loginWindow, "pb_play_game"), Qt::LeftButton); }});
}

// Queues the wait for the world after a login: in the game, standing on kArrival and with the
// battle list shown, which Look() depends on.
void tst_ComingBack::AddEntered(const char *name)
{
    m_script.Add({name,
                  [this] {
                      return g_inGame && SceneActions::ArrivedAt(kArrival) && SceneActions::Shown(Window()->Windows().battleWindow);
                  },
                  [] {}});
    // A plain pause of more than a second, with no event to wait for, so that what the server
    // sends right after the arrival can be handled before the next step looks.
    m_script.Add({name, [this] { return m_script.StepElapsedMs() > 1000; }, [] {}});
}

// Leaves by the button and the question box and ends on the character page, still logged in to the
// account, so the next steps can choose a character without the password.
void tst_ComingBack::AddLogout(const char *name)
{
    // The button is not pressed before the view has come to rest after entering.
    m_script.Add({name, [this] { return g_inGame && SceneActions::ViewAtRest(Window()); },
                  [this] { QTest::mouseClick(Button(Window(), "pb_logout"), Qt::LeftButton); }});
    m_script.Add({name, [] { return g_messageBox && g_messageBox->isVisible(); },
                  [] { QTest::mouseClick(Button(g_messageBox, "pb_yes"), Qt::LeftButton); }});
    m_script.Add({name, [] { return OnCharacterPage(); }, [] {}});
}

// The steps store what they see in these locals, and the checks follow after Run(): a failed
// QVERIFY inside a lambda would return from that lambda alone and the script would go on. As the
// lambdas hold references, Run() has to finish before the function returns.
void tst_ComingBack::keptAcrossRunsAndCharacters()
{
    MainWindow *window = Window();
    Kept left, again, other, last;
    QPoint battlePlace, trackerPlace, otherPlace;
    bool rememberedAtFirst = true;

    // First run: "remember", enter, change, close the main window.
    m_script.Add({"remember ticked", [] { return g_loginWindow->isVisible(); },
                  [&] {
                      // Read before the click below changes it; a box already ticked would be
                      // unticked by that click and make the rest of the test meaningless.
                      rememberedAtFirst = RememberBox()->isChecked();
                      QTest::mouseClick(RememberBox(), Qt::LeftButton, {}, QPoint(6, RememberBox()->height() / 2));
                  }});
    m_script.AddLogin();
    AddEntered("entered");
    m_script.Add({"changed", [] { return true; },
                  [&, window] {
                      QWidget *battle = window->Windows().battleWindow;
                      // Moved relative to where it stands, so the new place is sure to differ from
                      // the default one: a list at (900, 300) goes to (600, 200).
                      battlePlace = battle->pos() - QPoint(300, 100);
                      battle->move(battlePlace);
                      // The button switches, and Look() reads its checked state: checked before
                      // the click, it is left unchecked, which is the monstersShown == false
                      // expected later.
                      QTest::mouseClick(Button(battle, "pb_filter_monster"), Qt::LeftButton);
                      QTest::mouseClick(Button(battle, "pb_order"), Qt::LeftButton);
                  }});
    // Ticks box 3, which has to arrive in the settings as battleOrder 3.
    m_script.Add({"order popup shown",
                  [window] { return SceneActions::Shown(window->Windows().battleOrderWindow); },
                  [window] { Tick(window->Windows().battleOrderWindow->Box(3)); }});
    // The chosen order closes the popup; the keyboard leaves it only once
    // the system has activated another window, and a key sent before that
    // would go to the box of a hidden popup.
    m_script.Add({"order chosen",
                  [window] {
                      // No focus at all is accepted too; what must not happen is a focus widget
                      // whose window is hidden.
                      const QWidget *focus = QApplication::focusWidget();
                      return !SceneActions::Shown(window->Windows().battleOrderWindow) &&
                             (!focus || focus->window()->isVisible());
                  },
                  [window] { QTest::keyClick(SceneActions::KeyTarget(window), Qt::Key_B, Qt::ControlModifier); }});
    // The first Ctrl+B was sent by the step before; this wait repeats it if the tracker does not
    // come.
    m_script.Add({"tracker shown",
                  PressedUntil(window, Qt::Key_B, Qt::ControlModifier,
                               [window] { return SceneActions::Shown(window->Windows().trackerWindow); }),
                  [&, window] {
                      QWidget *tracker = window->Windows().trackerWindow;
                      trackerPlace = tracker->pos() - QPoint(200, 50);
                      tracker->move(trackerPlace);
                      QTest::keyClick(SceneActions::KeyTarget(window), Qt::Key_F8);
                  }});
    // One key a pass of the main loop, as fingers go.
    m_script.Add({"frame counter off",
                  PressedUntil(window, Qt::Key_F8, {}, [window] { return !window->GetGameState()->settings.showFps; }),
                  [window] { QTest::keyClick(SceneActions::KeyTarget(window), Qt::Key_J); }});
    // A plain wait, without PressedUntil(): J moves on to the next set, so a repeated key could
    // carry the client past set 1, and this condition would then never hold.
    m_script.Add({"next hotkey set", [window] { return window->GetGameState()->hotkeys.current == 1; },
                  [window] { QTest::keyClick(SceneActions::KeyTarget(window), Qt::Key_O, Qt::ControlModifier); }});
    // A channel of the player's own choice, opened from the channel list.
    m_script.Add({"channel list shown", [window] { return SceneActions::Shown(window->Windows().openChatWindow); },
                  [window] {
                      QWidget *list = window->Windows().openChatWindow;
                      auto *table = list->findChild<QTableWidget *>(QStringLiteral("tbw_channels"));
                      // The channel is found by the client's own text rather than by a row number,
                      // and the same text is looked for among the chat tabs in the next step. If
                      // no row carries it, nothing is selected here and that step waits in vain.
                      const QString wanted = window->GetGameState()->GetText(123);
                      for (int row = 0; row < table->rowCount(); ++row)
                          if (table->item(row, 0)->text() == wanted)
                              QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                                table->visualItemRect(table->item(row, 0)).center());
                      QTest::mouseClick(Button(list, "pb_open"), Qt::LeftButton);
                  }});
    // Closing has to wait until the list is gone and the new tab is there, otherwise the tabs
    // noted in left would lack the channel this test is about.
    m_script.Add({"closed",
                  [window] {
                      return window->GetGameState()->hotkeys.current == 1 && !window->Windows().openChatWindow &&
                             Look(window).tabs.contains(window->GetGameState()->GetText(123));
                  },
                  [&, window] {
                      // Looked at before close(), since the game state no longer exists once the
                      // main window has closed.
                      left = Look(window);
                      window->close();
                  }});
    QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(!rememberedAtFirst);
    // Checked within the first run already: if a window did not stay where it was moved, the
    // failure shows here and is not taken for a setting that was lost between runs.
    QCOMPARE(left.battle, battlePlace);
    QCOMPARE(left.tracker, trackerPlace);
    QVERIFY(left.trackerShown);
    QVERIFY(!left.monstersShown);
    QCOMPARE(left.order, 3);
    QVERIFY(!left.fps);
    QVERIFY(left.tabs.size() >= 4);

    // Second run: the account is remembered; the same character, then the
    // other one.
    QVERIFY(Restart());
    // The restart made a new main window, so the old pointer must not be used any more.
    window = Window();
    QCOMPARE(g_loginWindow->AccountField()->text(), QStringLiteral("account"));
    QVERIFY(RememberBox()->isChecked());
    AddLoginRemembered("Knight");
    AddEntered("entered again");
    // The channel the server opens on entering comes with its messages.
    const auto allTabs = [&] { return Look(Window()).tabs.size() >= left.tabs.size(); };
    // Waits until at least as many tabs are open as were left, for example 5 of 5; a look taken
    // too early would compare a half-filled chat window. If they never come, the script fails at
    // this step.
    m_script.Add({"looked again", allTabs, [&] { again = Look(Window()); }});
    AddLogout("logged out");
    // AddLogout() ended on the character page, so the choice alone is enough here.
    m_script.Add({"the other chosen", [] { return true; },
                  [] { QTest::mouseClick(ClientScript::CharacterButton("Sorcerer"), Qt::LeftButton); }});
    m_script.Add({"the other plays", [] { return ClientScript::CharacterButton("Sorcerer")->isChecked(); },
                  [] { QTest::mouseClick(Button(g_loginWindow, "pb_play_game"), Qt::LeftButton); }});
    AddEntered("entered as the other");
    m_script.Add({"the other moves the list", allTabs,
                  [&] {
                      // Looked at before the list is moved, so other shows what the Knight left,
                      // not what this character is about to change.
                      other = Look(Window());
                      QWidget *battle = Window()->Windows().battleWindow;
                      // A further shift from the kept place, (600, 200) to (640, 230) for
                      // instance, so the third run can tell this character's change from the first
                      // run's.
                      otherPlace = battle->pos() + QPoint(40, 30);
                      battle->move(otherPlace);
                  }});
    AddLogout("the other logged out");
    // This run ends through the login window, not the main window, so the third run also shows
    // that this way out keeps the settings.
    m_script.Add({"login window closed", [] { return true; }, [] { g_loginWindow->close(); }});
    failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // One set of expected values for both stays: these settings do not depend on the character
    // that plays.
    for (const Kept *k : {&again, &other}) {
        QCOMPARE(k->battle, battlePlace);
        QVERIFY(k->trackerShown);
        QCOMPARE(k->tracker, trackerPlace);
        QVERIFY(!k->monstersShown);
        QCOMPARE(k->order, 3);
        QVERIFY(!k->fps);
        QCOMPARE(k->hotkeySet, 1);
        // Compares names and order, so a channel that came back in another place among the tabs
        // fails as well.
        QCOMPARE(k->tabs, left.tabs);
    }
    // Makes sure that two different characters really played; otherwise the loop above could have
    // checked the same one twice.
    QCOMPARE(again.name, QStringLiteral("Knight"));
    QCOMPARE(other.name, QStringLiteral("Sorcerer"));

    // Third run: the place the other character left.
    QVERIFY(Restart());
    // The Knight enters although the Sorcerer moved the list last: the last place counts, whoever
    // set it.
    AddLoginRemembered("Knight");
    AddEntered("entered the third time");
    m_script.Add({"looked the third time", [] { return true; },
                  [&] {
                      last = Look(Window());
                      Window()->close();
                  }});
    failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // otherPlace was computed from the place restored in the second run, so this holds only if
    // both the restoring and the second saving worked.
    QCOMPARE(last.battle, otherPlace);
    QVERIFY(last.trackerShown);
    QCOMPARE(last.order, 3);
}

// Changes settings through the windows that own them, the options, the big map and its mark
// editor, then reads them back after a restart. It starts fresh, so nothing the test before it
// left can pass as a result of this one.
void tst_ComingBack::keptFromTheWindowsThatChangeThem()
{
    QVERIFY(FreshStart());
    MainWindow *window = Window();
    // Timestamps start as true here because false is expected; a step that never stored its value
    // would be noticed.
    bool surfaceLeft = false, centredLeft = false, timestampsLeft = true;
    int zoomLeft = 0, bindingLeft = 0;
    m_script.AddLogin();
    AddEntered("entered");
    m_script.Add({"options asked for", [] { return true; },
                  [window] { QTest::keyClick(SceneActions::KeyTarget(window), Qt::Key_O); }});
    m_script.Add({"options shown", [window] { return SceneActions::Shown(window->Windows().optionsWindow); },
                  [window] {
                      QWidget *options = window->Windows().optionsWindow;
                      // Applied before the tab is changed; the shortcut gets its own apply further
                      // down.
                      Tick(options->findChild<QCheckBox *>(QStringLiteral("cbx_timestamps")));
                      QTest::mouseClick(Button(options, "pb_apply"), Qt::LeftButton);
                      // The party window's shortcut on F6, applied on its own tab.
                      auto *tabs = options->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
                      QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                                        tabs->tabBar()->tabRect(dlg_options::ShortcutsTab).center());
                      auto *table = options->findChild<QTableWidget *>(QStringLiteral("twg_shotcuts"));
                      for (int row = 0; row < table->rowCount(); ++row) {
                          // The row is found by the action stored in column 1, so neither sorting
                          // nor translated names matter. The clicks below go to column 0 of that
                          // row.
                          if (table->item(row, 1)->data(dlg_options::ActionRole).toInt() != kPartyAction)
                              continue;
                          // A row outside the visible part has its rectangle outside the viewport,
                          // and the clicks would miss it, so it is scrolled in before the position
                          // is taken.
                          table->scrollToItem(table->item(row, 0));
                          const QPoint at = table->visualItemRect(table->item(row, 0)).center();
                          QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
                          QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
                      }
                      // The keys go to the table and rely on the row having been double-clicked
                      // just before; Return then confirms F6 ahead of the apply.
                      QTest::keyClick(table, Qt::Key_F6);
                      QTest::keyClick(table, Qt::Key_Return);
                      QTest::mouseClick(Button(options, "pb_apply"), Qt::LeftButton);
                      QTest::keyClick(options, Qt::Key_Escape);
                  }});
    m_script.Add({"options closed", [window] { return !window->Windows().optionsWindow; },
                  [window] { QTest::keyClick(SceneActions::KeyTarget(window), Qt::Key_X, Qt::AltModifier); }});
    m_script.Add({"big map shown",
                  PressedUntil(window, Qt::Key_X, Qt::AltModifier,
                               [window] { return SceneActions::Shown(window->Windows().bigMinimapWindow); }),
                  [] {}});
    // The map window can be shown while its options are not yet visible, so the step waits for one
    // of the boxes itself before it clicks them.
    m_script.Add({"big map options shown",
                  [window] {
                      QWidget *map = window->Windows().bigMinimapWindow;
                      return map && map->findChild<QCheckBox *>(QStringLiteral("cbx_surface"))->isVisible();
                  },
                  [&, window] {
                      dlg_big_minimap *map = window->Windows().bigMinimapWindow;
                      QTest::mouseClick(Button(map, "pb_zoom_in"), Qt::LeftButton);
                      Tick(map->findChild<QCheckBox *>(QStringLiteral("cbx_surface")));
                      Tick(map->findChild<QCheckBox *>(QStringLiteral("cbx_centralized")));
                      // A mark two cells east of the player.
                      const int ppt = map->PixelsPerTile();
                      // The scene lies one cell further than the map position on both axes, and
                      // half a cell more hits the middle. At 8 pixels per tile, (102, 100) becomes
                      // 103 * 8 + 4 = 828 and 101 * 8 + 4 = 812. The tile size is read after the
                      // zoom-in click above, so it fits the scale now in use.
                      const QPoint at = map->View()->mapFromScene(
                          QPointF((kMarked.x + 1) * ppt + ppt / 2, (kMarked.y + 1) * ppt + ppt / 2));
                      // Sent to the viewport, as mapFromScene() gives viewport coordinates. The
                      // press alone is expected to bring up the menu that the next step waits for.
                      QTest::mousePress(map->View()->viewport(), Qt::RightButton, {}, at);
                  }});
    // The entry is chosen by its id, not by its position in the menu.
    m_script.Add({"mark menu shown", [window] { return SceneActions::Shown(window->Windows().contextMenu); },
                  [window] { PressMenuEntry(*window->Windows().contextMenu, dlg_big_minimap::kAddMark); }});
    m_script.Add({"mark editor shown",
                  [window] {
                      const dlg_big_minimap *map = window->Windows().bigMinimapWindow;
                      return map && SceneActions::Shown(map->MarkEditor());
                  },
                  [&, window] {
                      dlg_marks *editor = window->Windows().bigMinimapWindow->MarkEditor();
                      QTest::keyClicks(editor->findChild<QLineEdit *>(QStringLiteral("le_description")),
                                       QStringLiteral("Our camp"));
                      QTest::mouseClick(Button(editor, "pb_ok"), Qt::LeftButton);
                      dlg_big_minimap *map = window->Windows().bigMinimapWindow;
                      const GameState *state = window->GetGameState();
                      // The values are gathered here, with both windows still open, because
                      // neither the state nor the map can be asked after the close below.
                      timestampsLeft = state->settings.timestamps;
                      bindingLeft = state->options.GetShortcut(kPartyAction)->key;
                      zoomLeft = map->GetZoomLevel();
                      surfaceLeft = map->IsSurface();
                      centredLeft = map->IsCentralized();
                      // The main window closed with the big map still open.
                      window->close();
                  }});
    QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(!timestampsLeft);
    QCOMPARE(bindingLeft, int(Qt::Key_F6));
    // The level that one zoom-in gives on fresh settings; the second run must find it again.
    QCOMPARE(zoomLeft, 3);

    QVERIFY(Restart());
    // The mark was written when the client ended.
    std::vector<MinimapMarkEntry> marks;
    QVERIFY(MinimapMarksFile::Read(MinimapMarksFile::PathFor(GameMap::Instance().GetAreaId()), marks));
    // Searched by position, as the file may hold other marks too. A hit also proves that the click
    // computed from the scene landed on the intended cell.
    const auto ours = std::find_if(marks.begin(), marks.end(),
                                   [](const MinimapMarkEntry &m) { return m.position == kMarked; });
    QVERIFY(ours != marks.end());
    QCOMPARE(ours->description, QStringLiteral("Our camp"));
    window = Window();
    // Each value starts as the opposite of what is expected, and the zoom as 0 against 3, so the
    // comparisons at the end fail if a step did not store what it saw.
    bool timestampsAgain = true, surfaceAgain = !surfaceLeft, centredAgain = !centredLeft;
    int zoomAgain = 0;
    // The full login, with the account typed: after the fresh start this test never ticked
    // "remember".
    m_script.AddLogin();
    AddEntered("entered again");
    m_script.Add({"the party asked for by its new key", [] { return true; },
                  [&, window] {
                      timestampsAgain = window->GetGameState()->settings.timestamps;
                      // Uses the binding rather than reading it: the party window opens only if
                      // the restarted client acts on F6.
                      QTest::keyClick(SceneActions::KeyTarget(window), Qt::Key_F6);
                  }});
    m_script.Add({"party shown",
                  PressedUntil(window, Qt::Key_F6, {}, [window] { return SceneActions::Shown(window->Windows().partyWindow); }),
                  [window] { QTest::keyClick(SceneActions::KeyTarget(window), Qt::Key_X, Qt::AltModifier); }});
    m_script.Add({"big map shown again",
                  PressedUntil(window, Qt::Key_X, Qt::AltModifier,
                               [window] { return SceneActions::Shown(window->Windows().bigMinimapWindow); }),
                  [&, window] {
                      // No box is touched in this run before the map is read, so the values can
                      // come from nowhere but the saved settings.
                      dlg_big_minimap *map = window->Windows().bigMinimapWindow;
                      zoomAgain = map->GetZoomLevel();
                      surfaceAgain = map->IsSurface();
                      centredAgain = map->IsCentralized();
                      window->close();
                  }});
    failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(!timestampsAgain);
    QCOMPARE(zoomAgain, zoomLeft);
    QCOMPARE(surfaceAgain, surfaceLeft);
    QCOMPARE(centredAgain, centredLeft);
}

void tst_ComingBack::damagedFileGivesDefaultsAndSparesTheOthers_data()
{
    // The column names and types have to match the QFETCH lines in the test exactly, as they are
    // looked up by name at run time.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("keptAside");
    QTest::newRow("options cut short") << "data/korvalithe.xml" << QByteArray("<?xml version=\"1.0\"?><Options><Cli") << true;
    // Well-formed XML with the root of another kind of file: the defaults apply, but no copy is
    // put aside. The same goes for the empty file in the next row; the rows expecting a copy hold
    // bytes that cannot be parsed as XML.
    QTest::newRow("options of another kind") << "data/korvalithe.xml" << QByteArray("<HotkeySets/>") << false;
    QTest::newRow("options empty") << "data/korvalithe.xml" << QByteArray() << false;
    // The length is given because the bytes begin with a zero; taken as a C string they would end
    // there and repeat the empty case.
    QTest::newRow("hotkeys not text") << "data/korvalithe.hot" << QByteArray("\x00\xff\xfe<\x01HotkeySets", 14) << true;
    QTest::newRow("language file cut short") << "data/korvaoption.xml" << QByteArray("<Options Version=") << true;
}

void tst_ComingBack::damagedFileGivesDefaultsAndSparesTheOthers()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, keptAside);
    // A run that leaves settings of each kind.
    QVERIFY(FreshStart());
    GameState *state = Window()->GetGameState();
    // Set directly in the state, without the windows. Each value differs from its default
    // (timestamps true, remember false, hotkey set 0), so a kept setting and a default can be told
    // apart below.
    state->settings.timestamps = false;
    state->options.user = QStringLiteral("account");
    state->options.remember = true;
    state->hotkeys.current = 4;
    // Shut down before the file is damaged: this writes the settings just made, and a later save
    // would overwrite the damage.
    m_scene.client.Shutdown();
    // Several rows damage the same file. The copy put aside by "options cut short" would otherwise
    // still be there for "options of another kind", which expects none.
    QFile::remove(file + QStringLiteral(".damaged"));
    QFile damaged(file);
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(bytes);
    // Closed, and so flushed, before the client starts and reads the file.
    damaged.close();

    QVERIFY(m_scene.client.Start());
    state = Window()->GetGameState();
    // True for data/korvalithe.xml alone: korvaoption.xml does not contain "korvalithe", and
    // korvalithe.hot has another ending. The flag also picks the login further down, since damaged
    // options have forgotten the account and it has to be typed again.
    const bool options = file.endsWith(QLatin1String(".xml")) && file.contains(QLatin1String("korvalithe"));
    const bool hotkeys = file.endsWith(QLatin1String(".hot"));
    // With damaged options, timestamps are back at true and remember at false; with another file
    // damaged, both keep what was set above. In the language file row both flags are false, so all
    // three values have to survive.
    QCOMPARE(state->settings.timestamps, options);
    QCOMPARE(state->options.remember, !options);
    QCOMPARE(int(state->hotkeys.current), hotkeys ? 0 : 4);
    QCOMPARE(QFile::exists(file + QStringLiteral(".damaged")), keptAside);
    if (keptAside) {
        QFile aside(file + QStringLiteral(".damaged"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The copy has to be the damaged file byte for byte, not a repaired or shortened one.
        QCOMPARE(aside.readAll(), bytes);
    }

    // The world entered and left as usual; the next run reads what this one wrote.
    if (options)
        m_script.AddLogin();
    else
        AddLoginRemembered("Knight");
    AddEntered("entered after the damage");
    m_script.Add({"closed after the damage", [] { return true; }, [this] { Window()->close(); }});
    const QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Shows that the client wrote readable files after the damage. The values must match those
    // from before: with damaged hotkeys set 0 again, in the other rows still 4.
    QVERIFY(Restart());
    state = Window()->GetGameState();
    QCOMPARE(state->settings.timestamps, options);
    QCOMPARE(int(state->hotkeys.current), hotkeys ? 0 : 4);
}


bool tst_ComingBack::StartWithMusic(MusicLog &log, bool fresh)
{
    // The old client goes first, so that it neither saves over the deletions below nor still plays
    // through the sound manager about to be replaced. Without fresh, the files stay and the new
    // client starts with the kept settings.
    m_scene.client.Shutdown();
    if (fresh)
        for (const char *file : {"data/korvalithe.xml", "data/korvaoption.xml", "data/korvalithe.hot"})
            QFile::remove(QLatin1String(file));
    // A new process makes its sound player anew.
    SoundManager::Instance() = SoundManager();
    // Attached before Start(), because the login music begins during it; attached later, the log
    // would miss that track.
    log.Attach(SoundManager::Instance());
    return m_scene.client.Start();
}

// The login music from the start, the world's in the world; the options
// window's music switch and volume reach the world's track at once and are
// kept; the login music comes back at the new volume on leaving, and in the
// next run; the login window's sound button silences it, also for the run
// after.

void tst_ComingBack::musicFollowsTheWorldAndItsSwitchesAcrossRuns()
{
    MusicLog log;
    const auto restored = qScopeGuard([] {
        SoundManager::Instance().ReleasePlayers();
        SoundManager::Instance().SetOutputFactory(&MakeMediaSoundOutput);
    });
    QVERIFY(StartWithMusic(log, true));
    MainWindow *window = Window();
    // Read straight after Start(), with no step played in between: the login music has to be
    // sounding by then.
    const QStringList atStart = log.Tracks();
    QStringList entered, switchedOff, switchedOn, leftAgain;
    QString savedMusic;
    m_script.AddLogin();
    AddEntered("entered");
    m_script.Add({"options asked for", [] { return true; },
                  [&, window] {
                      // Noted before the options window is opened, so it shows the effect of
                      // entering the world alone.
                      entered = log.Tracks();
                      QTest::keyClick(SceneActions::KeyTarget(window), Qt::Key_O);
                  }});
    m_script.Add({"options shown", [window] { return SceneActions::Shown(window->Windows().optionsWindow); },
                  [&, window] {
                      QWidget *options = window->Windows().optionsWindow;
                      auto *tabs = options->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
                      QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                                        tabs->tabBar()->tabRect(dlg_options::SoundTab).center());
                      // Music off and its volume typed as 35.
                      Tick(options->findChild<QCheckBox *>(QStringLiteral("cbx_sound_music")));
                      auto *volume = options->findChild<QSpinBox *>(QStringLiteral("spx_music"));
                      QTest::mouseClick(volume, Qt::LeftButton);
                      // Selects the old number, so the digits typed next replace it instead of
                      // being added to it.
                      QTest::keyClick(volume, Qt::Key_A, Qt::ControlModifier);
                      QTest::keyClicks(volume, QStringLiteral("35"));
                      QTest::mouseClick(Button(options, "pb_apply"), Qt::LeftButton);
                      // Read in the same step as the click on apply, so the change has to reach
                      // the players at once, not in a later pass of the event loop.
                      switchedOff = log.Tracks();
                      // The second tick turns the music back on while the volume stays untouched,
                      // which separates the switch from the volume.
                      Tick(options->findChild<QCheckBox *>(QStringLiteral("cbx_sound_music")));
                      QTest::mouseClick(Button(options, "pb_apply"), Qt::LeftButton);
                      switchedOn = log.Tracks();
                      QTest::keyClick(options, Qt::Key_Escape);
                  }});
    m_script.Add({"options closed", [window] { return !window->Windows().optionsWindow; }, [] {}});
    AddLogout("logged out");
    m_script.Add({"back at the characters", [] { return true; },
                  [&] {
                      leftAgain = log.Tracks();
                      // Read while the client is still running, after the logout: the volume has
                      // to be on disk by then, not just when the program ends. If the file is
                      // missing or cannot be parsed, savedMusic stays empty and the comparison
                      // with "35" fails.
                      QFile file(QStringLiteral("data/korvalithe.xml"));
                      QDomDocument doc;
                      if (file.open(QIODevice::ReadOnly) && doc.setContent(&file))
                          savedMusic = doc.documentElement().firstChildElement(QStringLiteral("Sound"))
                                           .firstChildElement(QStringLiteral("Music")).attribute(QStringLiteral("Volume"));
                  }});
    QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(atStart, QStringList{"music_001 on 10"});
    // The login track stays in the list after it stops, as the log never drops an entry, so each
    // list tells the state of both tracks.
    QCOMPARE(entered, (QStringList{"music_001 off 10", "music_002 on 10"}));
    // The volume has reached both tracks, also the login one that was not playing; this is why it
    // comes back at 35 after the logout.
    QCOMPARE(switchedOff, (QStringList{"music_001 off 35", "music_002 off 35"}));
    QCOMPARE(switchedOn, (QStringList{"music_001 off 35", "music_002 on 35"}));
    QCOMPARE(leftAgain, (QStringList{"music_001 on 35", "music_002 off 35"}));
    QCOMPARE(savedMusic, QStringLiteral("35"));

    // The next run: the login music at the kept volume; the sound button
    // silences it, and the run after starts silent with the button pressed.
    MusicLog second;
    // Shuts the first client down and keeps the files, so 35 can only come from the settings; the
    // log is new and holds nothing from before.
    QVERIFY(StartWithMusic(second, false));
    QCOMPARE(second.Tracks(), QStringList{"music_001 on 35"});
    QPushButton *soundButton = Button(g_loginWindow, "pb_sound");
    // Unpressed means that music may play; a pressed button stands for silence, as the third run
    // checks.
    QVERIFY(!soundButton->isChecked());
    QTest::mouseClick(soundButton, Qt::LeftButton);
    QCOMPARE(second.Tracks(), QStringList{"music_001 off 35"});
    MusicLog third;
    QVERIFY(StartWithMusic(third, false));
    // The track is still made and given its volume, but does not sound. "off" is also the state of
    // a track that was never started, so this does not tell whether it was started and stopped
    // again.
    QCOMPARE(third.Tracks(), QStringList{"music_001 off 35"});
    QVERIFY(Button(g_loginWindow, "pb_sound")->isChecked());
}

QTEST_MAIN(tst_ComingBack)
#include "tst_comingback.moc"
