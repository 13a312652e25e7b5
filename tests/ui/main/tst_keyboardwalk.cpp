// Held arrow keys walk the player through the local test server: a step at
// once, the next 200 ms later, then every 80 ms, never more than one walk
// request unanswered; two keys walk diagonally, Control turns, Escape and
// Enter act once. Keys are synthesized events through the application's
// filter, time is a manual clock, and the server's received requests are
// the evidence.
#include "LoopbackScene.h"
#include "MainWindowFixture.h"
#include "WorldFixture.h"
#include "WorldScene.h"

#include "base/Clock.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "net/GameConnection.h"
#include "platform/HeldKeys.h"
#include "settings/HotkeySets.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "world/Creature.h"
#include "world/GameMap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QtTest>

namespace {

const Position kCentre(500, 400, 7);
constexpr std::uint32_t kMonster = 0x40000001;

WorldScene::Types SceneTypes()
{
    WorldScene::Types t;
    t.ground = WorldFixture::Ground;
    t.chair = WorldFixture::Chair;
    t.outfit = WorldFixture::Outfit;
    return t;
}

template <typename Done> bool PumpUntil(Done done, int limitMs = 5000)
{
    GameConnection &connection = GameConnection::Instance();
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        if (!connection.ReceiveStep())
            QThread::yieldCurrentThread();
        connection.ProcessIncoming(true);
    }
    return true;
}

} // namespace

class TstKeyboardWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void heldArrowStepsAtOnceThenAfter200ThenEvery80Ms();
    void stepAskedWhilePendingFollowsServerAnswer();
    void twoHeldKeysWalkDiagonally_data();
    void twoHeldKeysWalkDiagonally();
    void threeHeldArrowsWalkTheNewest();
    void controlWithArrowTurnsWithoutWalking();
    void escapeClosesLootWindowFirst();
    void escapeDropsUseTargetOrSendsCancel_data();
    void escapeDropsUseTargetOrSendsCancel();
    void enterOpensChatLineForOneLine();
    void walkPathChecksOnlySingleSteps_data();
    void walkPathChecksOnlySingleSteps();
    void walkStoppedWithRetryPlansRouteAgain();
    void clickOnMapWalksThere();
    void heldMouseButtonUsesItemHotkeyEvery50Ms();

private:
    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Release(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Every request the world server received since the last call, as hex
    // without the frame header; a keep-alive marks the end.
    QStringList Requests();
    void AnswerStepEast(const Position &to);

    std::unique_ptr<MainWindowFixture> m_main;
    LoopbackScene m_scene;
    ManualClock m_clock;
    std::shared_ptr<Creature> m_player;
    std::uint8_t m_mark = 100;
};

void TstKeyboardWalk::initTestCase()
{
    QVERIFY(WorldFixture::LoadData());
    m_main = std::make_unique<MainWindowFixture>();
    QVERIFY(m_scene.Enter(TestServer::Script()));
    m_player = PlayerSession::Instance().GetLocalPlayer();

    m_main->window->EnableGameInput();
    m_main->window->show();
    qApp->installEventFilter(m_main->window.get());
    Clock::SetSource(&m_clock);
}

void TstKeyboardWalk::cleanupTestCase()
{
    Clock::SetSource(nullptr);
    qApp->removeEventFilter(m_main->window.get());
    m_scene.Leave();
    m_player.reset();
    PlayerSession::Instance().localPlayer.reset();
    m_main.reset();
}

// Each test starts on the centre of a freshly described map, nothing held.
void TstKeyboardWalk::init()
{
    MainWindow &w = *m_main->window;
    w.ReleaseAllKeys();
    HeldKeys::Instance().Clear();
    w.keyRepeatDelay = 100;
    w.pendingUseMode = 0;
    m_clock.AdvanceMs(1000);
    // A light level of its own tells when this description has arrived.
    m_mark = m_mark >= 250 ? 100 : m_mark + 1;
    m_scene.server.SendToWorld(TestServer::Frame(
        WorldScene::MapDescription(3, kCentre, SceneTypes(), m_player->GetId(), kMonster, true) +
        WorldScene::WorldLight(m_mark, 0)));
    QVERIFY(PumpUntil([&] { return m_main->state->worldLightLevel == m_mark; }));
    QCOMPARE(m_player->GetPosition(), kCentre);
    m_main->windows->ClearWindowRegistry();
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

QStringList TstKeyboardWalk::Requests()
{
    GameConnection::Instance().SendKeepAlive();
    PumpUntil([&] { return m_scene.server.HasReceived('W', 0x10); });
    QStringList out;
    for (const TestServer::Received &r : m_scene.server.GetReceived())
        if (r.server == 'W' && r.opcode != 0x10)
            out << QString::fromLatin1(r.frame.mid(12).toHex());
    m_scene.server.ClearReceived();
    return out;
}

void TstKeyboardWalk::AnswerStepEast(const Position &to)
{
    m_scene.server.SendToWorld(TestServer::Frame(WorldScene::StepEast(to, SceneTypes()) + WorldScene::WorldLight(61, 0)));
    QVERIFY(PumpUntil([&] { return m_player->GetPosition() == to && !PlayerSession::Instance().walking; }));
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
        QVERIFY(PumpUntil([&] { return m_main->state->worldLightLevel == 62 + retry; }));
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

void TstKeyboardWalk::heldMouseButtonUsesItemHotkeyEvery50Ms()
{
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

QTEST_MAIN(TstKeyboardWalk)
#include "tst_keyboardwalk.moc"
