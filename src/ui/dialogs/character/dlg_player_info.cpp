/*
 * Builds and fills the character sheet, a frameless window with a category list on the left and
 * the chosen category's rows on the right. A change of category or a call of UpdateInfo leads to
 * RebuildRows, which empties the right table, has BuildRows make new row widgets from
 * PlayerSession and GameState, and gives them to the table. One row, the experience per hour, is
 * also kept in m_expPerHour so that it can be rewritten in place between rebuilds. The update
 * button just sends a request, and new values show at a later rebuild.
 */
#include "ui/dialogs/character/dlg_player_info.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Condition.h"
#include "data/SkillTable.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/character/CharacterWindowParts.h"
#include "ui/dialogs/character/piWidget.h"
#include "ui/dialogs/houses/HouseTownNames.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "world/Creature.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>
#include <cmath>

using CharacterWindowParts::Text;

namespace {

constexpr int kBackground = 239;
constexpr int kUpdateIcon = 805;
constexpr int kResetIcon = 811;
constexpr std::uint32_t kTitleText = 134;
constexpr std::uint32_t kNameText = 355;
constexpr std::uint32_t kResetTooltipText = 2812;
constexpr std::uint32_t kExpPerHourText = 2715;
constexpr std::uint8_t kTimerCondition = 7;
// The position here is the category number that BuildRows switches on, so a caption moved or
// inserted needs its case moved too.
constexpr std::uint32_t kCategoryTexts[] = {140, 2720, 135, 2704, 6426, 342};

// The L in the pattern groups digits by the default locale, so 1234567 reads 1,234,567 in an
// English one. The parameter is unsigned: a negative figure has to be clamped before the call.
QString Grouped(std::uint64_t v) { return QStringLiteral("%L1").arg(qulonglong(v)); }
QString Plain(qint64 v) { return QString::number(v); }
QString Percent(qint64 v) { return Plain(v) + QLatin1Char('%'); }
// Takes a value that is already a percentage: 14 gives 14.00%. Values in hundredths go through
// Scaled first.
QString TwoDecimals(float v) { return QString::number(double(v), 'f', 2) + QLatin1Char('%'); }
// A statistic kept in hundredths.
float Scaled(std::int32_t v) { return float(v) * 0.01f; }

std::int32_t Stat(std::int32_t id) { return PlayerSession::Instance().GetStat(id); }

} // namespace

// The order matters: the widgets must exist and bear their object names before the slots are
// connected by name, and the connection must stand before a category is selected, since that
// selection builds the first rows. Without a game window or a game state the sheet stays without
// texts and rows.
dlg_player_info::dlg_player_info(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    QMetaObject::connectSlotsByName(this);
    if (!GameWindowHost::Current() || !GameState::Current())
        return;
    lbl_title->setText(Text(kTitleText));
    lbl_player_name->setText(Text(kNameText));
    if (const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer())
        lbl_name->setText(player->GetName());
    // The rows are made first because setItem does not place an item in a row beyond the row
    // count.
    twg_categories->setRowCount(int(std::size(kCategoryTexts)));
    for (int row = 0; row < int(std::size(kCategoryTexts)); ++row)
        twg_categories->setItem(row, 0, new QTableWidgetItem(Text(kCategoryTexts[row])));
    // Moves the current item from none to the first category, which fires the connected slot and
    // so fills the right table. The emblems are not set on this path; UpdateInfo sets them.
    twg_categories->setCurrentCell(0, 0);
}

dlg_player_info::~dlg_player_info() = default;

