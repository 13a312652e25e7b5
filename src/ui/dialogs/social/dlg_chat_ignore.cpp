/*
 * Lets the player edit the chat ignore settings in widgets and writes them to GameState::settings
 * in one go. The constructor builds the form, takes the captions from the game state and calls
 * Load, which copies the stored names and switches into the table and check boxes. Adding and
 * deleting touch table rows alone; on_pb_apply_clicked reads the widgets back into the settings
 * and closes. The button slots are bound by object name, so the names given in SetupForm must
 * match the slot names. Both close buttons and Escape end in Close.
 */
#include "ui/dialogs/social/dlg_chat_ignore.h"

#include "core/GameState.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/WholeCharacters.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kBackgroundImage = 936;

const char *const kCheckStyle =
    "QCheckBox { color: rgb(230, 230, 230); }"
    "QCheckBox::indicator:unchecked { image: url(:/imagens/check_box_uncheck.png); }"
    "QCheckBox::indicator:checked { image: url(:/imagens/check_box_checked.png); }";
const char *const kTableStyle =
    "QTableWidget { color: white; background: transparent; border: none;"
    " selection-color: white; selection-background-color: transparent; }"
    "QTableWidget::item:selected { color: white; background-color: rgba(21, 21, 21, 180); }";

QCheckBox *CheckBox(QWidget *parent, const char *name)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setStyleSheet(QLatin1String(kCheckStyle));
    return box;
}

// The size is only a lower bound, so the layout may still widen a button whose caption needs more
// room.
GameBtn *Button(QWidget *parent, const char *name, const QSize &least)
{
    auto *button = new GameBtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(least);
    // Return in the name, the list or a switch presses no button: only a
    // click adds or deletes a name, stores the list or closes the window.
    button->setAutoDefault(false);
    return button;
}

} // namespace

dlg_chat_ignore::dlg_chat_ignore(QWidget *parent) : QDialog(parent)
{
    // The form comes first: the captions below and Load write straight through the widget
    // pointers, which are null until SetupForm has run.
    SetupForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // Gives the window an alpha channel, which paintEvent needs for its partly transparent
    // background.
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    // Without a game state the window still opens, but its captions stay empty.
    if (const GameState *state = GameState::Current()) {
        lbl_title->setText(state->GetText(3742));
        cbx_active->setText(state->GetText(3743));
        lbl_ignore_chars->setText(state->GetText(3744));
        pb_add->setText(state->GetText(115));
        pb_del->setText(state->GetText(116));
        cbx_private->setText(state->GetText(3745));
        cbx_friends->setText(state->GetText(3746));
        pb_apply->setText(state->GetText(146));
        pb_close_2->setText(state->GetText(147));
    }
    Load();
    FormParts::CentreOver(this, parent);
}

dlg_chat_ignore::~dlg_chat_ignore() = default;

void dlg_chat_ignore::SetupForm()
{
    setObjectName(QStringLiteral("dlg_chat_ignore"));
    resize(258, 462);
    setMinimumSize(258, 462);

    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setFixedHeight(22);
    pb_move = FormParts::Mover(widget, "pb_move", QRect(0, 0, 252, 22), this);
    lbl_title = new QLabel(widget);
    lbl_title->setObjectName(QStringLiteral("lbl_title"));
    lbl_title->setGeometry(0, 3, 252, 16);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    // The title lies over pb_move, which was created before it. Letting the mouse through keeps
    // the strip draggable where the text is.
    lbl_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    pb_close = FormParts::CloseButton(widget, "pb_close", QRect(234, 3, 11, 11));

    cbx_active = CheckBox(this, "cbx_active");
    lbl_ignore_chars = new QLabel(this);
    lbl_ignore_chars->setObjectName(QStringLiteral("lbl_ignore_chars"));
    lbl_ignore_chars->setStyleSheet(QStringLiteral("color: white;"));

    le_char_name = new QLineEdit(this);
    le_char_name->setObjectName(QStringLiteral("le_char_name"));
    WholeCharacters::Limit(le_char_name, 20);
    le_char_name->setAlignment(Qt::AlignRight);
    // Transparent, with a thin rim so the field can be found.
    le_char_name->setStyleSheet(
        QStringLiteral("QLineEdit { color: white; background: transparent; border: 1px solid rgb(96, 76, 70); }"));
    pb_add = Button(this, "pb_add", QSize(50, 23));
    pb_del = Button(this, "pb_del", QSize(50, 23));

    tableWidget = new QTableWidget(this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setColumnCount(1);
    tableWidget->setColumnWidth(0, 200);
    tableWidget->verticalHeader()->setDefaultSectionSize(26);
    tableWidget->horizontalHeader()->setVisible(false);
    tableWidget->verticalHeader()->setVisible(false);
    tableWidget->setShowGrid(false);
    // Rows change only through the add and delete buttons; a name can't be retyped in place.
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One row at most is selected, which is why on_pb_del_clicked looks at the first selected row
    // alone.
    tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidget->setStyleSheet(QLatin1String(kTableStyle));

    cbx_private = CheckBox(this, "cbx_private");
    cbx_friends = CheckBox(this, "cbx_friends");
    pb_apply = Button(this, "pb_apply", QSize(75, 23));
    pb_close_2 = Button(this, "pb_close_2", QSize(75, 23));

    auto *nameRow = new QHBoxLayout();
    nameRow->addWidget(le_char_name, 1);
    nameRow->addWidget(pb_add);
    nameRow->addWidget(pb_del);
    auto *buttonRow = new QHBoxLayout();
    buttonRow->addStretch(1);
    buttonRow->addWidget(pb_apply);
    buttonRow->addWidget(pb_close_2);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(3, 0, 3, 9);
    column->addWidget(widget);
    auto *body = new QVBoxLayout();
    body->setContentsMargins(9, 6, 9, 0);
    body->addWidget(cbx_active);
    body->addWidget(lbl_ignore_chars);
    body->addLayout(nameRow);
    // The table has the only stretch in this column, so it takes the spare height when the window
    // grows.
    body->addWidget(tableWidget, 1);
    body->addWidget(cbx_private);
    body->addWidget(cbx_friends);
    body->addLayout(buttonRow);
    column->addLayout(body, 1);

    // Must stay last: it searches the existing children by object name, and a button created after
    // it would have no slot connected.
    QMetaObject::connectSlotsByName(this);
}

void dlg_chat_ignore::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Source mode replaces the pixels instead of blending, so the alpha of the image or of the
    // fill colour becomes the alpha of the window itself.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (Skin::Image(kBackgroundImage))
        Skin::DrawStretched(p, rect(), kBackgroundImage);
    else  // a see-through window would be lost over the game view
        p.fillRect(rect(), QColor(30, 25, 32, 235));
}

