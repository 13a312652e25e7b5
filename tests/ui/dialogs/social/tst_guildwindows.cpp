// The four guild windows on the sample data set, opened as the guild
// messages open them (through the window manager's social windows): the
// member table's order, the buttons each own rank opens, the confirmations
// of the shared message box, the server's changes, the shield choice, the
// description's length, and the requests of the search, creation and
// invitations windows as a loopback server receives them. Screenshots:
// guild_tab_0.png to guild_tab_2.png beside the test binary.
#include "ChatFixture.h"
#include "WorldWire.h"

#include "net/SocialWindows.h"
#include "ui/dialogs/social/dlg_guild.h"
#include "ui/dialogs/social/dlg_guild_create.h"
#include "ui/dialogs/social/dlg_guild_invites.h"
#include "ui/dialogs/social/dlg_guild_search.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {

constexpr quint32 kOwnId = 2;

std::shared_ptr<GuildMemberInfo> Member(quint32 id, const char *name, int rank, quint8 vocation = 1)
{
    auto m = std::make_shared<GuildMemberInfo>();
    m->id = id;
    m->name = QString::fromUtf8(name);
    m->rank = rank;
    m->level = quint16(10 * id);
    m->vocation = vocation;
    return m;
}

// Ana leads; the player is Bea; Zed, abe and Cid have rank 2, Dov rank 4.
GuildInfo Lions(int ownRank, quint32 shield = 2)
{
    GuildInfo g;
    g.id = 9;
    g.name = QStringLiteral("<b>Lions</b>");
    g.description = QStringLiteral("We <i>roar</i>");
    g.leader = QStringLiteral("Ana");
    g.creationTime = 1.5e9;
    g.minLevel = 30;
    g.shield = shield;
    g.level = 4;
    g.memberCount = 6;
    g.maxMembers = 40;
    g.recruiting = 1;
    g.experiencePercent = 55;
    g.experience = 123456;
    g.ownMemberId = kOwnId;
    g.ownRank = ownRank;
    for (const auto &m : {Member(1, "Ana", 5), Member(kOwnId, "Bea", ownRank, 3), Member(3, "Zed", 2, 0),
                          Member(4, "abe", 2, 5), Member(5, "Cid", 2), Member(6, "Dov", 4)})
        g.members[m->id] = m;
    return g;
}

GuildInfo Listed(quint32 id, const char *name, quint8 recruiting)
{
    GuildInfo g;
    g.id = id;
    g.name = QString::fromUtf8(name);
    g.leader = QStringLiteral("Oda");
    g.recruiting = recruiting;
    return g;
}

GuildInviteInfo Invite(quint32 id, int kind, const char *guild = "Owls", const char *player = "")
{
    GuildInviteInfo e;
    e.id = id;
    e.guildName = QString::fromUtf8(guild);
    e.leaderName = QStringLiteral("Oda");
    e.playerName = QString::fromUtf8(player);
    e.kind = kind;
    e.shield = 1;
    return e;
}

QString Hex(const char *spaced) { return QString::fromLatin1(spaced).remove(QLatin1Char(' ')); }

// A guild request carrying one id: "6f", the sub-code, the id little-endian.
QString IdRequest(quint8 sub, quint32 id)
{
    QByteArray bytes;
    bytes.append(char(0x6f)).append(char(sub));
    for (int i = 0; i < 4; ++i)
        bytes.append(char(id >> (8 * i)));
    return QString::fromLatin1(bytes.toHex());
}

// The widget the system gives the keys to, once the window is active.
QWidget *KeyboardIn(QWidget *window)
{
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : nullptr;
}

void ClickRow(QTableWidget *table, int row, int column = 0)
{
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, column)).center());
}

void PressEscape(QWidget *w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

} // namespace

class tst_GuildWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void guildMessageClosesTheOtherWindows();
    void guildFillsItsTabs();
    void membersSortByRankThenNameDescending();
    void memberButtonsFollowTheOwnRank_data();
    void memberButtonsFollowTheOwnRank();
    void managementPictureFollowsTheOwnRank();
    void returnPressesNoMemberButton_data();
    void returnPressesNoMemberButton();
    void confirmationsActOnlyOnYes_data();
    void confirmationsActOnlyOnYes();
    void serverChangesRanksMembersAndOptions();
    void officerTypesAnInviteAndTheOptions();
    void anEmptiedMinimumLevelSavesNoMinimum();
    void shieldChoiceStaysInTheTable_data();
    void shieldChoiceStaysInTheTable();
    void descriptionStopsAtItsLength();
    void longDescriptionLosesNoTextToTyping_data();
    void longDescriptionLosesNoTextToTyping();
    void experienceBarFillsByPercent_data();
    void experienceBarFillsByPercent();
    void foundingDateNeedsADate_data();
    void foundingDateNeedsADate();
    void searchListsJoinsAndLeads();
    void creationSendsOrAsksForTheGuild_data();
    void creationSendsOrAsksForTheGuild();
    void invitationsFilterAndAnswer_data();
    void invitationsFilterAndAnswer();
    void invitationsCloseAsksForTheGuild();
    void anotherListRefillsTheOpenInvitations();
    void returnInTheInvitationsPressesNoButton_data();
    void returnInTheInvitationsPressesNoButton();
    void returnInTheCreationWindowCreatesNothing();

