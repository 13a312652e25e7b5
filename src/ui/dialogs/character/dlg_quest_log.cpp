/*
 * Shows the quest list as a tree flattened into table rows, and the text of the selected mission
 * beside it. The public list quests is the model: clicks change it or the sort and filter
 * controls, and RebuildTable then makes the rows anew from it. The name item in column 1 carries
 * the quest id and mission index that lead from a row back to the model. Quests are looked up by
 * id because each rebuild may reorder the list.
 */
#include "ui/dialogs/character/dlg_quest_log.h"

#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/character/CharacterWindowParts.h"
#include "ui/dialogs/character/QuestTreeButton.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/StrokeLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>

using namespace CharacterWindowParts;

namespace {

constexpr int kBackground = 392;
constexpr int kCompletedMark = 510;
constexpr uint32_t kTitleText = 2608;
constexpr uint32_t kNameText = 355;
constexpr uint32_t kLevelText = 213;
constexpr uint32_t kCompletedText = 2607;
constexpr uint8_t kQuestLogAction = 12;

const QColor kQuestColour(206, 159, 64);
const QColor kOpenMissionColour(40, 230, 40);

// A null colour leaves the item in the table's own text colour. The item has no owner until
// setItem takes it.
QTableWidgetItem *Cell(const QString &text, const QColor *colour)
{
    auto *item = new QTableWidgetItem(text);
    if (colour)
        item->setForeground(*colour);
    return item;
}

} // namespace

dlg_quest_log::dlg_quest_log(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    RouteCloseKeys(this, kQuestLogAction);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Each by hand: connecting by name would look for an object "click" for
    // on_click_tree, which the tree buttons reach instead.
    connect(rbt_name, &QRadioButton::clicked, this, &dlg_quest_log::on_rbt_name_clicked);
    // The clicked signal comes from the user's action and not from setChecked, and one choice
    // gives one rebuild, where toggled would fire for both radio buttons.
    connect(rbt_level, &QRadioButton::clicked, this, &dlg_quest_log::on_rbt_level_clicked);
    connect(cbx_comp, &QCheckBox::clicked, this, &dlg_quest_log::on_cbx_comp_clicked);
    connect(tableWidget, &QTableWidget::currentItemChanged, this, &dlg_quest_log::on_tableWidget_currentItemChanged);
    connect(pb_close, &QPushButton::clicked, this, &dlg_quest_log::on_pb_close_clicked);
}

dlg_quest_log::~dlg_quest_log() = default;

void dlg_quest_log::SetupForm()
{
    setObjectName(QStringLiteral("dlg_quest_log"));
    const QuestFrame frame = MakeQuestFrame(this, kBackground, kTitleText, 8);
    lbl_background = frame.background;
    lbl_title = frame.title;
    pb_move = frame.move;
    pb_close = frame.close;
    lbl_name = Caption(this, "lbl_name", QRect(30, 58, 131, 20));
    lbl_name->setText(Text(kNameText));
    lbl_level = Caption(this, "lbl_level", QRect(184, 58, 41, 20));
    lbl_level->setText(Text(kLevelText));

    tableWidget = ListTable(this, QRect(21, 83, 265, 314), 4, 16);
    tableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tableWidget->setColumnWidth(0, 15);
    // With a table width of 265 this column gets 177 and the four together 242. The 23 left over
    // are for the frame and the scroll bar, which is always on so that the width never changes.
    tableWidget->setColumnWidth(1, tableWidget->width() - 88);
    tableWidget->setColumnWidth(2, 30);
    tableWidget->setColumnWidth(3, 20);

    textEdit = new QTextEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setGeometry(311, 62, 232, 311);
    textEdit->setReadOnly(true);
    textEdit->setAcceptRichText(false);
    textEdit->setFocusPolicy(Qt::NoFocus);
    textEdit->setFrameShape(QFrame::NoFrame);
    textEdit->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: rgb(55,40,45); }"));

    const OrderRow order = MakeOrderRow(this, QRect(10, 402, 276, 35));
    lbl_order = order.label;
    rbt_name = order.byName;
    rbt_level = order.byLevel;
    // Name is the starting order. RebuildTable asks this button alone and takes unchecked to mean
    // order by level.
    rbt_name->setChecked(true);
    cbx_comp = new QCheckBox(Text(kCompletedText), this);
    cbx_comp->setObjectName(QStringLiteral("cbx_comp"));
    cbx_comp->setGeometry(294, 402, 277, 35);
    cbx_comp->setFocusPolicy(Qt::NoFocus);
    cbx_comp->setStyleSheet(QStringLiteral("color: white;"));
}

