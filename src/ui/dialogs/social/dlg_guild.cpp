/*
 * Shows the player's guild on three tabs and sends the guild commands. SetGuild stores a GuildInfo
 * and fills everything from it; SetMemberRank, RemoveMember and SetGuildOptions then change that
 * stored copy and redraw what depends on it. The click slots mostly just send a request through
 * GameConnection and leave the stored guild as it is. Which controls appear depends on the
 * player's own rank and, for the member buttons, on the selected row. Kicking, passing leadership
 * and leaving first ask a question, and the answer arrives in a slot_send method. Slots are
 * connected by object name at the end of SetupForm.
 */
#include "ui/dialogs/social/dlg_guild.h"

#include "base/GameTexts.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/GuildLook.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/WholeCharacters.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Text numbers handed to Text(). FirstVocationText begins a run of five consecutive entries that
// Vocation() reaches by adding to it.
enum TextId : uint32_t {
    TitleText = 127,
    ManagementText = 143,
    NoticeText = 189,
    YesText = 192,
    NoText = 193,
    LevelText = 213,
    FirstVocationText = 264,
    MinLevelText = 306,
    DescriptionText = 345,
    VocationText = 346,
    NameText = 355,
    SaveText = 1812,
    PrivateText = 2151,
    ExperienceText = 2254,
    LeaderText = 3804,
    DateText = 3805,
    MembersText = 3806,
    DisbandText = 3807,
    LeaveText = 3808,
    KickText = 3809,
    PassLeaderText = 3810,
    PromoteText = 3811,
    DemoteText = 3812,
    RecruitingText = 3816,
    InviteText = 3818,
    InvitationsText = 3819,
    LeaderLeaveQuestion = 3823,
    LeaveQuestion = 3824,
    RankText = 3859,
    KickQuestion = 3860,
    PassLeaderQuestion = 3861,
};

// Indexed by tab position, so the order must follow the addTab calls, and the bounds check in
// on_tabWidget_currentChanged must match the number of entries.
constexpr int kTabBackgrounds[] = {948, 949, 950};
constexpr int kManagementBackground = 951;
// Officer rights are tested as this rank or higher, so a leader has them too; leader rights need
// exactly kLeaderRank.
constexpr int32_t kOfficerRank = 4;
constexpr int32_t kLeaderRank = 5;
constexpr int kYesNo = int(MESSAGEBOX_BUTTON::YES) | int(MESSAGEBOX_BUTTON::NO);
// Years 1 to 9999 in seconds since 1970.
constexpr double kFirstSecond = -62135596800.0;
constexpr double kLastSecond = 253402300799.0;

using GameTexts::Text;

QLabel *Label(QWidget *parent, const char *name, const QRect &place, const QString &text = QString())
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    // A QLabel guesses the format by default and would render a guild or leader name containing
    // tags as markup. Plain text shows it as it was written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Skin::AppFont(50, 8));
    label->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    label->setText(text);
    return label;
}

GameBtn *PlacedButton(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    GameBtn *button = GuildLook::Button(parent, name, text, 90);
    button->setGeometry(place);
    return button;
}

QPushButton *ArrowButton(QWidget *parent, const char *name, const char *icon, const QRect &place)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(place.size());
    return button;
}

QTextEdit *TextBox(QWidget *parent, const char *name, const QRect &place, bool readOnly)
{
    auto *box = new QTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    // Pasted text loses its formatting, so the box holds no more than the toPlainText() result
    // that is measured and sent.
    box->setAcceptRichText(false);
    box->setReadOnly(readOnly);
    box->setFont(Skin::AppFont(50, 8));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setStyleSheet(GuildLook::FieldStyle("QTextEdit"));
    if (readOnly)
        box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// Vocations 1 to 5 map to consecutive texts: 1 gives 264 and 5 gives 268. Any other value gives an
// empty cell.
QString Vocation(uint8_t vocation)
{
    return vocation >= 1 && vocation <= 5 ? Text(FirstVocationText + vocation - 1) : QString();
}

} // namespace

dlg_guild::dlg_guild(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    GuildLook::MakeModal(this, parent);
}

dlg_guild::~dlg_guild() = default;