private:
    WindowManager &W() const { return *f->windows; }
    SocialWindows &Social() const { return *SocialWindows::Instance(); }
    template <typename T = QPushButton> T *Child(QWidget *w, const char *name) const
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    QTableWidget *Members() const { return Child<QTableWidget>(W().guildWindow, "tableWidget"); }
    QStringList Column(QTableWidget *table, int column) const
    {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << table->item(row, column)->text();
        return texts;
    }
    void SelectMember(const QString &name)
    {
        const int row = Column(Members(), 1).indexOf(name);
        QVERIFY(row >= 0);
        Members()->setCurrentCell(row, 1);
    }
    QStringList ShownMemberButtons() const
    {
        QStringList shown;
        for (const char *name : {"pb_private", "pb_promote", "pb_demote", "pb_kick_out", "pb_pass_leader"})
            if (!Child(W().guildWindow, name)->isHidden())
                shown << QLatin1String(name);
        return shown;
    }

    std::unique_ptr<ChatFixture> f;
    std::unique_ptr<dlg_messagebox> m_box;
    GameConnection m_server;  // reads the frames the tests deliver
};

void tst_GuildWindows::initTestCase()
{
    f = std::make_unique<ChatFixture>();
    m_box = std::make_unique<dlg_messagebox>();
    g_messageBox = m_box.get();
}

void tst_GuildWindows::cleanupTestCase()
{
    g_messageBox = nullptr;
    m_box.reset();
    f.reset();
}

void tst_GuildWindows::init() { f->Reset(); }

void tst_GuildWindows::cleanup()
{
    W().ShowGuild(false, true);
    W().ShowGuildSearch(false, true);
    W().ShowGuildCreate(false, true);
    W().ShowGuildInvites(false, true);
    m_box->hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f->requests->Take();
}

void tst_GuildWindows::guildMessageClosesTheOtherWindows()
{
    Social().ShowGuildSearch({{7, Listed(7, "Owls", 1)}});
    W().ShowGuildCreate(true, true);
    Social().ShowGuildInvites(1, {{8, Invite(8, 1)}});
    QVERIFY(W().guildSearchWindow && W().guildCreateWindow && W().guildInvitesWindow);
    Social().ShowGuild(Lions(3));
    QVERIFY(!W().guildSearchWindow && !W().guildCreateWindow && !W().guildInvitesWindow);
    QVERIFY(W().guildWindow && W().guildWindow->isVisible());
    // Closing by the server or by its own button sends nothing.
    Social().CloseGuild();
    QVERIFY(!W().guildWindow);
    QVERIFY(f->requests->Take().isEmpty());
}

void tst_GuildWindows::guildFillsItsTabs()
{
    Social().ShowGuild(Lions(5));
    dlg_guild *w = W().guildWindow;
    // Outside text shows as typed.
    auto *name = Child<QLabel>(w, "lbl_guild_name");
    QCOMPARE(name->text(), QStringLiteral("<b>Lions</b>"));
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QCOMPARE(Child<QTextEdit>(w, "tet_description")->toPlainText(), QStringLiteral("We <i>roar</i>"));
    QCOMPARE(Child<QLabel>(w, "lbl_guild_members")->text(), QStringLiteral("Members : 6/40"));
    QCOMPARE(Child<QLabel>(w, "lbl_guild_level")->text(), QStringLiteral("Level : 4"));
    QCOMPARE(Child<QLabel>(w, "lbl_guild_xp_pc")->text(), QStringLiteral("55%"));
    QCOMPARE(Child<QLabel>(w, "lbl_guild_exp")->text(), QStringLiteral("Experience : 123456"));
    QCOMPARE(Child<QLabel>(w, "lbl_guild_recrute_2")->text(), QStringLiteral("Yes"));
    QCOMPARE(Child<QLabel>(w, "lbl_guild_min_level_2")->text(), QStringLiteral("30"));
    QCOMPARE(Child<QLabel>(w, "lbl_guild_date_2")->text(),
             QDateTime::fromSecsSinceEpoch(1500000000).toString(QStringLiteral("dd-MM-yyyy")));
    QVERIFY(Child<QCheckBox>(w, "cbx_recrute_yes")->isChecked());
    QVERIFY(!Child<QCheckBox>(w, "cbx_recrute_no")->isChecked());
    QCOMPARE(Child(w, "pb_guild_leave")->text(), QStringLiteral("Disband the guild"));
    auto *tabs = Child<QTabWidget>(w, "tabWidget");
    for (int tab = 0; tab < 3; ++tab) {
        tabs->setCurrentIndex(tab);
        const QImage *back = Skin::Image(948 + tab);
        QVERIFY(back);
        QCOMPARE(Child<QLabel>(w, "lbl_background")->pixmap(Qt::ReturnByValue).toImage(),
                 QPixmap::fromImage(*back).toImage());
        if (tab == 1)
            SelectMember(QStringLiteral("Dov"));
        w->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/guild_tab_%1.png").arg(tab));
    }
}

void tst_GuildWindows::membersSortByRankThenNameDescending()
{
    Social().ShowGuild(Lions(3));
    QCOMPARE(Column(Members(), 1), (QStringList{"Ana", "Dov", "Bea", "abe", "Zed", "Cid"}));
    QCOMPARE(Column(Members(), 0), (QStringList{"R5", "R4", "R3", "R2", "R2", "R2"}));
    QCOMPARE(Column(Members(), 2), (QStringList{"Knight", "Knight", "Mage", "Archer", "", "Knight"}));
    QCOMPARE(Column(Members(), 3), (QStringList{"10", "60", "20", "40", "30", "50"}));
    QCOMPARE(Members()->item(1, 0)->data(Qt::UserRole + 1).toUInt(), 6u);
    QVERIFY(ShownMemberButtons().isEmpty());
}