// Object names are part of the wiring here: connectSlotsByName matches twg_categories, pb_update
// and pb_close to the slots on_<name>_<signal>. Renaming one without its slot still compiles but
// leaves the control dead.
void dlg_player_info::SetupForm()
{
    setObjectName(QStringLiteral("dlg_player_info"));
    setFixedSize(652, 480);
    lbl_background = new QLabel(this);
    lbl_background->setObjectName(QStringLiteral("lbl_background"));
    lbl_background->setGeometry(0, 0, 652, 480);

    lbl_title = CharacterWindowParts::Caption(this, "lbl_title", QRect(0, 5, 652, 20));
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setStyleSheet(QStringLiteral("color: rgb(228,202,187);"));
    // The move strip covers the top 31 pixels, where the close button lies as well. Siblings stack
    // in the order they are made, so the close button comes after it to stay on top and get its
    // clicks.
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 652, 31), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(633, 10, 11, 11));

    lbl_player_name = new QLabel(this);
    lbl_player_name->setObjectName(QStringLiteral("lbl_player_name"));
    lbl_player_name->setGeometry(207, 38, 107, 20);
    lbl_player_name->setStyleSheet(QStringLiteral("color: rgb(228,202,187);"));
    lbl_name = new QLabel(this);
    lbl_name->setObjectName(QStringLiteral("lbl_name"));
    lbl_name->setGeometry(320, 39, 175, 20);
    // Plain text, so that a name is shown letter for letter and never read as markup.
    lbl_name->setTextFormat(Qt::PlainText);
    lbl_name->setStyleSheet(QStringLiteral("color: rgb(250,250,250);"));
    pb_update = new QPushButton(this);
    pb_update->setObjectName(QStringLiteral("pb_update"));
    pb_update->setGeometry(499, 35, 28, 28);
    pb_update->setFocusPolicy(Qt::NoFocus);
    pb_update->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    pb_update->setIcon(Skin::Icon(kUpdateIcon));
    pb_update->setIconSize(QSize(28, 28));

    // Makes a one-column table without headers, grid or editing, the common base of both lists.
    // The callers set selection, fonts and colours themselves.
    const auto table = [this](const char *name, const QRect &at, int columnWidth, int rowHeight) {
        auto *t = new QTableWidget(0, 1, this);
        t->setObjectName(QLatin1String(name));
        t->setGeometry(at);
        t->setColumnWidth(0, columnWidth);
        // The style's own minimum row height can be larger than the 20 pixels wanted for the value
        // rows, so it is lowered before the default height is set.
        t->verticalHeader()->setMinimumSectionSize(1);
        t->verticalHeader()->setDefaultSectionSize(rowHeight);
        t->horizontalHeader()->hide();
        t->verticalHeader()->hide();
        t->setShowGrid(false);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setFocusPolicy(Qt::NoFocus);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        t->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        return t;
    };
    twg_categories = table("twg_categories", QRect(10, 37, 180, 430), 180, 36);
    twg_categories->setSelectionMode(QAbstractItemView::SingleSelection);
    twg_categories->setFont(Skin::AppFont(QFont::Bold, 10));
    twg_categories->setStyleSheet(
        QStringLiteral("QTableWidget { background: transparent; border: none; }"
                       "QTableWidget::item { color: rgb(180,180,180); background: rgba(0,0,0,85);"
                       " border-bottom: 1px solid rgba(60,60,60,115); }"
                       "QTableWidget::item:selected { color: white; background: rgb(50,20,20); }")
        + QLatin1String(Skin::VerticalScrollBarStyle()));
    // The column is 300 wide in a table of 320, which leaves 20 pixels for the vertical scroll
    // bar.
    twg_info = table("twg_info", QRect(203, 67, 320, 400), 300, 20);
    twg_info->setSelectionMode(QAbstractItemView::NoSelection);
    // No style sheet over the rows: each rebuild would polish every new row
    // through it. The table is see-through by its palette, and only the
    // scroll bar is styled.
    twg_info->setFrameShape(QFrame::NoFrame);
    twg_info->viewport()->setAutoFillBackground(false);
    QPalette clear = twg_info->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    twg_info->setPalette(clear);
    twg_info->verticalScrollBar()->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));

    lbl_voc = new QLabel(this);
    lbl_voc->setObjectName(QStringLiteral("lbl_voc"));
    lbl_voc->setGeometry(535, 90, 102, 249);
    lbl_subvoc = new QLabel(this);
    lbl_subvoc->setObjectName(QStringLiteral("lbl_subvoc"));
    lbl_subvoc->setGeometry(541, 375, 89, 89);
}

