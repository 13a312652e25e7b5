/*
 * Lists houses in a table that can be filtered and sorted, shows details and a preview of the
 * selected one, and lets the player mark it, ask the server to show it, or buy it. SetHouses
 * stores the records and RebuildTable derives the rows from them; selecting a row then fires the
 * slot that fills the details. A row carries only the house id, so SelectedHouse looks the record
 * up again each time. Buying takes two steps: the click stores the id and asks, and the answer
 * slot sends it only if that house is still selected.
 */
#include "ui/dialogs/houses/dlg_house.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/houses/HousePreview.h"
#include "ui/dialogs/houses/HouseTownNames.h"
#include "ui/dialogs/houses/HouseWindowParts.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

constexpr int kBackgroundImage = 806;
constexpr int kQuestionTitle = 189;
constexpr int kBuyQuestion = 5140;
constexpr int kTooLittleGold = 2740;

const QString kCaptionStyle = QStringLiteral("color: rgb(230, 230, 230);");

StrokeLabel *Caption(QWidget *parent, const char *name, const QRect &at, const QString &text)
{
    StrokeLabel *label = FormParts::Stroke(parent, name, at, kCaptionStyle, true);
    label->setFont(Skin::AppFont(QFont::Bold, 9));
    label->setText(text);
    return label;
}

// The three radio buttons share one parent, which makes Qt treat them as exclusive. RebuildTable
// relies on this when it takes "neither name nor size" to mean sorting by value.
QRadioButton *Radio(QWidget *parent, QLayout *row, const char *name)
{
    auto *button = new QRadioButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    FormParts::LightCaption(button);
    button->setFont(Skin::AppFont(QFont::Normal, 8));
    row->addWidget(button);
    return button;
}

} // namespace

dlg_house::dlg_house(QWidget *parent) : QDialog(parent) { SetupForm(); }

dlg_house::~dlg_house() = default;