void tst_GuildWindows::memberButtonsFollowTheOwnRank_data()
{
    QTest::addColumn<int>("ownRank");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("options");
    const QStringList officer{"pb_private", "pb_promote", "pb_demote", "pb_kick_out"};
    QTest::newRow("a member, another") << 3 << "Zed" << QStringList{"pb_private"} << false;
    QTest::newRow("a member, oneself") << 3 << "Bea" << QStringList{} << false;
    QTest::newRow("an officer, a lower rank") << 4 << "Zed" << officer << true;
    QTest::newRow("an officer, the same rank") << 4 << "Dov" << QStringList{"pb_private"} << true;
    QTest::newRow("an officer, the leader") << 4 << "Ana" << QStringList{"pb_private"} << true;
    QTest::newRow("the leader, an officer") << 5 << "Dov" << officer + QStringList{"pb_pass_leader"} << true;
    QTest::newRow("the leader, oneself") << 5 << "Bea" << QStringList{} << true;
}

void tst_GuildWindows::memberButtonsFollowTheOwnRank()
{
    QFETCH(int, ownRank);
    QFETCH(QString, member);
    QFETCH(QStringList, buttons);
    QFETCH(bool, options);
    GuildInfo g = Lions(ownRank);
    if (ownRank == 5)
        g.members.erase(1);  // one leader
    Social().ShowGuild(g);
    SelectMember(member);
    QCOMPARE(ShownMemberButtons(), buttons);
    QCOMPARE(!Child<QWidget>(W().guildWindow, "wgt_guild_options")->isHidden(), options);
    QCOMPARE(!Child(W().guildWindow, "pb_guild_invites")->isHidden(), options);
    // Promote and demote send at once.
    if (buttons.contains(QLatin1String("pb_promote"))) {
        QTest::mouseClick(Child(W().guildWindow, "pb_promote"), Qt::LeftButton);
        QTest::mouseClick(Child(W().guildWindow, "pb_demote"), Qt::LeftButton);
        const quint32 id = Members()->item(Members()->currentRow(), 0)->data(Qt::UserRole + 1).toUInt();
        QCOMPARE(f->requests->Take(), (QStringList{IdRequest(12, id), IdRequest(13, id)}));
    }
}

// A guild sent again with a lower own rank takes the officers' picture
// away with their options; the window is refilled, not made again.
void tst_GuildWindows::managementPictureFollowsTheOwnRank()
{
    Social().ShowGuild(Lions(4));
    dlg_guild *w = W().guildWindow;
    auto *back = Child<QLabel>(w, "label_manage_back");
    const QImage *officers = Skin::Image(951);
    QVERIFY(officers);
    QCOMPARE(back->pixmap(Qt::ReturnByValue).toImage(), QPixmap::fromImage(*officers).toImage());
    Social().ShowGuild(Lions(3));
    QCOMPARE(W().guildWindow, w);
    QVERIFY(Child<QWidget>(w, "wgt_guild_options")->isHidden());
    QVERIFY(back->pixmap(Qt::ReturnByValue).isNull());
    Social().ShowGuild(Lions(5));
    QCOMPARE(back->pixmap(Qt::ReturnByValue).toImage(), QPixmap::fromImage(*officers).toImage());
}

// Return in the member list, on the tabs or after a click of a member
// button is no click of the buttons beside the list: it opened a private
// talk with the chosen member, or promoted them once more.
void tst_GuildWindows::returnPressesNoMemberButton_data()
{
    QTest::addColumn<QString>("keysIn");
    QTest::newRow("in the member list") << "list";
    QTest::newRow("on the tabs") << "tabs";
    QTest::newRow("after a promotion") << "pb_promote";
}

void tst_GuildWindows::returnPressesNoMemberButton()
{
    QFETCH(QString, keysIn);
    Social().ShowGuild(Lions(5));
    dlg_guild *w = W().guildWindow;
    QVERIFY(KeyboardIn(w));
    auto *tabs = Child<QTabWidget>(w, "tabWidget");
    tabs->setCurrentIndex(1);
    ClickRow(Members(), Column(Members(), 1).indexOf(QStringLiteral("Cid")), 1);
    QCOMPARE(ShownMemberButtons(),
             (QStringList{"pb_private", "pb_promote", "pb_demote", "pb_kick_out", "pb_pass_leader"}));
    if (keysIn == QLatin1String("tabs"))
        tabs->findChild<QTabBar *>()->setFocus(Qt::TabFocusReason);
    if (keysIn == QLatin1String("pb_promote")) {
        QTest::mouseClick(Child(w, "pb_promote"), Qt::LeftButton);
        QCOMPARE(f->requests->Take(), QStringList{IdRequest(12, 5)});
    }
    QWidget *focus = KeyboardIn(w);
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_Return);
    QVERIFY(!ChatModel::Instance().FindChannel(8, QStringLiteral("Cid")));
    QVERIFY(f->requests->Take().isEmpty());
    QVERIFY(!m_box->isVisible());
    QVERIFY(W().guildWindow == w && w->isVisible());
    // The button itself still opens the talk.
    QTest::mouseClick(Child(w, "pb_private"), Qt::LeftButton);
    QVERIFY(ChatModel::Instance().FindChannel(8, QStringLiteral("Cid")));
}

void tst_GuildWindows::confirmationsActOnlyOnYes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("meanwhile");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<bool>("closes");
    // Cid (5) is chosen when the box opens. Meanwhile the server may raise
    // Zed (1), which selects him, or take Cid out of the guild (2).
    QTest::newRow("kick on yes") << "pb_kick_out" << "Expel this member?" << 0 << true
                                 << QStringList{Hex("6f0b 05000000")} << false;
    QTest::newRow("kick on yes after another was selected")
        << "pb_kick_out" << "Expel this member?" << 1 << true << QStringList{Hex("6f0b 05000000")} << false;
    QTest::newRow("kick on yes after the member left")
        << "pb_kick_out" << "Expel this member?" << 2 << true << QStringList{} << false;
    QTest::newRow("kick on no") << "pb_kick_out" << "Expel this member?" << 0 << false << QStringList{} << false;
    QTest::newRow("pass the leadership on yes after another was selected")
        << "pb_pass_leader" << "Pass the leadership to this member?" << 1 << true
        << QStringList{Hex("6f0a 05000000")} << false;
    QTest::newRow("the leader leaves on yes") << "pb_guild_leave" << "Disband the guild? Every member will leave."
                                              << 0 << true << QStringList{Hex("6f09")} << true;
    QTest::newRow("leave on no") << "pb_guild_leave" << "Disband the guild? Every member will leave." << 0 << false
                                 << QStringList{} << false;
}