std::uint32_t dlg_player_info::VocationTextId(std::uint8_t vocation)
{
    switch (vocation) {
    // The name ids run on from the vocation number: 1 gives 264 and 5 gives 268.
    case 1: case 2: case 3: case 4: case 5: return 263 + vocation;
    default: return 0;  // 99 (every vocation) names none either
    }
}

QString dlg_player_info::TownName(std::uint8_t index)
{
    // Town 0 is no town here (the house list reads it as every town).
    return index == 0 ? QString() : HouseTownNames::Name(index);
}

// A level spans from GetExperienceForLevel(level - 1) to GetExperienceForLevel(level), so the
// argument is one less than the level being started. If those are 100 and 200, an experience of
// 150 gives 50 percent and 50 to go. With no experience at all the level is ignored and the whole
// first threshold is to go.
dlg_player_info::SkillProgress dlg_player_info::SkillProgressOf(std::uint16_t level, std::uint64_t experience)
{
    SkillProgress progress;
    if (experience == 0) {
        progress.toGo = PlayerSession::GetExperienceForLevel(1);
        return progress;
    }
    // Level 0 has no level below it: nothing to go.
    if (level == 0)
        return progress;
    const std::uint64_t next = PlayerSession::GetExperienceForLevel(level);
    const std::uint64_t base = PlayerSession::GetExperienceForLevel(level - 1u);
    // Keeps the span above zero: the subtractions below are unsigned and would wrap, and an equal
    // pair would divide by zero.
    if (next <= base)
        return progress;
    // Experience past the level's (the server is ahead of the level) is a
    // full bar; below the level's start an empty one.
    if (experience >= next) {
        progress.percent = 100;
        return progress;
    }
    // Cannot wrap, since experience is below next here. It is set before the check against base,
    // so an experience below the level's start still reports the full distance to the next level
    // beside an empty bar.
    progress.toGo = next - experience;
    if (experience < base)
        return progress;
    // The differences are taken in 64-bit integers before the conversion, because a float holds
    // about seven digits and large totals would lose the part that matters.
    const float span = float(next - base);
    const float done = float(experience - base) * 100.0f / span;
    // Rounding can fill the bar early: 996 of 1000 is 99.6 and becomes 100 while 4 are still to
    // go. The bounds are long to match what lround returns, as clamp needs one type.
    progress.percent = std::uint8_t(std::clamp(std::lround(done), 0L, 100L));
    return progress;
}

void dlg_player_info::UpdateInfo()
{
    SetEmblems();
    RebuildRows();
}

// Without a local player both labels keep what they show. The two emblems are chosen
// independently, the large one by vocation and sex, the small one by sub-vocation.
void dlg_player_info::SetEmblems()
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    if (!player)
        return;
    // Indexed by sub-vocation minus one, and the picture numbers do not ascend with it: 1 takes
    // 351, 3 takes 352 and 5 takes 349.
    static constexpr int kSubVocation[5] = {351, 350, 352, 353, 349};
    const int sub = player->GetSubVocation();
    // A vocation without an emblem shows none: the open sheet may still
    // show the one the player changed from.
    if (const int emblem = CharacterWindowParts::VocationEmblem(player->GetVocation(), player->GetSex())) {
        const QPixmap picture = FormParts::Pixmap(emblem);
        if (!picture.isNull())
            lbl_voc->setPixmap(picture);
    } else {
        lbl_voc->clear();
    }
    if (sub >= 1 && sub <= 5) {
        const QPixmap picture = FormParts::Pixmap(kSubVocation[sub - 1]);
        if (!picture.isNull())
            lbl_subvoc->setPixmap(picture);
    } else {
        lbl_subvoc->clear();
    }
}

