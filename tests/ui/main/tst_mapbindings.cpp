// The mouse and the keys on the game view of a main window against the
// local test server, through the application's filter: mouse buttons 3 to 5
// fire what is bound to them with the modifiers held, a shortcut action
// winning over a hotkey on the same binding; the target of a use-with
// hotkey taken by the next left press on the map (also when the chat's
// goto command was waiting for it), or dropped by any other press or
// Escape without acting; the goto command answered by a click on the
// minimap; a click on the map walking around a
// creature that stands in the way, and not onto it; and a click on the
// head-up notice of an instance asking before it leaves. Time is a manual clock
// and the server's received requests are the evidence.
#include "ServedMainWindowTest.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "core/OptionsFile.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "platform/HeldKeys.h"
#include "settings/HotkeySets.h"
#include "settings/Shortcut.h"
#include "minimap/Minimap.h"
#include "ui/dialogs/minimap/MinimapLabel.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/dlg_messagebox.h"
#include "world/Creature.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QtTest>

class TstMapBindings : public ServedMainWindowTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void mouseButtonsFireTheirBindingWithItsModifiers_data();
    void mouseButtonsFireTheirBindingWithItsModifiers();
    void useWithTargetIsTakenOrDroppedByTheNextPress_data();
    void useWithTargetIsTakenOrDroppedByTheNextPress();
    void useWithHotkeyAfterTheGotoCommandTakesThePick();
    void gotoCommandTakesTheCellClickedOnTheMinimap();
    void clickWalksAroundACreatureButNotOntoIt_data();
    void clickWalksAroundACreatureButNotOntoIt();
    void instanceNoticeAsksBeforeLeaving_data();
    void instanceNoticeAsksBeforeLeaving();

private:
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods = {})
    {
        QKeyEvent event(type, key, mods);
        QApplication::sendEvent(m_main->window.get(), &event);
    }
    OptionsFile &ClearShortcuts()
    {
        OptionsFile &options = m_main->state->options;
        options.SetDefaultShortcuts();
        for (const std::shared_ptr<Shortcut> &shortcut : options.Shortcuts())
            shortcut->ClearBinding();
        return options;
    }
    QPoint Cell(int c, int r) const
    {
        const int t = m_main->window->GetTileSize();
        return QPoint(c * t + t / 2, r * t + t / 2);
    }
};

void TstMapBindings::initTestCase()
{
    QVERIFY(WorldFixture::LoadData());
    QVERIFY(EnterWorld());
    m_main->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main->window.get()));
}

void TstMapBindings::cleanupTestCase() { LeaveWorld(); }

void TstMapBindings::init()
{
    m_main->window->CancelMapTarget();
    QVERIFY(DescribeAfresh());
    // Nothing bound but what a test binds.
    ClearShortcuts();
    for (std::uint8_t i = 0; i < 4; ++i)
        *m_main->state->hotkeys.GetHotkey(i) = Hotkey(i);
    Requests();
}

void TstMapBindings::mouseButtonsFireTheirBindingWithItsModifiers_data()
{
    // The button pressed and released over the game view, the modifiers
    // held, the list window that then shows and the request that goes out.
    // Bound: the battle list to Control with the middle button, a potion
    // hotkey to Shift with the back button, and both the party list and a
    // second potion hotkey to Alt with the forward button.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("sent");
    const QStringList potion{QStringLiteral("996a000000")};
    const QString none;
    QTest::newRow("middle with Control")
        << int(Qt::MiddleButton) << int(Qt::ControlModifier) << "battle" << QStringList();
    QTest::newRow("middle alone") << int(Qt::MiddleButton) << int(Qt::NoModifier) << none << QStringList();
    QTest::newRow("middle with Control and Shift")
        << int(Qt::MiddleButton) << int(Qt::ControlModifier | Qt::ShiftModifier) << none << QStringList();
    QTest::newRow("back with Shift") << int(Qt::BackButton) << int(Qt::ShiftModifier) << none << potion;
    QTest::newRow("back alone") << int(Qt::BackButton) << int(Qt::NoModifier) << none << QStringList();
    QTest::newRow("back with Control") << int(Qt::BackButton) << int(Qt::ControlModifier) << none << QStringList();
    QTest::newRow("forward with Alt: the action wins")
        << int(Qt::ForwardButton) << int(Qt::AltModifier) << "party" << QStringList();
}

