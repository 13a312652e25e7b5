/*
 * SetMissions sorts a board's missions, rebuilds the table from them and makes the first row
 * current; the change of the current row then fills the description and the accept button. The
 * missions, the accepts left and the price stay in members, so a change of sort order sends them
 * through SetMissions again. SetMissionState and SetRemainingAccepts patch that state in place and
 * then recompute the reroll button. Clicks on accept and a confirmed reroll only send a request
 * through GameConnection; what is shown changes when one of the three setters is called.
 */
#include "ui/dialogs/character/dlg_quest_table.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/character/CharacterWindowParts.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>

using namespace CharacterWindowParts;

namespace {

constexpr int kBackground = 802;
constexpr int kRerollIcon = 390;
// Item data role under which the title cell in column 0 keeps its mission's id. It ties a row to
// its mission whatever the sort order, so no code needs to rely on row numbers matching.
constexpr int kMissionIdRole = Qt::UserRole + 1;

constexpr uint32_t kTitleText = 117;
constexpr uint32_t kAcceptText = 2079;
constexpr uint32_t kAcceptedText = 2395;
constexpr uint32_t kInfoText = 2800;
constexpr uint32_t kRemainingText = 2801;
constexpr uint32_t kRerollText = 2802;
constexpr uint32_t kRerollQuestion = 2803;
constexpr uint32_t kQuestionTitle = 189;
constexpr uint32_t kMissionColumnText = 2217;
constexpr uint32_t kLevelText = 213;

// The mission states; only a mission in progress blocks a new list.
constexpr uint8_t kInProgress = 1;

} // namespace

dlg_quest_table::dlg_quest_table(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Connects slots named on_object_signal to the children with that object name, so it has to
    // follow SetupForm, which creates and names them. Renaming a child without its slot breaks the
    // connection.
    QMetaObject::connectSlotsByName(this);
}

dlg_quest_table::~dlg_quest_table() = default;

void dlg_quest_table::SetupForm()
{
    setObjectName(QStringLiteral("dlg_quest_table"));
    const QuestFrame frame = MakeQuestFrame(this, kBackground, kTitleText, 3);
    lbl_background = frame.background;
    lbl_title = frame.title;
    pb_move = frame.move;
    pb_close = frame.close;

    lbl_info_1 = Caption(this, "lbl_info_1", QRect(18, 60, 267, 16));
    lbl_info_1->setText(Text(kInfoText));
    // Stays without text until SetRemainingAccepts writes the count into it.
    lbl_info_2 = Caption(this, "lbl_info_2", QRect(18, 80, 267, 16));
    pb_reroll = new GameBtn(this);
    pb_reroll->setObjectName(QStringLiteral("pb_reroll"));
    pb_reroll->setGeometry(169, 100, 121, 29);
    pb_reroll->setFocusPolicy(Qt::NoFocus);
    pb_reroll->SetIcon(kRerollIcon);
    lbl_reroll = Caption(this, "lbl_reroll", QRect(18, 106, 141, 16));
    lbl_reroll->setText(Text(kRerollText));

    const QString caption = QStringLiteral("color: white;");
    lbl_title_quest = new QLabel(Text(kMissionColumnText), this);
    lbl_title_quest->setObjectName(QStringLiteral("lbl_title_quest"));
    lbl_title_quest->setGeometry(62, 154, 121, 16);
    lbl_title_quest->setStyleSheet(caption);
    lbl_level = new QLabel(Text(kLevelText), this);
    lbl_level->setObjectName(QStringLiteral("lbl_level"));
    lbl_level->setGeometry(227, 154, 33, 16);
    lbl_level->setAlignment(Qt::AlignCenter);
    lbl_level->setStyleSheet(caption);

    tableWidget = ListTable(this, QRect(27, 182, 256, 190), 2, 26);
    // The two columns take 212 + 25 = 237 of the 256 pixels, which leaves 19 for the vertical
    // scroll bar when it appears.
    tableWidget->setColumnWidth(0, 212);
    tableWidget->setColumnWidth(1, 25);
    tableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    textEdit = new QTextEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setGeometry(326, 68, 232, 291);
    textEdit->setReadOnly(true);
    textEdit->setAcceptRichText(false);
    textEdit->setFocusPolicy(Qt::NoFocus);
    textEdit->setFrameShape(QFrame::NoFrame);
    textEdit->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: white; }"));

    const OrderRow order = MakeOrderRow(this, QRect(8, 402, 271, 35));
    lbl_order = order.label;
    rbt_name = order.byName;
    rbt_level = order.byLevel;
    // Level is the order at the start. Checking a button from code emits no clicked signal, so
    // this does not run SetMissions on an empty window.
    rbt_level->setChecked(true);

    pb_accept = new GameBtn(this);
    pb_accept->setObjectName(QStringLiteral("pb_accept"));
    pb_accept->setGeometry(471, 405, 100, 29);
    pb_accept->setFocusPolicy(Qt::NoFocus);
    pb_accept->setText(Text(kAcceptText));
    // Stays off until a mission is selected whose state lets ShowAccept turn it on.
    pb_accept->setEnabled(false);
}