void dlg_guild::SetupForm()
{
    setObjectName(QStringLiteral("dlg_guild"));
    setFixedSize(499, 469);
    // Created first so that it lies beneath the title strip and the tabs. Its background colour
    // remains visible when no picture has been set.
    lbl_background = new QLabel(this);
    lbl_background->setObjectName(QStringLiteral("lbl_background"));
    lbl_background->setGeometry(rect());
    lbl_background->setScaledContents(true);
    lbl_background->setAutoFillBackground(true);
    lbl_background->setStyleSheet(QStringLiteral("background-color: rgba(30, 25, 32, 235);"));
    const GuildLook::TitleStrip title = GuildLook::MakeTitleStrip(this, 499, Text(TitleText));
    title.strip->setGeometry(0, 0, 499, 22);
    lbl_title = title.lbl_title;
    lbl_title->setFont(Skin::AppFont(75, 10));
    pb_close = title.pb_close;

    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setGeometry(6, 26, 487, 437);
    tabWidget->setFont(Skin::AppFont(50, 8));
    tabWidget->setStyleSheet(QStringLiteral(
        "QTabWidget::pane { border: none; background: transparent; }"
        "QTabBar::tab { color: rgb(200, 200, 200); background: rgba(0, 0, 0, 90); padding: 4px 14px; }"
        "QTabBar::tab:selected { color: white; background: rgba(80, 50, 50, 200); }"));
    // Each tab is built without a parent and becomes a descendant of the dialog here. The
    // findChildren loop and connectSlotsByName below reach the tab contents only because of that.
    tabWidget->addTab(SetupGeneralTab(), Text(TitleText));
    tabWidget->addTab(SetupMemberTab(), Text(MembersText));
    tabWidget->addTab(SetupManagementTab(), Text(ManagementText));
    tabWidget->setCurrentIndex(0);
    // Called by hand because the signals aren't connected yet; otherwise the first tab would have
    // no background until the player switched tabs.
    on_tabWidget_currentChanged(0);
    UpdateMemberButtons();
    pb_guild_invites->hide();
    // Hidden until SetGuild knows the player's rank and decides whether to show the options.
    wgt_guild_options->hide();
    // Return in the member list, on the tabs or in a field presses no
    // button: the first of them would take it as the dialog's default.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    // Runs after all widgets exist and are named. Renaming a widget here without renaming its slot
    // silently breaks the connection.
    QMetaObject::connectSlotsByName(this);
}

QWidget *dlg_guild::SetupGeneralTab()
{
    auto *tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab_general"));
    lbl_shield = Label(tab, "lbl_shield", QRect(10, 10, 32, 32));
    lbl_guild_name = Label(tab, "lbl_guild_name", QRect(50, 8, 420, 18));
    lbl_guild_name->setFont(Skin::AppFont(75, 10));
    lbl_guild_name->setStyleSheet(QStringLiteral("color: rgb(205, 120, 7);"));
    lbl_guild_members = Label(tab, "lbl_guild_members", QRect(50, 28, 200, 16));
    lbl_guild_level = Label(tab, "lbl_guild_level", QRect(260, 28, 200, 16));
    lbl_guild_xp_pc = Label(tab, "lbl_guild_xp_pc", QRect(10, 54, 80, 16));
    lbl_guild_exp = Label(tab, "lbl_guild_exp", QRect(180, 54, 296, 16));
    lbl_guild_exp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_barra_xp = Label(tab, "lbl_barra_xp", QRect(10, 72, 466, 12));
    // Each entry describes a caption and its value label; the last field points to the member that
    // receives the value label, so SetGuild can fill it later.
    const struct { const char *caption, *value; uint32_t text; QLabel **label; } rows[] = {
        {"lbl_leader", "lbl_leader_2", LeaderText, &lbl_leader_2},
        {"lbl_guild_recrute", "lbl_guild_recrute_2", RecruitingText, &lbl_guild_recrute_2},
        {"lbl_guild_date", "lbl_guild_date_2", DateText, &lbl_guild_date_2},
        {"lbl_guild_min_level", "lbl_guild_min_level_2", MinLevelText, &lbl_guild_min_level_2},
    };
    int y = 96;
    for (const auto &r : rows) {
        Label(tab, r.caption, QRect(10, y, 130, 16), Text(r.text));
        *r.label = Label(tab, r.value, QRect(150, y, 320, 16));
        y += 20;
    }
    Label(tab, "lbl_guild_desc", QRect(10, y + 6, 200, 16), Text(DescriptionText));
    // Four rows of 20 bring y from 96 to 176, so the box starts at 202 with a height of 194 and
    // ends at 396. Another row shrinks the box and leaves its lower edge in place.
    tet_description = TextBox(tab, "tet_description", QRect(10, y + 26, 466, 396 - y - 26), true);
    return tab;
}

