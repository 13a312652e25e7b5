// Where a key goes when several places could take it. A floating window
// that lets the game keys through is the active window: the game acts on
// the key (Space attacks the next monster), and the window's controls,
// which came up with the keyboard focus of a window just activated, are not
// worked by it as well. The chat put away by the menu while its line is
// open gives the keys back to the game; keys typed into that line stay
// there. A walk key released inside a window that took the keyboard leaves
// no walk behind, and the next press steps at once. The battle order popup
// leaves Space and the arrows to the game. Return in the chat line sends it
// also while a window holds the keyboard. A window that closes gives the
// keys back to the game or the open chat line; one that lets the game keys
// through leaves them to the line being typed into. The walk keys in the
// NPC conversation, or after a click in the loot, walk and leave the list
// where it was. Keys
// are sent where the system sends them; the world server's received
// through leaves them to the line being typed into. A server's box that
// came over a field being typed into, once answered, gives it the keys back.
// So do the server's human check, tutorial, book and map piece over a
// report being typed.
// Keys are sent where the system sends them; the world server's received
// requests are the evidence.
#include "ServedMainWindowTest.h"
#include "TypedText.h"
#include "WorldWire.h"

#include "core/PlayerSession.h"
#include "data/Container.h"
#include "data/ItemTypeDatabase.h"
#include "settings/HotkeySets.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/character/dlg_battle_order.h"
#include "ui/dialogs/houses/dlg_house_manage.h"
#include "ui/dialogs/houses/dlg_house_transfer.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/login/dlg_bug_repot.h"
#include "ui/dialogs/login/dlg_change_name.h"
#include "ui/dialogs/login/dlg_check_human.h"
#include "ui/dialogs/character/dlg_read.h"
#include "ui/dialogs/character/dlg_tutorial.h"
#include "ui/dialogs/minimap/dlg_show_map.h"
#include "ui/dialogs/popups/dlg_question.h"
#include "ui/dialogs/settings/dlg_option_menu.h"
#include "ui/dialogs/settings/wgt_option_menu.h"
#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/trade/dlg_npc_talk.h"
#include "ui/main/WindowTable.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextEdit>
#include <QWindow>
#include <QtTest>

class TstKeyRouting : public ServedMainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(WorldFixture::LoadData());
        QVERIFY(EnterWorld());
    }
    void cleanupTestCase() { LeaveWorld(); }
    void init()
    {
        QVERIFY(DescribeAfresh());
        m_main->state->options.SetDefaultShortcuts();
        m_main->state->SetAttackTarget(0, false, false);
        Requests();
    }

    void spaceInActivatedWindowAttacksWithoutWorkingItsControls_data();
    void spaceInActivatedWindowAttacksWithoutWorkingItsControls();
    void chatHiddenByTheMenuWhileTypingGivesTheKeysBack_data();
    void chatHiddenByTheMenuWhileTypingGivesTheKeysBack();
    void keysTypedIntoTheChatLineStayThere();
    void chatLinePlayedAsTheSystemSendsTheKeys();
    void accentedLineTypedIntoTheChatGoesAsUtf8();
    void walkKeyReleasedInAWindowThatTookTheKeyboardStops_data();
    void walkKeyReleasedInAWindowThatTookTheKeyboardStops();
    void gameKeysInTheBattleOrderPopupTickNoBox_data();
    void gameKeysInTheBattleOrderPopupTickNoBox();
    void returnInTheChatLineSendsWhileAWindowIsOpen_data();
    void returnInTheChatLineSendsWhileAWindowIsOpen();
    void closedWindowGivesTheKeysBack_data();
    void closedWindowGivesTheKeysBack();
    void windowLettingGameKeysThroughLeavesTheChatLineItsKeys_data();
    void windowLettingGameKeysThroughLeavesTheChatLineItsKeys();
    void walkKeysInTheNpcConversationLeaveItsTextWhereItWas_data();
    void walkKeysInTheNpcConversationLeaveItsTextWhereItWas();
    void walkKeysAfterAClickInTheLootLeaveItsListWhereItWas_data();
    void walkKeysAfterAClickInTheLootLeaveItsListWhereItWas();
    void serverBoxOverATypedFieldGivesItTheKeysBack();
    void ownHouseListsTakeTheTypedLines();
    void serverWindowClosedOverTheTypedReportGivesItTheKeysBack_data();
    void serverWindowClosedOverTheTypedReportGivesItTheKeysBack();
    void answeredConfirmationGivesTheKeysOn_data();
    void answeredConfirmationGivesTheKeysOn();

private:
    // Rows naming the persistent windows, which have no window id.
    static constexpr int kBagWindow = -1;
    static constexpr int kLootWindow = -2;
    // Where the system sends a key: the focus widget, else the active window.
    static QWidget *Keyboard()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    }

    // The shown chat's line, opened by Return as a player opens it; the
    // requests so far are read away.
    bool OpenChatLineWithReturn(dlg_chat &chat)
    {
        chat.show();
        chat.SetInputEnabled(0);
        QTest::keyClick(m_main->window.get(), Qt::Key_Return);
        m_main->window->PollHeldKeys();
        Requests();
        return chat.GetInputState() == 2;
    }
};

void TstKeyRouting::spaceInActivatedWindowAttacksWithoutWorkingItsControls_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("control");
    QTest::newRow("character sheet: the reset of the experience per hour")
        << int(WindowId::PlayerInfo) << "pb_reset_exp_hour";
    QTest::newRow("friends: show offline") << int(WindowId::Vip) << "chb_show_off";
    QTest::newRow("server question: hide") << int(WindowId::Question) << "cbx_hide";
}