void dlg_house::SetupForm()
{
    using namespace HouseWindowParts;
    setObjectName(QStringLiteral("dlg_house"));
    const Frame frame =
        MakeFrame(this, QSize(628, 580), kBackgroundImage, QRect(607, 10, 11, 11), QRect(0, 0, 628, 31));
    lbl_background = frame.background;
    pb_close = frame.close;
    pb_move = frame.move;

    lbl_title = Caption(this, "lbl_title", QRect(263, 6, 101, 20), QStringLiteral("Houses"));
    lbl_title->setAlignment(Qt::AlignCenter);
    // The title lies over the drag strip.
    lbl_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    lbl_filter_town = Caption(this, "lbl_filter_town", QRect(20, 48, 71, 21), Text(2523));
    cbx_town_filter = new QComboBox(this);
    cbx_town_filter->setObjectName(QStringLiteral("cbx_town_filter"));
    cbx_town_filter->setGeometry(101, 48, 182, 22);
    cbx_town_filter->setFocusPolicy(Qt::NoFocus);
    cbx_town_filter->setFont(Skin::AppFont(QFont::Normal, 8));
    lbl_name = Caption(this, "lbl_name", QRect(26, 95, 151, 16), Text(355));
    lbl_size = Caption(this, "lbl_size", QRect(219, 94, 61, 20), Text(2547));

    tableWidget = new QTableWidget(0, 2, this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setGeometry(24, 120, 283, 380);
    StyleTable(tableWidget, 26);
    tableWidget->setColumnWidth(0, 225);
    tableWidget->setColumnWidth(1, 40);
    tableWidget->setFont(Skin::AppFont(QFont::Normal, 8));

    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("widget"));
    box->setGeometry(10, 510, 291, 68);
    auto *rows = new QVBoxLayout(box);
    cbx_show_houses = new QCheckBox(Text(7896), box);
    cbx_show_houses->setObjectName(QStringLiteral("cbx_show_houses"));
    cbx_show_houses->setFocusPolicy(Qt::NoFocus);
    cbx_show_houses->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    cbx_show_houses->setFont(Skin::AppFont(QFont::Normal, 8));
    // Checked before the slots are connected at the end of SetupForm, so this does not start a
    // rebuild on a half-built window.
    cbx_show_houses->setChecked(true);
    rows->addWidget(cbx_show_houses);
    auto *order = new QHBoxLayout;
    rows->addLayout(order);
    lbl_order = Caption(box, "lbl_order", QRect(), Text(2606));
    order->addWidget(lbl_order);
    rbt_name = Radio(box, order, "rbt_name");
    rbt_size = Radio(box, order, "rbt_size");
    rbt_value = Radio(box, order, "rbt_value");
    rbt_name->setText(Text(355));
    rbt_size->setText(Text(2547));
    rbt_value->setText(Text(356));
    rbt_name->setChecked(true);

    lbl_house_name_value = Label(this, "lbl_house_name_value", QRect(334, 47, 261, 20), true, 9);
    lbl_house_name_value->setAlignment(Qt::AlignCenter);
    MapPreview(this, QPoint(341, 87), QPoint(552, 203), lbl_map, pb_map);
    pb_map->setToolTip(PlainToolTip(Text(2771)));

    // Each entry makes a caption and a value label on one line. The last field is the address of
    // the member that receives the value label, so a new detail line needs an entry here and a
    // member, and a place in ClearDetails.
    const struct
    {
        const char *caption;
        const char *value;
        int y;
        QString text;
        QLabel **label;
    } lines[] = {
        {"lbl_house_town", "lbl_house_town_value", 260, Text(2523), &lbl_house_town_value},
        {"lbl_house_size", "lbl_house_size_value", 280, Text(2547), &lbl_house_size_value},
        {"lbl_house_floors", "lbl_house_floors_value", 300, Text(2559), &lbl_house_floors_value},
        {"lbl_house_value", "lbl_house_value_value", 380, Text(356), &lbl_house_value_value},
        {"lbl_house_rent", "lbl_house_rent_value", 400, Text(2549), &lbl_house_rent_value},
        {"lbl_house_owner", "lbl_house_owner_name_value", 450, QStringLiteral("Owner"), &lbl_house_owner_name_value},
    };
    for (const auto &line : lines) {
        Label(this, line.caption, QRect(341, line.y, 85, 16), true)->setText(line.text);
        *line.label = Label(this, line.value, QRect(431, line.y, 150, 16));
    }
    Caption(this, "lbl_house_owners", QRect(340, 470, 85, 16), QStringLiteral("Owners"))
        ->setFont(Skin::AppFont(QFont::Bold, 8));
    lbl_house_owners_name_value = Caption(this, "lbl_house_owners_name_value", QRect(430, 470, 150, 16),
                                          QStringLiteral("0"));
    lbl_house_owners_name_value->setFont(Skin::AppFont(QFont::Normal, 8));

    lbl_alert = FormParts::Stroke(this, "lbl_alert", QRect(0, 503, 628, 20),
                                  QStringLiteral("color: rgb(255, 30, 30);"), true);
    lbl_alert->setFont(Skin::AppFont(QFont::Bold, 9));
    lbl_alert->setAlignment(Qt::AlignCenter);
    m_alertTimer = new QTimer(this);
    m_alertTimer->setObjectName(QStringLiteral("alertTimer"));
    // Starting a running single-shot timer restarts it, so a newer message gets its full time
    // rather than the remainder of the last one.
    m_alertTimer->setSingleShot(true);
    connect(m_alertTimer, &QTimer::timeout, lbl_alert, &QLabel::clear);

    pb_add_mark = HouseWindowParts::Button(this, "pb_add_mark", QRect(370, 536, 131, 29), Text(2156));
    pb_action = HouseWindowParts::Button(this, "pb_action", QRect(512, 536, 101, 29), Text(349));
    pb_add_mark->setEnabled(false);
    pb_action->setEnabled(false);

    // Connects slots named on_<object name>_<signal> to the children with those object names. It
    // must come after all the widgets are created and named; renaming a widget's object name or
    // its slot alone breaks the connection without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void dlg_house::SetHouses(const HouseMap &houses, std::uint8_t flag, std::uint32_t houseId)
{
    // Without a host or a game state the whole call is ignored, and the earlier list stays as it
    // was.
    if (!GameWindowHost::Current() || !GameState::Current())
        return;
    m_houses = houses;
    m_flag = flag;
    m_houseId = houseId;
    {
        // Entries stay while the window lives; one rebuild follows.
        const QSignalBlocker blocker(cbx_town_filter);
        for (std::uint32_t town = 0; town < HouseTownNames::kCount; ++town) {
            const bool used = std::any_of(m_houses.begin(), m_houses.end(),
                                          [town](const HouseInfoPtr &h) { return h && h->town == town; });
            // Towns are looked up by their stored id, so a repeated call adds no duplicates. A
            // town first seen in a later call goes to the end, whatever its id.
            if (used && cbx_town_filter->findData(int(town)) < 0)
                cbx_town_filter->addItem(HouseTownNames::Name(town), int(town));
        }
    }
    RebuildTable();
}

void dlg_house::RebuildTable()
{
    ClearDetails();
    RowTable::Clear(tableWidget);
    // The town id comes from the entry's data, not its position, since only towns in use have
    // entries. An empty filter gives 0, which lets every town through.
    const std::uint32_t town = cbx_town_filter->count() > 0 ? std::uint32_t(cbx_town_filter->currentData().toInt()) : 0;
    const bool freeOnly = cbx_show_houses->isChecked();
    std::vector<HouseInfoPtr> shown;
    // Null records are dropped here, so the sorting and filling below can dereference without a
    // test. With town 3 and the box checked, a house stays only if its town is 3 and its occupancy
    // is 0.
    for (const HouseInfoPtr &house : m_houses)
        if (house && (town == 0 || house->town == town) && (!freeOnly || house->occupancy == 0))
            shown.push_back(house);
    // Within equal keys the houses keep their id order.
    if (rbt_name->isChecked())
        std::stable_sort(shown.begin(), shown.end(),
                         [](const HouseInfoPtr &a, const HouseInfoPtr &b) { return a->name < b->name; });
    else if (rbt_size->isChecked())
        std::stable_sort(shown.begin(), shown.end(),
                         [](const HouseInfoPtr &a, const HouseInfoPtr &b) { return a->size < b->size; });
    else
        std::stable_sort(shown.begin(), shown.end(),
                         [](const HouseInfoPtr &a, const HouseInfoPtr &b) { return a->value < b->value; });
    {
        // Keeps the table's signals quiet while rows are half filled; the block ends before the
        // first row is selected.
        const QSignalBlocker blocker(tableWidget);
        tableWidget->setRowCount(int(shown.size()));
        for (int row = 0; row < int(shown.size()); ++row) {
            const houseInfo &house = *shown[size_t(row)];
            QTableWidgetItem *name = HouseWindowParts::TextItem(house.name);
            // The id is stored as int and cast back in SelectedHouse, which restores large values
            // too: 3000000000 is held as -1294967296 and becomes 3000000000 again.
            name->setData(RowTable::IdRole, int(house.id));
            tableWidget->setItem(row, 0, name);
            tableWidget->setItem(row, 1, new QTableWidgetItem(QString::number(house.size)));
        }
    }
    if (tableWidget->rowCount() > 0) {
        // Signals are on again, so this can fire the current-item slot, which fills the details
        // and draws the preview. An empty list skips it and leaves the details cleared.
        tableWidget->setCurrentCell(0, 0);
        tableWidget->selectRow(0);
    }
}

// Gives null when no row is current, the row has no item, or its id is not in m_houses, so callers
// must test the result. Reading the id from column 0 makes it independent of the sort order and of
// the column clicked.
HouseInfoPtr dlg_house::SelectedHouse() const
{
    const int row = tableWidget->currentRow();
    if (row < 0)
        return nullptr;
    const QTableWidgetItem *item = tableWidget->item(row, 0);
    if (!item)
        return nullptr;
    return m_houses.value(std::uint32_t(item->data(RowTable::IdRole).toInt()));
}

void dlg_house::on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    // Off until a house has been found and drawn. Turning it on again at the end also revives the
    // button after on_pb_map_clicked has disabled it.
    pb_map->setEnabled(false);
    ClearDetails();
    if (!current)
        return;
    const HouseInfoPtr house = SelectedHouse();
    if (!house)
        return;
    lbl_house_name_value->setText(house->name);
    lbl_house_town_value->setText(HouseTownNames::Name(house->town));
    lbl_house_size_value->setText(QString::number(house->size));
    lbl_house_floors_value->setText(QString::number(house->floors));
    lbl_house_rent_value->setText(QStringLiteral("%L1").arg(house->rent));
    lbl_house_value_value->setText(QStringLiteral("%L1").arg(house->value));
    lbl_house_owner_name_value->setText(house->owner);
    lbl_house_owners_name_value->setText(QString::number(house->occupancy));
    pb_add_mark->setEnabled(true);
    // A house can be bought only if nobody occupies it and the owner is blank. An owner of spaces
    // counts as blank, but an occupancy of 1 keeps the button off even then.
    pb_action->setEnabled(house->occupancy == 0 && house->owner.trimmed().isEmpty());
    DrawPreview(*house);
    pb_map->setEnabled(true);
}