void tst_GuildWindows::confirmationsActOnlyOnYes()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(int, meanwhile);
    QFETCH(bool, yes);
    QFETCH(QStringList, requests);
    QFETCH(bool, closes);
    GuildInfo g = Lions(5);
    g.members.erase(1);
    Social().ShowGuild(g);
    SelectMember(QStringLiteral("Cid"));
    QTest::mouseClick(Child(W().guildWindow, button.toLatin1()), Qt::LeftButton);
    QVERIFY(m_box->isVisible());
    QVERIFY(m_box->findChildren<QLabel *>().size() > 0);
    bool asked = false;
    for (QLabel *label : m_box->findChildren<QLabel *>())
        asked = asked || label->text() == question;
    QVERIFY(asked);
    QVERIFY(f->requests->Take().isEmpty());
    if (meanwhile == 1) {
        Social().SetGuildMemberRank(3, 1);
        QCOMPARE(Members()->item(Members()->currentRow(), 1)->text(), QStringLiteral("Zed"));
    } else if (meanwhile == 2) {
        Social().RemoveGuildMember(5);
    }
    QTest::mouseClick(Child(m_box.get(), yes ? "pb_yes" : "pb_no"), Qt::LeftButton);
    QCOMPARE(f->requests->Take(), requests);
    QCOMPARE(!W().guildWindow, closes);
}

void tst_GuildWindows::serverChangesRanksMembersAndOptions()
{
    Social().ShowGuild(Lions(4));
    // Zed rises to the own rank: selected again, only the private talk left.
    Social().SetGuildMemberRank(3, 4);
    QCOMPARE(Members()->item(Members()->currentRow(), 1)->text(), QStringLiteral("Zed"));
    QCOMPARE(ShownMemberButtons(), QStringList{"pb_private"});
    QCOMPARE(Column(Members(), 0).first(), QStringLiteral("R5"));
    // The own rank stays as the guild message said.
    Social().SetGuildMemberRank(kOwnId, 1);
    SelectMember(QStringLiteral("Cid"));
    QCOMPARE(ShownMemberButtons().size(), 4);
    Social().SetGuildMemberRank(99, 1);
    QCOMPARE(Members()->rowCount(), 6);
    Social().RemoveGuildMember(5);
    Social().RemoveGuildMember(99);
    QCOMPARE(Column(Members(), 1).count(QStringLiteral("Cid")), 0);
    QCOMPARE(Members()->rowCount(), 5);
    QCOMPARE(Child<QLabel>(W().guildWindow, "lbl_guild_members")->text(), QStringLiteral("Members : 6/40"));
    Child<QCheckBox>(W().guildWindow, "cbx_recrute_yes")->setChecked(true);
    Social().SetGuildOptions(3, 0, 70, QStringLiteral("<b>new</b>"));
    QCOMPARE(Child<QLabel>(W().guildWindow, "lbl_guild_recrute_2")->text(), QStringLiteral("No"));
    QCOMPARE(Child<QLabel>(W().guildWindow, "lbl_guild_min_level_2")->text(), QStringLiteral("70"));
    QCOMPARE(Child<QTextEdit>(W().guildWindow, "tet_description_2")->toPlainText(), QStringLiteral("<b>new</b>"));
    QVERIFY(Child<QCheckBox>(W().guildWindow, "cbx_recrute_yes")->isChecked());
    QTest::mouseClick(Child(W().guildWindow, "pb_save_options"), Qt::LeftButton);
    QCOMPARE(f->requests->Take(), QStringList{Hex("6f0e 0300 01 4600 0a00 3c623e6e65773c2f623e")});
    // Escape closes and sends nothing.
    PressEscape(W().guildWindow);
    QVERIFY(!W().guildWindow);
    QVERIFY(f->requests->Take().isEmpty());
}