void TstMapBindings::mouseButtonsFireTheirBindingWithItsModifiers()
{
    QFETCH(int, button);
    QFETCH(int, mods);
    QFETCH(QString, shown);
    QFETCH(QStringList, sent);
    OptionsFile &options = m_main->state->options;
    options.GetShortcut(13)->mouseButton = 3;
    options.GetShortcut(13)->control = true;
    options.GetShortcut(52)->mouseButton = 5;
    options.GetShortcut(52)->alt = true;
    const std::shared_ptr<Hotkey> potion = m_main->state->hotkeys.GetHotkey(0);
    potion->item = 0x6a;
    potion->mouseButton = 4;
    potion->shift = true;
    const std::shared_ptr<Hotkey> second = m_main->state->hotkeys.GetHotkey(1);
    second->item = 0x6a;
    second->mouseButton = 5;
    second->alt = true;
    WindowManager &windows = *m_main->windows;
    windows.ShowBattle(false);
    windows.ShowParty(false);
    const auto b = Qt::MouseButton(button);
    const auto m = Qt::KeyboardModifiers(mods);
    const QPoint at = Cell(12, 6);
    Mouse(QEvent::MouseButtonPress, b, at, m);
    Mouse(QEvent::MouseButtonRelease, b, at, m);
    QCOMPARE(windows.IsBattleVisible(), shown == QLatin1String("battle"));
    QCOMPARE(windows.IsPartyVisible(), shown == QLatin1String("party"));
    QCOMPARE(Requests(), sent);
    QVERIFY(m_main->window->heldMouseButtons.empty());
}

void TstMapBindings::useWithTargetIsTakenOrDroppedByTheNextPress_data()
{
    // A potion hotkey used with a target (usage 4) on F6 arms the
    // crosshair; then a press (or Escape) at a cell of the view: the player
    // stands in cell (10, 6), the monster in (10, 4).
    QTest::addColumn<QString>("then");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QStringList>("sent");
    // Kind 6 (a hotkey's item), then the tile two east of the player.
    const QByteArray use = Wire().U8(0x98).U32(0x6a).U8(6).U8(1).Pos(502, 400, 7);
    QTest::newRow("left press on a tile") << "left" << QPoint(12, 6) << QStringList{QString::fromLatin1(use.toHex())};
    QTest::newRow("left press with Control on a tile")
        << "control left" << QPoint(12, 6) << QStringList{QString::fromLatin1(use.toHex())};
    QTest::newRow("right press on the monster: no attack") << "right" << QPoint(10, 4) << QStringList();
    QTest::newRow("middle press on the view") << "middle" << QPoint(12, 6) << QStringList();
    QTest::newRow("Escape: no cancel request") << "escape" << QPoint() << QStringList();
}

void TstMapBindings::useWithTargetIsTakenOrDroppedByTheNextPress()
{
    QFETCH(QString, then);
    QFETCH(QPoint, cell);
    QFETCH(QStringList, sent);
    MainWindow &w = *m_main->window;
    const std::shared_ptr<Hotkey> rope = m_main->state->hotkeys.GetHotkey(2);
    rope->item = 0x6a;
    rope->usage = 4;
    rope->key = Qt::Key_F6;
    Key(QEvent::KeyPress, Qt::Key_F6);
    w.PollHeldKeys();
    Key(QEvent::KeyRelease, Qt::Key_F6);
    w.PollHeldKeys();
    QCOMPARE(w.pendingUseMode, 1);
    QCOMPARE(m_main->state->GetCursorMode(), 2);
    QVERIFY(Requests().isEmpty());
    if (then == QLatin1String("escape")) {
        Key(QEvent::KeyPress, Qt::Key_Escape);
        w.PollHeldKeys();
        Key(QEvent::KeyRelease, Qt::Key_Escape);
        w.PollHeldKeys();
    } else {
        Qt::MouseButton button = Qt::LeftButton;
        if (then == QLatin1String("right"))
            button = Qt::RightButton;
        else if (then == QLatin1String("middle"))
            button = Qt::MiddleButton;
        const Qt::KeyboardModifiers mods =
            then.startsWith(QLatin1String("control")) ? Qt::ControlModifier : Qt::NoModifier;
        Mouse(QEvent::MouseButtonPress, button, Cell(cell.x(), cell.y()), mods);
        Mouse(QEvent::MouseButtonRelease, button, Cell(cell.x(), cell.y()), mods);
    }
    QCOMPARE(Requests(), sent);
    QCOMPARE(w.pendingUseMode, 0);
    QCOMPARE(m_main->state->GetCursorMode(), 1);
    QCOMPARE(m_main->state->GetAttackTarget(), 0u);
}