void TstKeyRouting::spaceInActivatedWindowAttacksWithoutWorkingItsControls()
{
    QFETCH(int, window);
    QFETCH(QString, control);
    const WindowId id = WindowId(window);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    PlayerSession::Instance().ClearExperienceGains();
    PlayerSession::Instance().AddExperienceGain(500);

    windows.ShowWindow(id, true, true);
    const auto record = windows.FindRegisteredWindow(id);
    QVERIFY(record && record->window);
    QWidget *shown = record->window.data();
    QTRY_COMPARE(QApplication::activeWindow(), shown);
    auto *button = shown->findChild<QAbstractButton *>(control);
    QVERIFY(button);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : shown;
    QTest::keyClick(keyboard, Qt::Key_Space);
    w.PollHeldKeys();
    const QStringList sent = Requests();
    const size_t gains = PlayerSession::Instance().ExperienceGains().size();
    windows.ShowWindow(id, false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The game took the key: the monster is attacked.
    QVERIFY2(sent.contains(QStringLiteral("9201000040")), qPrintable(sent.join(QLatin1Char(' '))));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(gains, size_t(1));
}

void TstKeyRouting::chatHiddenByTheMenuWhileTypingGivesTheKeysBack_data()
{
    QTest::addColumn<bool>("byDesktop");
    QTest::newRow("the menu's chat entry") << false;
    // What the desktop sends for Alt+F4 or its own close.
    QTest::newRow("closed by the desktop") << true;
}

void TstKeyRouting::chatHiddenByTheMenuWhileTypingGivesTheKeysBack()
{
    QFETCH(bool, byDesktop);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    dlg_chat *chat = windows.chatWindow;
    QVERIFY(chat);
    QVERIFY(OpenChatLineWithReturn(*chat));

    if (byDesktop) {
        chat->windowHandle()->close();
    } else {
        // The menu's chat entry, clicked while the line is open, puts the
        // chat away.
        QTest::mouseClick(w.GetMenuButton(), Qt::LeftButton);
        QVERIFY(windows.optionMenuWindow && windows.optionMenuWindow->isVisible());
        // The ninth entry, the chat's.
        std::vector<wgt_option_menu *> entries;
        for (QObject *child : windows.optionMenuWindow->children())
            if (auto *row = qobject_cast<wgt_option_menu *>(child))
                entries.push_back(row);
        QVERIFY(entries.size() > 8);
        wgt_option_menu *entry = entries[8];
        QTest::mousePress(entry, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        QTest::mouseRelease(entry, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    }
    QVERIFY(!chat->isVisible());
    const QStringList closed = Requests();

    // The keys walk again at once.
    m_clock.AdvanceMs(1000);
    QTest::keyPress(&w, Qt::Key_Right);
    w.PollHeldKeys();
    const QStringList walked = Requests();
    QTest::keyRelease(&w, Qt::Key_Right);
    const int state = chat->GetInputState();
    windows.ShowOptionMenu(false);
    chat->SetInputEnabled(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Requests();

    QCOMPARE(state, 0);
    // The server hears the line close.
    QCOMPARE(closed, QStringList{"5000"});
    QCOMPARE(walked, QStringList{"200102"});
}

void TstKeyRouting::keysTypedIntoTheChatLineStayThere()
{
    MainWindow &w = *m_main->window;
    dlg_chat *chat = m_main->windows->chatWindow;
    QVERIFY(chat);
    auto *line = chat->findChild<QLineEdit *>(QStringLiteral("le_text"));
    QVERIFY(line);
    const std::shared_ptr<Hotkey> potion = m_main->state->hotkeys.GetHotkey(0);
    QVERIFY(potion);
    potion->item = 0x6a;
    potion->key = Qt::Key_F1;
    QVERIFY(OpenChatLineWithReturn(*chat));

    // The walk keys, the bag keys, an arrow held, a hotkey and Escape, all
    // at the line the player types into.
    QTest::keyClicks(line, QStringLiteral("wasdqezc12"));
    QTest::keyPress(line, Qt::Key_Right);
    w.PollHeldKeys();
    m_clock.AdvanceMs(300);
    w.PollHeldKeys();
    QTest::keyRelease(line, Qt::Key_Right);
    QTest::keyClick(line, Qt::Key_F1);
    QTest::keyClick(line, Qt::Key_Escape);
    m_clock.AdvanceMs(300);
    w.PollHeldKeys();
    w.UpdateFrame(1000);
    const QStringList whileTyping = Requests();
    const QString typed = line->text();
    const int openAfterEscape = chat->GetInputState();

    // Enter there sends the line and closes it; the keys are the game's again.
    QTest::keyClick(line, Qt::Key_Return);
    w.PollHeldKeys();
    const int closed = chat->GetInputState();
    Requests();
    m_clock.AdvanceMs(1000);
    QTest::keyClick(&w, Qt::Key_F1);
    w.PollHeldKeys();
    const QStringList hotkey = Requests();
    QTest::keyPress(&w, Qt::Key_W);
    w.PollHeldKeys();
    QTest::keyRelease(&w, Qt::Key_W);
    const QStringList walked = Requests();
    potion->item = 0;
    potion->ClearBinding();
    chat->hide();

    QVERIFY2(whileTyping.isEmpty(), qPrintable(whileTyping.join(QLatin1Char(' '))));
    QCOMPARE(typed, QStringLiteral("wasdqezc12"));
    QCOMPARE(openAfterEscape, 2);
    QCOMPARE(closed, 0);
    QCOMPARE(hotkey, QStringList{"996a000000"});
    QCOMPARE(walked, QStringList{"200101"});
}

// The same line played as the system sends the keys: each press to the
// window that has the keyboard (the main window's filter sees it there
// first, then at the focus widget), each release to the window that has
// the keyboard by then. Return opens the line for one line and moves the
// keyboard to the chat; what is typed there goes into the line and nowhere
// else; Return there says it once and gives the keys back to the game.
void TstKeyRouting::chatLinePlayedAsTheSystemSendsTheKeys()
{
    MainWindow &w = *m_main->window;
    dlg_chat *chat = m_main->windows->chatWindow;
    QVERIFY(chat);
    auto *line = chat->findChild<QLineEdit *>(QStringLiteral("le_text"));
    QVERIFY(line);
    const std::shared_ptr<Hotkey> potion = m_main->state->hotkeys.GetHotkey(0);
    QVERIFY(potion);
    potion->item = 0x6a;
    potion->key = Qt::Key_F1;
    ChatModel::Instance().ResetChannels();
    // The chat shown, then the game window active, each activation done.
    chat->show();
    chat->SetInputEnabled(0);
    chat->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(chat));
    w.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&w));
    Requests();
    const auto press = [](QWidget *at, Qt::Key key) { QTest::keyPress(at->window()->windowHandle(), key); };
    const auto release = [](Qt::Key key) {
        if (QWindow *now = QGuiApplication::focusWindow())
            QTest::keyRelease(now, key);
    };

    press(&w, Qt::Key_Return);
    w.PollHeldKeys();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(chat));
    release(Qt::Key_Return);
    w.PollHeldKeys();
    const int opened = chat->GetInputState();
    const QStringList opening = Requests();

    for (const Qt::Key key : {Qt::Key_W, Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_1}) {
        press(chat, key);
        w.PollHeldKeys();
        release(key);
    }
    press(chat, Qt::Key_Right);
    w.PollHeldKeys();
    m_clock.AdvanceMs(300);
    w.PollHeldKeys();
    release(Qt::Key_Right);
    for (const Qt::Key key : {Qt::Key_F1, Qt::Key_Escape}) {
        press(chat, key);
        w.PollHeldKeys();
        release(key);
    }
    m_clock.AdvanceMs(300);
    w.PollHeldKeys();
    w.UpdateFrame(1000);
    const QStringList whileTyping = Requests();
    const QString typed = line->text();

    press(chat, Qt::Key_Return);
    w.PollHeldKeys();
    release(Qt::Key_Return);
    w.PollHeldKeys();
    const int closed = chat->GetInputState();
    const QStringList said = Requests();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&w));
    m_clock.AdvanceMs(1000);
    press(&w, Qt::Key_W);
    w.PollHeldKeys();
    release(Qt::Key_W);
    w.PollHeldKeys();
    const QStringList walked = Requests();
    potion->item = 0;
    potion->ClearBinding();
    chat->hide();

    QCOMPARE(opened, 2);
    QCOMPARE(opening, QStringList{"5001"});
    QVERIFY2(whileTyping.isEmpty(), qPrintable(whileTyping.join(QLatin1Char(' '))));
    QCOMPARE(typed, QStringLiteral("wasd1"));
    QCOMPARE(closed, 0);
    QCOMPARE(said, (QStringList{"51" "00" "0500" "7761736431" "0000", "5000"}));
    QCOMPARE(walked, QStringList{"200101"});
}

