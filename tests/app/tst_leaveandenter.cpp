// Leaving the world and entering it again in the same run of the client,
// through the real windows against the local test server playing the
// sample world: the logout button and its question back to the character
// page, "Jogar" again with the same character and then with the other one;
// the server resetting the connection in the middle of a drag; the death
// screen's "Sair". Each new entry is looked at for what the stay before
// left behind: the world and its targets are the new session's, the windows
// the client reopens are the ones left open, at their places, and the
// battle list's order chosen before is the one it is built in. Within a
// stay, the tooltip of a condition's icon follows the icons the server
// starts and ends under a resting pointer.
#include "BattleScene.h"
#include "ClientScene.h"

#include "base/Clock.h"
#include "core/ClientGlobals.h"
#include "core/GameScreenText.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/RichPresence.h"
#include "net/GameConnection.h"
#include "render/GLGameWidget.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "data/Condition.h"
#include "data/ItemType.h"
#include "fixtures/SampleDataSet.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/character/dlg_battle_order.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/login/dlg_dead.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/popups/dlg_mouse_item.h"
#include "ui/dialogs/settings/dlg_option_menu.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/social/dlg_party.h"
#include "world/PartyMember.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>
#include <functional>

namespace {

const Position kArrival(100, 100, 7);

// The windows shown besides the main window, each with its place, sorted.
QStringList ShownWindows(const MainWindow *window)
{
    QStringList names;
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible())
            names << QStringLiteral("%1 %2,%3").arg(QLatin1String(w->metaObject()->className())).arg(w->x()).arg(w->y());
    names.sort();
    return names;
}

QStringList ChatTabs(const MainWindow *window)
{
    const QTabBar *tabs = window->Windows().chatWindow->findChild<QTabWidget *>(QStringLiteral("tabChat"))->tabBar();
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->tabText(i);
    return names;
}

// The names in the battle list, and whether each is a creature the game
// state knows now.
QStringList Listed(const MainWindow *window, bool *allKnown)
{
    QStringList names;
    *allKnown = true;
    for (const auto &c : window->Windows().battleWindow->Painter()->GetCreatures()) {
        names << c->GetName();
        *allKnown = *allKnown && window->GetGameState()->FindCreature(c->GetId()) == c;
    }
    return names;
}

// The saved record of a window in the options file as written: "open x,y".
QString SavedRecord(const QString &name)
{
    QFile file(OptionsFile::OptionsPath());
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return QStringLiteral("no options file");
    const QDomNodeList found = doc.elementsByTagName(name);
    if (found.isEmpty())
        return QStringLiteral("no record");
    const QDomElement e = found.at(0).toElement();
    return QStringLiteral("%1 %2,%3").arg(e.attribute("Open"), e.attribute("X"), e.attribute("Y"));
}

// The names the party window lists.
QStringList PartyListed(const MainWindow *window)
{
    QStringList names;
    for (const auto &member : window->Windows().partyWindow->Painter()->GetMembers())
        names << member->name;
    return names;
}

QPushButton *Button(const QWidget *window, const char *name) { return window->findChild<QPushButton *>(QLatin1String(name)); }

bool OnCharacterPage() { return !g_inGame && g_loginWindow->isVisible() && g_loginWindow->CurrentPage() == 1; }

// The middle of a creature's row in the battle list; a null point when it
// is not listed.
QPoint BattleRow(const MainWindow *window, const QString &name)
{
    const GLBattle *painter = window->Windows().battleWindow->Painter();
    const std::vector<uint32_t> &ids = painter->GetRowIds();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto c = window->GetGameState()->FindCreature(ids[i]);
        const int row = int(i) - painter->GetFirstRow();
        if (c && c->GetName() == name && row >= 0 && row < painter->GetVisibleRows())
            return QPoint(60, row * CreatureListPainter::kRowHeight + CreatureListPainter::kRowHeight / 2);
    }
    return {};
}

// The options of the shown context menu.
QList<int> MenuOptions(const MainWindow *window)
{
    QList<int> options;
    const QListWidget *list = window->Windows().contextMenu->List();
    for (int i = 0; i < list->count(); ++i)
        options << list->item(i)->data(dlg_menu_context::OptionRole).toInt();
    return options;
}

} // namespace

class tst_LeaveAndEnter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void logoutAndPlayAgain();
    void serverResetsTheConnectionMidDrag();
    void deathScreenLeadsBackToTheCharacters();
    void serversLastNoticeStaysToBeRead();
    void pinnedSlotGoesWithTheWorldLeft();
    void battleOrderChosenStaysForTheNextEntry();
    void headUpDisplayAndLootCountsGoWithTheWorldLeft();
    void chatLineLeftOpenClosesWithTheWorldLeft();
    void optionMenuGoesWithTheWorldLeft();
    void timerBarAndPotionCooldownGoWithTheWorldLeft();
    void clickWalkLeftUnderwayEndsWithTheWorldLeft();
    void areaNameShownOnEveryEntry();
    void conditionTooltipFollowsTheIconsUnderThePointer();

