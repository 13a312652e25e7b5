/*
 * Shows the player's friend list as a table of row widgets and turns clicks into server requests
 * or a visit to the entry editor. The constructor builds the form once; Rebuild then sorts the
 * game state's list, makes a row for each entry that passes the offline filter and sets the
 * buttons anew. Accept, delete and edit start from CurrentRow, so they act on the table's current
 * row. UpdateEntry changes a row in place. Rebuild replaces the row widgets, so a pointer to one
 * must not be kept across it.
 */
#include "ui/dialogs/social/dlg_vip.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/social/VipItem.h"
#include "ui/dialogs/social/dlg_add_vip.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/ResizeButton.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/Skin.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Handed to SendVipAction as its last argument, so the numbers belong to the request and cannot be
// renumbered here alone.
enum VipAction : uint8_t { Accept = 2, Remove = 4 };
// Values of an entry's relation. A waiting request is the one kind that can be accepted; it sorts
// above the friends and stays listed whatever its online state.
constexpr uint8_t kWaitingRequest = 1;
constexpr uint8_t kFriend = 2;

const char *const kCheckStyle =
    "QCheckBox { color: rgb(230, 230, 230); }"
    "QCheckBox::indicator:unchecked { image: url(:/imagens/check_box_uncheck.png); }"
    "QCheckBox::indicator:checked { image: url(:/imagens/check_box_checked.png); }";

// The object name matters beyond styling: connectSlotsByName pairs it with the on_<name>_clicked
// slot, so a changed name silently unhooks the button.
QPushButton *IconButton(QWidget *parent, const char *name, int image)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(28, 28);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    button->setIcon(Skin::Icon(image));
    button->setIconSize(QSize(28, 28));
    return button;
}

} // namespace

dlg_vip::dlg_vip(QWidget *parent) : QDialog(parent)
{
    // Comes first because the texts below are set on widgets made here. With no game state the
    // title and tool tips stay empty, but the window still works as a form.
    SetupForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    if (const GameState *state = GameState::Current()) {
        lbl_title->setText(state->GetText(138));
        pb_add->setToolTip(PlainToolTip(state->GetText(115)));
        pb_edit->setToolTip(PlainToolTip(state->GetText(2503)));
        pb_accept->setToolTip(PlainToolTip(state->GetText(2079)));
        pb_del->setToolTip(PlainToolTip(state->GetText(116)));
    }
}

dlg_vip::~dlg_vip() = default;

void dlg_vip::SetupForm()
{
    setObjectName(QStringLiteral("dlg_vip"));
    resize(206, 350);
    setMinimumSize(206, 200);
    // Minimum and maximum width are equal, so resizing changes the height alone.
    setMaximumWidth(206);

    auto *strip = new QWidget(this);
    strip->setFixedHeight(22);
    pb_move = FormParts::Mover(strip, "pb_move", QRect(0, 0, 206, 22), this);
    lbl_title = new QLabel(strip);
    lbl_title->setObjectName(QStringLiteral("lbl_title"));
    lbl_title->setGeometry(0, 3, 206, 16);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setFont(Skin::AppFont(75, 8));
    lbl_title->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    // The title lies over the mover and spans its width; letting the mouse through keeps the
    // window draggable by its caption.
    lbl_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    pb_close = FormParts::CloseButton(strip, "pb_close", QRect(189, 5, 11, 11));

    tableWidget = new QTableWidget(this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setColumnCount(1);
    // The 206 pixels of the window less the layout's margins of 3 on either side.
    tableWidget->setColumnWidth(0, 200);
    tableWidget->verticalHeader()->setMinimumSectionSize(18);
    tableWidget->verticalHeader()->setDefaultSectionSize(18);
    RowTable::Apply(tableWidget, QAbstractItemView::ExtendedSelection);
    tableWidget->setFocusPolicy(Qt::NoFocus);
    // Mouse events of a table arrive at its viewport, so a filter on the table itself would not
    // see them.
    tableWidget->viewport()->installEventFilter(this);
    // The rows paint their own look, selected or not; without a selection
    // colour of its own the table would lay the style's highlight under them.
    tableWidget->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; border: none;"
                                              " selection-background-color: transparent; }"
                                              "QTableWidget::item:selected { background: transparent; }")
                               + QLatin1String(Skin::VerticalScrollBarStyle()));

    chb_show_off = new QCheckBox(QStringLiteral("Show offline"), this);
    chb_show_off->setObjectName(QStringLiteral("chb_show_off"));
    chb_show_off->setStyleSheet(QLatin1String(kCheckStyle));
    chb_show_off->setFont(Skin::AppFont(50, 8));
    // The window lets the game keys through; Space is the game's, not the
    // box's, though the box would take the focus when the window comes up.
    chb_show_off->setFocusPolicy(Qt::NoFocus);
    pb_add = IconButton(this, "pb_add", 707);
    pb_edit = IconButton(this, "pb_edit", 709);
    pb_accept = IconButton(this, "pb_accept", 397);
    pb_del = IconButton(this, "pb_del", 708);
    // No row is current yet; the selection handler enables these two once one is.
    pb_accept->setEnabled(false);
    pb_del->setEnabled(false);
    pb_resize = new ResizeButton(this);
    pb_resize->setObjectName(QStringLiteral("pb_resize"));
    pb_resize->setFixedHeight(5);
    pb_resize->setFlat(true);
    pb_resize->setFocusPolicy(Qt::NoFocus);
    pb_resize->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    pb_resize->target = this;

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(2);
    buttons->addWidget(pb_add);
    buttons->addWidget(pb_edit);
    buttons->addWidget(pb_accept);
    buttons->addWidget(pb_del);
    buttons->addStretch(1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(3, 0, 3, 0);
    column->setSpacing(2);
    column->addWidget(strip);
    column->addWidget(tableWidget, 1);
    column->addWidget(chb_show_off);
    column->addLayout(buttons);
    column->addWidget(pb_resize);

    // Must follow the creation and naming of the widgets, as it looks up children by object name
    // at the moment of the call.
    QMetaObject::connectSlotsByName(this);
}

