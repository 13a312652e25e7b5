// Friends and a guild as a player meets them: the client's own start-up on
// the sample data set, into the local test server's world, whose social
// scene sends a friend list and answers every request. A friend comes
// online and a request is accepted, and a friend of blanks is refused with
// a line; then the player founds a guild, takes
// in an application and looks at the guild's three tabs, and finds both as
// left after logging out and entering again. Screenshots for a
// person to look at, in the test's output folder: social_friends.png and
// social_guild_0.png to social_guild_2.png.
#include "ClientScene.h"
#include "SocialScene.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/social/VipItem.h"
#include "ui/dialogs/social/dlg_add_vip.h"
#include "ui/dialogs/social/dlg_guild.h"
#include "ui/dialogs/social/dlg_guild_create.h"
#include "ui/dialogs/social/dlg_guild_invites.h"
#include "ui/dialogs/social/dlg_guild_search.h"
#include "ui/dialogs/social/dlg_vip.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

WindowManager &Windows() { return MainWindow::Instance()->Windows(); }

// A null parent gives null instead of a crash, so a lookup can be made on a window that may not be
// open. The type defaults to QPushButton because most lookups here are for buttons to click.
template <typename T = QPushButton> T *Child(QWidget *w, const char *name)
{
    return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
}

// A window that is not open counts as -1 rows, which no expected count equals, so a step keeps
// waiting until the window exists.
int Rows(QWidget *w) { return w ? Child<QTableWidget>(w, "tableWidget")->rowCount() : -1; }

bool Shown(QWidget *w) { return w && w->isVisible(); }

// Without a game state this returns a default entry, so conditions may ask at any time.
const VipEntry Friend(const char *name)
{
    const GameState *state = GameState::Current();
    return state ? state->FindVipEntry(QString::fromLatin1(name)) : VipEntry();
}

// Copies from the picture of the whole screen with 4 pixels of margin on each side, so a 200 by
// 100 window gives a 208 by 108 image. The widget must already be drawn on screen, which is why
// the steps before a shot wait 300 ms.
void Shoot(QWidget *w, const char *name)
{
    const QRect area(w->mapToGlobal(QPoint(0, 0)), w->size());
    ClientScript::Screen().copy(area.adjusted(-4, -4, 4, 4)).save(ClientScript::OutputPath(QLatin1String(name)));
}

} // namespace

// One test slot holds the whole story, because each step relies on what the earlier ones left in
// the client and on the server.
class tst_SocialScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void friendsAndAGuildLife();

private:
    // Must stay declared before m_script, which is a reference to its member.
    ClientScene m_scene{QStringLiteral("social_scene_failed")};
    ClientScript &m_script = m_scene.script;
};

void tst_SocialScene::initTestCase()
{
    TestServer::Script script = ClientScene::SampleScript();
    script.socialScene.friendOnlineMs = 300;
    QVERIFY(m_scene.Start(script));
}

void tst_SocialScene::cleanupTestCase() { m_scene.Stop(); }