void dlg_quest_table::SetMissions(uint8_t remaining, uint32_t price, const QList<QuestMission> &list)
{
    // Stored before the table is filled: making row 0 current below runs the selection slot, which
    // uses this count to decide whether a mission in state 0 can be accepted.
    remainingAccepts = remaining;
    // The list may be this window's own (a change of order).
    QList<QuestMission> sorted = list;
    // Both sorts are stable, so ties keep the order they came in: levels 10, 50, 10 become 50, 10,
    // 10 with the two tens as they were. When the window re-sorts its own list from name to level,
    // missions of equal level therefore stay in name order.
    if (rbt_name->isChecked())
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const QuestMission &a, const QuestMission &b) { return a.title < b.title; });
    else
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const QuestMission &a, const QuestMission &b) { return a.level > b.level; });
    // When list refers to missions itself, this assignment replaces what list shows as well, so
    // list must not be read from here on.
    missions = std::move(sorted);

    textEdit->clear();
    // With no current cell, removing the rows cannot make another old row current and look its id
    // up in the new missions.
    tableWidget->setCurrentItem(nullptr);
    // Going through zero rows deletes the old items, so the cells below start empty.
    tableWidget->setRowCount(0);
    tableWidget->setRowCount(missions.size());
    for (int r = 0; r < missions.size(); ++r) {
        const QuestMission &m = missions[r];
        auto *title = new QTableWidgetItem(m.title);
        title->setToolTip(PlainToolTip(m.title));
        title->setData(kMissionIdRole, m.id);
        tableWidget->setItem(r, 0, title);
        auto *level = new QTableWidgetItem(QString::number(m.level));
        level->setTextAlignment(Qt::AlignCenter);
        tableWidget->setItem(r, 1, level);
    }
    // No cell is current at this point, so making row 0 current counts as a change and its signal
    // fills the description and the accept button. An empty board has no row to choose, so the
    // slot is called by hand with null to reset both.
    if (!missions.isEmpty())
        tableWidget->setCurrentCell(0, 0);
    else
        on_tableWidget_currentItemChanged(nullptr, nullptr);

    rerollPrice = price;
    // The L in the placeholder groups digits by the default locale: 25000 reads 25,000 in an
    // English one.
    pb_reroll->setText(QStringLiteral("%L1").arg(price));
    // Comes last because it ends in UpdateReroll, which needs the new missions as well as the new
    // count.
    SetRemainingAccepts(remaining);
}

// A mission with id 0 would look the same as no row, so callers that must tell them apart test
// currentRow themselves.
uint32_t dlg_quest_table::CurrentMissionId() const
{
    const int row = tableWidget->currentRow();
    const QTableWidgetItem *item = row >= 0 ? tableWidget->item(row, 0) : nullptr;
    return item ? item->data(kMissionIdRole).toUInt() : 0;
}

void dlg_quest_table::ShowAccept(uint8_t state, bool newAcceptable)
{
    // State 0 follows newAcceptable, state 1 shows the accepted text but stays clickable, and
    // states 2 and 3 are disabled with the accept and the accepted text. Any other value leaves
    // the button as it was, which after a selection means disabled with the accept text.
    switch (state) {
    case 0:
        pb_accept->setText(Text(kAcceptText));
        pb_accept->setEnabled(newAcceptable);
        break;
    case 1:
        pb_accept->setText(Text(kAcceptedText));
        pb_accept->setEnabled(true);
        break;
    case 2:
        pb_accept->setText(Text(kAcceptText));
        pb_accept->setEnabled(false);
        break;
    case 3:
        pb_accept->setText(Text(kAcceptedText));
        pb_accept->setEnabled(false);
        break;
    default:
        break;
    }
}