// Orders by three keys: entries that are not accepted friends, then friends; within each group
// those online first; then the name. A request from "Zed" thus precedes an online friend "amy",
// who precedes an offline friend "Bob". With equal states "Zoe" comes before "amy", since capitals
// have lower code units.
void dlg_vip::Sort(std::vector<VipEntry> &friends)
{
    std::sort(friends.begin(), friends.end(), [](const VipEntry &a, const VipEntry &b) {
        const bool aFriend = a.relation == kFriend;
        const bool bFriend = b.relation == kFriend;
        if (aFriend != bFriend)
            return !aFriend;
        const bool aOnline = a.online == 1;
        const bool bOnline = b.online == 1;
        if (aOnline != bOnline)
            return aOnline;
        return a.name < b.name;  // UTF-16 code units, case-sensitive
    });
}

// Sorts the game state's own vector, not a copy, so its order changes for other readers too.
// Without a game state the old rows stay as they are.
void dlg_vip::Rebuild()
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    // The server rebuilds the list whenever a friend comes or goes: the
    // player scrolling it keeps the place.
    const int scrolled = tableWidget->verticalScrollBar()->value();
    RowTable::Clear(tableWidget);
    Sort(state->friends);
    const bool showOffline = chb_show_off->isChecked();
    for (const VipEntry &v : state->friends) {
        // Hides accepted friends alone: a request from someone offline must remain visible to be
        // answered.
        if (!showOffline && v.relation == kFriend && v.online == 0)
            continue;
        const int row = tableWidget->rowCount();
        tableWidget->insertRow(row);
        // The empty item looks redundant under the cell widget, but CurrentRow tests
        // currentItem(); without it no row would count as current and the buttons would stay
        // disabled.
        tableWidget->setItem(row, 0, new QTableWidgetItem());
        auto *item = new VipItem(tableWidget);
        item->name = v.name;
        item->relation = v.relation;
        item->online = v.online;
        item->description = v.description;
        item->mark = v.mark;
        item->setToolTip(PlainToolTip(v.description));
        // The table takes ownership of the row widget and deletes it with the row.
        tableWidget->setCellWidget(row, 0, item);
    }
    // If the list has become shorter, the scroll bar limits the old value to its new range.
    tableWidget->verticalScrollBar()->setValue(scrolled);
    // Called directly so that the buttons match the new rows even if the table signals no
    // selection change.
    on_tableWidget_itemSelectionChanged();
}