QWidget *dlg_guild::SetupMemberTab()
{
    auto *tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab_shotcut"));
    // These labels serve as the table's column headings. Their x positions add up the column
    // widths below (8 + 45 = 53, 53 + 148 = 201, 201 + 70 = 271), so both lists must change
    // together.
    const struct { const char *name; uint32_t text; int x, w; } captions[] = {
        {"lbl_rank", RankText, 8, 45},
        {"lbl_name", NameText, 53, 148},
        {"lbl_voc", VocationText, 201, 70},
        {"lbl_level", LevelText, 271, 90},
    };
    for (const auto &c : captions)
        Label(tab, c.name, QRect(c.x, 8, c.w, 16), Text(c.text));
    tableWidget = new QTableWidget(tab);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setGeometry(6, 28, 370, 372);
    tableWidget->setColumnCount(4);
    tableWidget->horizontalHeader()->setMinimumSectionSize(30);
    const int widths[] = {45, 148, 70, 90};
    for (int c = 0; c < 4; ++c)
        tableWidget->setColumnWidth(c, widths[c]);
    tableWidget->verticalHeader()->setMinimumSectionSize(20);
    tableWidget->verticalHeader()->setDefaultSectionSize(20);
    RowTable::Apply(tableWidget);
    tableWidget->setFont(Skin::AppFont(50, 8));
    tableWidget->setStyleSheet(GuildLook::RowTableStyle());
    const struct { const char *name; uint32_t text; GameBtn **button; } buttons[] = {
        {"pb_private", PrivateText, &pb_private},       {"pb_promote", PromoteText, &pb_promote},
        {"pb_demote", DemoteText, &pb_demote},          {"pb_kick_out", KickText, &pb_kick_out},
        {"pb_pass_leader", PassLeaderText, &pb_pass_leader},
    };
    int y = 28;
    // The buttons stand 32 pixels apart, at y = 28, 60, 92, 124 and 156. Hiding one leaves its
    // gap, since no layout closes it.
    for (const auto &b : buttons) {
        *b.button = PlacedButton(tab, b.name, Text(b.text), QRect(382, y, 98, 23));
        y += 23 + 9;
    }
    return tab;
}