// The chat's goto command waits for a pick on the map; a use-with hotkey
// pressed after it is what the next press on the map does.
void TstMapBindings::useWithHotkeyAfterTheGotoCommandTakesThePick()
{
    MainWindow &w = *m_main->window;
    dlg_chat *chat = m_main->windows->chatWindow;
    QVERIFY(chat);
    chat->show();
    ChatModel::Instance().OpenChannel(3, QString());
    chat->SelectChannel(3, QString());
    chat->SetInputEnabled(0);
    QTest::keyClick(&w, Qt::Key_Return);
    w.PollHeldKeys();
    QCOMPARE(chat->GetInputState(), 2);
    auto *line = chat->findChild<QLineEdit *>(QStringLiteral("le_text"));
    QVERIFY(line && line->isEnabled());
    QTest::keyClicks(line, QStringLiteral("\\cgoto map"));
    QTest::keyClick(line, Qt::Key_Return);
    w.PollHeldKeys();
    QCOMPARE(chat->GetInputState(), 0);
    QCOMPARE(w.pendingUseMode, 3);
    const std::shared_ptr<Hotkey> rope = m_main->state->hotkeys.GetHotkey(2);
    rope->item = 0x6a;
    rope->usage = 4;
    rope->key = Qt::Key_F6;
    Key(QEvent::KeyPress, Qt::Key_F6);
    w.PollHeldKeys();
    Key(QEvent::KeyRelease, Qt::Key_F6);
    w.PollHeldKeys();
    Requests();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Cell(12, 6));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Cell(12, 6));
    chat->hide();
    const QByteArray use = Wire().U8(0x98).U32(0x6a).U8(6).U8(1).Pos(502, 400, 7);
    QCOMPARE(Requests(), QStringList{QString::fromLatin1(use.toHex())});
    QCOMPARE(w.pendingUseMode, 0);
    QVERIFY(!w.gotoMapMode);
    QCOMPARE(m_main->state->GetCursorMode(), 1);
}

// The same command answered on the minimap: the press and the release of
// one click there, through the application's filter, send the cell under
// the pointer once.
void TstMapBindings::gotoCommandTakesTheCellClickedOnTheMinimap()
{
    MainWindow &w = *m_main->window;
    dlg_chat *chat = m_main->windows->chatWindow;
    m_main->windows->CreateMinimapWindow();  // as the game view's making does
    dlg_minimap *minimap = m_main->windows->minimapWindow;
    QVERIFY(chat && minimap);
    chat->show();
    minimap->show();
    QVERIFY(QTest::qWaitForWindowExposed(minimap));
    MinimapLabel *label = minimap->GetMinimapLabel();
    chat->SetInputEnabled(0);
    QTest::keyClick(&w, Qt::Key_Return);
    w.PollHeldKeys();
    auto *line = chat->findChild<QLineEdit *>(QStringLiteral("le_text"));
    QVERIFY(line && line->isEnabled());
    QTest::keyClicks(line, QStringLiteral("\\cgoto map"));
    QTest::keyClick(line, Qt::Key_Return);
    w.PollHeldKeys();
    QCOMPARE(w.pendingUseMode, 3);
    Requests();
    const QPoint at = label->rect().center() + QPoint(9, -5);
    Position cell;
    QVERIFY(Minimap::PointToPosition(at, cell));
    QTest::mouseClick(label, Qt::LeftButton, {}, at);
    chat->hide();
    minimap->hide();
    const QByteArray say = Wire()
                               .U8(0x51)
                               .U8(2)
                               .Str(QStringLiteral("\\cgoto %1,%2,%3,%4")
                                        .arg(PlayerSession::Instance().GetLocalPlayer()->GetName())
                                        .arg(cell.x)
                                        .arg(cell.y)
                                        .arg(cell.z)
                                        .toUtf8())
                               .U16(0);
    QCOMPARE(Requests(), QStringList{QString::fromLatin1(say.toHex())});
    QCOMPARE(w.pendingUseMode, 0);
    QVERIFY(!w.gotoMapMode);
    QCOMPARE(m_main->state->GetCursorMode(), 1);
}