// Portuguese typed key by key into the chat line opened by Return, and sent
// by Return: the world server gets the letters' UTF-8 in the say request of
// the default channel (type 0, no name).
void TstKeyRouting::accentedLineTypedIntoTheChatGoesAsUtf8()
{
    dlg_chat *chat = m_main->windows->chatWindow;
    QVERIFY(chat);
    auto *line = chat->findChild<QLineEdit *>(QStringLiteral("le_text"));
    ChatModel::Instance().ResetChannels();
    QVERIFY(OpenChatLineWithReturn(*chat));
    TypeText(line, QString::fromUtf8("Ol\xC3\xA1, voc\xC3\xAA viu a a\xC3\xA7\xC3\xA3o? M\xC3\xBCller!"));
    QTest::keyClick(line, Qt::Key_Return);
    m_main->window->PollHeldKeys();
    const QStringList sent = Requests();
    chat->hide();
    QCOMPARE(sent, (QStringList{"51" "00" "2200"
                                "4f6cc3a12c20766f63c3aa2076697520612061c3a7c3a36f3f204dc3bc6c6c657221"
                                "0000",
                                "5000"}));
}

void TstKeyRouting::walkKeyReleasedInAWindowThatTookTheKeyboardStops_data()
{
    QTest::addColumn<int>("window");
    QTest::newRow("amount chooser") << int(WindowId::MoveItems);
    QTest::newRow("options") << int(WindowId::Options);
    QTest::newRow("tutorial") << int(WindowId::Tutorial);
    QTest::newRow("NPC trade") << int(WindowId::NpcTrade);
    QTest::newRow("skills") << int(WindowId::Skills);
}

void TstKeyRouting::walkKeyReleasedInAWindowThatTookTheKeyboardStops()
{
    QFETCH(int, window);
    const WindowId id = WindowId(window);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    QTest::keyPress(&w, Qt::Key_Right);
    w.PollHeldKeys();
    QCOMPARE(Requests(), QStringList{"200102"});
    const Position east(501, 400, 7);
    m_scene.server.SendToWorld(
        TestServer::Frame(WorldScene::StepEast(east, SceneTypes()) + WorldScene::WorldLight(61, 0)));
    QVERIFY(PumpUntil(GameConnection::Instance(),
                      [&] { return m_player->GetPosition() == east && !PlayerSession::Instance().walking; }));

    // The window comes up over the held key, which goes up inside it.
    windows.ShowWindow(id, true, true);
    const auto record = windows.FindRegisteredWindow(id);
    QVERIFY(record && record->window);
    QWidget *shown = record->window.data();
    m_clock.AdvanceMs(300);
    w.PollHeldKeys();
    QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : shown, Qt::Key_Right);
    m_clock.AdvanceMs(300);
    w.PollHeldKeys();
    w.UpdateFrame(1000);
    const QStringList whileOpen = Requests();
    windows.ShowWindow(id, false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Closed, the game walks on its own no further, and the next press
    // steps at once.
    m_clock.AdvanceMs(1000);
    w.PollHeldKeys();
    w.UpdateFrame(1000);
    const QStringList afterClose = Requests();
    QTest::keyPress(&w, Qt::Key_Left);
    w.PollHeldKeys();
    QTest::keyRelease(&w, Qt::Key_Left);
    const QStringList pressed = Requests();

    // (Closing the trade tells the server; no request walks or turns.)
    const QRegularExpression step(QStringLiteral("^2[01]"));
    QVERIFY2(whileOpen.filter(step).isEmpty(), qPrintable(whileOpen.join(QLatin1Char(' '))));
    QVERIFY2(afterClose.filter(step).isEmpty(), qPrintable(afterClose.join(QLatin1Char(' '))));
    QCOMPARE(pressed, QStringList{"200104"});
}