QWidget *dlg_guild::SetupManagementTab()
{
    auto *tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab"));
    label_manage_back = Label(tab, "label_manage_back", QRect(0, 0, 487, 410));
    label_manage_back->setScaledContents(true);
    pb_guild_leave = PlacedButton(tab, "pb_guild_leave", Text(LeaveText), QRect(10, 10, 120, 23));
    // Everything reserved for officers is a child of this widget, so showing or hiding it covers
    // the whole group. The leave button is outside because members of any rank need it.
    wgt_guild_options = new QWidget(tab);
    wgt_guild_options->setObjectName(QStringLiteral("wgt_guild_options"));
    wgt_guild_options->setGeometry(0, 44, 487, 360);
    QWidget *o = wgt_guild_options;
    Label(o, "lbl_guild_brasao", QRect(10, 14, 80, 16), QStringLiteral("Shield:"));
    pb_preview = ArrowButton(o, "pb_preview", ":/imagens/Shop_ButtonLeft.png", QRect(90, 10, 23, 23));
    lbl_shield_2 = Label(o, "lbl_shield_2", QRect(118, 5, 32, 32));
    pb_next = ArrowButton(o, "pb_next", ":/imagens/Shop_ButtonRight.png", QRect(155, 10, 23, 23));
    Label(o, "lbl_guild_recrute_3", QRect(10, 48, 80, 16), QStringLiteral("Recrute:"));
    const QString checkStyle =
        QStringLiteral("QCheckBox { color: rgb(230, 230, 230); }"
                       "QCheckBox::indicator:unchecked { image: url(:/imagens/check_box_uncheck.png); }"
                       "QCheckBox::indicator:checked { image: url(:/imagens/check_box_checked.png); }");
    cbx_recrute_yes = new QCheckBox(QStringLiteral("Yes"), o);
    cbx_recrute_yes->setObjectName(QStringLiteral("cbx_recrute_yes"));
    cbx_recrute_yes->setGeometry(90, 46, 60, 20);
    cbx_recrute_no = new QCheckBox(QStringLiteral("No"), o);
    cbx_recrute_no->setObjectName(QStringLiteral("cbx_recrute_no"));
    cbx_recrute_no->setGeometry(150, 46, 60, 20);
    auto *recruiting = new QButtonGroup(o);
    for (QCheckBox *box : {cbx_recrute_yes, cbx_recrute_no}) {
        box->setStyleSheet(checkStyle);
        box->setFont(Skin::AppFont(50, 8));
        recruiting->addButton(box);
    }
    // Exclusive makes the two boxes behave like radio buttons: checking one clears the other, and
    // clicking the checked one doesn't clear it.
    recruiting->setExclusive(true);
    Label(o, "lbl_guild_min_level_3", QRect(10, 78, 80, 16), QStringLiteral("Min Level:"));
    sbx_min_level = new QSpinBox(o);
    sbx_min_level->setObjectName(QStringLiteral("sbx_min_level"));
    sbx_min_level->setGeometry(90, 76, 80, 20);
    // The upper bound is repeated as 1000 in SetGuild and SetGuildOptions, and it keeps the value
    // within the uint16_t that is sent on saving.
    sbx_min_level->setRange(0, 1000);
    // The save takes the keyboard from the box: emptied, it reads as no
    // minimum then, not as the last number it held while being typed in.
    sbx_min_level->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    sbx_min_level->setButtonSymbols(QAbstractSpinBox::NoButtons);
    sbx_min_level->setAlignment(Qt::AlignRight);
    sbx_min_level->setFont(Skin::AppFont(50, 8));
    sbx_min_level->setStyleSheet(
        QStringLiteral("QSpinBox { color: white; background: transparent; border: 1px solid rgb(96, 76, 70); }"));
    Label(o, "lbl_guild_desc_3", QRect(10, 106, 120, 16), QStringLiteral("Description:"));
    tet_description_2 = TextBox(o, "tet_description_2", QRect(10, 126, 466, 120), false);
    pb_save_options = PlacedButton(o, "pb_save_options", Text(SaveText), QRect(10, 254, 100, 23));
    Label(o, "lbl_invite_name", QRect(10, 304, 60, 16), QStringLiteral("%1:").arg(Text(NameText)));
    le_char_name = new QLineEdit(o);
    le_char_name->setObjectName(QStringLiteral("le_char_name"));
    le_char_name->setGeometry(70, 302, 170, 20);
    WholeCharacters::Limit(le_char_name, 20);
    le_char_name->setFont(Skin::AppFont(50, 8));
    le_char_name->setStyleSheet(GuildLook::FieldStyle("QLineEdit"));
    pb_invite_guild = PlacedButton(o, "pb_invite_guild", Text(InviteText), QRect(248, 300, 100, 23));
    pb_guild_invites = PlacedButton(o, "pb_guild_invites", Text(InvitationsText), QRect(356, 300, 120, 23));
    return tab;
}