private:
    MainWindow *Window() const { return m_scene.client.GetMainWindow(); }
    // The logout button, then "Sim" in its question.
    void AddLogout(const char *name);
    void AddPlay(const char *name);
    // On the character page (after atThePage, when given), the character
    // that is not first chosen and played; other takes its name. Both are
    // read when the steps run.
    void AddPlayAsTheOther(const QString &first, QString &other, std::function<void()> atThePage = {});
    QString Run();

    ClientScene m_scene{QStringLiteral("leaveandenter_failed")};
    ClientScript &m_script = m_scene.script;
};

void tst_LeaveAndEnter::initTestCase()
{
    TestServer::Script script = SampleWorld::Script();
    script.sceneCentre = kArrival;
    QVERIFY(m_scene.Start(script));
}

void tst_LeaveAndEnter::cleanupTestCase() { m_scene.Stop(); }

void tst_LeaveAndEnter::AddLogout(const char *name)
{
    m_script.Add({name, [this] { return g_inGame && SceneActions::ViewAtRest(Window()); },
                  [this] { QTest::mouseClick(Button(Window(), "pb_logout"), Qt::LeftButton); }});
    m_script.Add({name, [] { return g_messageBox && g_messageBox->isVisible(); },
                  [] { QTest::mouseClick(Button(g_messageBox, "pb_yes"), Qt::LeftButton); }});
}

void tst_LeaveAndEnter::AddPlay(const char *name)
{
    m_script.Add({name, [] { return OnCharacterPage(); },
                  [] { QTest::mouseClick(Button(g_loginWindow, "pb_play_game"), Qt::LeftButton); }});
    // Arrived, and the keys with the game: the login window had them last,
    // and a key sent before the system moved them would reach neither.
    m_script.Add({name,
                  [this] {
                      return g_inGame && SceneActions::ArrivedAt(kArrival)
                          && QApplication::activeWindow() == static_cast<QWidget *>(Window());
                  },
                  [] {}});
}

void tst_LeaveAndEnter::AddPlayAsTheOther(const QString &first, QString &other, std::function<void()> atThePage)
{
    m_script.Add({"the characters", [] { return OnCharacterPage(); },
                  [&first, &other, atThePage] {
                      if (atThePage)
                          atThePage();
                      other = first == QLatin1String("Knight") ? QStringLiteral("Sorcerer") : QStringLiteral("Knight");
                      QTest::mouseClick(ClientScript::CharacterButton(qPrintable(other)), Qt::LeftButton);
                  }});
    m_script.Add({"the other chosen", [&other] { return ClientScript::CharacterButton(qPrintable(other))->isChecked(); },
                  [] {}});
    AddPlay("entered as the other");
}

QString tst_LeaveAndEnter::Run()
{
    // A script before ended the main loop when it was done.
    Window()->SetRunning(true);
    return m_script.Run(120000);
}