// The management tab as an officer fills it by keys: the name goes out as
// typed and stays, Return in a field sends nothing, the typed minimum level
// and a recruiting "No" reach the save, and the applications button closes
// the window before it asks.
void tst_GuildWindows::officerTypesAnInviteAndTheOptions()
{
    Social().ShowGuild(Lions(4));
    dlg_guild *w = W().guildWindow;
    QVERIFY(KeyboardIn(w));
    auto *tabs = Child<QTabWidget>(w, "tabWidget");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
    QCOMPARE(tabs->currentIndex(), 2);
    auto *name = Child<QLineEdit>(w, "le_char_name");
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClicks(name, QStringLiteral("Kael"));
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(f->requests->Take().isEmpty());
    QTest::mouseClick(Child(w, "pb_invite_guild"), Qt::LeftButton);
    QCOMPARE(f->requests->Take(), QStringList{Hex("6f08 0400 4b61656c")});
    QCOMPARE(name->text(), QStringLiteral("Kael"));
    auto *level = Child<QSpinBox>(w, "sbx_min_level");
    QTest::mouseClick(level, Qt::LeftButton);
    QTest::keyClick(level, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(level, QStringLiteral("45"));
    QTest::keyClick(level, Qt::Key_Return);
    QVERIFY(f->requests->Take().isEmpty());
    QTest::mouseClick(Child<QCheckBox>(w, "cbx_recrute_no"), Qt::LeftButton);
    QVERIFY(!Child<QCheckBox>(w, "cbx_recrute_yes")->isChecked());
    QTest::mouseClick(Child(w, "pb_save_options"), Qt::LeftButton);
    QCOMPARE(f->requests->Take(), QStringList{Hex("6f0e 0200 00 2d00 0e00 5765203c693e726f61723c2f693e")});
    QTest::mouseClick(Child(w, "pb_guild_invites"), Qt::LeftButton);
    QVERIFY(!W().guildWindow);
    QCOMPARE(f->requests->Take(), QStringList{Hex("6f05")});
}

// 45 typed as the minimum level and erased again with Backspace: the save
// sends no minimum, not the 4 left of the typing, and the box shows it.
void tst_GuildWindows::anEmptiedMinimumLevelSavesNoMinimum()
{
    Social().ShowGuild(Lions(4));
    dlg_guild *w = W().guildWindow;
    QVERIFY(KeyboardIn(w));
    auto *tabs = Child<QTabWidget>(w, "tabWidget");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
    auto *level = Child<QSpinBox>(w, "sbx_min_level");
    QTest::mouseClick(level, Qt::LeftButton);
    QTest::keyClick(level, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(level, QStringLiteral("45"));
    QTest::keyClick(level, Qt::Key_Backspace);
    QTest::keyClick(level, Qt::Key_Backspace);
    QCOMPARE(level->text(), QString());
    f->requests->Take();
    QTest::mouseClick(Child(w, "pb_save_options"), Qt::LeftButton);
    QCOMPARE(f->requests->Take(), QStringList{Hex("6f0e 0200 01 0000 0e00 5765203c693e726f61723c2f693e")});
    QCOMPARE(level->text(), QStringLiteral("0"));
}

void tst_GuildWindows::shieldChoiceStaysInTheTable_data()
{
    QTest::addColumn<quint32>("shield");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("sent");
    QTest::addColumn<bool>("picture");
    QTest::newRow("back from 1 stays") << 1u << "<" << 1 << true;
    QTest::newRow("on from 3 stays") << 3u << ">" << 3 << true;
    QTest::newRow("back from 3 twice") << 3u << "<<" << 1 << true;
    QTest::newRow("no shield stays none going back") << 0u << "<" << 0 << false;
    QTest::newRow("no shield goes on to the first") << 0u << ">" << 1 << true;
    QTest::newRow("a shield beyond the table shows none") << 7u << "" << 7 << false;
    QTest::newRow("back from beyond the table") << 7u << "<" << 3 << true;
}

void tst_GuildWindows::shieldChoiceStaysInTheTable()
{
    QFETCH(quint32, shield);
    QFETCH(QString, clicks);
    QFETCH(int, sent);
    QFETCH(bool, picture);
    Social().ShowGuild(Lions(4, shield));
    for (const QChar c : clicks)
        QTest::mouseClick(Child(W().guildWindow, c == QLatin1Char('<') ? "pb_preview" : "pb_next"), Qt::LeftButton);
    QCOMPARE(!Child<QLabel>(W().guildWindow, "lbl_shield_2")->pixmap(Qt::ReturnByValue).isNull(), picture);
    // The information tab keeps the saved shield.
    QCOMPARE(!Child<QLabel>(W().guildWindow, "lbl_shield")->pixmap(Qt::ReturnByValue).isNull(),
             shield >= 1 && shield <= 3);
    QTest::mouseClick(Child(W().guildWindow, "pb_save_options"), Qt::LeftButton);
    const QStringList requests = f->requests->Take();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().mid(4, 4), QStringLiteral("%1").arg(sent, 2, 16, QLatin1Char('0')) + "00");
}

void tst_GuildWindows::descriptionStopsAtItsLength()
{
    Social().ShowGuild(Lions(4));
    auto *box = Child<QTextEdit>(W().guildWindow, "tet_description_2");
    box->setPlainText(QString(250, QLatin1Char('a')));
    box->moveCursor(QTextCursor::End);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_B);
    QCOMPARE(box->toPlainText(), QString(250, QLatin1Char('a')));
    // A long paste in the middle loses what stands before the cursor.
    box->setPlainText(QStringLiteral("start end"));
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(5);
    box->setTextCursor(cursor);
    box->insertPlainText(QString(5000, QLatin1Char('x')));
    QCOMPARE(box->toPlainText().size(), dlg_guild::kDescriptionLength);
    QVERIFY(box->toPlainText().endsWith(QLatin1String(" end")));
}

// A description longer than the box's limit comes from the guild's
// creation, which has none: typing takes back only the new characters.
void tst_GuildWindows::longDescriptionLosesNoTextToTyping_data()
{
    QTest::addColumn<bool>("byOptions");
    QTest::addColumn<int>("cursorAt");
    QTest::addColumn<bool>("backspace");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kept");
    QTest::newRow("typed at the end") << false << 300 << false << "b" << 300;
    QTest::newRow("typed in the middle") << false << 100 << false << "xy" << 300;
    QTest::newRow("from the options, typed at the end") << true << 300 << false << "b" << 300;
    QTest::newRow("a deletion stays, the next key is taken back") << false << 300 << true << "b" << 299;
}

void tst_GuildWindows::longDescriptionLosesNoTextToTyping()
{
    QFETCH(bool, byOptions);
    QFETCH(int, cursorAt);
    QFETCH(bool, backspace);
    QFETCH(QString, typed);
    QFETCH(int, kept);
    QString description;
    for (int i = 0; i < 30; ++i)
        description += QStringLiteral("0123456789");
    GuildInfo g = Lions(4);
    if (!byOptions)
        g.description = description;
    Social().ShowGuild(g);
    if (byOptions)
        Social().SetGuildOptions(2, 1, 30, description);
    auto *box = Child<QTextEdit>(W().guildWindow, "tet_description_2");
    QCOMPARE(box->toPlainText(), description);
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(cursorAt);
    box->setTextCursor(cursor);
    box->setFocus();
    if (backspace)
        QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, typed);
    const QString expected = description.left(kept);
    QCOMPARE(box->toPlainText(), expected);
    QTest::mouseClick(Child(W().guildWindow, "pb_save_options"), Qt::LeftButton);
    const QStringList requests = f->requests->Take();
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests.first().endsWith(QString::fromLatin1(expected.toUtf8().toHex())));
}

