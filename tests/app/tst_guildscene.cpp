// A guild as a character without one meets it on the local test server's
// world: the list of guilds, joining one that recruits by a click on its
// painted row, leaving it after the question, the character's invitations
// asked for from the list and one accepted, and the server's changes to
// the guild then open (a rank, the options, a member gone, the closing),
// written by hand. The requests are checked as the server received them.
#include "ClientScene.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/social/GuildSearchWidget.h"
#include "ui/dialogs/social/dlg_guild.h"
#include "ui/dialogs/social/dlg_guild_invites.h"
#include "ui/dialogs/social/dlg_guild_search.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

WindowManager &Windows() { return MainWindow::Instance()->Windows(); }

template <typename T = QPushButton> T *Child(QWidget *w, const char *name)
{
    return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
}

QTableWidget *Table(QWidget *w) { return Child<QTableWidget>(w, "tableWidget"); }

bool Shown(QWidget *w) { return w && w->isVisible(); }

// The list of guilds as the second of its two messages leaves it: one of
// the three (Bees) takes applications.
bool GuildsListed()
{
    QTableWidget *table = Table(Windows().guildSearchWindow);
    if (!Shown(Windows().guildSearchWindow) || table->rowCount() != 3)
        return false;
    for (int row = 0; row < table->rowCount(); ++row)
        if (!table->item(row, 0)->data(Qt::UserRole + 2).toBool())
            return true;
    return false;
}

// A click on the search row that paints that guild.
bool ClickGuild(const char *name)
{
    QTableWidget *table = Table(Windows().guildSearchWindow);
    for (int row = 0; row < table->rowCount(); ++row)
        if (auto *cell = qobject_cast<GuildSearchWidget *>(table->cellWidget(row, 0)))
            if (cell->guild.name == QLatin1String(name)) {
                QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(60, 12));
                return table->currentRow() == row;
            }
    return false;
}

QString Text(const char *label) { return Child<QLabel>(Windows().guildWindow, label)->text(); }

QStringList Names()
{
    QStringList names;
    QTableWidget *table = Table(Windows().guildWindow);
    for (int row = 0; row < table->rowCount(); ++row)
        names << table->item(row, 0)->text() + QLatin1Char(' ') + table->item(row, 1)->text();
    return names;
}

QString Hex(const char *spaced) { return QString::fromLatin1(spaced).remove(QLatin1Char(' ')); }

} // namespace

class tst_GuildScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void joinLeaveAndAcceptAnInvitation();

private:
    QStringList GuildRequests() const
    {
        QStringList sent;
        for (const TestServer::Received &r : m_scene.server.GetReceived())
            if (r.server == 'W' && r.opcode == 0x6f)
                sent << QString::fromLatin1(r.frame.mid(12).toHex());
        return sent;
    }

    ClientScene m_scene{QStringLiteral("guild_scene_failed")};
    ClientScript &m_script = m_scene.script;
    QString m_joinText;
    QStringList m_changed;
};

void tst_GuildScene::initTestCase()
{
    TestServer::Script script = ClientScene::SampleScript();
    script.socialScene.friendOnlineMs = 60000;  // the social scene on; no friend comes online meanwhile
    QVERIFY(m_scene.Start(script));
}

void tst_GuildScene::cleanupTestCase() { m_scene.Stop(); }

void tst_GuildScene::joinLeaveAndAcceptAnInvitation()
{
    m_script.AddLogin();
    // The friend list is the social scene's first message: it answers now.
    m_script.Add({"in the game", [] { return g_inGame && GameState::Current()->friends.size() == 4; },
                  [] { GameConnection::Instance().SendGuildRequest(); }});
    m_script.Add({"the guilds listed", [] { return GuildsListed(); },
                  [this] {
                      QPushButton *join = Child(Windows().guildSearchWindow, "pb_join");
                      m_joinText = ClickGuild("Bees") ? join->text() : QString();
                      if (ClickGuild("Owls"))
                          m_joinText += QLatin1Char(' ') + join->text();
                      QTest::mouseClick(join, Qt::LeftButton);
                  }});
    m_script.Add({"the guild joined", [] { return Shown(Windows().guildWindow) && !Windows().guildSearchWindow; },
                  [] {
                      dlg_guild *guild = Windows().guildWindow;
                      auto *tabs = Child<QTabWidget>(guild, "tabWidget");
                      QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
                      QTest::mouseClick(Child(guild, "pb_guild_leave"), Qt::LeftButton);
                  }});
    m_script.Add({"asked to leave", [] { return g_messageBox && g_messageBox->isVisible(); },
                  [] { QTest::mouseClick(Child(g_messageBox, "pb_yes"), Qt::LeftButton); }});
    m_script.Add({"the guilds again", [] { return GuildsListed() && !Windows().guildWindow; },
                  [] { QTest::mouseClick(Child(Windows().guildSearchWindow, "pb_invites"), Qt::LeftButton); }});
    m_script.Add({"the invitations",
                  [] { return Shown(Windows().guildInvitesWindow) && !Windows().guildSearchWindow; },
                  [] {
                      dlg_guild_invites *invites = Windows().guildInvitesWindow;
                      QTest::mouseClick(Table(invites)->cellWidget(0, 0), Qt::LeftButton, {}, QPoint(60, 12));
                      QTest::mouseClick(Child(invites, "pb_action"), Qt::LeftButton);
                  }});
    // Rook (member 8) rises to rank 3, the options change (a minimum level
    // beyond the spin box's 1000), Fen (9) leaves; the count stays as sent.
    m_script.Add({"the invited guild joined",
                  [] { return Shown(Windows().guildWindow) && !Windows().guildInvitesWindow; },
                  [this] {
                      m_scene.server.SendToWorld(TestServer::Frame(QByteArray::fromHex("6f16 08000000 03")));
                      m_scene.server.SendToWorld(
                          TestServer::Frame(QByteArray::fromHex("6f19 0300 00 3412 0900 4f6c6420 726f6164 2e")));
                      m_scene.server.SendToWorld(TestServer::Frame(QByteArray::fromHex("6f17 09000000")));
                  }});
    m_script.Add({"the guild changed",
                  [] {
                      return Windows().guildWindow && Names().size() == 4 && Text("lbl_guild_min_level_2") == "4660";
                  },
                  [this] {
                      dlg_guild *guild = Windows().guildWindow;
                      m_changed = Names();
                      m_changed << QString::number(Table(guild)->currentRow())
                                << Text("lbl_guild_members").section(QLatin1Char(' '), -1)
                                << Child<QTextEdit>(guild, "tet_description")->toPlainText()
                                << Child<QTextEdit>(guild, "tet_description_2")->toPlainText()
                                << QString::number(Child<QSpinBox>(guild, "sbx_min_level")->value());
                      m_scene.server.SendToWorld(TestServer::Frame(QByteArray::fromHex("6f18")));
                  }});
    m_script.Add({"the guild closed by the server", [] { return !Windows().guildWindow; }, [] {}});
    const QString failure = m_script.Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(m_joinText, QStringLiteral("Apply Join"));
    QCOMPARE(m_changed, (QStringList{"R5 Wend", "R4 Ash", "R3 Rook", "R1 Knight", "-1", "5/50", "Old road.",
                                     "Old road.", "1000"}));
    QCOMPARE(GuildRequests(),
             (QStringList{Hex("6f00"), Hex("6f03 03000000"), Hex("6f09"), Hex("6f04"), Hex("6f06 64000000")}));
}

QTEST_MAIN(tst_GuildScene)
#include "tst_guildscene.moc"