// Turns both action buttons off along with the texts, so neither is offered while no house backs
// the details; the selection slot enables them again.
void dlg_house::ClearDetails()
{
    for (QLabel *label : {lbl_house_name_value, lbl_house_town_value, lbl_house_size_value, lbl_house_floors_value,
                          lbl_house_rent_value, lbl_house_value_value, lbl_house_owner_name_value})
        label->clear();
    pb_add_mark->setEnabled(false);
    pb_action->setEnabled(false);
}

void dlg_house::DrawPreview(const houseInfo &house)
{
    HousePreview::PaintInto(lbl_map, house.previewCentre, house.tiles, HouseWindowParts::kHouseArea);
    // Goes up with every preview painted, even when the picture comes out the same.
    ++m_previewRevision;
}

// Repaints the selected house without touching the selection or the details; with nothing selected
// it does nothing.
void dlg_house::RefreshPreview()
{
    if (const HouseInfoPtr house = SelectedHouse())
        DrawPreview(*house);
}

// When the time is up the timer empties the text but leaves the label visible. An empty text
// removes the current message at once.
void dlg_house::ShowMessage(const QString &text)
{
    lbl_alert->setText(text);
    lbl_alert->show();
    m_alertTimer->start(kMessageMs);
}

QString dlg_house::GetMessage() const { return lbl_alert->text(); }