void tst_GuildWindows::experienceBarFillsByPercent_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("lastGreen");
    QTest::newRow("none") << 0 << -1;
    QTest::newRow("half") << 50 << 232;
    QTest::newRow("full") << 100 << 464;
}

void tst_GuildWindows::experienceBarFillsByPercent()
{
    QFETCH(int, percent);
    QFETCH(int, lastGreen);
    GuildInfo g = Lions(3);
    g.experiencePercent = quint8(percent);
    Social().ShowGuild(g);
    const QImage bar = Child<QLabel>(W().guildWindow, "lbl_barra_xp")->pixmap(Qt::ReturnByValue).toImage().convertToFormat(
        QImage::Format_ARGB32);
    QCOMPARE(bar.width(), 466);
    int last = -1;
    for (int x = 0; x < bar.width(); ++x) {
        const QColor c = bar.pixelColor(x, 2);
        if (c.alpha() > 200 && c.green() > 100 && c.green() > 2 * c.red())
            last = x;
    }
    if (qAbs(last - lastGreen) > 1)
        bar.save(QCoreApplication::applicationDirPath() + QStringLiteral("/guild_bar_%1.png").arg(percent));
    QVERIFY2(qAbs(last - lastGreen) <= 1, qPrintable(QString::number(last)));
}

void tst_GuildWindows::foundingDateNeedsADate_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a time") << 1.5e9 << true;
    QTest::newRow("a part of a second") << 1.5e9 + 0.75 << true;
    QTest::newRow("the first day of the first year") << -62135596800.0 << true;
    QTest::newRow("not a number") << std::nan("") << false;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
    QTest::newRow("beyond year 9999") << 1e15 << false;
    QTest::newRow("beyond 64 bits") << -1e300 << false;
}

void tst_GuildWindows::foundingDateNeedsADate()
{
    QFETCH(double, seconds);
    QFETCH(bool, shown);
    const QString date = dlg_guild::FoundingDate(seconds);
    QCOMPARE(date.isEmpty(), !shown);
    if (shown)
        QCOMPARE(date, QDateTime::fromSecsSinceEpoch(qint64(std::trunc(seconds))).toString(QStringLiteral("dd-MM-yyyy")));
}

void tst_GuildWindows::searchListsJoinsAndLeads()
{
    Social().RefillGuildSearch({{7, Listed(7, "Owls", 1)}});
    QVERIFY(!W().guildSearchWindow);
    Social().ShowGuildSearch({{7, Listed(7, "Owls", 1)}, {3, Listed(3, "Zebras", 0)}});
    dlg_guild_search *w = W().guildSearchWindow;
    QVERIFY(w && w->isVisible());
    auto *table = Child<QTableWidget>(w, "tableWidget");
    auto *join = Child(w, "pb_join");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->data(Qt::UserRole + 1).toUInt(), 3u);
    // A new window: join is there, and sends nothing without a row.
    QVERIFY(join->isEnabled());
    QTest::mouseClick(join, Qt::LeftButton);
    table->setCurrentCell(0, 0);
    QCOMPARE(join->text(), QStringLiteral("Apply"));
    table->setCurrentCell(1, 0);
    QCOMPARE(join->text(), QStringLiteral("Join"));
    QTest::mouseClick(join, Qt::LeftButton);
    auto *text = Child<QLineEdit>(w, "le_char_name");
    QCOMPARE(text->maxLength(), 25);
    text->setText(QStringLiteral("OWLS"));
    QTest::mouseClick(Child(w, "pb_search"), Qt::LeftButton);
    QCOMPARE(text->text(), QStringLiteral("OWLS"));
    QCOMPARE(f->requests->Take(), (QStringList{Hex("6f03 07000000"), Hex("6f02 0400 6f776c73")}));
    // Enter in the name presses no button (it once opened the creation).
    QTest::keyClick(text, Qt::Key_Return);
    QVERIFY(W().guildSearchWindow == w && w->isVisible());
    QVERIFY(!W().guildCreateWindow);
    QCOMPARE(f->requests->Take(), QStringList());
    // New results leave no row chosen.
    Social().RefillGuildSearch({{4, Listed(4, "Bees", 0)}});
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->currentRow(), -1);
    QVERIFY(!join->isEnabled());
    QCOMPARE(join->text(), QStringLiteral("Join"));
    w->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/guild_search.png"));
    // Create leads to the creation window, invites asks for the invitations.
    QTest::mouseClick(Child(w, "pb_create"), Qt::LeftButton);
    QVERIFY(!W().guildSearchWindow);
    QVERIFY(W().guildCreateWindow);
    Social().ShowGuildSearch({});
    QTest::mouseClick(Child(W().guildSearchWindow, "pb_invites"), Qt::LeftButton);
    QVERIFY(!W().guildSearchWindow);
    QCOMPARE(f->requests->Take(), QStringList{Hex("6f04")});
    // Escape closes and sends nothing.
    Social().ShowGuildSearch({});
    PressEscape(W().guildSearchWindow);
    QVERIFY(!W().guildSearchWindow);
    QVERIFY(f->requests->Take().isEmpty());
}

void tst_GuildWindows::creationSendsOrAsksForTheGuild_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("request");
    QTest::newRow("create as typed") << "pb_create" << Hex("6f01 0500 204f776c20 0300 3c623e 00");
    QTest::newRow("cancel") << "pb_cancel" << Hex("6f00");
    QTest::newRow("the close button") << "pb_close" << Hex("6f00");
    QTest::newRow("escape") << "escape" << Hex("6f00");
}