// Runs both for a category change and for a refresh of the same category. The check at the top is
// also what lets BuildRows use GameState::Current() without testing it.
void dlg_player_info::RebuildRows()
{
    if (!GameWindowHost::Current() || !GameState::Current())
        return;
    QScrollBar *scroll = twg_info->verticalScrollBar();
    // Read before the rows go, because an empty table has nothing to scroll and drops the value to
    // 0.
    const int position = scroll->value();
    twg_info->setCurrentItem(nullptr);
    // Removing the rows deletes their widgets.
    m_expPerHour = nullptr;
    // The pointer is cleared before this so that UpdateExpPerHour cannot reach a row that is going
    // away. It stays null unless category 0 is built again.
    twg_info->setRowCount(0);
    const QTableWidgetItem *selected = twg_categories->currentItem();
    if (!selected)
        return;
    // The widgets come back without a parent and belong to nobody until setCellWidget hands them
    // to the table. An early return between here and that loop would leak them.
    const std::vector<piWidget *> rows = BuildRows(selected->row());
    // Heights first: a height set beside placed row widgets moves them all.
    twg_info->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        twg_info->setRowHeight(row, rows[size_t(row)]->RowHeight());
        twg_info->setItem(row, 0, new QTableWidgetItem);
    }
    for (int row = 0; row < int(rows.size()); ++row)
        twg_info->setCellWidget(row, 0, rows[size_t(row)]);
    // The scroll bar limits the value to its new range, so a shorter category ends up at its
    // bottom.
    scroll->setValue(position);
}