// Turns seconds since 1970 into a local date, or an empty string when they give none. 0 shows as
// 01-01-1970, or as 31-12-1969 where local time was behind UTC.
QString dlg_guild::FoundingDate(double seconds)
{
    // NaN has to be caught here: both range comparisons below are false for it, so it would pass
    // them.
    if (!std::isfinite(seconds))
        return QString();
    const double whole = std::trunc(seconds);
    // The range is checked before the cast, because converting a double that doesn't fit into
    // qint64 is undefined behaviour. The fraction is already cut off, so a time within the last
    // second of year 9999 still passes.
    if (whole < kFirstSecond || whole > kLastSecond)
        return QString();
    const QDateTime when = QDateTime::fromSecsSinceEpoch(qint64(whole)).toLocalTime();
    return when.isValid() ? when.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

// An image number of 0 or a picture that can't be found clears the label, so the shield shown
// before doesn't linger.
void dlg_guild::ShowShield(QLabel *label, int64_t shield)
{
    const int image = GuildLook::ShieldImage(shield);
    const QImage *picture = image ? Skin::Image(image) : nullptr;
    if (picture)
        label->setPixmap(QPixmap::fromImage(*picture));
    else
        label->clear();
}

// Fills all tabs from a new guild and may be called again while the window is open; edits not yet
// saved are then overwritten. The members are held by shared pointer, so the copy refers to the
// same member objects as the argument.
void dlg_guild::SetGuild(const GuildInfo &g)
{
    guild = g;
    lbl_guild_name->setText(guild.name);
    lbl_leader_2->setText(guild.leader);
    lbl_guild_date_2->setText(FoundingDate(guild.creationTime));
    lbl_guild_members->setText(
        QStringLiteral("%1 : %2/%3").arg(Text(MembersText)).arg(guild.memberCount).arg(guild.maxMembers));
    lbl_guild_level->setText(QStringLiteral("%1 : %2").arg(Text(LevelText)).arg(guild.level));
    lbl_guild_xp_pc->setText(QStringLiteral("%1%").arg(guild.experiencePercent));
    lbl_guild_exp->setText(QStringLiteral("%1 : %2").arg(Text(ExperienceText)).arg(guild.experience));
    lbl_guild_recrute_2->setText(Text(guild.recruiting ? YesText : NoText));
    // Both calls are needed. Qt ignores unchecking the checked button of an exclusive group, so
    // going from yes to no works only because the second call checks the other box.
    cbx_recrute_yes->setChecked(guild.recruiting != 0);
    cbx_recrute_no->setChecked(guild.recruiting == 0);
    lbl_guild_min_level_2->setText(QString::number(guild.minLevel));
    // The box is capped but the label above isn't: a minimum of 1500 reads 1500 on the general tab
    // and 1000 in the box.
    sbx_min_level->setValue(int(std::min<uint32_t>(guild.minLevel, 1000)));
    tet_description->setPlainText(guild.description);
    ShowEditableDescription(guild.description);
    // The shield index is kept as sent; one beyond the table shows nothing,
    // and the arrows bring the choice back into it.
    shieldChoice = int32_t(std::min<uint32_t>(guild.shield, INT32_MAX));
    ShowShield(lbl_shield, guild.shield);
    ShowShield(lbl_shield_2, shieldChoice);
    DrawExperienceBar();

    const bool officer = guild.ownRank >= kOfficerRank;
    pb_kick_out->hide();
    pb_promote->setVisible(officer);
    pb_demote->setVisible(officer);
    pb_guild_invites->setVisible(officer);
    wgt_guild_options->setVisible(officer);
    const QImage *back = officer ? Skin::Image(kManagementBackground) : nullptr;
    if (back)
        label_manage_back->setPixmap(QPixmap::fromImage(*back));
    else  // a guild sent again with a lower own rank
        label_manage_back->clear();
    const bool leader = guild.ownRank == kLeaderRank;
    pb_pass_leader->setVisible(leader);
    pb_guild_leave->setText(Text(leader ? DisbandText : LeaveText));
    // Comes last because it ends in UpdateMemberButtons, which hides the member buttons set above
    // and shows again those that suit the selected row.
    RebuildMemberTable();
}

void dlg_guild::DrawExperienceBar()
{
    const int w = lbl_barra_xp->width();
    QImage bar(lbl_barra_xp->size(), QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    {
        QPainter p(&bar);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        p.setBrush(QColor(61, 158, 25));
        // The bar is 466 wide, so 464 pixels stand for 100 percent: 50 percent fills 232 and 1
        // percent fills 4, rounded down.
        const int filled = int(guild.experiencePercent) * (w - 2) / 100;
        if (filled > 0)
            p.drawRect(1, 1, filled, 3);
        // Drawn after the green fill so that the images lie over it. The stretched one leaves two
        // pixels free at either end, where the next two begin.
        Skin::DrawStretched(p, QRect(2, 0, w - 4, 5), 163);
        Skin::DrawAt(p, QPoint(0, 0), 148);
        Skin::DrawAt(p, QPoint(w - 2, 0), 149);
    }
    lbl_barra_xp->setPixmap(QPixmap::fromImage(bar));
}

// Builds the rows anew from guild.members, highest rank first. The row order carries no meaning
// elsewhere: each row keeps its member id in the first cell, and lookups go by that id.
void dlg_guild::RebuildMemberTable()
{
    RowTable::Clear(tableWidget);
    std::vector<std::shared_ptr<GuildMemberInfo>> members;
    members.reserve(guild.members.size());
    for (const auto &entry : guild.members)
        members.push_back(entry.second);
    std::sort(members.begin(), members.end(), [](const auto &a, const auto &b) {
        // Both comparisons are strict, so two equal members compare false in either order, as
        // std::sort requires.
        if (a->rank != b->rank)
            return a->rank > b->rank;
        return a->name > b->name;  // descending UTF-16 code units
    });
    for (const auto &m : members) {
        const int row = tableWidget->rowCount();
        tableWidget->insertRow(row);
        auto *rank = new QTableWidgetItem(QStringLiteral("R%1").arg(m->rank));
        rank->setData(RowTable::IdRole, m->id);
        tableWidget->setItem(row, 0, rank);
        tableWidget->setItem(row, 1, new QTableWidgetItem(m->name));
        tableWidget->setItem(row, 2, new QTableWidgetItem(Vocation(m->vocation)));
        auto *level = new QTableWidgetItem(QString::number(m->level));
        level->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tableWidget->setItem(row, 3, level);
    }
    // The old selection went with the old rows, so the buttons are worked out again for the
    // current state.
    UpdateMemberButtons();
}

// Changes the rank, sorts the member into its new place and makes that row current, so the player
// can promote or demote the same member repeatedly. An unknown id changes nothing.
void dlg_guild::SetMemberRank(uint32_t memberId, uint8_t rank)
{
    const auto found = guild.members.find(memberId);
    if (found == guild.members.end())
        return;
    found->second->rank = rank;
    RebuildMemberTable();
    for (int row = 0; row < tableWidget->rowCount(); ++row)
        if (RowTable::RowId(tableWidget, row) == memberId) {
            // Moving the current cell also raises currentCellChanged, which refreshes the buttons
            // for the new rank.
            tableWidget->setCurrentCell(row, 0);
            break;
        }
}

void dlg_guild::RemoveMember(uint32_t memberId)
{
    // erase returns the number of entries removed, so an id that isn't in the guild causes no
    // rebuild and the selection survives.
    if (guild.members.erase(memberId))
        RebuildMemberTable();
}

// Brings the stored guild, the general tab and the editing fields to the new options. The shield,
// minimum level and description being edited are replaced by the values given.
void dlg_guild::SetGuildOptions(uint16_t shield, uint8_t recruiting, uint16_t minLevel, const QString &description)
{
    guild.shield = shield;
    guild.recruiting = recruiting;
    guild.minLevel = minLevel;
    guild.description = description;
    shieldChoice = shield;
    ShowShield(lbl_shield, shield);
    ShowShield(lbl_shield_2, shield);
    lbl_guild_recrute_2->setText(Text(recruiting ? YesText : NoText));
    lbl_guild_min_level_2->setText(QString::number(minLevel));
    sbx_min_level->setValue(std::min<int>(minLevel, 1000));
    tet_description->setPlainText(description);
    ShowEditableDescription(description);
}

uint32_t dlg_guild::SelectedMemberId() const
{
    const int row = tableWidget->currentRow();
    // Without a current item there is no row to read an id from; 0 stands for no selection.
    return tableWidget->currentItem() ? RowTable::RowId(tableWidget, row) : 0;
}

// Treats the player's own row like no selection, so callers need only test for 0 to avoid acting
// on themselves.
uint32_t dlg_guild::OtherSelectedMember() const
{
    const uint32_t id = SelectedMemberId();
    return id != guild.ownMemberId ? id : 0;
}

// Hides all five buttons and shows those allowed for the selected member. With own rank 4, a rank
// 3 member can be promoted, demoted and kicked, while another rank 4 offers only the private chat.
// A leader also gets the button that passes leadership.
void dlg_guild::UpdateMemberButtons()
{
    for (GameBtn *button : {pb_pass_leader, pb_promote, pb_demote, pb_kick_out, pb_private})
        button->hide();
    const uint32_t id = OtherSelectedMember();
    if (!id)
        return;
    pb_private->show();
    if (guild.ownRank < kOfficerRank)
        return;
    const auto found = guild.members.find(id);
    // Management needs a strictly lower rank than one's own; equals are left alone.
    if (found == guild.members.end() || found->second->rank >= guild.ownRank)
        return;
    pb_promote->show();
    pb_demote->show();
    pb_kick_out->show();
    if (guild.ownRank == kLeaderRank)
        pb_pass_leader->show();
}

void dlg_guild::on_tableWidget_currentCellChanged(int, int, int, int) { UpdateMemberButtons(); }

void dlg_guild::on_pb_private_clicked()
{
    // The channel is opened by name, so the id is looked up first; an id that isn't in the guild
    // opens nothing.
    const auto found = guild.members.find(OtherSelectedMember());
    if (found != guild.members.end())
        ChatModel::Instance().OpenChannel(8, found->second->name);
}

void dlg_guild::on_pb_promote_clicked()
{
    if (const uint32_t id = OtherSelectedMember())
        GameConnection::Instance().SendGuildPromote(id);
}

void dlg_guild::on_pb_demote_clicked()
{
    if (const uint32_t id = OtherSelectedMember())
        GameConnection::Instance().SendGuildDemote(id);
}

// Only opens the question. The work continues in the given slot, which receives the pressed button
// and must handle the answer no as well.
void dlg_guild::Confirm(uint32_t messageText, Slot slot)
{
    dlg_messagebox::Ask(this, slot, Text(NoticeText), Text(messageText), kYesNo, int(MESSAGEBOX_BUTTON::NO));
}

void dlg_guild::on_pb_kick_out_clicked()
{
    // The member is remembered now because the table may be rebuilt, and its selection lost, while
    // the question is open.
    askedMember = OtherSelectedMember();
    Confirm(KickQuestion, &dlg_guild::slot_send_kick_out);
}

void dlg_guild::on_pb_pass_leader_clicked()
{
    askedMember = OtherSelectedMember();
    Confirm(PassLeaderQuestion, &dlg_guild::slot_send_pass_leader);
}

// Returns the remembered member and resets it to 0, so one question can lead to one request at
// most. The member is checked again at answer time: someone who left the guild meanwhile yields 0.
uint32_t dlg_guild::TakeAskedMember()
{
    const uint32_t id = std::exchange(askedMember, 0);
    return id != guild.ownMemberId && guild.members.count(id) ? id : 0;
}

void dlg_guild::on_pb_guild_leave_clicked()
{
    // Leader and member send the same request in the end; only the question and the button caption
    // differ.
    Confirm(guild.ownRank == kLeaderRank ? LeaderLeaveQuestion : LeaveQuestion, &dlg_guild::slot_send_leave);
}

void dlg_guild::slot_send_kick_out(MESSAGEBOX_BUTTON button)
{
    dlg_messagebox::Release();
    // Taken before the answer is looked at, so a no clears the remembered member too.
    const uint32_t id = TakeAskedMember();
    if (button == MESSAGEBOX_BUTTON::YES && id)
        GameConnection::Instance().SendGuildKick(id);
}

void dlg_guild::slot_send_pass_leader(MESSAGEBOX_BUTTON button)
{
    dlg_messagebox::Release();
    const uint32_t id = TakeAskedMember();
    if (button == MESSAGEBOX_BUTTON::YES && id)
        GameConnection::Instance().SendGuildPassLeadership(id);
}

void dlg_guild::slot_send_leave(MESSAGEBOX_BUTTON button)
{
    dlg_messagebox::Release();
    if (button != MESSAGEBOX_BUTTON::YES)
        return;
    GameConnection::Instance().SendGuildLeave();
    // Closes without waiting for a reply.
    Close();
}

void dlg_guild::on_pb_invite_guild_clicked() { GameConnection::Instance().SendGuildInvite(le_char_name->text()); }

void dlg_guild::on_pb_guild_invites_clicked()
{
    // Closed before the request goes out; after this line nothing belonging to the dialog is used.
    Close();
    GameConnection::Instance().SendGuildApplications();
}

void dlg_guild::on_pb_save_options_clicked()
{
    // Sends the edited values without touching the stored guild; the general tab shows them once
    // SetGuild or SetGuildOptions is called with them.
    GameConnection::Instance().SendGuildSaveOptions(uint16_t(shieldChoice), cbx_recrute_no->isChecked() ? 0 : 1,
                                                    uint16_t(sbx_min_level->value()),
                                                    tet_description_2->toPlainText());
}

// Steps back but stops at shield 1. A choice of 7 becomes min(6, 3) = 3, and 0 stays as it is.
void dlg_guild::on_pb_preview_clicked()
{
    if (shieldChoice <= 1)
        return;
    // A choice beyond the table (from the server) comes back to its last shield.
    shieldChoice = std::min(shieldChoice - 1, 3);
    ShowShield(lbl_shield_2, shieldChoice);
}

// Steps forward but stops at 3; from 0, no shield chosen, it goes to 1. Only the preview changes
// until the options are saved.
void dlg_guild::on_pb_next_clicked()
{
    if (shieldChoice >= 3)
        return;
    shieldChoice = std::max(shieldChoice + 1, 1);
    ShowShield(lbl_shield_2, shieldChoice);
}

void dlg_guild::ShowEditableDescription(const QString &description)
{
    // The guild's own description is shown whole, however long.
    trimmingDescription = true;
    tet_description_2->setPlainText(description);
    trimmingDescription = false;
    // Becomes the ceiling for later typing when it exceeds kDescriptionLength.
    descriptionLength = tet_description_2->toPlainText().size();
}

// Keeps the description within its limit by deleting backwards from the cursor, which stands right
// after the text just typed or pasted. With a text 40 over the limit, removing 10 characters
// lowers the ceiling to 30 over; once at or below the limit, the limit itself applies.
void dlg_guild::on_tet_description_2_textChanged()
{
    // Each deletion is itself a change: the guard keeps it to this one loop.
    if (trimmingDescription)
        return;
    trimmingDescription = true;
    // Only what was just typed is taken back: a description already longer
    // than the limit (the creation has none) may shrink but loses no text.
    const int allowed = std::max(kDescriptionLength, descriptionLength);
    QTextCursor cursor = tet_description_2->textCursor();
    // The length is measured again on every pass, as one deletion can remove more than one UTF-16
    // unit. The position test ends the loop when nothing is left before the cursor.
    while (tet_description_2->toPlainText().size() > allowed && cursor.position() > 0) {
        cursor.deletePreviousChar();
    }
    tet_description_2->setTextCursor(cursor);
    descriptionLength = tet_description_2->toPlainText().size();
    trimmingDescription = false;
}

void dlg_guild::on_tabWidget_currentChanged(int index)
{
    if (index < 0 || index > 2)
        return;
    // If the picture can't be found, the background of the previous tab stays.
    if (const QImage *image = Skin::Image(kTabBackgrounds[index]))
        lbl_background->setPixmap(QPixmap::fromImage(*image));
}

void dlg_guild::on_pb_close_clicked() { Close(); }

void dlg_guild::Close() { CloseGameWindow(this, WindowId::Guild); }

bool dlg_guild::event(QEvent *event)
{
    // Handled before QDialog, whose own reaction to Escape would reject the dialog without going
    // through CloseGameWindow.
    if (FormParts::IsEscape(event)) {
        Close();
        return true;
    }
    return QDialog::event(event);
}