void tst_LeaveAndEnter::logoutAndPlayAgain()
{
    MainWindow *window = Window();
    QStringList shownFirst, shownAgain, tabsAgain, shownOther, listedOther, atLogin;
    QString savedBattle;
    quint32 attackedFirst = 0, attackAgain = 1;
    bool otherKnown = false;
    QList<quint32> crowdFirst;
    QList<quint32> creaturesOther;
    QString nameOther;
    QStringList partyFirst, partyOther{QStringLiteral("not looked at")};

    m_script.AddLogin();
    m_scene.AddOpenBag(200, 200);
    m_script.Add({"bag shown", [window] { return SceneActions::Shown(window->Windows().containerWindows[1]); },
                  [window] {
                      QWidget *battle = window->Windows().battleWindow;
                      battle->move(battle->pos() - QPoint(300, 100));
                      // The rat two north attacked with a right click.
                      QTest::mouseClick(window->GetGameArea(), Qt::RightButton, {}, SceneActions::CellBeside(window, 0, -2));
                  }});
    m_script.Add({"the rat attacked", [window] { return window->GetGameState()->GetAttackTarget() != 0; },
                  [&, window] {
                      attackedFirst = window->GetGameState()->GetAttackTarget();
                      shownFirst = ShownWindows(window);
                      crowdFirst = window->GetGameState()->Creatures().keys();
                      for (const auto &member : window->GetGameState()->party)
                          partyFirst << member->name;
                  }});
    AddLogout("logged out");
    m_script.Add({"character page", [] { return OnCharacterPage(); },
                  [&] {
                      atLogin = ShownWindows(window);
                      savedBattle = SavedRecord(QStringLiteral("Battle"));
                  }});
    AddPlay("entered again");
    m_script.Add({"settled again", [this] { return m_script.StepElapsedMs() > 2000; },
                  [&, window] {
                      shownAgain = ShownWindows(window);
                      tabsAgain = ChatTabs(window);
                      attackAgain = window->GetGameState()->GetAttackTarget();
                  }});
    m_scene.AddStep("walked east again", Qt::Key_Right, Position(kArrival.x + 1, kArrival.y, kArrival.z));
    m_scene.AddStep("walked back again", Qt::Key_Left, kArrival);
    AddLogout("logged out again");
    // The other character enters a quieter world: none of the crowd.
    m_script.Add({"character page again", [] { return OnCharacterPage(); },
                  [this] {
                      TestServer::Script quiet = m_scene.server.GetScript();
                      quiet.battleScene = false;
                      m_scene.server.SetScript(quiet);
                      QTest::mouseClick(ClientScript::CharacterButton("Sorcerer"), Qt::LeftButton);
                  }});
    m_script.Add({"the other chosen", [] { return ClientScript::CharacterButton("Sorcerer")->isChecked(); }, [] {}});
    AddPlay("entered as the other");
    m_script.Add({"settled as the other", [this] { return m_script.StepElapsedMs() > 2000; },
                  [&, window] {
                      shownOther = ShownWindows(window);
                      listedOther = Listed(window, &otherKnown);
                      creaturesOther = window->GetGameState()->Creatures().keys();
                      nameOther = PlayerSession::Instance().GetLocalPlayer()->GetName();
                  }});
    m_scene.AddStep("walked east as the other", Qt::Key_Right, Position(kArrival.x + 1, kArrival.y, kArrival.z));
    m_scene.AddStep("walked back as the other", Qt::Key_Left, kArrival);
    // The party window, shown by its key, lists the other character's party.
    m_script.Add({"party window asked for", [] { return true; },
                  [window] { QTest::keyClick(SceneActions::KeyTarget(window), Qt::Key_P, Qt::AltModifier); }});
    m_script.Add({"party window shown", [window] { return SceneActions::Shown(window->Windows().partyWindow); },
                  [&, window] { partyOther = PartyListed(window); }});

    const QString failure = Run();
    m_scene.server.SetScript([] {
        TestServer::Script script = SampleWorld::Script();
        script.sceneCentre = kArrival;
        return script;
    }());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QVERIFY(attackedFirst != 0);
    // Nothing of the game over the character page; the places written.
    QCOMPARE(atLogin, QStringList{"dlg_login 0,0"});
    const QWidget *battle = window->Windows().battleWindow;
    QCOMPARE(savedBattle, QStringLiteral("1 %1,%2").arg(battle->x()).arg(battle->y()));
    // Entering again: the windows left open, at their places, but the bag,
    // which the client does not reopen; no target of the stay before.
    QStringList expected = shownFirst;
    expected.removeAll(QStringLiteral("dlg_container %1,%2")
                           .arg(window->Windows().containerWindows[1]->x())
                           .arg(window->Windows().containerWindows[1]->y()));
    QCOMPARE(expected.size(), shownFirst.size() - 1);
    QCOMPARE(shownAgain, expected);
    QCOMPARE(attackAgain, 0u);
    QCOMPARE(tabsAgain, (QStringList{"Padrão", "Mundo", "Saque"}));
    // The other character: its name, its world's creatures only, listed.
    QCOMPARE(nameOther, QStringLiteral("Sorcerer"));
    QCOMPARE(shownOther, expected);
    QVERIFY(otherKnown);
    QVERIFY(!listedOther.isEmpty());
    QVERIFY(crowdFirst.contains(BattleScene::Wolf));
    for (quint32 id : creaturesOther)
        QVERIFY2(id < BattleScene::kFirst || id > BattleScene::kLast, qPrintable(QString::number(id, 16)));
    QVERIFY(!listedOther.contains(QStringLiteral("Wolf")));
    // Nobody of the first character's party stays in the other's: only
    // Wren, who walks the map in every world, is the quieter world's too.
    QVERIFY(partyFirst.contains(QStringLiteral("Tessa")));
    QCOMPARE(partyOther, QStringList{QStringLiteral("Wren")});
}

void tst_LeaveAndEnter::serverResetsTheConnectionMidDrag()
{
    MainWindow *window = Window();
    QStringList atLogin;
    bool dragShown = false;
    int cursorAtLogin = 0;
    m_script.Add({"in the world", [window] { return g_inGame && SceneActions::ViewAtRest(window); },
                  [&, window] {
                      // The torch one east picked up and held over the map.
                      QWidget *area = window->GetGameArea();
                      const QPoint start = SceneActions::CellBeside(window, 1, 0);
                      QTest::mousePress(area, Qt::LeftButton, {}, start);
                      const QPoint moved = start + QPoint(3, 3);
                      QMouseEvent move(QEvent::MouseMove, moved, area->mapToGlobal(moved), Qt::NoButton,
                                       Qt::LeftButton, {});
                      QCoreApplication::sendEvent(area, &move);
                      dragShown = window->Windows().mouseItemWindow->isVisible();
                      m_scene.server.DropWorld();
                  }});
    m_script.Add({"the character page", [] { return OnCharacterPage(); },
                  [&, window] {
                      atLogin = ShownWindows(window);
                      cursorAtLogin = window->GetGameState()->GetCursorMode();
                      // The button let go over the login window.
                      QTest::mouseRelease(g_loginWindow, Qt::LeftButton, {}, QPoint(40, 40));
                  }});
    AddPlay("entered after the reset");
    // A click on the map walks there, as a first click does.
    m_script.Add({"settled after the reset", [this, window] { return m_script.StepElapsedMs() > 1000 && SceneActions::ViewAtRest(window); },
                  [window] { QTest::mouseClick(window->GetGameArea(), Qt::LeftButton, {}, SceneActions::CellBeside(window, 1, 1)); }});
    m_script.Add({"walked by a click", [] { return SceneActions::ArrivedAt(Position(kArrival.x + 1, kArrival.y + 1, kArrival.z)); },
                  [] {}});
    const QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(dragShown);
    QCOMPARE(atLogin, QStringList{"dlg_login 0,0"});
    QCOMPARE(cursorAtLogin, 1);
}