void tst_GuildWindows::creationSendsOrAsksForTheGuild()
{
    QFETCH(QString, action);
    QFETCH(QString, request);
    W().ShowGuildCreate(true, true);
    dlg_guild_create *w = W().guildCreateWindow;
    auto *recruiting = Child<QCheckBox>(w, "cbx_recrute");
    QVERIFY(recruiting->isChecked());
    QCOMPARE(Child<QLineEdit>(w, "le_char_name")->maxLength(), 25);
    Child<QLineEdit>(w, "le_char_name")->setText(QStringLiteral(" Owl "));
    Child<QTextEdit>(w, "tet_description")->setPlainText(QStringLiteral("<b>"));
    recruiting->setChecked(false);
    if (action == QLatin1String("escape"))
        PressEscape(w);
    else
        QTest::mouseClick(Child(w, action.toLatin1()), Qt::LeftButton);
    QVERIFY(!W().guildCreateWindow);
    QCOMPARE(f->requests->Take(), QStringList{request});
}

void tst_GuildWindows::invitationsFilterAndAnswer_data()
{
    QTest::addColumn<int>("listKind");
    QTest::addColumn<bool>("applications");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("kindTwo");
    // Entries: 8 and 9 invitations, 5 an application, 6 of kind 2 (under
    // both filters, answered as an invitation). Each row answers entry 8
    // under the invitations, 5 under the applications.
    QTest::newRow("the player's invitations") << 1 << false << QStringList{"6", "8", "9"} << "Join" << false << "Join";
    QTest::newRow("the player's applications") << 1 << true << QStringList{"5", "6"} << "Cancel" << false << "Join";
    QTest::newRow("the guild's invitations") << 0 << false << QStringList{"6", "8", "9"} << "Cancel" << false
                                             << "Cancel";
    QTest::newRow("the guild's applications") << 0 << true << QStringList{"5", "6"} << "Accept" << true << "Cancel";
}

void tst_GuildWindows::invitationsFilterAndAnswer()
{
    QFETCH(int, listKind);
    QFETCH(bool, applications);
    QFETCH(QStringList, rows);
    QFETCH(QString, action);
    QFETCH(bool, remove);
    QFETCH(QString, kindTwo);
    Social().ShowGuildInvites(quint8(listKind), {{9, Invite(9, 1, "Bees")},
                                                 {5, Invite(5, 0, "Owls", "Ivo")},
                                                 {8, Invite(8, 1, "<b>Ants</b>")},
                                                 {6, Invite(6, 2, "Moths")}});
    dlg_guild_invites *w = W().guildInvitesWindow;
    QVERIFY(w && w->isVisible());
    auto *table = Child<QTableWidget>(w, "tableWidget");
    auto *actionButton = Child(w, "pb_action");
    auto *removeButton = Child(w, "pb_remove");
    QVERIFY(actionButton->isHidden() && removeButton->isHidden());
    table->setCurrentCell(0, 0);
    QVERIFY(!actionButton->isHidden());
    if (applications) {
        QTest::mouseClick(Child(w, "pb_apps"), Qt::LeftButton);
        QVERIFY(Child(w, "pb_apps")->isChecked() && !Child(w, "pb_invites")->isChecked());
        // The filter clears the choice.
        QVERIFY(actionButton->isHidden() && removeButton->isHidden());
    }
    QStringList ids;
    for (int row = 0; row < table->rowCount(); ++row)
        ids << table->item(row, 0)->data(Qt::UserRole + 1).toString();
    QCOMPARE(ids, rows);
    QCOMPARE(table->verticalHeader()->defaultSectionSize(), listKind ? 35 : 20);
    w->grab().save(QCoreApplication::applicationDirPath()
                   + QStringLiteral("/guild_invites_%1%2.png").arg(listKind).arg(int(applications)));
    table->setCurrentCell(ids.indexOf(QStringLiteral("6")), 0);
    QCOMPARE(actionButton->text(), kindTwo);
    QVERIFY(removeButton->isHidden());
    const quint32 id = applications ? 5 : 8;
    table->setCurrentCell(ids.indexOf(QString::number(id)), 0);
    QCOMPARE(actionButton->text(), action);
    QCOMPARE(!removeButton->isHidden(), remove);
    QTest::mouseClick(actionButton, Qt::LeftButton);
    QStringList expected{IdRequest(6, id)};
    if (remove) {
        QTest::mouseClick(removeButton, Qt::LeftButton);
        expected << IdRequest(7, id);
    }
    QCOMPARE(f->requests->Take(), expected);
    QVERIFY(W().guildInvitesWindow);
}

void tst_GuildWindows::invitationsCloseAsksForTheGuild()
{
    Social().ShowGuildInvites(1, {{8, Invite(8, 1)}});
    PressEscape(W().guildInvitesWindow);
    QVERIFY(!W().guildInvitesWindow);
    QCOMPARE(f->requests->Take(), QStringList{Hex("6f00")});
    Social().ShowGuildInvites(0, {{8, Invite(8, 0, "", "Ivo")}});
    QTest::mouseClick(Child(W().guildInvitesWindow, "pb_btn_close"), Qt::LeftButton);
    QCOMPARE(f->requests->Take(), QStringList{Hex("6f00")});
    // Closed by the guild message: nothing sent.
    Social().ShowGuildInvites(0, {});
    Social().ShowGuild(Lions(3));
    QVERIFY(!W().guildInvitesWindow);
    QVERIFY(f->requests->Take().isEmpty());
}