void TstKeyRouting::gameKeysInTheBattleOrderPopupTickNoBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("request");
    QTest::newRow("Space attacks the next monster") << int(Qt::Key_Space) << "9201000040";
    QTest::newRow("Down walks south") << int(Qt::Key_Down) << "200103";
}

void TstKeyRouting::gameKeysInTheBattleOrderPopupTickNoBox()
{
    QFETCH(int, key);
    QFETCH(QString, request);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    // The first order, the stored one of a new player: its box is ticked.
    m_main->state->settings.battleOrder = 1;
    dlg_battle_ogl *battle = windows.battleWindow;
    QVERIFY(battle);
    battle->show();
    auto *order = battle->findChild<QPushButton *>(QStringLiteral("pb_order"));
    QVERIFY(order);

    // The popup comes up active, its first box holding the keyboard, and
    // lets the game keys through: the player goes on playing.
    QTest::mouseClick(order, Qt::LeftButton);
    QPointer<dlg_battle_order> popup = windows.battleOrderWindow;
    QVERIFY(popup && popup->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), popup.data());
    QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : popup.data();
    QTest::keyPress(keyboard, Qt::Key(key));
    w.PollHeldKeys();
    QTest::keyRelease(keyboard, Qt::Key(key));
    const QStringList sent = Requests();
    const bool open = popup && popup->isVisible();
    const int stored = m_main->state->settings.battleOrder;
    windows.ShowBattleOrder(false, true);
    battle->hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY2(sent.contains(request), qPrintable(sent.join(QLatin1Char(' '))));
    // Only a click ticks a box.
    QCOMPARE(stored, 1);
    QVERIFY(open);
}

void TstKeyRouting::returnInTheChatLineSendsWhileAWindowIsOpen_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("opened");
    // Windows that hold the keyboard and leave the chat window open to the
    // mouse; the line opened by Return for one line, or locked open.
    QTest::newRow("depot, one line") << int(WindowId::Depot) << 2;
    QTest::newRow("market, locked line") << int(WindowId::Market) << 1;
    QTest::newRow("house list, one line") << int(WindowId::House) << 2;
}

void TstKeyRouting::returnInTheChatLineSendsWhileAWindowIsOpen()
{
    QFETCH(int, window);
    QFETCH(int, opened);
    const WindowId id = WindowId(window);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    dlg_chat *chat = windows.chatWindow;
    QVERIFY(chat);
    auto *line = chat->findChild<QLineEdit *>(QStringLiteral("le_text"));
    QVERIFY(line);
    chat->show();
    // A talk with Mira, as the context menu's private talk opens it.
    ChatModel::Instance().OpenChannel(ChatModel::kPrivateChannel, QStringLiteral("Mira"));
    chat->SetInputEnabled(opened);
    windows.ShowWindow(id, true, true);
    QVERIFY(windows.FindRegisteredWindow(id));
    Requests();

    // The window stays open; the player clicks into the chat line, types
    // and sends with Return, then once more with keypad Enter.
    chat->activateWindow();
    QTRY_VERIFY(chat->isActiveWindow());
    QTest::mouseClick(line, Qt::LeftButton);
    QTest::keyClicks(line, QStringLiteral("hi"));
    QTest::keyPress(line, Qt::Key_Return);
    w.PollHeldKeys();
    QTest::keyRelease(line, Qt::Key_Return);
    w.PollHeldKeys();
    const QStringList sent = Requests();
    const QString left = line->text();
    const int state = chat->GetInputState();
    chat->SetInputEnabled(1);
    QTest::keyClicks(line, QStringLiteral("yo"));
    QTest::keyClick(line, Qt::Key_Enter, Qt::KeypadModifier);
    w.PollHeldKeys();
    const QStringList enter = Requests();
    windows.ShowWindow(id, false, true);
    chat->SetInputEnabled(0);
    ChatModel::Instance().CloseChannel(ChatModel::kPrivateChannel, QStringLiteral("Mira"));
    chat->hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Requests();

    // Said once to Mira; a line opened for one line closes, and the server
    // hears that.
    const QString said = QStringLiteral("51080200686904004d697261");
    const QStringList expected = opened == 2 ? QStringList{said, QStringLiteral("5000")} : QStringList{said};
    QCOMPARE(sent, expected);
    QCOMPARE(left, QString());
    QCOMPARE(state, opened == 2 ? 0 : opened);
    QCOMPARE(enter.filter(QStringLiteral("51")), QStringList{"51080200796f04004d697261"});
}