void tst_LeaveAndEnter::deathScreenLeadsBackToTheCharacters()
{
    MainWindow *window = Window();
    const TestServer::Script normal = m_scene.server.GetScript();
    TestServer::Script dying = normal;
    dying.accountScene = AccountScene::Kind::Death;
    QStringList atLogin, again;
    bool connectedAtLogin = true;
    QString presenceAtLogin, presenceAgain;
    AddLogout("logged out to die");
    m_script.Add({"character page", [] { return OnCharacterPage(); }, [this, dying] { m_scene.server.SetScript(dying); }});
    AddPlay("entered to die");
    m_script.Add({"the death screen", [window] { return SceneActions::Shown(window->Windows().deadWindow); },
                  [window] { QTest::mouseClick(Button(window->Windows().deadWindow, "pb_logout"), Qt::LeftButton); }});
    m_script.Add({"the characters after death", [] { return OnCharacterPage(); },
                  [&, normal] {
                      atLogin = ShownWindows(window);
                      connectedAtLogin = GameConnection::Instance().IsConnected();
                      presenceAtLogin = RichPresence::Instance().GetActivity().details;
                      m_scene.server.SetScript(normal);
                  }});
    AddPlay("entered after death");
    m_script.Add({"settled after death", [this] { return m_script.StepElapsedMs() > 2000; },
                  [&, window] {
                      again = ShownWindows(window);
                      presenceAgain = RichPresence::Instance().GetActivity().details;
                  }});
    const QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(atLogin, QStringList{"dlg_login 0,0"});
    QVERIFY(!connectedAtLogin);
    QCOMPARE(presenceAtLogin, QStringLiteral("Offline"));
    QVERIFY(!window->Windows().deadWindow);
    QVERIFY(!again.filter(QStringLiteral("dlg_dead")).size());
    QVERIFY(!again.filter(QStringLiteral("dlg_battle_ogl")).isEmpty());
    QCOMPARE(presenceAgain, QStringLiteral("Online - Server Aurora"));
    // Leaving by the death screen chose nothing in the world.
    QVERIFY(!m_scene.server.HasReceived('W', 0xb0) && !m_scene.server.HasReceived('W', 0xb1));
}

void tst_LeaveAndEnter::serversLastNoticeStaysToBeRead()
{
    MainWindow *window = Window();
    const GameState *state = window->GetGameState();
    QString shownText;
    bool shownAtLogin = false, hiddenByOk = false;
    int closedAnswers = 0;
    // The server's box: OK alone, focused, with two texts of its table,
    // then the connection reset.
    QByteArray notice;
    TestServer::PutU8(notice, 0x05);
    TestServer::PutU32(notice, 1);
    TestServer::PutU32(notice, 1);
    TestServer::PutU32(notice, 189);
    TestServer::PutU32(notice, 3431);
    TestServer::PutU32(notice, 0);
    m_script.Add({"in the world", [window] { return g_inGame && SceneActions::ViewAtRest(window); },
                  [this, notice] {
                      m_scene.server.ClearReceived();
                      m_scene.server.SendToWorld(TestServer::Frame(notice));
                  }});
    m_script.Add({"the server's notice", [] { return g_messageBox->isVisible(); },
                  [this] { m_scene.server.DropWorld(); }});
    m_script.Add({"the character page", [] { return OnCharacterPage(); }, [] {}});
    m_script.Add({"a moment on it", [this] { return m_script.StepElapsedMs() > 300; },
                  [&] {
                      shownAtLogin = SceneActions::Shown(g_messageBox);
                      shownText = g_messageBox->findChild<QLabel *>(QStringLiteral("lbl_message"))->text();
                      if (shownAtLogin)
                          QTest::mouseClick(Button(g_messageBox, "pb_ok"), Qt::LeftButton);
                      hiddenByOk = !g_messageBox->isVisible();
                  }});
    AddPlay("entered after the notice");
    const QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(shownAtLogin);
    QVERIFY(!shownText.isEmpty());
    QCOMPARE(shownText, state->GetText(3431));
    QVERIFY(hiddenByOk);
    // Its answer had no world to go to, and none went to the new one.
    for (const TestServer::Received &r : m_scene.server.GetReceived())
        closedAnswers += r.server == 'W' && r.opcode == 0x59;
    QCOMPARE(closedAnswers, 0);
}