void TstMapBindings::clickWalksAroundACreatureButNotOntoIt_data()
{
    // The cell clicked (the player stands in (10, 6), the monster two north
    // of it in (10, 4)) and the walk request: the step into the target
    // first, the first step last.
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("the monster's cell") << QPoint(10, 4) << QStringList();
    QTest::newRow("the player's own cell") << QPoint(10, 6) << QStringList();
    // North, west, north, north, east: round the monster's west side.
    QTest::newRow("the cell beyond the monster") << QPoint(10, 3) << QStringList{QStringLiteral("20050201010401")};
    QTest::newRow("two east") << QPoint(12, 6) << QStringList{QStringLiteral("20020202")};
}

void TstMapBindings::clickWalksAroundACreatureButNotOntoIt()
{
    QFETCH(QPoint, cell);
    QFETCH(QStringList, sent);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Cell(cell.x(), cell.y()));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Cell(cell.x(), cell.y()));
    QCOMPARE(Requests(), sent);
    QCOMPARE(m_main->window->autoWalkActive, !sent.isEmpty());
    // The server has not answered: a second click is dropped.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Cell(11, 6));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Cell(11, 6));
    QCOMPARE(Requests(), sent.isEmpty() ? QStringList{QStringLiteral("200102")} : QStringList());
    PlayerSession::Instance().walking = 0;
}

QTEST_MAIN(TstMapBindings)
#include "tst_mapbindings.moc"

void TstMapBindings::instanceNoticeAsksBeforeLeaving_data()
{
    // The head-up timer the server tells (its banner is the notice with the
    // way out), the answer given to the question, and what goes out.
    QTest::addColumn<bool>("banner");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("yes leaves") << true << "pb_yes" << QStringList{QStringLiteral("5a")};
    QTest::newRow("no stays") << true << "pb_no" << QStringList();
    QTest::newRow("no notice, no question") << false << "" << QStringList();
}

void TstMapBindings::instanceNoticeAsksBeforeLeaving()
{
    QFETCH(bool, banner);
    QFETCH(QString, answer);
    QFETCH(QStringList, sent);
    dlg_messagebox box;
    g_messageBox = &box;
    const auto unset = qScopeGuard([] { g_messageBox = nullptr; });
    // Two hours of the timer, the banner as told.
    m_scene.server.SendToWorld(TestServer::Frame(Wire().U8(0x66).U8(1).U64(7200000).U8(banner ? 1 : 0).Bytes() +
                                                 WorldScene::WorldLight(42, 0)));
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == 42; }));
    QCOMPARE(m_main->state->hudBannerShown, banner);
    // A left click on the notice line under the timer line.
    QTest::mouseClick(m_main->window->GetGameArea(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 166));
    QCOMPARE(box.isVisible(), banner);
    if (!answer.isEmpty()) {
        GameBtn *button = box.findChild<GameBtn *>(answer);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QVERIFY(!box.isVisible());
    // Only the answer yes leaves the instance; a click on the notice does
    // nothing else (no walk there), one without it is a click on the map.
    const QStringList requests = Requests();
    if (banner) {
        QCOMPARE(requests, sent);
    } else {
        QVERIFY(!requests.isEmpty());
        for (const QString &r : requests)
            QVERIFY2(!r.startsWith(QLatin1String("5a")), qPrintable(r));
    }
}