// Makes the rows in display order and leaves placing them to the caller. A missing player is
// allowed for and counts as level 0 and vocation 0. Building category 0 has a side effect: it sets
// m_expPerHour.
std::vector<piWidget *> dlg_player_info::BuildRows(int category)
{
    PlayerSession &s = PlayerSession::Instance();
    const GameState &state = *GameState::Current();
    const std::shared_ptr<Creature> player = s.GetLocalPlayer();
    std::vector<piWidget *> rows;
    const auto info = [&rows](std::uint32_t caption, const QString &value, int extra = 0) {
        rows.push_back(new piWidgetInfo(caption, value, extra));
    };
    const auto title = [&rows](std::uint32_t caption) { rows.push_back(new piWidgetTittle(caption)); };
    // For statistics kept in hundredths: a stored 1250 is shown as 12.50%.
    const auto scaled = [&info](std::uint32_t caption, std::int32_t stat) { info(caption, TwoDecimals(Scaled(Stat(stat)))); };

    switch (category) {
    case 0: {
        const int level = player ? player->GetLevel() : 0;
        info(213, Grouped(std::uint64_t(level)));
        info(2523, TownName(s.townIndex));
        info(346, Text(VocationTextId(player ? player->GetVocation() : 0)));
        info(336, Text(VocationTextId(player ? player->GetSubVocation() : 0)));
        info(2247, Grouped(s.experience));
        info(2713, Grouped(GetExperienceToNextLevel()));
        const std::int64_t perHour = s.GetExperiencePerHour();
        // The clamp keeps a negative rate from turning into a huge unsigned number: -1 would show
        // as 18446744073709551615.
        m_expPerHour = new piWidgetInfoBtn(kExpPerHourText, Grouped(std::uint64_t(std::max<std::int64_t>(perHour, 0))), 0);
        // The layout makes the button a child of the row, so the button and its connection go when
        // the row is deleted.
        auto *layout = new QHBoxLayout(m_expPerHour);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *reset = new piQPushButton(QString(), Text(kResetTooltipText));
        reset->setObjectName(QStringLiteral("pb_reset_exp_hour"));
        reset->setFixedSize(16, 16);
        reset->setIcon(Skin::Icon(kResetIcon));
        reset->setAttribute(Qt::WA_Hover);
        // Return in the window is no press: only a click clears the measure.
        reset->setAutoDefault(false);
        // Nor Space, the game's key that the window lets through: the button
        // would take the focus whenever the window comes up active.
        reset->setFocusPolicy(Qt::NoFocus);
        reset->setStyleSheet(QStringLiteral("QPushButton { color: transparent; border: none; outline: none; "
                                            "margin: 0px; padding: 0px; background-color: transparent; }"));
        layout->addWidget(reset, 0, Qt::AlignRight);
        // Connected here because the button is made anew with each build of this category, long
        // after the constructor connected slots by name.
        connect(reset, &QPushButton::clicked, this, &dlg_player_info::on_pb_reset_exp_hour);
        rows.push_back(m_expPerHour);
        info(2705, QStringLiteral("%L1 / %L2").arg(s.health).arg(s.maxHealth));
        info(304, Plain(s.perSecondA) + QStringLiteral("/s"));
        info(2706, QStringLiteral("%L1 / %L2").arg(s.mana).arg(s.maxMana));
        info(303, Plain(s.perSecondB) + QStringLiteral("/s"));
        info(2714, Grouped(s.value2714));
        const int base = GetBaseSpeed(level);
        // Shows the base speed for the level and passes the difference to the current speed beside
        // it. With a base of 120, a speed of 150 gives 30 and a speed of 100 gives -20.
        info(2708, Plain(base), player ? int(player->GetSpeed()) - base : 0);
        rows.push_back(new piWidgetStamina(2712));
        const std::shared_ptr<Condition> timed = state.conditions.value(kTimerCondition);
        // The timer row gets a moment on the clock, not a duration: now plus the time remaining
        // when the row is built. Without the condition it gets 0.
        const std::uint64_t end = timed ? std::uint64_t(Clock::NowMs()) + timed->GetRemainingMs() : 0;
        rows.push_back(new piWidgetTimer(317, end));
        rows.push_back(new piWidgetEmblems(2806));
        break;
    }
    case 1: {
        title(333);
        info(271, Plain(Stat(9)) + QStringLiteral(" ms"));
        info(273, Plain(Stat(11)) + QStringLiteral(" sqm"));
        // Not in hundredths, unlike its neighbours that use scaled: a stored 5 is shown as 5.00%.
        info(276, TwoDecimals(float(Stat(14))));
        info(283, Plain(Stat(21)));
        scaled(274, 12);
        // Caption and statistic rise together: 284 goes with 22, and so on to 289 with 27.
        for (std::uint32_t i = 0; i < 6; ++i)
            info(284 + i, Plain(Stat(22 + std::int32_t(i))));
        info(2723, Percent(Stat(50)));
        info(2724, Percent(Stat(51)));
        scaled(6334, 74);
        scaled(6336, 76);
        scaled(6337, 77);
        scaled(6425, 79);
        title(2726);
        info(290, Plain(Stat(28)));
        info(275, Plain(Stat(13)));
        info(291, Plain(Stat(29)));
        info(292, Plain(Stat(30)));
        title(2727);
        // The statistics run from 31 to 38 but the caption ids follow no order, so the pairs are
        // written out. Their order is the display order.
        const std::pair<std::uint32_t, std::int32_t> resistances[] = {{735, 31}, {2725, 32}, {720, 33}, {717, 34},
                                                                      {726, 35}, {729, 36},  {723, 37}, {732, 38}};
        for (const auto &[caption, stat] : resistances)
            info(caption, Percent(Stat(stat)));
        scaled(6335, 75);
        scaled(6424, 78);
        title(2728);
        rows.push_back(new piWidgetTable2(0, Text(2796), Text(356)));
        // The lists are taken by address so that they are not copied. An empty list adds no rows,
        // and the row with the two texts above stays in either case.
        for (const auto &[caption, list] : {std::pair(2721u, &s.sheetListA), std::pair(2722u, &s.sheetListB)})
            for (const QPair<float, float> &pair : *list)
                rows.push_back(new piWidgetTable2(caption, TwoDecimals(pair.first), TwoDecimals(pair.second)));
        break;
    }
    case 2: {
        title(2703);
        // The order is that of the attribute arrays in GameState: entry i names index i in each of
        // them.
        static constexpr std::uint32_t kCaptions[6] = {371, 370, 374, 372, 369, 328};
        for (size_t i = 0; i < 6; ++i) {
            // The row widget takes a 64-bit number as two halves, the low one first: 4294967301 is
            // passed as 5 and 1. The skills below are passed the same way.
            const std::uint64_t value = state.attributeProgress[i];
            rows.push_back(new piWidgetPerc(kCaptions[i], std::uint32_t(value), std::uint32_t(value >> 32),
                                            state.attributePercent[i], state.attributeValue[i],
                                            state.attributeSecond[i]));
        }
        break;
    }
    case 3: {
        title(2704);
        // Starts at 1, so index 0 gets no row. The same k indexes the three skill arrays and the
        // skill table; a skill the table does not know still gets its row, with caption id 0.
        for (size_t k = 1; k < SkillTable::kSkillCount; ++k) {
            const std::shared_ptr<SkillInfo> skill = SkillTable::Find(quint32(k));
            // Percent and remaining experience are worked out here from level and total, while the
            // attributes above come with their percent ready in GameState.
            const SkillProgress progress = SkillProgressOf(state.skillValue[k], state.skillProgress[k]);
            rows.push_back(new piWidgetPerc(skill ? skill->labelTextId : 0, std::uint32_t(progress.toGo),
                                            std::uint32_t(progress.toGo >> 32), progress.percent,
                                            state.skillValue[k], state.skillSecond[k]));
        }
        break;
    }
    case 4: {
        title(6426);
        info(2709, Percent(s.percentages[0]));
        info(2710, Percent(s.percentages[1]));
        info(2711, Percent(s.percentages[2]));
        // Entries 3 and 4 are in hundredths and the other four are whole percents: 325 reads 3.25%
        // here, but 325% in the rows around it.
        info(7594, TwoDecimals(Scaled(s.percentages[3])));
        info(7595, TwoDecimals(Scaled(s.percentages[4])));
        info(7596, Percent(s.percentages[5]));
        scaled(6427, 81);
        break;
    }
    case 5:
        title(342);
        info(2747, Grouped(s.value2747));
        info(4770, Grouped(s.value4770));
        break;
    default: break;
    }
    return rows;
}