void TstKeyRouting::closedWindowGivesTheKeysBack_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("byServer");
    QTest::addColumn<bool>("typing");
    QTest::newRow("NPC trade closed by Escape, then an arrow") << int(WindowId::NpcTrade) << false << false;
    QTest::newRow("store closed by the server, then an arrow") << int(WindowId::Store) << true << false;
    QTest::newRow("NPC trade closed by the server amid a chat line") << int(WindowId::NpcTrade) << true << true;
    QTest::newRow("house list closed by Escape amid a chat line") << int(WindowId::House) << false << true;
}

// A window comes up with the keyboard over the game or over the chat line
// being typed into, and closes: the keys go where they went before, with
// no click.
void TstKeyRouting::closedWindowGivesTheKeysBack()
{
    QFETCH(int, window);
    QFETCH(bool, byServer);
    QFETCH(bool, typing);
    const WindowId id = WindowId(window);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    dlg_chat *chat = windows.chatWindow;
    QVERIFY(chat);
    auto *line = chat->findChild<QLineEdit *>(QStringLiteral("le_text"));
    QVERIFY(line);
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    if (typing) {
        QVERIFY(OpenChatLineWithReturn(*chat));
        QTRY_COMPARE(QApplication::focusWidget(), line);
        QTest::keyClicks(line, QStringLiteral("hel"));
    }

    // As the server's message opens it.
    windows.ShowWindow(id, true, true);
    const auto record = windows.FindRegisteredWindow(id);
    QVERIFY(record && record->window);
    QPointer<QWidget> shown = record->window.data();
    QTRY_COMPARE(QApplication::activeWindow(), shown.data());
    if (byServer) {
        m_scene.server.SendToWorld(TestServer::Frame(QByteArray(1, char(0xe0))));
        QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return !windows.FindRegisteredWindow(id); }));
    } else {
        QTest::keyClick(Keyboard(), Qt::Key_Escape);
        QVERIFY(!windows.FindRegisteredWindow(id));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown);
    Requests();

    // The next keys, pressed at once, reach the game or the line.
    QTRY_VERIFY(Keyboard() != nullptr);
    QWidget *keyboard = Keyboard();
    m_clock.AdvanceMs(1000);
    if (typing)
        QTest::keyClicks(keyboard, QStringLiteral("lo"));
    QTest::keyPress(keyboard, Qt::Key_Right);
    w.PollHeldKeys();
    QTest::keyRelease(keyboard, Qt::Key_Right);
    const QStringList sent = Requests();
    const QString typed = line->text();
    chat->SetInputEnabled(0);
    chat->hide();
    Requests();

    if (typing) {
        QCOMPARE(keyboard, line);
        QCOMPARE(typed, QStringLiteral("hello"));
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(QLatin1Char(' '))));
    } else {
        QCOMPARE(sent, QStringList{"200102"});
    }
}

void TstKeyRouting::windowLettingGameKeysThroughLeavesTheChatLineItsKeys_data()
{
    QTest::addColumn<int>("window");
    QTest::newRow("trade request") << int(WindowId::Question);
    QTest::newRow("NPC conversation") << int(WindowId::NpcTalk);
    QTest::newRow("death screen") << int(WindowId::Dead);
    QTest::newRow("a bag") << kBagWindow;
    QTest::newRow("loot") << kLootWindow;
}

// The server brings up a window that leaves the keys to the game (a box, a
// bag, the loot) while the player types a chat line: the rest of the line goes on into the line,
// and Return sends it whole.
void TstKeyRouting::windowLettingGameKeysThroughLeavesTheChatLineItsKeys()
{
    QFETCH(int, window);
    const WindowId id = WindowId(window);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    dlg_chat *chat = windows.chatWindow;
    QVERIFY(chat);
    auto *line = chat->findChild<QLineEdit *>(QStringLiteral("le_text"));
    QVERIFY(line);
    ChatModel::Instance().ResetChannels();
    QVERIFY(OpenChatLineWithReturn(*chat));
    QTRY_COMPARE(QApplication::focusWidget(), line);
    QTest::keyClicks(line, QStringLiteral("hel"));

    // As the server's messages bring them up.
    QWidget *persistent = window == kBagWindow    ? static_cast<QWidget *>(windows.containerWindows[1])
                          : window == kLootWindow ? windows.corpseWindow
                                                  : nullptr;
    if (window == kBagWindow)
        windows.ShowContainer(1, true);
    else if (window == kLootWindow)
        windows.ShowCorpse(true);
    else if (id == WindowId::Dead)
        windows.ShowDeadWithText(30000, QStringLiteral("You are dead."));
    else if (id == WindowId::NpcTalk)
        windows.OpenNpcTalk(kMonster, QStringLiteral("Hail!"), {QStringLiteral("Trade"), QStringLiteral("Bye")});
    else
        windows.ShowWindow(id, true, true);
    const auto record = windows.FindRegisteredWindow(id);
    const QPointer<QWidget> shown = persistent ? persistent : record ? record->window.data() : nullptr;
    QVERIFY(shown && shown->isVisible());
    QCoreApplication::processEvents();

    QTRY_VERIFY(Keyboard() != nullptr);
    QWidget *keyboard = Keyboard();
    QTest::keyClicks(keyboard, QStringLiteral("lo"));
    QTest::keyClick(keyboard, Qt::Key_Return);
    w.PollHeldKeys();
    const QStringList sent = Requests();
    const bool stillShown = shown && shown->isVisible();
    if (window == kBagWindow)
        windows.ShowContainer(1, false);
    else if (window == kLootWindow)
        windows.ShowCorpse(false);
    else
        windows.ShowWindow(id, false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    chat->SetInputEnabled(0);
    chat->hide();
    Requests();

    QCOMPARE(keyboard, line);
    QVERIFY2(sent.contains(QStringLiteral("5100050068656c6c6f0000")), qPrintable(sent.join(QLatin1Char(' '))));
    QVERIFY(stillShown);
}

void TstKeyRouting::walkKeysInTheNpcConversationLeaveItsTextWhereItWas_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("request");
    QTest::newRow("Down walks south") << int(Qt::Key_Down) << "200103";
    QTest::newRow("Page Down walks south-east") << int(Qt::Key_PageDown) << "200106";
}