void tst_LeaveAndEnter::battleOrderChosenStaysForTheNextEntry()
{
    MainWindow *window = Window();
    GameState *state = window->GetGameState();
    QStringList again;
    QList<bool> ticked;
    const auto popup = [window]() -> dlg_battle_order * {
        dlg_battle_order *order = window->Windows().battleOrderWindow;
        return order && order->isVisible() ? order : nullptr;
    };
    const auto openPopup = [window] {
        QTest::mouseClick(window->Windows().battleWindow->findChild<QPushButton *>(QStringLiteral("pb_order")),
                          Qt::LeftButton);
    };
    // Name descending, ticked in the popup of the list's order button.
    m_script.Add({"in the world", [window] { return g_inGame && SceneActions::Shown(window->Windows().battleWindow); },
                  openPopup});
    m_script.Add({"the order popup", [popup] { return popup() != nullptr; },
                  [popup] {
                      QCheckBox *box = popup()->Box(8);
                      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                  }});
    AddLogout("logged out ordered");
    AddPlay("entered again");
    m_script.Add({"the list again",
                  [this, window] {
                      bool known = false;
                      return SceneActions::Shown(window->Windows().battleWindow)
                          && Listed(window, &known).size() >= 3 && m_script.StepElapsedMs() > 300;
                  },
                  [&, window] {
                      bool known = false;
                      again = Listed(window, &known);
                      openPopup();
                  }});
    m_script.Add({"the order popup again", [popup] { return popup() != nullptr; },
                  [&, popup] {
                      for (int box = 1; box <= 8; ++box)
                          ticked << popup()->Box(box)->isChecked();
                      QTest::keyClick(popup(), Qt::Key_Escape);
                  }});
    const QString failure = Run();
    // The tests after this one find the list in its default order.
    state->settings.battleOrder = 1;
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QStringList descending = again;
    std::sort(descending.begin(), descending.end(), [](const QString &a, const QString &b) { return a > b; });
    QCOMPARE(again, descending);
    QCOMPARE(ticked, (QList<bool>{false, false, false, false, false, false, false, true}));
}

void tst_LeaveAndEnter::pinnedSlotGoesWithTheWorldLeft()
{
    MainWindow *window = Window();
    const GameState *state = window->GetGameState();
    // A player of the square, in every character's battle list.
    const QString kael = QStringLiteral("Kael");
    QString first, other;
    QList<int> menuFirst, menuOther;
    quint32 pinnedFirst = 0, pinnedOther = 1;
    const auto openMenuOn = [window, kael] {
        GLBattle *painter = window->Windows().battleWindow->Painter();
        QTest::mouseClick(painter, Qt::RightButton, {}, BattleRow(window, kael));
    };
    const auto listed = [window, kael] {
        return g_inGame && SceneActions::Shown(window->Windows().battleWindow) && !BattleRow(window, kael).isNull();
    };
    // Kael pinned to the first slot from his row's menu, in a list drawn
    // long enough to show every row.
    m_script.Add({"in the world", [window] { return g_inGame && SceneActions::Shown(window->Windows().battleWindow); },
                  [window] {
                      QWidget *battle = window->Windows().battleWindow;
                      battle->resize(battle->width(), 600);
                  }});
    m_script.Add({"Kael listed", listed,
                  [&] {
                      first = PlayerSession::Instance().GetLocalPlayer()->GetName();
                      openMenuOn();
                  }});
    m_script.Add({"his menu", [window] { return SceneActions::Shown(window->Windows().contextMenu); },
                  [window] { PressMenuEntry(*window->Windows().contextMenu, MenuPin); }});
    m_script.Add({"pinned",
                  [this, window, listed] {
                      return !window->Windows().contextMenu->isVisible() && listed() && m_script.StepElapsedMs() > 300;
                  },
                  [&] { openMenuOn(); }});
    m_script.Add({"his menu once pinned", [window] { return SceneActions::Shown(window->Windows().contextMenu); },
                  [&, window, state] {
                      menuFirst = MenuOptions(window);
                      pinnedFirst = state->GetPinnedCreature(0);
                      window->Windows().contextMenu->Close();
                  }});
    AddLogout("logged out pinned");
    AddPlayAsTheOther(first, other);
    m_script.Add({"Kael listed for the other", listed, [&] { openMenuOn(); }});
    m_script.Add({"his menu for the other", [window] { return SceneActions::Shown(window->Windows().contextMenu); },
                  [&, window, state] {
                      menuOther = MenuOptions(window);
                      pinnedOther = state->GetPinnedCreature(0);
                      window->Windows().contextMenu->Close();
                  }});
    const QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(pinnedFirst != 0);
    QVERIFY(menuFirst.contains(MenuUnpin));
    QVERIFY(!menuFirst.contains(MenuPin));
    QCOMPARE(PlayerSession::Instance().GetLocalPlayer()->GetName(), other);
    // The other character finds him as anybody else: four slots to pin him to.
    QCOMPARE(pinnedOther, 0u);
    QVERIFY(!menuOther.contains(MenuUnpin));
    QCOMPARE(menuOther.count(MenuPin), 4);
}

