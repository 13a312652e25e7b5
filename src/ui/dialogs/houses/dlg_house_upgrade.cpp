/*
 * Shows a house's level as one selectable row, lists the items an upgrade needs, and sends the
 * upgrade after a confirmed question. SetState only stores the numbers; Rebuild must follow to
 * make a new row from them. Making the row current runs ShowCategoryDetails, which fills the item
 * table, the text and the button from the stored state. The button asks through the shared message
 * box, and the answer comes back to slot_send_house_upgrade, which sends only if the row asked
 * about is still the selected one.
 */
#include "ui/dialogs/houses/dlg_house_upgrade.h"

#include "core/GameState.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/houses/HouseCategoryUpgradeWidget.h"
#include "ui/dialogs/houses/HouseWindowParts.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kBackgroundImage = 1144;
constexpr std::uint32_t kLevelRowImage = 1145;
constexpr std::uint32_t kLevelText = 5193;
constexpr std::uint32_t kCanUpgradeText = 5195;
constexpr std::uint32_t kMaximumText = 5196;
constexpr std::uint32_t kQuestionTitle = 189;
constexpr std::uint32_t kUpgradeQuestion = 5199;

bool HasState() { return GameWindowHost::Current() && GameState::Current(); }

} // namespace

dlg_house_upgrade::dlg_house_upgrade(QWidget *parent) : QDialog(parent) { SetupForm(); }

dlg_house_upgrade::~dlg_house_upgrade() = default;