// The conversation lets the game keys through and comes up active: a walk
// key walks, and the long list of answers stays where the player reads it.
void TstKeyRouting::walkKeysInTheNpcConversationLeaveItsTextWhereItWas()
{
    QFETCH(int, key);
    QFETCH(QString, request);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    Wire talk;
    talk.U8(0xe1).U32(kMonster).Str("What brings you here, stranger?").U8(30);
    for (int i = 1; i <= 30; ++i)
        talk.Str(QByteArray("Tell me about the road number ") + QByteArray::number(i));
    m_scene.server.SendToWorld(TestServer::Frame(talk));
    QVERIFY(PumpUntil(GameConnection::Instance(),
                      [&] { return windows.npcTalkWindow && windows.npcTalkWindow->isVisible(); }));
    QPointer<QWidget> shown = windows.npcTalkWindow;
    QTRY_COMPARE(QApplication::activeWindow(), shown.data());
    auto *area = shown->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    QVERIFY(area);
    QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
    Requests();

    m_clock.AdvanceMs(1000);
    QWidget *keyboard = Keyboard();
    QTest::keyPress(keyboard, Qt::Key(key));
    w.PollHeldKeys();
    QTest::keyRelease(keyboard, Qt::Key(key));
    const QStringList sent = Requests();
    const int scrolled = area->verticalScrollBar()->value();
    windows.ShowNpcTalk(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Requests();

    QVERIFY2(sent.contains(request), qPrintable(sent.join(QLatin1Char(' '))));
    QCOMPARE(scrolled, 0);
}

void TstKeyRouting::walkKeysAfterAClickInTheLootLeaveItsListWhereItWas_data()
{
    walkKeysInTheNpcConversationLeaveItsTextWhereItWas_data();
}

// The loot lets the game keys through: after a click on one of its rows a
// walk key walks, and the long list stays with the row the player aims at.
void TstKeyRouting::walkKeysAfterAClickInTheLootLeaveItsListWhereItWas()
{
    QFETCH(int, key);
    QFETCH(QString, request);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    auto loot = std::make_shared<Container>(ItemTypeDatabase::Instance().FindType(WorldFixture::Chair), 30);
    for (quint8 slot = 0; slot < 20; ++slot)
        loot->SetItem(CreateItem(WorldFixture::Coins, quint16(slot + 1)), slot);
    m_main->state->lootContainer = loot;
    windows.ShowCorpse(true);
    dlg_corpse *window = windows.corpseWindow;
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    auto *list = window->findChild<QAbstractScrollArea *>(QStringLiteral("tableWidget"));
    QVERIFY(list);
    QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
    // A click on a window makes it the active one.
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    corpseItemWidget *row = window->GetRows().front();
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    Requests();

    m_clock.AdvanceMs(1000);
    QWidget *keyboard = Keyboard();
    QTest::keyPress(keyboard, Qt::Key(key));
    w.PollHeldKeys();
    QTest::keyRelease(keyboard, Qt::Key(key));
    const QStringList sent = Requests();
    const int scrolled = list->verticalScrollBar()->value();
    windows.ShowCorpse(false);
    Requests();

    QVERIFY2(sent.contains(request), qPrintable(sent.join(QLatin1Char(' '))));
    QCOMPARE(scrolled, 0);
}

// The player types the receiver of a house transfer when the server's
// message box comes over it; answered with Return, the box goes and the
// rest of the name goes on into the field, with no click.
void TstKeyRouting::serverBoxOverATypedFieldGivesItTheKeysBack()
{
    dlg_messagebox box;
    g_messageBox = &box;
    const auto unset = qScopeGuard([] { g_messageBox = nullptr; });
    QByteArray transfer;
    TestServer::PutU8(transfer, 0xd9);
    for (quint32 v : {7u, 1001u})
        TestServer::PutU32(transfer, v);
    TestServer::PutU8(transfer, 4);
    TestServer::PutU32(transfer, 9u);
    TestServer::PutU8(transfer, 1);
    transfer += QByteArray::fromHex("0400") + "Alba" + QByteArray::fromHex("0000");
    TestServer::PutU32(transfer, 1500u);
    TestServer::PutU8(transfer, 0);
    m_scene.server.SendToWorld(TestServer::Frame(transfer));
    WindowManager &windows = *m_main->windows;
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return windows.houseTransferWindow != nullptr; }));
    QPointer<QWidget> shown = windows.houseTransferWindow;
    QTRY_COMPARE(QApplication::activeWindow(), shown.data());
    auto *name = shown->findChild<QLineEdit *>(QStringLiteral("le_pass_to_name"));
    QTest::mouseClick(name, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(name));
    QTest::keyClicks(name, QStringLiteral("Co"));

    QByteArray notice;
    TestServer::PutU8(notice, 0x05);
    for (quint32 v : {1u, 1u, 189u, 3431u, 0u})
        TestServer::PutU32(notice, v);
    m_scene.server.SendToWorld(TestServer::Frame(notice));
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return box.isVisible(); }));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&box));
    QTest::keyClick(Keyboard(), Qt::Key_Return);
    QVERIFY(!box.isVisible());
    Requests();

    QTRY_VERIFY(Keyboard() != nullptr);
    QWidget *keyboard = Keyboard();
    QTest::keyClicks(keyboard, QStringLiteral("rin"));
    const QString typed = name->text();
    QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("pb_action")), Qt::LeftButton);
    const QStringList sent = Requests();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(keyboard, static_cast<QWidget *>(name));
    QCOMPARE(typed, QStringLiteral("Corin"));
    QCOMPARE(sent, QStringList{"bd0500436f72696edc050000"});
    QVERIFY(!shown);
}