void dlg_player_info::UpdateExpPerHour()
{
    // Null while another category is shown, which makes a call at such a time do nothing.
    if (!m_expPerHour)
        return;
    m_expPerHour->SetValue(Plain(PlayerSession::Instance().GetExperiencePerHour()), 0);
}

// Both arguments are ignored because the table already reports the new item as current when this
// signal arrives, and RebuildRows reads it from there.
void dlg_player_info::on_twg_categories_currentItemChanged(QTableWidgetItem *, QTableWidgetItem *) { RebuildRows(); }

void dlg_player_info::on_pb_update_clicked() { GameConnection::Instance().SendCharacterSheetRequest(); }

void dlg_player_info::on_pb_reset_exp_hour()
{
    // The gains are cleared first so that the figure read next is the one after the reset. Only
    // that row is rewritten; the other rows keep their widgets.
    PlayerSession::Instance().ClearExperienceGains();
    UpdateExpPerHour();
}

void dlg_player_info::on_pb_close_clicked() { CloseGameWindow(this, WindowId::PlayerInfo); }

bool dlg_player_info::event(QEvent *e)
{
    // Caught before QDialog sees it, whose own answer to Escape is reject(). This way the key
    // closes the sheet by the same path as the close button.
    if (FormParts::IsEscape(e)) {
        on_pb_close_clicked();
        return false;
    }
    return QDialog::event(e);
}

void dlg_player_info::paintEvent(QPaintEvent *e)
{
    {
        // The inner scope ends this painter before the base class paints, as a widget can have
        // just one active painter at a time.
        QPainter p(this);
        Skin::DrawAt(p, QPoint(0, 0), kBackground);
    }
    QDialog::paintEvent(e);
}
