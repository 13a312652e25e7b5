/*
 * Shows the player's own house and a sortable table of other houses, and sends the id of the one
 * to enter. SetOwnHouse and SetHouses supply the two parts independently of each other. The
 * own-house button uses the stored m_ownHouse, while the other button takes the id kept in the
 * selected table row. Both send first and then close the window.
 */
#include "ui/dialogs/houses/dlg_house_enter.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/houses/HouseWindowParts.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kBackgroundImage = 1137;
constexpr std::uint32_t kEnterOwnText = 5139;
constexpr std::uint32_t kNoOwnHouseText = 5143;
const QColor kOpen(255, 255, 255);
const QColor kClosed(175, 175, 175);

// A flat button that serves as a column heading; its object name decides which clicked slot
// connectSlotsByName binds to it.
QPushButton *Header(QWidget *parent, const char *name, const QRect &at, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(at);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(230, 230, 230); border: none; text-align: left; }"));
    button->setFont(Skin::AppFont(QFont::Bold, 8));
    return button;
}

} // namespace

dlg_house_enter::dlg_house_enter(QWidget *parent) : QDialog(parent) { SetupForm(); }

dlg_house_enter::~dlg_house_enter() = default;

void dlg_house_enter::SetupForm()
{
    using namespace HouseWindowParts;
    setObjectName(QStringLiteral("dlg_house_enter"));
    const Frame frame =
        MakeFrame(this, QSize(400, 513), kBackgroundImage, QRect(380, 10, 11, 11), QRect(0, 0, 400, 31));
    lbl_background = frame.background;
    pb_close = frame.close;
    pb_move = frame.move;
    lbl_title = Title(this, QRect(0, 5, 400, 20), Text(5137));
    lbl_house_name_value = Label(this, "lbl_house_name_value", QRect(9, 32, 381, 16), true, 9);
    Label(this, "lbl_house_owner", QRect(9, 52, 85, 16), true)->setText(Text(2701));
    lbl_house_owner_value = Label(this, "lbl_house_owner_value", QRect(101, 52, 109, 16));
    pb_table_rank = Header(this, "pb_table_rank", QRect(10, 82, 60, 23), Text(342));
    pb_table_name = Header(this, "pb_table_name", QRect(72, 82, 305, 23), Text(355));

    tableWidget = new QTableWidget(0, 2, this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setGeometry(9, 112, 381, 344);
    StyleTable(tableWidget, 25);
    tableWidget->setColumnWidth(0, 60);
    tableWidget->setColumnWidth(1, 295);

    pb_enter_selected = HouseWindowParts::Button(this, "pb_enter_selected", QRect(10, 477, 150, 23), Text(5138));
    pb_enter_house = HouseWindowParts::Button(this, "pb_enter_house", QRect(240, 477, 150, 23), Text(kEnterOwnText));
    // Has to come after the children are created and named, as it finds them by the names used in
    // the on_..._clicked slots.
    QMetaObject::connectSlotsByName(this);
}

void dlg_house_enter::SetOwnHouse(std::uint32_t, const QString &caption, const QString &owner,
                                  std::uint32_t ownHouseId)
{
    lbl_house_name_value->setText(caption);
    lbl_house_owner_value->setText(owner);
    // The button's caption changes only while both a window host and a game state exist; the id
    // below is stored either way. An id of 0 selects text 5143, any other id text 5139.
    if (GameWindowHost::Current() && GameState::Current())
        pb_enter_house->setText(HouseWindowParts::Text(ownHouseId != 0 ? kEnterOwnText : kNoOwnHouseText));
    m_ownHouse = ownHouseId;
}

void dlg_house_enter::SetHouses(const QList<HouseEnterInfo> &entries)
{
    // Sorting stays off during the fill, otherwise a row could jump to its sorted place after its
    // first cell is set and the name would land beside another house's points.
    tableWidget->setSortingEnabled(false);
    RowTable::Clear(tableWidget);
    m_entries = entries;
    tableWidget->setRowCount(m_entries.size());
    for (int row = 0; row < m_entries.size(); ++row) {
        const HouseEnterInfo &entry = m_entries.at(row);
        const QColor colour = entry.open ? kOpen : kClosed;
        // A number, so the rank sorts numerically.
        auto *points = new QTableWidgetItem;
        // As text, 90 would rank above 1000 in descending order; as numbers, 1000 comes first.
        points->setData(Qt::DisplayRole, uint(entry.points));
        points->setToolTip(PlainToolTip(entry.name));
        // The id sits on the row's first item and so moves with it when the table is sorted.
        // m_entries keeps the order received, so a row number is no valid index into it after
        // sorting.
        points->setData(RowTable::IdRole, int(entry.id));
        points->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QTableWidgetItem *name = HouseWindowParts::TextItem(entry.name);
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Colour is the one difference made here between open and closed houses; the enter button
        // does not test the open flag.
        for (QTableWidgetItem *item : {points, name})
            item->setForeground(colour);
        tableWidget->setItem(row, 0, points);
        tableWidget->setItem(row, 1, name);
    }
    // Most points first. The sort indicator is set along with it, so enabling sorting again keeps
    // this order.
    tableWidget->sortItems(0, Qt::DescendingOrder);
    tableWidget->setSortingEnabled(true);
}

// The direction is fixed, so a second click does not reverse the list.
void dlg_house_enter::on_pb_table_name_clicked()
{
    tableWidget->sortItems(1, Qt::AscendingOrder);
    tableWidget->setSortingEnabled(true);
}

// Sorts by fewest points first, the reverse of the order SetHouses leaves.
void dlg_house_enter::on_pb_table_rank_clicked()
{
    tableWidget->sortItems(0, Qt::AscendingOrder);
    tableWidget->setSortingEnabled(true);
}

void dlg_house_enter::on_pb_enter_selected_clicked()
{
    const QTableWidgetItem *current = tableWidget->currentItem();
    // Without a current item, as in an empty table, nothing is sent and the window stays open.
    if (!current)
        return;
    // The id is looked up by row, so it does not matter which of the two cells is current. It is
    // read before Close, which can lead to the window's deletion.
    GameConnection::Instance().SendHouseEnter(RowTable::RowId(tableWidget, current->row()));
    Close();
}

void dlg_house_enter::on_pb_enter_house_clicked()
{
    // Sends the id from the last SetOwnHouse call, whatever row is selected in the table.
    GameConnection::Instance().SendHouseEnter(m_ownHouse);
    Close();
}

void dlg_house_enter::on_pb_close_clicked() { Close(); }

void dlg_house_enter::Close() { CloseGameWindow(this, WindowId::HouseEnter); }

bool dlg_house_enter::event(QEvent *e)
{
    // Taken before QDialog's own Escape handling, which would hide the dialog without
    // CloseGameWindow.
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}