void dlg_house::on_cbx_show_houses_stateChanged(int) { RebuildTable(); }
void dlg_house::on_cbx_town_filter_currentIndexChanged(int) { RebuildTable(); }
// The radio slots use clicked, not toggled: toggled would fire for the button going off as well as
// the one coming on, and rebuild the table twice.
void dlg_house::on_rbt_name_clicked(bool) { RebuildTable(); }
void dlg_house::on_rbt_size_clicked(bool) { RebuildTable(); }
void dlg_house::on_rbt_value_clicked(bool) { RebuildTable(); }

void dlg_house::on_pb_action_clicked()
{
    if (!GameWindowHost::Current() || !GameState::Current())
        return;
    // Clears the message of an earlier attempt, so that it is not read as the result of this one.
    ShowMessage(QString());
    const HouseInfoPtr house = SelectedHouse();
    if (!house)
        return;
    // Checked before asking: with 4999 gold a house of value 5000 ends in the alert, while exactly
    // 5000 goes on to the question.
    if (PlayerSession::Instance().gold < std::uint64_t(house->value)) {
        ShowMessage(HouseWindowParts::Text(kTooLittleGold));
        return;
    }
    if (!g_messageBox)
        return;
    // Only the id is kept, because the list may be replaced while the question is open.
    m_askedHouse = house->id;
    dlg_messagebox::Ask(this, &dlg_house::slot_messagebox_house_action, HouseWindowParts::Text(kQuestionTitle),
                        HouseWindowParts::Text(kBuyQuestion), int(MESSAGEBOX_BUTTON::YES) | int(MESSAGEBOX_BUTTON::NO),
                        int(MESSAGEBOX_BUTTON::NO));
}

void dlg_house::slot_messagebox_house_action(MESSAGEBOX_BUTTON button)
{
    dlg_messagebox::Release();
    const std::uint32_t asked = m_askedHouse;
    // Reset before any return, so a no leaves no id behind for a later answer.
    m_askedHouse = 0;
    if (button != MESSAGEBOX_BUTTON::YES)
        return;
    // A list rebuilt under the question may have another house selected.
    const HouseInfoPtr house = SelectedHouse();
    // If house 12 was asked about and 15 is now selected, nothing is sent, and the player has to
    // click again.
    if (house && house->id == asked)
        GameConnection::Instance().SendHouseAction(house->id);
}

void dlg_house::on_pb_map_clicked()
{
    const HouseInfoPtr house = SelectedHouse();
    if (!house)
        return;
    GameConnection::Instance().SendHouseShowMap(house->id);
    // Stays off until the selection slot runs again, so repeated clicks do not send the same
    // request.
    pb_map->setEnabled(false);
}

void dlg_house::on_pb_add_mark_clicked()
{
    // The mark goes to the house's own mark position, a separate field from the centre used for
    // the preview.
    if (const HouseInfoPtr house = SelectedHouse())
        HouseWindowParts::AddMark(house->markPosition, house->name);
}

void dlg_house::on_pb_close_clicked() { Close(); }

void dlg_house::Close() { CloseGameWindow(this, WindowId::House); }

bool dlg_house::event(QEvent *e)
{
    // Caught before QDialog sees the key, as its own handling of Escape would call reject(). This
    // way Escape and the close button both leave through Close.
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}