void tst_SocialScene::friendsAndAGuildLife()
{
    // From here on steps are only queued, each with a name, a condition to wait for and an action
    // to take once it holds. Nothing is played until Run below.
    QVERIFY(g_loginWindow);
    m_script.AddLogin();
    m_script.Add({"friends listed", [] { return g_inGame && GameState::Current()->friends.size() == 4; },
                  [] { Windows().ShowVip(true, true); }});
    // Rurik comes online: four rows with the offline friends hidden.
    m_script.Add({"a friend online",
                  [] { return Friend("Rurik").online == 1 && Rows(Windows().vipWindow) == 4; },
                  [] {
                      dlg_vip *vip = Windows().vipWindow;
                      auto *table = Child<QTableWidget>(vip, "tableWidget");
                      // Lia's row is found by the name in its cell widget, so the order of the
                      // rows does not matter. The click on it has to come before pb_accept, which
                      // is given no name.
                      for (int row = 0; row < table->rowCount(); ++row)
                          if (qobject_cast<VipItem *>(table->cellWidget(row, 0))->name == QLatin1String("Lia"))
                              QTest::mouseClick(table->cellWidget(row, 0), Qt::LeftButton, {}, QPoint(30, 8));
                      QTest::mouseClick(Child(vip, "pb_accept"), Qt::LeftButton);
                  }});
    m_script.Add({"a request accepted",
                  [this] { return Friend("Lia").relation == 2 && m_script.StepElapsedMs() > 300; },
                  [] {
                      Shoot(Windows().vipWindow, "social_friends");
                      QTest::mouseClick(Child(Windows().vipWindow, "pb_add"), Qt::LeftButton);
                  }});
    // A friend of three blanks: the server names no one, and the list stays.
    m_script.Add({"the friend editor", [] { return Shown(Windows().addVipWindow); },
                  [] {
                      dlg_add_vip *editor = Windows().addVipWindow;
                      QTest::keyClicks(Child<QLineEdit>(editor, "le_name"), QStringLiteral("   "));
                      QTest::mouseClick(Child(editor, "pb_add"), Qt::LeftButton);
                  }});
    // The message shows that the refusal arrived, and the count of 4 that no blank entry was
    // added.
    m_script.Add({"no friend of no name",
                  [] {
                      const GameState *state = GameState::Current();
                      return state->screenMessage && state->screenMessage->text == SocialScene::kNoSuchPlayer
                             && state->friends.size() == 4;
                  },
                  [] { GameConnection::Instance().SendGuildRequest(); }});
    // The player has no guild yet, so the request opens the list of guilds. The same request opens
    // the guild's own window at the end of the story.
    m_script.Add({"the guilds listed", [] { return Shown(Windows().guildSearchWindow) && Rows(Windows().guildSearchWindow) == 3; },
                  [] { QTest::mouseClick(Child(Windows().guildSearchWindow, "pb_create"), Qt::LeftButton); }});
    m_script.Add({"the creation window", [] { return Shown(Windows().guildCreateWindow); },
                  [] {
                      dlg_guild_create *create = Windows().guildCreateWindow;
                      Child<QLineEdit>(create, "le_char_name")->setText(QStringLiteral("Ravens"));
                      QTest::mouseClick(Child(create, "pb_create"), Qt::LeftButton);
                  }});
    // The third tab (index 2) is brought forward first, since a button on a tab page behind the
    // current one is hidden.
    m_script.Add({"the new guild", [] { return Shown(Windows().guildWindow) && Rows(Windows().guildWindow) == 1; },
                  [] {
                      Child<QTabWidget>(Windows().guildWindow, "tabWidget")->setCurrentIndex(2);
                      QTest::mouseClick(Child(Windows().guildWindow, "pb_guild_invites"), Qt::LeftButton);
                  }});
    m_script.Add({"the guild's list", [] { return Shown(Windows().guildInvitesWindow) && !Windows().guildWindow; },
                  [] {
                      dlg_guild_invites *invites = Windows().guildInvitesWindow;
                      // The list is switched before a row is chosen, and the row is chosen before
                      // pb_action, which is not told whom to take in.
                      QTest::mouseClick(Child(invites, "pb_apps"), Qt::LeftButton);
                      Child<QTableWidget>(invites, "tableWidget")->setCurrentCell(0, 0);
                      QTest::mouseClick(Child(invites, "pb_action"), Qt::LeftButton);
                  }});
    // Closing this list leads back to the guild window, which the next step waits for, now with
    // two rows.
    m_script.Add({"an application taken in", [] { return Rows(Windows().guildInvitesWindow) == 1; },
                  [] { QTest::mouseClick(Child(Windows().guildInvitesWindow, "pb_btn_close"), Qt::LeftButton); }});
    // Each step shoots the tab chosen by the step before, then chooses its own. Tab 0 takes no
    // picture and needs no wait, tab 1 saves social_guild_0, tab 2 saves social_guild_1, and the
    // step after the loop saves social_guild_2. The lambdas copy tab because they run after the
    // loop has ended.
    for (int tab = 0; tab < 3; ++tab) {
        m_script.Add({"a guild tab",
                      [this, tab] {
                          return Shown(Windows().guildWindow) && Rows(Windows().guildWindow) == 2
                                 && (tab == 0 || m_script.StepElapsedMs() > 300);
                      },
                      [tab] {
                          dlg_guild *guild = Windows().guildWindow;
                          if (tab > 0)
                              Shoot(guild, qPrintable(QStringLiteral("social_guild_%1").arg(tab - 1)));
                          Child<QTabWidget>(guild, "tabWidget")->setCurrentIndex(tab);
                      }});
    }
    m_script.Add({"the last tab drawn", [this] { return m_script.StepElapsedMs() > 300; },
                  [] {
                      // The picture comes before the logout, which takes the player out of the
                      // world.
                      Shoot(Windows().guildWindow, "social_guild_2");
                      GameConnection::Instance().SendLogout();
                  }});
    // Entering again, the server remembers the friend accepted and the guild.
    m_script.Add({"the character page again", [] { return !g_inGame && g_loginWindow->isVisible(); },
                  [] {
                      QTest::mouseClick(g_loginWindow->findChild<QPushButton *>(QStringLiteral("pb_play_game")),
                                        Qt::LeftButton);
                  }});
    m_script.Add({"the friends as left",
                  [] { return g_inGame && GameState::Current()->friends.size() == 4 && Friend("Lia").relation == 2; },
                  [] { GameConnection::Instance().SendGuildRequest(); }});
    // The action is empty because the condition itself is the last check.
    m_script.Add({"the guild as left", [] { return Shown(Windows().guildWindow) && Rows(Windows().guildWindow) == 2; },
                  [] {}});

    const QString failure = m_script.Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The windows show only the answers, so the server's own record is asked whether these two
    // requests reached it.
    QVERIFY(m_scene.server.HasReceived('W', 0xd4));
    QVERIFY(m_scene.server.HasReceived('W', 0x6f));
}

QTEST_MAIN(tst_SocialScene)
#include "tst_socialscene.moc"