// Matches the name exactly, case included, and does nothing when no row has it, as with a hidden
// offline friend. Only the row widget is changed here, not the game state's entry.
void dlg_vip::UpdateEntry(const QString &name, const QString &description, uint8_t mark)
{
    for (int row = 0; row < tableWidget->rowCount(); ++row)
        if (auto *item = qobject_cast<VipItem *>(tableWidget->cellWidget(row, 0)); item && item->name == name) {
            item->description = description;
            item->mark = mark;
            item->update();
            return;
        }
}

// Gives the current row, which is a single one even when extended selection marks several; the
// buttons therefore handle one entry per click. Null when the table has no current item.
VipItem *dlg_vip::CurrentRow() const
{
    const int row = tableWidget->currentRow();
    return row < 0 || !tableWidget->currentItem() ? nullptr : qobject_cast<VipItem *>(tableWidget->cellWidget(row, 0));
}

void dlg_vip::on_tableWidget_itemSelectionChanged()
{
    // Both are switched off before the checks, so the early return leaves neither enabled for a
    // row that is gone.
    pb_del->setEnabled(false);
    pb_accept->setEnabled(false);
    const VipItem *row = CurrentRow();
    const GameState *state = GameState::Current();
    if (!row || !state)
        return;
    pb_del->setEnabled(true);
    // The relation comes from the game state by name, not from the row, whose copy dates from the
    // last rebuild.
    pb_accept->setEnabled(state->FindVipEntry(row->name).relation == kWaitingRequest);
}

void dlg_vip::on_pb_accept_clicked()
{
    const VipItem *row = CurrentRow();
    const GameState *state = GameState::Current();
    // Tested again at the click, because the entry may have changed since the button was enabled.
    if (row && state && state->FindVipEntry(row->name).relation == kWaitingRequest)
        GameConnection::Instance().SendVipAction(row->name, QString(), 0, Accept);
}

// Takes any relation, so it turns down a waiting request as well as dropping a friend. The row is
// left in place here.
void dlg_vip::on_pb_del_clicked()
{
    if (const VipItem *row = CurrentRow())
        GameConnection::Instance().SendVipAction(row->name, QString(), 0, Remove);
}

void dlg_vip::on_pb_add_clicked()
{
    GameWindowHost *host = GameWindowHost::Current();
    if (!host)
        return;
    GameWindowHost &w = *host;
    w.ShowWindow(WindowId::AddVip, true, true);
    // The pointer is read after ShowWindow, not before, so that a window made by that call is
    // found.
    if (w.addVipWindow) {
        w.addVipWindow->SetAddMode();
        w.addVipWindow->show();
    }
}

void dlg_vip::on_pb_edit_clicked()
{
    const VipItem *row = CurrentRow();
    GameWindowHost *host = GameWindowHost::Current();
    if (!row || !host)
        return;
    // Copied before another window is shown, so that filling the editor does not depend on the row
    // widget still being there.
    const QString name = row->name;
    const QString description = row->description;
    const uint8_t mark = row->mark;
    GameWindowHost &w = *host;
    w.ShowWindow(WindowId::AddVip, true, true);
    if (w.addVipWindow) {
        w.addVipWindow->SetEditMode(name, description, mark);
        w.addVipWindow->show();
    }
}

// The box has already toggled when its clicked signal arrives, so Rebuild reads the new state.
void dlg_vip::on_chb_show_off_clicked()
{
    Rebuild();
    update();
}

void dlg_vip::on_pb_close_clicked() { CloseGameWindow(this, WindowId::Vip); }

bool dlg_vip::event(QEvent *event)
{
    // Caught ahead of QDialog, whose own Escape handling would reject the dialog without going
    // through the window manager.
    if (FormParts::IsEscape(event)) {
        on_pb_close_clicked();
        return true;
    }
    return QDialog::event(event);
}

bool dlg_vip::eventFilter(QObject *watched, QEvent *event)
{
    // A press that slides onto another row before its release would make
    // that row the one delete and edit act on, while the highlight stays
    // where the press was: only a press chooses a row.
    if (watched == tableWidget->viewport() && event->type() == QEvent::MouseMove
        && static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton)
        return true;
    return QDialog::eventFilter(watched, event);
}

void dlg_vip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Source mode writes the colour with its alpha instead of blending it, so the translucent
    // window gets exactly 153 of 255, or 60 per cent opacity. The frame needs SourceOver again to
    // blend its edges over that.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), QColor(0, 0, 0, 153));
    p.fillRect(QRect(0, 0, width(), 21), QColor(80, 50, 50));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Skin::PaintFrame(p, rect());
}