// The player types names into the own house's guest list: Return starts a
// new line, Space and the arrows stay in the text instead of attacking or
// walking, and the save sends each typed line.
void TstKeyRouting::ownHouseListsTakeTheTypedLines()
{
    QByteArray own;
    TestServer::PutU8(own, 0xd5);
    TestServer::PutU32(own, 41u);
    TestServer::PutU8(own, 1);
    TestServer::PutU32(own, 1001u);
    TestServer::PutU8(own, 6);
    TestServer::PutString(own, "Alba");
    own += QByteArray::fromHex("6400650007") + QByteArray::fromHex("6600670006");
    TestServer::PutU32(own, 3u);
    TestServer::PutU32(own, 800u);
    TestServer::PutU16(own, 40);
    TestServer::PutU8(own, 2);
    own += QByteArray::fromHex("90d0030000000000");
    for (quint32 v : {12u, 100u, 77u, 9u, 1u})
        TestServer::PutU32(own, v);
    TestServer::PutU8(own, 3);
    TestServer::PutString(own, "Dara");
    TestServer::PutU16(own, 0);
    m_scene.server.SendToWorld(TestServer::Frame(own));
    WindowManager &windows = *m_main->windows;
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return windows.houseManageWindow != nullptr; }));
    QPointer<QWidget> shown = windows.houseManageWindow;
    QTRY_COMPARE(QApplication::activeWindow(), shown.data());
    auto *guests = shown->findChild<QTextEdit *>(QStringLiteral("ted_guests"));
    QTest::mouseClick(guests->viewport(), Qt::LeftButton, {}, QPoint(120, 200));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(guests));
    QTest::keyClick(Keyboard(), Qt::Key_End, Qt::ControlModifier);
    for (const char *line : {"Hal", "Ivo w"}) {
        QTest::keyClick(Keyboard(), Qt::Key_Return);
        QTest::keyClicks(Keyboard(), QString::fromLatin1(line));
    }
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left})
        QTest::keyClick(Keyboard(), key);
    m_main->window->PollHeldKeys();
    const QString typed = guests->toPlainText();
    const QStringList whileTyping = Requests();
    QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("pb_save")), Qt::LeftButton);
    const QStringList saved = Requests();
    windows.ShowHouseManage(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Requests();

    QCOMPARE(typed, QStringLiteral("Dara\nHal\nIvo w "));
    QCOMPARE(whileTyping, QStringList());
    // In name order, each a guest (3).
    QCOMPARE(saved, QStringList{"b60300000004004461726103030048616c03050049766f207703"});
}

void TstKeyRouting::serverWindowClosedOverTheTypedReportGivesItTheKeysBack_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("window");       // without a check: the window the message opens
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("button");    // pressed in the window shown; empty: Escape
    QTest::addColumn<QString>("answer");    // the request the answer sends, if any
    QTest::newRow("human check answered") << true << false << 0 << QByteArray() << QString() << "d60300";
    QTest::newRow("human check replaced by another, answered")
        << true << true << 0 << QByteArray() << QString() << "d60300";
    QTest::newRow("tutorial closed by Escape")
        << false << false << int(WindowId::Tutorial) << Wire().U8(0xb6).U32(2).Bytes() << QString() << QString();
    QTest::newRow("book closed by Escape")
        << false << false << int(WindowId::Read) << Wire().U8(0xea).U32(77).Str("Dear").U64(0).Str("Ann").Bytes()
        << QString() << QString();
    QByteArray piece = Wire().U8(0x97).U8(1).Pos(kCentre.x, kCentre.y, kCentre.z).Bytes();
    piece.append(45, char(0));
    QTest::newRow("map piece closed by Escape")
        << false << false << int(WindowId::ShowMap) << piece << QString() << QString();
    QTest::newRow("party invitation declined")
        << false << false << int(WindowId::Question) << Wire().U8(0x16).U32(0x10203040).U32(235).U8(1).Str("Mira").Bytes()
        << "pb_decline" << "d1403020106d";
    QTest::newRow("trade request declined")
        << false << false << int(WindowId::Question) << Wire().U8(0x16).U32(0x10203041).U32(2077).U8(1).Str("Mira").Bytes()
        << "pb_decline" << QString();
}