void dlg_quest_log::AddCompletedMark(int row, bool completed)
{
    // The empty item is needed even without a mark: the table reports a cell without an item as
    // null, and selecting it would then look like no selection and blank the text.
    tableWidget->setItem(row, 3, new QTableWidgetItem());
    if (!completed)
        return;
    auto *mark = new QLabel();
    mark->setFixedSize(20, 16);
    mark->setPixmap(FormParts::Pixmap(kCompletedMark));
    tableWidget->setCellWidget(row, 3, mark);
}

// Appends at the end of the table, so the order of calls is the display order and a quest's
// missions must be added right after it.
void dlg_quest_log::AddQuestRow(const QuestEntry &quest)
{
    const int row = tableWidget->rowCount();
    tableWidget->insertRow(row);
    tableWidget->setItem(row, 0, Cell(QString(), &kQuestColour));
    // The button carries the quest's id rather than its row, so a click still finds the right
    // quest after sorting.
    auto *button = new QuestTreeButton(quest.id, quest.expanded != 0);
    connect(button, &QuestTreeButton::signal_clicked, this, &dlg_quest_log::on_click_tree);
    tableWidget->setCellWidget(row, 0, button);
    QTableWidgetItem *name = Cell(quest.name, &kQuestColour);
    name->setToolTip(PlainToolTip(quest.name));
    name->setData(kMissionRowRole, false);
    name->setData(kQuestRole, quest.id);
    tableWidget->setItem(row, 1, name);
    tableWidget->setItem(row, 2, Cell(QString::number(quest.level), &kQuestColour));
    AddCompletedMark(row, quest.completed != 0);
}

void dlg_quest_log::AddMissionRow(const QuestEntry &quest, int index)
{
    const QuestLogMission &mission = quest.missions[index];
    const int row = tableWidget->rowCount();
    tableWidget->insertRow(row);
    // State 0 is drawn in green; other states keep the table's colour.
    const QColor *colour = mission.state == 0 ? &kOpenMissionColour : nullptr;
    tableWidget->setItem(row, 0, new QTableWidgetItem());
    QTableWidgetItem *name = Cell(QStringLiteral("   ") + mission.name, colour);
    name->setToolTip(PlainToolTip(mission.name));
    name->setData(kMissionRowRole, true);
    name->setData(kQuestRole, quest.id);
    // The index is good for the mission list as it was at this rebuild, so the reader checks its
    // range again.
    name->setData(kMissionRole, index);
    tableWidget->setItem(row, 1, name);
    tableWidget->setItem(row, 2, Cell(QString::number(mission.level), colour));
    AddCompletedMark(row, mission.completed != 0);
}