// The server's lists as it sends them: the guild's list (sub-message 20)
// and the player's (19). A list that comes again while the window is open
// refills that window in place, keeps the filter the player chose and
// leaves no row chosen.
void tst_GuildWindows::anotherListRefillsTheOpenInvitations()
{
    const auto guildsList = [](std::initializer_list<std::tuple<quint32, const char *, quint8>> entries) {
        Wire w;
        w.U8(0x6f).U8(20).U32(quint32(entries.size()));
        for (const auto &[id, player, kind] : entries)
            w.U32(id).Str(player).U8(kind);
        return QByteArray(w);
    };
    const auto rowIds = [](QTableWidget *table) {
        QStringList ids;
        for (int row = 0; row < table->rowCount(); ++row)
            ids << table->item(row, 0)->data(Qt::UserRole + 1).toString();
        return ids;
    };
    QVERIFY(WorldWire::Deliver(m_server, {guildsList({{0x0a0b0c01, "Ivo", 0}, {0x0a0b0c02, "Nell", 1}})}));
    dlg_guild_invites *w = W().guildInvitesWindow;
    QVERIFY(w && w->isVisible());
    auto *table = Child<QTableWidget>(w, "tableWidget");
    QTest::mouseClick(Child(w, "pb_apps"), Qt::LeftButton);
    QCOMPARE(rowIds(table), QStringList{QString::number(0x0a0b0c01)});
    ClickRow(table, 0);
    QVERIFY(!Child(w, "pb_remove")->isHidden());

    QVERIFY(WorldWire::Deliver(
        m_server, {guildsList({{0x0a0b0c03, "Oda", 0}, {0x0a0b0c04, "Pia", 1}, {0x0a0b0c05, "Rui", 0}})}));
    QCOMPARE(W().guildInvitesWindow, w);
    QVERIFY(Child(w, "pb_apps")->isChecked() && !Child(w, "pb_invites")->isChecked());
    QCOMPARE(rowIds(table), (QStringList{QString::number(0x0a0b0c03), QString::number(0x0a0b0c05)}));
    QCOMPARE(table->currentRow(), -1);
    QVERIFY(Child(w, "pb_action")->isHidden() && Child(w, "pb_remove")->isHidden());

    // The player's list in the same window: its rows, its height, the
    // filter still the applications.
    Wire players;
    players.U8(0x6f).U8(19).U32(2);
    players.U32(0x0a0b0c06).Str("Owls").Str("Oda").U8(7).U16(12).U16(40).U16(2).U8(0);
    players.U32(0x0a0b0c07).Str("Bees").Str("Bo").U8(3).U16(5).U16(30).U16(1).U8(1);
    QVERIFY(WorldWire::Deliver(m_server, {players}));
    QCOMPARE(W().guildInvitesWindow, w);
    QVERIFY(Child(w, "pb_apps")->isChecked());
    QCOMPARE(rowIds(table), QStringList{QString::number(0x0a0b0c06)});
    QCOMPARE(table->verticalHeader()->defaultSectionSize(), 35);
    ClickRow(table, 0);
    QCOMPARE(Child(w, "pb_action")->text(), QStringLiteral("Cancel"));
    QVERIFY(Child(w, "pb_remove")->isHidden());
    QVERIFY(f->requests->Take().isEmpty());
}

// Return on a chosen row, or after an answer, is no click of a button: it
// pressed the invitations filter, which threw the applications shown and
// the row away, or sent the answer again.
void tst_GuildWindows::returnInTheInvitationsPressesNoButton_data()
{
    QTest::addColumn<int>("listKind");
    QTest::addColumn<bool>("afterAnswer");
    QTest::newRow("the player's list") << 1 << false;
    QTest::newRow("the guild's list") << 0 << false;
    QTest::newRow("the guild's list, after an answer") << 0 << true;
}

void tst_GuildWindows::returnInTheInvitationsPressesNoButton()
{
    QFETCH(int, listKind);
    QFETCH(bool, afterAnswer);
    Social().ShowGuildInvites(quint8(listKind), {{9, Invite(9, 1, "Bees", "Ivo")}, {5, Invite(5, 0, "Owls", "Nell")}});
    dlg_guild_invites *w = W().guildInvitesWindow;
    QVERIFY(KeyboardIn(w));
    auto *table = Child<QTableWidget>(w, "tableWidget");
    QTest::mouseClick(Child(w, "pb_apps"), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 1);
    ClickRow(table, 0);
    QVERIFY(!Child(w, "pb_action")->isHidden());
    if (afterAnswer) {
        QTest::mouseClick(Child(w, "pb_action"), Qt::LeftButton);
        QCOMPARE(f->requests->Take(), QStringList{IdRequest(6, 5)});
    }
    QWidget *focus = KeyboardIn(w);
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_Return);
    QVERIFY(W().guildInvitesWindow == w);
    QVERIFY(Child(w, "pb_apps")->isChecked());
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->currentRow(), 0);
    QVERIFY(f->requests->Take().isEmpty());
}

// Return in the name or on the recruiting box pressed Create: the guild
// was founded with the half-typed name.
void tst_GuildWindows::returnInTheCreationWindowCreatesNothing()
{
    W().ShowGuildCreate(true, true);
    dlg_guild_create *w = W().guildCreateWindow;
    QVERIFY(KeyboardIn(w));
    auto *name = Child<QLineEdit>(w, "le_char_name");
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClicks(name, QStringLiteral("Ow"));
    for (QWidget *target : std::initializer_list<QWidget *>{name, Child<QCheckBox>(w, "cbx_recrute"), w}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
        QVERIFY(W().guildCreateWindow == w);
        QVERIFY(f->requests->Take().isEmpty());
    }
    QTest::mouseClick(Child(w, "pb_create"), Qt::LeftButton);
    QVERIFY(!W().guildCreateWindow);
    QCOMPARE(f->requests->Take().size(), 1);
}

QTEST_MAIN(tst_GuildWindows)
#include "tst_guildwindows.moc"