// The server's human check (also one that replaced an earlier check),
// another player's invitation, or a tutorial, book or map piece it shows,
// comes up with the keyboard over the report the player is typing (opened
// by its key on the game); answered or closed, it gives the report its keys
// back: the rest of the text goes on into it, and the report sends it whole.
void TstKeyRouting::serverWindowClosedOverTheTypedReportGivesItTheKeysBack()
{
    QFETCH(bool, check);
    QFETCH(bool, replaced);
    QFETCH(int, window);
    QFETCH(QByteArray, message);
    QFETCH(QString, button);
    QFETCH(QString, answer);
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    m_main->state->settings.showTutorial = true;
    m_main->state->settings.inviteParty = true;
    m_main->state->settings.inviteTrade = true;
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    QTest::keyClick(Keyboard(), Qt::Key_R, Qt::ControlModifier);
    w.PollHeldKeys();
    QVERIFY(windows.bugRepotWindow);
    const QPointer<QWidget> report = windows.bugRepotWindow;
    QTRY_COMPARE(QApplication::activeWindow(), report.data());
    auto *description = report->findChild<QTextEdit *>(QStringLiteral("tet_description"));
    QVERIFY(description);
    QTest::mouseClick(description->viewport(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(description));
    QTest::keyClicks(description, QStringLiteral("Lost"));

    QStringList answered;
    if (check) {
        if (replaced) {
            m_scene.server.SendToWorld(TestServer::Frame(Wire().U8(0x62).U16(8).U32(60000).Bytes()));
            QVERIFY(PumpUntil(GameConnection::Instance(),
                              [&] { return windows.checkHumanWindow && windows.checkHumanWindow->isVisible(); }));
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(windows.checkHumanWindow));
        }
        m_scene.server.SendToWorld(TestServer::Frame(Wire().U8(0x62).U16(3).U32(60000).Bytes()));
        QVERIFY(PumpUntil(GameConnection::Instance(), [&] {
            return windows.checkHumanWindow && windows.checkHumanWindow->isVisible()
                   && windows.checkHumanWindow->GetNumber() == 3;
        }));
        const QPointer<dlg_check_human> shown = windows.checkHumanWindow;
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(shown.data()));
        QPushButton *three = nullptr;
        for (QPushButton *b : shown->NumberButtons())
            if (b->text() == QLatin1String("3"))
                three = b;
        QVERIFY(three);
        QTest::mouseClick(three, Qt::LeftButton);
        QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("pb_close_2")), Qt::LeftButton);
        QVERIFY(!shown->isVisible());
        answered = Requests();
    } else {
        const auto opened = [&]() -> QWidget * {
            switch (WindowId(window)) {
            case WindowId::Tutorial: return windows.tutorialWindow;
            case WindowId::Read: return windows.readWindow;
            case WindowId::Question: return windows.questionWindow;
            default: return windows.showMapWindow;
            }
        };
        m_scene.server.SendToWorld(TestServer::Frame(message));
        QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return opened() && opened()->isVisible(); }));
        const QPointer<QWidget> shown = opened();
        QTRY_COMPARE(QApplication::activeWindow(), shown.data());
        if (button.isEmpty())
            QTest::keyClick(Keyboard(), Qt::Key_Escape);
        else
            QTest::mouseClick(shown->findChild<QPushButton *>(button), Qt::LeftButton);
        QVERIFY(!opened());
        answered = Requests();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QTRY_VERIFY(Keyboard() != nullptr);
    QWidget *keyboard = Keyboard();
    m_clock.AdvanceMs(1000);
    QTest::keyClicks(keyboard, QStringLiteral(" it"));
    w.PollHeldKeys();
    const QString typed = description->toPlainText();
    const QStringList walked = Requests();
    QTest::mouseClick(report->findChild<QPushButton *>(QStringLiteral("pb_send")), Qt::LeftButton);
    const QStringList sent = Requests();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(answered, answer.isEmpty() ? QStringList() : QStringList{answer});
    QCOMPARE(keyboard, static_cast<QWidget *>(description));
    QCOMPARE(typed, QStringLiteral("Lost it"));
    QVERIFY2(walked.isEmpty(), qPrintable(walked.join(QLatin1Char(' '))));
    QCOMPARE(sent, QStringList{"da00000007004c6f7374206974"});
    QVERIFY(!report);
}

void TstKeyRouting::answeredConfirmationGivesTheKeysOn_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");  // the request the answer sends, if any
    QTest::newRow("Yes: the window closes, the keys walk") << "pb_yes" << "a80500436f72696e";
    QTest::newRow("No: the window stays, the keys go on typing") << "pb_no" << QString();
}

// The player types a new name into the window the server opened and sends
// it; the shared box asks first. Answered by a click, the keys go on at
// once without another click: back into the name when the window stays,
// to the game when Yes sent the name and closed it.
void TstKeyRouting::answeredConfirmationGivesTheKeysOn()
{
    QFETCH(QString, button);
    QFETCH(QString, answer);
    dlg_messagebox box;
    g_messageBox = &box;
    const auto unset = qScopeGuard([] { g_messageBox = nullptr; });
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    m_scene.server.SendToWorld(TestServer::Frame(Wire().U8(0xc6).Bytes()));
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return windows.changeNameWindow != nullptr; }));
    const QPointer<QWidget> shown = windows.changeNameWindow;
    QTRY_COMPARE(QApplication::activeWindow(), shown.data());
    auto *name = shown->findChild<QLineEdit *>(QStringLiteral("let_name"));
    QVERIFY(name);
    QTest::mouseClick(name, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(name));
    QTest::keyClicks(name, QStringLiteral("Corin"));
    QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("pb_ok")), Qt::LeftButton);
    QVERIFY(box.isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&box));
    QTest::mouseClick(box.findChild<QPushButton *>(button), Qt::LeftButton);
    QVERIFY(!box.isVisible());
    // What closing the window tells the server goes with the answer.
    QStringList answered = Requests();
    answered.removeAll(QStringLiteral("e1"));

    QTRY_VERIFY(Keyboard() != nullptr);
    QWidget *keyboard = Keyboard();
    m_clock.AdvanceMs(1000);
    QTest::keyClicks(keyboard, QStringLiteral("a"));
    QTest::keyPress(keyboard, Qt::Key_Right);
    w.PollHeldKeys();
    QTest::keyRelease(keyboard, Qt::Key_Right);
    const QStringList walked = Requests();
    const bool stays = !shown.isNull() && shown->isVisible();
    const QString typed = stays ? name->text() : QString();
    windows.ShowChangeName(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Requests();

    QCOMPARE(answered, answer.isEmpty() ? QStringList() : QStringList{answer});
    QCOMPARE(stays, answer.isEmpty());
    if (stays) {
        QCOMPARE(keyboard, static_cast<QWidget *>(name));
        QCOMPARE(typed, QStringLiteral("Corina"));
        QVERIFY2(walked.isEmpty(), qPrintable(walked.join(QLatin1Char(' '))));
    } else {
        QCOMPARE(walked, QStringList{"200102"});
    }
}

QTEST_MAIN(TstKeyRouting)
#include "tst_keyrouting.moc"