void tst_LeaveAndEnter::headUpDisplayAndLootCountsGoWithTheWorldLeft()
{
    MainWindow *window = Window();
    const GameState *state = window->GetGameState();
    const TestServer::Script normal = m_scene.server.GetScript();
    // The other character's world has no instance and drops nothing.
    TestServer::Script quiet = normal;
    quiet.hudScene = false;
    // The instance's notice line under the timer.
    const QPoint banner(60, 168);
    QString first, other;
    bool askedFirst = false, askedOther = true, highlightFirst = false, highlightOther = true;
    quint32 potionsFirst = 0, potionsOther = 1;
    bool potionListedOther = false;
    const auto potionRow = [window]() -> std::shared_ptr<DropTrackInfo> {
        const dlg_trackerDrop *tracker = window->Windows().trackerDropWindow;
        if (!tracker)
            return nullptr;
        for (const auto &row : tracker->List()->Rows())
            if (row->itemTypeId == SampleData::HealthPotion)
                return row;
        return nullptr;
    };
    // The loot tracker by its key; the potions of the square counted in it.
    m_script.Add({"in the world", [window] { return g_inGame && SceneActions::ViewAtRest(window); },
                  [&, window] {
                      first = PlayerSession::Instance().GetLocalPlayer()->GetName();
                      QTest::keyClick(SceneActions::KeyTarget(window), Qt::Key_L, Qt::AltModifier);
                  }});
    m_script.Add({"potions counted",
                  [&] {
                      const auto row = potionRow();
                      return SceneActions::Shown(window->Windows().trackerDropWindow) && row && row->itemType &&
                             row->itemType->DropTotal() > 0;
                  },
                  [&, window, state] {
                      potionsFirst = potionRow()->itemType->DropTotal();
                      highlightFirst = !state->tileHighlights.isEmpty();
                      QTest::mouseClick(window->GetGameArea(), Qt::LeftButton, {}, banner);
                      askedFirst = g_messageBox->isVisible();
                  }});
    m_script.Add({"asked to leave the instance", [] { return SceneActions::Shown(g_messageBox); },
                  [] { QTest::mouseClick(Button(g_messageBox, "pb_no"), Qt::LeftButton); }});
    AddLogout("logged out of the instance");
    AddPlayAsTheOther(first, other, [&] { m_scene.server.SetScript(quiet); });
    m_script.Add({"settled as the other",
                  [&, window] {
                      return m_script.StepElapsedMs() > 1500 && SceneActions::ViewAtRest(window) &&
                             SceneActions::Shown(window->Windows().trackerDropWindow);
                  },
                  [&, window, state] {
                      const auto row = potionRow();
                      potionListedOther = row != nullptr;
                      potionsOther = row && row->itemType ? row->itemType->DropTotal() : 0;
                      highlightOther = !state->tileHighlights.isEmpty();
                      QTest::mouseClick(window->GetGameArea(), Qt::LeftButton, {}, banner);
                      askedOther = g_messageBox->isVisible();
                  }});
    const QString failure = Run();
    m_scene.server.SetScript(normal);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(askedFirst);
    QVERIFY(highlightFirst);
    QVERIFY(potionsFirst > 0);
    QCOMPARE(PlayerSession::Instance().GetLocalPlayer()->GetName(), other);
    // No instance to leave, no highlighted tile, no potion found yet.
    QVERIFY(!askedOther);
    QVERIFY(!highlightOther);
    QVERIFY(potionListedOther);
    QCOMPARE(potionsOther, 0u);
}

void tst_LeaveAndEnter::chatLineLeftOpenClosesWithTheWorldLeft()
{
    MainWindow *window = Window();
    dlg_chat *chat = window->Windows().chatWindow;
    auto *line = chat->findChild<QLineEdit *>(QStringLiteral("le_text"));
    int inputAgain = -1;
    QString typedBefore, typedAgain = QStringLiteral("not looked at");
    bool lineEnabledAgain = true;
    // Return opens the line for one line, half a line is typed into it, and
    // the player logs out with it still open.
    m_script.Add({"in the world with the chat",
                  [window, chat] { return g_inGame && SceneActions::ViewAtRest(window) && SceneActions::Shown(chat); },
                  [window] { QTest::keyPress(SceneActions::KeyTarget(window), Qt::Key_Return); }});
    m_script.Add({"the chat line open", [chat] { return chat->GetInputState() == 2; },
                  [&, window, line] {
                      QTest::keyRelease(SceneActions::KeyTarget(window), Qt::Key_Return);
                      QTest::keyClicks(line, QStringLiteral("see you at the"));
                      typedBefore = line->text();
                  }});
    AddLogout("logged out while typing");
    AddPlay("entered after typing");
    m_script.Add({"looked at the chat", [chat] { return SceneActions::Shown(chat); },
                  [&, chat, line] {
                      inputAgain = chat->GetInputState();
                      typedAgain = line->text();
                      lineEnabledAgain = line->isEnabled();
                  }});
    // The keys are the game's again: an arrow walks.
    m_scene.AddStep("walked east after typing", Qt::Key_Right, Position(kArrival.x + 1, kArrival.y, kArrival.z));
    m_scene.AddStep("walked back after typing", Qt::Key_Left, kArrival);
    const QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(typedBefore, QStringLiteral("see you at the"));
    QCOMPARE(inputAgain, 0);
    QVERIFY(!lineEnabledAgain);
    QCOMPARE(typedAgain, QString());
}