// Remembers the current quest and the scroll position, empties the table, sorts, adds the rows and
// then restores both. The current row afterwards is a quest row: if a mission was selected, the
// selection moves to its quest and the text goes blank.
void dlg_quest_log::RebuildTable()
{
    ++rebuilds;
    const int currentRow = tableWidget->currentRow();
    const QTableWidgetItem *current = currentRow >= 0 ? tableWidget->item(currentRow, 1) : nullptr;
    // Whether a row was chosen at all: 0 is a quest id like any other.
    const bool hadCurrent = current != nullptr;
    // Read now because emptying the table deletes the item that current points to. The test for
    // being in sight has to come before that too.
    const uint32_t remembered = hadCurrent ? current->data(kQuestRole).toUInt() : 0;
    // A quest opened or closed far down stays where the player was looking;
    // the chosen quest is followed only when it was in sight.
    const int scrolled = tableWidget->verticalScrollBar()->value();
    const bool chosenInSight =
        hadCurrent && tableWidget->viewport()->rect().intersects(tableWidget->visualItemRect(current));
    tableWidget->setCurrentItem(nullptr);
    tableWidget->setRowCount(0);

    // Sorts the model itself, and stably, so equal keys keep their former order: sorting by name
    // and then by level leaves quests of one level in name order. Names compare by character code,
    // which puts Zebra before apple.
    if (rbt_name->isChecked())
        std::stable_sort(quests.begin(), quests.end(),
                         [](const QuestEntry &a, const QuestEntry &b) { return a.name < b.name; });
    else
        std::stable_sort(quests.begin(), quests.end(),
                         [](const QuestEntry &a, const QuestEntry &b) { return a.level < b.level; });

    const bool showCompleted = cbx_comp->isChecked();
    for (const QuestEntry &quest : quests) {
        // If the remembered quest is filtered out here, nothing is selected after the rebuild.
        if (!showCompleted && quest.completed)
            continue;
        const int questRow = tableWidget->rowCount();
        AddQuestRow(quest);
        if (quest.expanded) {
            for (int i = 0; i < quest.missions.size(); ++i)
                AddMissionRow(quest, i);
        }
        if (hadCurrent && quest.id == remembered)
            tableWidget->setCurrentItem(tableWidget->item(questRow, 1));
    }
    // Selecting a row above can scroll the table by itself, so the old position is put back after
    // it.
    tableWidget->verticalScrollBar()->setValue(scrolled);
    QTableWidgetItem *chosen = tableWidget->currentItem();
    if (chosen && chosenInSight)
        tableWidget->scrollToItem(chosen, QAbstractItemView::EnsureVisible);
}

// Flips the quest between open and closed. An id no longer in the list just brings the table back
// in line with it.
void dlg_quest_log::on_click_tree(uint32_t quest)
{
    auto it = std::find_if(quests.begin(), quests.end(), [quest](const QuestEntry &q) { return q.id == quest; });
    if (it == quests.end()) {
        RebuildTable();
        return;
    }
    it->expanded = it->expanded ? 0 : 1;
    if (it->expanded && it->missions.isEmpty()) {
        // Nothing is redrawn yet, but expanded is already set, so a rebuild after the missions
        // arrive shows them. A quest whose list is still empty is asked for again at its next
        // opening.
        GameConnection::Instance().SendQuestDetailsRequest(quest);
        return;
    }
    RebuildTable();
}

void dlg_quest_log::on_rbt_name_clicked() { RebuildTable(); }
void dlg_quest_log::on_rbt_level_clicked() { RebuildTable(); }
void dlg_quest_log::on_cbx_comp_clicked() { RebuildTable(); }

void dlg_quest_log::on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    // The click may be in any column, but the roles are in column 1, so that item is fetched for
    // the row.
    const QTableWidgetItem *item = current ? tableWidget->item(current->row(), 1) : nullptr;
    QString text;
    if (item && item->data(kMissionRowRole).toBool()) {
        const uint32_t quest = item->data(kQuestRole).toUInt();
        const int index = item->data(kMissionRole).toInt();
        for (const QuestEntry &q : quests) {
            if (q.id != quest)
                continue;
            if (index >= 0 && index < q.missions.size()) {
                const QuestLogMission &mission = q.missions[index];
                text = mission.text;
                // Each %1 in the text is replaced by the mission's value: with 5, Kill %1 rats
                // becomes Kill 5 rats. A text without the mark stays as it is.
                text.replace(QLatin1String("%1"), QString::number(mission.value));
            }
            break;
        }
    }
    // Reached on all paths, so a quest row, no selection or a mission no longer found empties the
    // box.
    textEdit->setPlainText(text);
}

void dlg_quest_log::on_pb_close_clicked() { Close(); }

void dlg_quest_log::Close() { CloseGameWindow(this, WindowId::QuestLog); }

bool dlg_quest_log::event(QEvent *e)
{
    // Both keys end here and the event counts as handled, so QDialog's own reject() on Escape does
    // not run.
    if (FormParts::IsEscape(e) || IsShortcut(e, kQuestLogAction)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}