void dlg_quest_table::on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    if (!GameState::Current())
        return;
    // Everything is reset before the lookup, so an empty selection or an id that is not in
    // missions leaves a blank description and a disabled button instead of the previous mission's.
    textEdit->clear();
    pb_accept->setEnabled(false);
    pb_accept->setText(Text(kAcceptText));
    if (!current)
        return;
    // The current cell may be the level in column 1, but the id is stored only in column 0 of the
    // row.
    const QTableWidgetItem *first = tableWidget->item(current->row(), 0);
    const uint32_t id = first ? first->data(kMissionIdRole).toUInt() : 0;
    for (const QuestMission &m : missions) {
        if (m.id == id) {
            textEdit->setPlainText(m.description);
            ShowAccept(m.state, remainingAccepts > 0);
            break;
        }
    }
}

// Updates one mission without rebuilding the table, so selection and scroll position stay. The
// accept button is touched only if that mission is the selected one; an unknown id changes no
// mission.
void dlg_quest_table::SetMissionState(uint32_t missionId, uint8_t state)
{
    if (!GameState::Current())
        return;
    const bool hasCurrent = tableWidget->currentRow() >= 0;
    const uint32_t current = CurrentMissionId();
    for (QuestMission &m : missions) {
        if (m.id == missionId) {
            m.state = state;
            if (hasCurrent && current == missionId)
                ShowAccept(state, true);
            break;
        }
    }
    UpdateReroll();
}

void dlg_quest_table::SetRemainingAccepts(uint8_t count)
{
    // Kept even when there is no GameState; the label and the reroll button then wait for a later
    // call.
    remainingAccepts = count;
    if (!GameState::Current())
        return;
    lbl_info_2->setText(QStringLiteral("%1 : %2").arg(Text(kRemainingText)).arg(count));
    UpdateReroll();
}

// A new list can be asked for only with at least one accept left and no mission in state 1. States
// 0, 2, 3 with one accept left enable the button; states 0, 1, 2 disable it whatever the count.
void dlg_quest_table::UpdateReroll()
{
    const bool inProgress =
        std::any_of(missions.begin(), missions.end(), [](const QuestMission &m) { return m.state == kInProgress; });
    pb_reroll->setEnabled(!inProgress && remainingAccepts > 0);
}

void dlg_quest_table::on_pb_accept_clicked()
{
    // Without a row CurrentMissionId would give 0, and that must not go out as a mission id.
    if (tableWidget->currentRow() < 0)
        return;
    GameConnection::Instance().SendAcceptMission(CurrentMissionId());
}

void dlg_quest_table::on_pb_reroll_clicked()
{
    if (!GameState::Current() || !g_messageBox)
        return;
    // The question text holds its own "%1" for the price, which is filled in here without digit
    // grouping. The answer arrives later in slot_messagebox, so nothing has been sent when this
    // returns.
    dlg_messagebox::Ask(this, &dlg_quest_table::slot_messagebox, Text(kQuestionTitle),
                        Text(kRerollQuestion).replace(QLatin1String("%1"), QString::number(rerollPrice)),
                        int(MESSAGEBOX_BUTTON::YES) | int(MESSAGEBOX_BUTTON::NO), int(MESSAGEBOX_BUTTON::NO));
}

void dlg_quest_table::slot_messagebox(MESSAGEBOX_BUTTON type)
{
    // The box is released for every answer; only Yes goes on to send the request.
    dlg_messagebox::Release();
    if (type == MESSAGEBOX_BUTTON::YES)
        GameConnection::Instance().SendNewMissionList();
}

// Sorts the window's own missions again through SetMissions, so the selection returns to the first
// row just as it does for a new board.
void dlg_quest_table::on_rbt_name_clicked(bool checked)
{
    if (checked)
        SetMissions(remainingAccepts, rerollPrice, missions);
}

void dlg_quest_table::on_rbt_level_clicked(bool checked)
{
    if (checked)
        SetMissions(remainingAccepts, rerollPrice, missions);
}

void dlg_quest_table::on_pb_close_clicked() { Close(); }

void dlg_quest_table::Close() { CloseGameWindow(this, WindowId::QuestTable); }

bool dlg_quest_table::event(QEvent *e)
{
    // Escape is taken before QDialog can turn it into a reject, so it closes the window the same
    // way as the close button.
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}