void tst_LeaveAndEnter::optionMenuGoesWithTheWorldLeft()
{
    // The menu opened by its button when the world's connection drops: the
    // character page shows alone, the menu button let go.
    MainWindow *window = Window();
    QStringList atLogin;
    bool menuButtonOn = true;
    m_script.Add({"in the world", [window] { return g_inGame && SceneActions::ViewAtRest(window); },
                  [window] { QTest::mouseClick(Button(window, "pb_menu"), Qt::LeftButton); }});
    m_script.Add({"menu shown", [window] { return SceneActions::Shown(window->Windows().optionMenuWindow); },
                  [this] { m_scene.server.DropWorld(); }});
    m_script.Add({"character page", [] { return OnCharacterPage(); },
                  [&, window] {
                      atLogin = ShownWindows(window);
                      menuButtonOn = Button(window, "pb_menu")->isChecked();
                  }});
    AddPlay("entered again");
    const QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(atLogin, QStringList{"dlg_login 0,0"});
    QVERIFY(!menuButtonOn);
}

void tst_LeaveAndEnter::timerBarAndPotionCooldownGoWithTheWorldLeft()
{
    MainWindow *window = Window();
    const GameState *state = window->GetGameState();
    QString first, other;
    bool barFirst = false, barOther = true, coolingFirst = false, coolingOther = true;
    // Ten minutes of the bar under the player, and ten of potion exhaustion
    // (condition 2) with its own picture and texts.
    QByteArray bar;
    TestServer::PutU8(bar, 0xa9);
    TestServer::PutU8(bar, 1);
    TestServer::PutU32(bar, 600000);
    QByteArray exhausted;
    TestServer::PutU8(exhausted, 0x28);
    TestServer::PutU8(exhausted, 2);
    TestServer::PutU32(exhausted, 600000);
    TestServer::PutU32(exhausted, 0);
    TestServer::PutU32(exhausted, 0);
    TestServer::PutU32(exhausted, 0);
    TestServer::PutU8(exhausted, 1);
    const auto cooling = [state] { return state->potionCooldownMs != 0 && state->potionCooldownEndMs > Clock::NowMs(); };
    m_script.Add({"in the world", [window] { return g_inGame && SceneActions::ViewAtRest(window); },
                  [&, bar, exhausted] {
                      first = PlayerSession::Instance().GetLocalPlayer()->GetName();
                      m_scene.server.SendToWorld(TestServer::Frame(bar));
                      m_scene.server.SendToWorld(TestServer::Frame(exhausted));
                  }});
    m_script.Add({"the bar and the cooldown", [state, cooling] { return state->playerTimerBar && cooling(); },
                  [&, state] {
                      barFirst = state->playerTimerBar != nullptr;
                      coolingFirst = cooling();
                  }});
    AddLogout("logged out mid bar");
    AddPlayAsTheOther(first, other);
    m_script.Add({"settled as the other",
                  [this, window] { return m_script.StepElapsedMs() > 1500 && SceneActions::ViewAtRest(window); },
                  [&, state] {
                      barOther = state->playerTimerBar != nullptr;
                      coolingOther = cooling();
                  }});
    const QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(barFirst);
    QVERIFY(coolingFirst);
    QCOMPARE(PlayerSession::Instance().GetLocalPlayer()->GetName(), other);
    // The other character has no bar drawn under it, and its potions are
    // ready to use.
    QVERIFY(!barOther);
    QVERIFY(!coolingOther);
}

void tst_LeaveAndEnter::clickWalkLeftUnderwayEndsWithTheWorldLeft()
{
    MainWindow *window = Window();
    bool walkingAway = false;
    int routesAfter = -1;
    // The server's "walk stopped" asking to plan again from where the
    // player stands.
    QByteArray stopped;
    TestServer::PutU8(stopped, 0x41);
    TestServer::PutU16(stopped, kArrival.x);
    TestServer::PutU16(stopped, kArrival.y);
    TestServer::PutU8(stopped, kArrival.z);
    TestServer::PutU8(stopped, 1);
    // A click four cells east, and the logout while the path is walked.
    m_script.Add({"in the world", [window] { return g_inGame && SceneActions::ViewAtRest(window); },
                  [this, window] {
                      m_scene.server.ClearReceived();
                      QTest::mouseClick(window->GetGameArea(), Qt::LeftButton, {}, SceneActions::CellBeside(window, 4, 0));
                  }});
    m_script.Add({"the path sent", [this] { return m_scene.server.HasReceived('W', 0x20); },
                  [&, window] {
                      walkingAway = window->autoWalkActive;
                      QTest::mouseClick(Button(window, "pb_logout"), Qt::LeftButton);
                  }});
    m_script.Add({"asked to log out", [] { return g_messageBox && g_messageBox->isVisible(); },
                  [] { QTest::mouseClick(Button(g_messageBox, "pb_yes"), Qt::LeftButton); }});
    m_script.Add({"the characters", [] { return OnCharacterPage(); }, [] {}});
    AddPlay("entered after walking away");
    m_script.Add({"settled after walking away",
                  [this, window] { return m_script.StepElapsedMs() > 1000 && SceneActions::ViewAtRest(window); },
                  [this, stopped] {
                      m_scene.server.ClearReceived();
                      m_scene.server.SendToWorld(TestServer::Frame(stopped));
                  }});
    m_script.Add({"a moment after the stop", [this] { return m_script.StepElapsedMs() > 1000; },
                  [&] {
                      routesAfter = 0;
                      for (const TestServer::Received &r : m_scene.server.GetReceived())
                          routesAfter += r.server == 'W' && r.opcode == 0x20;
                  }});
    const QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(walkingAway);
    // The path of the stay before is not taken up again.
    QCOMPARE(routesAfter, 0);
    QVERIFY(!window->autoWalkActive);
}