// Clears the rows before anything else, so a second call replaces the names instead of appending
// them again. Without a window host or game state the table stays empty and the switches keep
// their current state.
void dlg_chat_ignore::Load()
{
    const GameState *state = GameState::Current();
    tableWidget->setRowCount(0);
    if (!GameWindowHost::Current() || !state)
        return;
    cbx_active->setChecked(state->settings.ignoreActive);
    cbx_private->setChecked(state->settings.ignorePrivate);
    cbx_friends->setChecked(state->settings.ignoreFriendsExempt);
    for (const QString &name : state->settings.ignoreList)
        AddRow(name);
}

void dlg_chat_ignore::AddRow(const QString &name)
{
    const int row = tableWidget->rowCount();
    tableWidget->insertRow(row);
    auto *item = new QTableWidgetItem(name);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The table takes ownership of the item, so it is freed with its row.
    tableWidget->setItem(row, 0, item);
}

// The name goes in trimmed and in lower case: " Bob " becomes the row "bob". It reaches the
// settings only on apply.
void dlg_chat_ignore::on_pb_add_clicked() { AddRow(le_char_name->text().trimmed().toLower()); }

// With no row selected this does nothing.
void dlg_chat_ignore::on_pb_del_clicked()
{
    const QModelIndexList selected = tableWidget->selectionModel()->selectedRows();
    if (!selected.isEmpty())
        tableWidget->removeRow(selected.first().row());
}

// Checks the same two conditions as Load. If either fails, nothing is stored and the window stays
// open.
void dlg_chat_ignore::on_pb_apply_clicked()
{
    GameState *state = GameState::Current();
    if (!GameWindowHost::Current() || !state)
        return;
    state->settings.ignoreActive = cbx_active->isChecked();
    state->settings.ignorePrivate = cbx_private->isChecked();
    state->settings.ignoreFriendsExempt = cbx_friends->isChecked();
    QStringList names;
    for (int row = 0; row < tableWidget->rowCount(); ++row) {
        // A cell without an item yields a null pointer; it is stored as an empty string so that
        // the loop never dereferences it.
        const QTableWidgetItem *item = tableWidget->item(row, 0);
        names << (item ? item->text() : QString());
    }
    // The list is replaced whole, in row order, which is how deleted rows disappear from the
    // settings.
    state->settings.ignoreList = names;
    Close();
}

void dlg_chat_ignore::on_pb_close_clicked() { Close(); }

void dlg_chat_ignore::on_pb_close_2_clicked() { Close(); }

void dlg_chat_ignore::Close() { CloseGameWindow(this, WindowId::ChatIgnore); }

// Escape is caught before QDialog sees it, because QDialog would reject the dialog by itself and
// bypass Close.
bool dlg_chat_ignore::event(QEvent *event)
{
    if (FormParts::IsEscape(event)) {
        Close();
        return true;
    }
    return QDialog::event(event);
}