void dlg_house_upgrade::SetupForm()
{
    using namespace HouseWindowParts;
    setObjectName(QStringLiteral("dlg_house_upgrade"));
    const Frame frame =
        MakeFrame(this, QSize(501, 347), kBackgroundImage, QRect(477, 11, 11, 11), QRect(0, 0, 501, 31));
    lbl_background = frame.background;
    pb_close = frame.close;
    pb_move = frame.move;
    const QString light = QStringLiteral("color: rgb(230, 230, 230);");
    lbl_title = Title(this, QRect(0, 5, 501, 20), Text(5182));
    lbl_info = FormParts::Stroke(this, "lbl_info", QRect(20, 32, 451, 31), light, false);
    lbl_info->setFont(Skin::AppFont(QFont::Normal, 8));
    lbl_info->setWordWrap(true);
    lbl_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_info->setText(Text(5194));

    twg_categories = new QTableWidget(0, 1, this);
    twg_categories->setObjectName(QStringLiteral("twg_categories"));
    twg_categories->setGeometry(22, 90, 180, 144);
    StyleTable(twg_categories, 36);
    twg_categories->setColumnWidth(0, 180);
    twg_categories->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbl_option_info = FormParts::Stroke(this, "lbl_option_info", QRect(17, 260, 185, 71), light, false);
    lbl_option_info->setFont(Skin::AppFont(QFont::Normal, 8));
    lbl_option_info->setWordWrap(true);
    lbl_option_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    tableWidget = new QTableWidget(0, 3, this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setGeometry(226, 91, 250, 194);
    StyleTable(tableWidget, 25);
    tableWidget->setColumnWidth(0, 25);
    tableWidget->setColumnWidth(1, 150);
    tableWidget->setColumnWidth(2, 60);
    tableWidget->setIconSize(QSize(22, 22));
    pb_upgrade = HouseWindowParts::Button(this, "pb_upgrade", QRect(354, 300, 121, 25), Text(5197));
    // Links slots to widgets by object name, so it runs after the widgets are named.
    // slot_send_house_upgrade does not fit that pattern and is handed to the message box instead.
    QMetaObject::connectSlotsByName(this);
}

void dlg_house_upgrade::SetState(std::uint8_t level, std::uint8_t maximum,
                                 const QMap<std::uint32_t, std::uint32_t> &needed)
{
    m_level = level;
    m_maximum = maximum;
    m_needed = needed;
}

void dlg_house_upgrade::Rebuild()
{
    if (!HasState())
        return;
    RowTable::Clear(twg_categories);
    twg_categories->insertRow(0);
    // The cell widget alone would leave the cell without an item, and currentItem() would be null;
    // the selection and the details both start from this empty item.
    twg_categories->setItem(0, 0, new QTableWidgetItem);
    const QString text =
        QStringLiteral("%1 %2/%3").arg(HouseWindowParts::Text(kLevelText)).arg(m_level).arg(m_maximum);
    // Level 2 with a maximum of 5 gives the text followed by 2/5; the table takes ownership of the
    // widget.
    twg_categories->setCellWidget(0, 0, new HouseCategoryUpgradeWidget(1, kLevelRowImage, text));
}

HouseCategoryUpgradeWidget *dlg_house_upgrade::SelectedCategory() const
{
    // An item can stay current after it is deselected, so both are checked; an upgrade needs a row
    // that is really selected.
    const QTableWidgetItem *current = twg_categories->currentItem();
    if (!current || !current->isSelected())
        return nullptr;
    return qobject_cast<HouseCategoryUpgradeWidget *>(twg_categories->cellWidget(current->row(), 0));
}

void dlg_house_upgrade::on_twg_categories_currentItemChanged(QTableWidgetItem *, QTableWidgetItem *)
{
    ShowCategoryDetails();
}

void dlg_house_upgrade::ShowCategoryDetails()
{
    if (!HasState())
        return;
    // With sorting on, setting a cell in the sorted column can move the row at once, and the
    // following setItem calls for r would land in another row.
    tableWidget->setSortingEnabled(false);
    RowTable::Clear(tableWidget);
    const QTableWidgetItem *current = twg_categories->currentItem();
    const auto *row =
        current ? qobject_cast<HouseCategoryUpgradeWidget *>(twg_categories->cellWidget(current->row(), 0)) : nullptr;
    if (!row)
        return;
    if (row->ListsNeededItems() == 1) {
        const GameState *state = GameState::Current();
        // Walks the map in ascending item type. A type the database does not know is skipped, so
        // the table can have fewer rows than m_needed.
        for (auto it = m_needed.begin(); it != m_needed.end(); ++it) {
            const ItemType *type = ItemTypeDatabase::Instance().FindType(it.key());
            if (!type)
                continue;
            const QString name = state->GetText(type->nameTextId);
            const QString tip = PlainToolTip(QStringLiteral("%L1x %2").arg(it.value()).arg(name));
            auto *picture = new QTableWidgetItem;
            if (const QPixmap *pixmap = type->GetPixmap())
                picture->setIcon(QIcon(*pixmap));
            auto *nameItem = new QTableWidgetItem(name);
            auto *count = new QTableWidgetItem(QStringLiteral("%L1").arg(it.value()));
            count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const int r = tableWidget->rowCount();
            tableWidget->insertRow(r);
            for (QTableWidgetItem *item : {picture, nameItem, count})
                item->setToolTip(tip);
            tableWidget->setItem(r, 0, picture);
            tableWidget->setItem(r, 1, nameItem);
            tableWidget->setItem(r, 2, count);
        }
        const bool atMaximum = m_level == m_maximum;
        lbl_option_info->setText(HouseWindowParts::Text(atMaximum ? kMaximumText : kCanUpgradeText));
        pb_upgrade->setEnabled(!atMaximum);
    }
    // Sorts by name once all rows are complete. It also sets the header's sort column, so
    // switching sorting on afterwards keeps this order.
    tableWidget->sortItems(1, Qt::AscendingOrder);
    tableWidget->setSortingEnabled(true);
}

void dlg_house_upgrade::on_pb_upgrade_clicked()
{
    HouseCategoryUpgradeWidget *row = SelectedCategory();
    if (!HasState() || !row || !g_messageBox)
        return;
    // Set before asking, since the answer arrives in the slot with only a button, not the row.
    m_askedRow = row;
    dlg_messagebox::Ask(this, &dlg_house_upgrade::slot_send_house_upgrade, HouseWindowParts::Text(kQuestionTitle),
                        HouseWindowParts::Text(kUpgradeQuestion),
                        int(MESSAGEBOX_BUTTON::YES) | int(MESSAGEBOX_BUTTON::NO), int(MESSAGEBOX_BUTTON::NO));
}

void dlg_house_upgrade::slot_send_house_upgrade(MESSAGEBOX_BUTTON button)
{
    dlg_messagebox::Release();
    // Copied and cleared before the button is tested, so No forgets the row too. The QPointer
    // turns null when its widget is deleted, so a new row that happens to get the same address
    // cannot pass for the old one.
    const QPointer<HouseCategoryUpgradeWidget> asked = m_askedRow;
    m_askedRow.clear();
    if (button != MESSAGEBOX_BUTTON::YES)
        return;
    // A row rebuilt under the question is another row.
    HouseCategoryUpgradeWidget *row = SelectedCategory();
    if (!row || row != asked.data())
        return;
    const int r = twg_categories->currentRow();
    // The message counts from 1: table row 0 is sent as 1.
    GameConnection::Instance().SendHouseUpgrade(std::uint8_t(r + 1));
}

void dlg_house_upgrade::on_pb_close_clicked() { Close(); }

void dlg_house_upgrade::Close() { CloseGameWindow(this, WindowId::HouseUpgrade); }

bool dlg_house_upgrade::event(QEvent *e)
{
    // Escape goes through Close, so the window manager hides the window rather than QDialog's own
    // reject.
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}