void tst_LeaveAndEnter::areaNameShownOnEveryEntry()
{
    MainWindow *window = Window();
    const GameState *state = window->GetGameState();
    const quint32 areaText = m_scene.server.GetScript().hudTypes.screenText;
    qint64 shownUntilBefore = 0, shownUntilAgain = 0;
    quint32 shownAgain = 0;
    // The server names the square on every entry; the name was shown when
    // the player came in before.
    m_script.Add({"in the world", [window] { return g_inGame && SceneActions::ViewAtRest(window); },
                  [&, state] { shownUntilBefore = state->screenText ? state->screenText->endMs : 0; }});
    AddLogout("logged out of the square");
    AddPlay("entered the square again");
    m_script.Add({"settled in the square", [this] { return m_script.StepElapsedMs() > 1500; },
                  [&, state] {
                      shownUntilAgain = state->screenText ? state->screenText->endMs : 0;
                      shownAgain = state->screenText ? state->screenText->textId : 0;
                  }});
    const QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(areaText != 0);
    QVERIFY(shownUntilBefore > 0);
    // Entering again shows the square's name again, as the first time.
    QCOMPARE(shownAgain, areaText);
    QVERIFY2(shownUntilAgain > shownUntilBefore,
             qPrintable(QStringLiteral("%1 after %2").arg(shownUntilAgain).arg(shownUntilBefore)));
}

// The pointer rests on a condition's icon in the game view; the server
// starts a condition that comes before it, ends that one, then ends it: the
// tooltip the game view's frames show tells of the icon under the pointer
// each time, and goes when none is there.
void tst_LeaveAndEnter::conditionTooltipFollowsTheIconsUnderThePointer()
{
    MainWindow *window = Window();
    const GameState *state = window->GetGameState();
    dlg_tooltip_game *tooltip = window->Windows().tooltipWindow;
    // Condition id for ten minutes with its own picture, name and
    // description texts, the countdown shown.
    const auto cast = [](quint8 id, quint32 image, quint32 name, quint32 description) {
        QByteArray m;
        TestServer::PutU8(m, 0x28);
        TestServer::PutU8(m, id);
        TestServer::PutU32(m, 600000);
        TestServer::PutU32(m, image);
        TestServer::PutU32(m, name);
        TestServer::PutU32(m, description);
        TestServer::PutU8(m, 1);
        return TestServer::Frame(m);
    };
    const auto end = [](quint8 id) {
        QByteArray m;
        TestServer::PutU8(m, 0x29);
        TestServer::PutU8(m, id);
        return TestServer::Frame(m);
    };
    // The second place beside the status panel, after the in-game icon.
    const QPoint second(145 + 20 + 9, 90 + 9);
    const auto shown = [tooltip]() -> int {
        return tooltip->isVisible() && tooltip->GetCondition() ? tooltip->GetCondition()->id : -1;
    };
    const auto name = [tooltip] { return tooltip->findChild<QLabel *>(QStringLiteral("lbl_name"))->text(); };
    QString nameFirst, nameBefore;
    m_script.Add({"in the world", [window] { return g_inGame && SceneActions::ViewAtRest(window); },
                  [&, this] {
                      // Only the in-game condition and condition 5 are left.
                      m_scene.server.SendToWorld(end(SampleData::Poison));
                      m_scene.server.SendToWorld(end(SampleData::Haste));
                      m_scene.server.SendToWorld(cast(5, SampleData::kConditionIconBase + 2, 32005, 32006));
                  }});
    m_script.Add({"condition 5 drawn second",
                  [state] { return state->conditions.size() == 2 && state->conditions.contains(5); },
                  [window, second] {
                      QWidget *view = window->GetGameArea()->findChild<GLGameWidget *>();
                      QTest::mouseMove(view, second);
                  }});
    m_script.Add({"its tooltip", [shown] { return shown() == 5; },
                  [&, this] {
                      nameFirst = name();
                      m_scene.server.SendToWorld(cast(4, SampleData::kConditionIconBase + 1, 32003, 32004));
                  }});
    m_script.Add({"condition 4 under the pointer", [shown] { return shown() == 4; },
                  [&, this] {
                      nameBefore = name();
                      m_scene.server.SendToWorld(end(4));
                  }});
    m_script.Add({"condition 5 back under the pointer", [shown] { return shown() == 5; },
                  [this, end] { m_scene.server.SendToWorld(end(5)); }});
    m_script.Add({"no icon under the pointer", [state, tooltip] { return !state->conditions.contains(5) && !tooltip->isVisible(); },
                  [] {}});
    const QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(nameFirst, state->GetText(32005));
    QCOMPARE(nameBefore, state->GetText(32003));
    QVERIFY(!nameFirst.isEmpty());
}

QTEST_MAIN(tst_LeaveAndEnter)
#include "tst_leaveandenter.moc"
