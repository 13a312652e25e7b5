/*
 * Lets the player tie a hotkey slot to a spell or an item and to a key or mouse button. Open
 * copies the stored hotkey into member fields and fills the list; selecting a row there refills
 * the level and use boxes through the currentItemChanged handler. Key and mouse events on the
 * watched widgets pass through eventFilter, and Capture keeps the new binding in the members only.
 * Nothing reaches the Hotkey object until the confirm or clean handler writes it, saves, and
 * closes through the WindowManager. The order inside Open and the list methods matters, because
 * the boxes can only show a saved value once the selected row has filled them.
 */
#include "ui/main/dlg_hotkey_config.h"

#include "core/GameState.h"
#include "data/ImageArchive.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "platform/HeldKeys.h"
#include "platform/VirtualKeys.h"
#include "settings/Binding.h"
#include "settings/HotkeySets.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

constexpr int kBackgroundImage = 195;
// Data role under which the column 0 item of a spell row carries the spell id. The row made by
// ListItem has no such data, so the id is read only while the spell list is showing.
constexpr int kSpellIdRole = Qt::UserRole + 1;
// Text id of the notice shown in lbl_alert when a captured binding is already in use.
constexpr int kTakenText = 145;

// The use modes in the order they are offered, with their text ids.
struct UseMode
{
    // A single bit, tested against the masks in SpellType::value5 and ItemType::useMode, and also
    // the value stored in Hotkey::usage.
    uint8_t code;
    uint32_t textId;
};
// Read only by UseModeText. The currentItemChanged handler walks its own lists of codes, so a new
// mode needs an entry here and a place there.
constexpr UseMode kUseModes[] = {{1, 210}, {2, 211}, {4, 212}, {8, 209}};

// Gives 0 for a code outside the table, such as a usage of 0; Open takes that as a sign to leave
// the use box on its first entry.
uint32_t UseModeText(uint8_t code)
{
    for (const UseMode &m : kUseModes)
        if (m.code == code)
            return m.textId;
    return 0;
}

MainWindow *Main() { return MainWindow::Instance(); }

// Null while there is no main window or it has no game state, and the handlers then do nothing. A
// non-null result also proves that Main() is not null, which is why the clean and confirm handlers
// test only the state before using both.
GameState *State()
{
    MainWindow *main = Main();
    return main ? main->GetGameState() : nullptr;
}

const char *const kLabelStyle = "color: rgb(230, 230, 230);";
const char *const kRadioStyle =
    "QRadioButton { color: rgb(230, 230, 230); }\n"
    "QRadioButton::indicator:unchecked { image: url(:/imagens/radio_uncheck.png); }\n"
    "QRadioButton::indicator:checked { image: url(:/imagens/radio_checked.png); }";
const char *const kKeyFieldStyle =
    "QLineEdit { color: rgb(255, 255, 255); background-color: transparent; border: 1px solid; "
    "border-top-color: rgb(32, 32, 32); border-left-color: rgb(32, 32, 32); "
    "border-bottom-color: rgb(58, 58, 58); border-right-color: rgb(58, 58, 58); }";
const char *const kComboStyle =
    "QComboBox { color: rgb(230, 230, 230); background-color: rgb(90, 90, 90); border: none; }\n"
    "QComboBox QAbstractItemView { color: rgb(230, 230, 230); background-color: rgb(90, 90, 90); }";
const char *const kTableStyle =
    "QTableWidget { border: none; outline: none; background: transparent; color: rgb(180, 180, 180); "
    "selection-background-color: transparent; }\n"
    "QTableWidget::item { color: rgb(180, 180, 180); }\n"
    "QTableWidget::item:selected { color: rgb(250, 250, 250); "
    "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(60, 60, 60), stop:1 transparent); }\n";
const char *const kGreyButtonStyle =
    "QPushButton{ color: rgb(230, 230, 230); border: none; outline: none; margin: 0px; padding: 0px; "
    "background-color: rgb(90, 90, 90); }\n"
    "QPushButton:pressed{ background-color: rgb(60, 60, 60); }";

// Starts from the widget's own font, so the family is kept and only weight and size change.
QFont SmallBold(const QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    f.setPointSize(8);
    return f;
}

using FormParts::Make;

QLabel *SmallLabel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = Make<QLabel>(parent, name, geometry);
    label->setFont(SmallBold(label));
    label->setStyleSheet(QLatin1String(kLabelStyle));
    return label;
}

QComboBox *Combo(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *combo = Make<QComboBox>(parent, name, geometry);
    combo->setFont(SmallBold(combo));
    combo->setStyleSheet(QLatin1String(kComboStyle));
    return combo;
}

QRadioButton *Radio(QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    auto *radio = Make<QRadioButton>(parent, name, geometry);
    radio->setFont(SmallBold(radio));
    radio->setStyleSheet(QLatin1String(kRadioStyle));
    radio->setText(text);
    return radio;
}

// Turning autoDefault off keeps QDialog from making one of these buttons its default for Enter;
// the Enter key is handled in eventFilter instead.
GameBtn *GreyButton(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *button = Make<GameBtn>(parent, name, geometry);
    button->setStyleSheet(QLatin1String(kGreyButtonStyle));
    button->setAutoDefault(false);
    return button;
}

// A 28 x 28 picture for the list's first column.
QLabel *Picture(const QPixmap &pixmap)
{
    // Created without a parent because setCellWidget takes ownership when the caller places it in
    // the table.
    auto *label = new QLabel();
    label->setFixedSize(28, 28);
    label->setAlignment(Qt::AlignCenter);
    // A missing picture gives an empty label of the same size. Otherwise the longer side becomes
    // 28 and the proportions stay: a 64 x 32 image is drawn as 28 x 14.
    if (!pixmap.isNull())
        label->setPixmap(pixmap.scaled(28, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return label;
}

bool IsLoneModifier(int key) { return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt; }

} // namespace

dlg_hotkey_config::dlg_hotkey_config(QWidget *parent) : QDialog(parent)
{
    // Has to come first, since the lines below use the widgets it creates.
    SetupForm();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setModal(true);
    pb_move->target = this;
    // The level and use boxes keep the keyboard after a choice: watched
    // too, a key pressed there binds the key instead of choosing an entry.
    for (QWidget *w : std::initializer_list<QWidget *>{let_key, tableWidget, pb_clean, pb_confirm, pb_close,
                                                        rbt_spell, rbt_item, cbx_level, cbx_usage, this})
        w->installEventFilter(this);
    SetTexts();

    connect(pb_close, &QPushButton::clicked, this, &dlg_hotkey_config::on_pb_close_clicked);
    // The radios are connected through clicked, which fires for the user but not for setChecked.
    // ListSpells and ListItem can therefore set the radios themselves without being called again.
    connect(rbt_spell, &QRadioButton::clicked, this, &dlg_hotkey_config::on_rbt_spell_clicked);
    connect(rbt_item, &QRadioButton::clicked, this, &dlg_hotkey_config::on_rbt_item_clicked);
    connect(tableWidget, &QTableWidget::currentItemChanged, this,
            &dlg_hotkey_config::on_tableWidget_currentItemChanged);
    connect(pb_clean, &QPushButton::clicked, this, &dlg_hotkey_config::on_pb_clean_clicked);
    connect(pb_confirm, &QPushButton::clicked, this, &dlg_hotkey_config::on_pb_confirm_clicked);
}

dlg_hotkey_config::~dlg_hotkey_config() = default;

void dlg_hotkey_config::SetupForm()
{
    setObjectName(QStringLiteral("dlg_hotkey_config"));
    resize(310, 480);

    lbl_background = Make<QLabel>(this, "lbl_background", QRect(0, 0, 310, 480));
    if (const QImage *background = ImageArchive::Instance().GetImage(kBackgroundImage))
        lbl_background->setPixmap(QPixmap::fromImage(*background));

    wgt_top = Make<QWidget>(this, "wgt_top", QRect(9, 5, 292, 21));
    lbl_title = Make<StrokeLabel>(wgt_top, "lbl_title", QRect(0, 0, 292, 20));
    QFont titleFont = lbl_title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(10);
    lbl_title->setFont(titleFont);
    lbl_title->setStyleSheet(QLatin1String(kLabelStyle));
    lbl_title->setAlignment(Qt::AlignCenter);
    pb_close = Make<QPushButton>(wgt_top, "pb_close", QRect(281, 2, 11, 11));
    pb_close->setFlat(true);
    pb_close->setAutoDefault(false);
    pb_close->setIcon(QIcon(QStringLiteral(":/imagens/close_icon.png")));
    pb_close->setIconSize(QSize(11, 11));
    pb_move = Make<MoveButton>(wgt_top, "pb_move", QRect(0, 0, 292, 21));
    pb_move->setAutoDefault(false);
    pb_move->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: transparent; color: transparent; border: none; outline: none; "
        "margin: 0px; padding: 0px; }"));
    // pb_move spans the whole title strip and was created after pb_close, so it lies on top of it.
    // Without this raise the close button would get no clicks.
    pb_close->raise();

    lbl_key = SmallLabel(this, "lbl_key", QRect(12, 43, 36, 16));
    let_key = Make<QLineEdit>(this, "let_key", QRect(53, 42, 120, 18));
    let_key->setReadOnly(true);
    // The field is an output only: Open and Capture write its text. It never takes the keyboard,
    // so key capture goes through the other watched widgets, while mouse buttons are captured by
    // clicking on this field.
    let_key->setFocusPolicy(Qt::NoFocus);
    let_key->setAlignment(Qt::AlignCenter);
    let_key->setFont(SmallBold(let_key));
    let_key->setStyleSheet(QLatin1String(kKeyFieldStyle));
    let_key->setToolTip(QStringLiteral("MOUSE3 / MOUSE4 / MOUSE5"));
    let_key->setContextMenuPolicy(Qt::NoContextMenu);
    rbt_spell = Radio(this, "rbt_spell", QRect(191, 42, 58, 17), QStringLiteral("Spell"));
    rbt_item = Radio(this, "rbt_item", QRect(253, 42, 51, 17), QStringLiteral("Item"));
    lbl_alert = Make<QLabel>(this, "lbl_alert", QRect(9, 61, 291, 16));
    lbl_alert->setFont(SmallBold(lbl_alert));
    lbl_alert->setStyleSheet(QStringLiteral("color: rgb(230, 0, 0);"));
    lbl_alert->setTextFormat(Qt::PlainText);

    tableWidget = Make<QTableWidget>(this, "tableWidget", QRect(3, 85, 305, 312));
    tableWidget->setColumnCount(2);
    tableWidget->setColumnWidth(0, 32);
    tableWidget->setColumnWidth(1, 230);
    tableWidget->horizontalHeader()->setVisible(false);
    tableWidget->verticalHeader()->setVisible(false);
    // Rows 30 high and a first column 32 wide leave room for the 28 x 28 labels made by Picture.
    tableWidget->verticalHeader()->setDefaultSectionSize(30);
    tableWidget->setShowGrid(false);
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidget->setContextMenuPolicy(Qt::NoContextMenu);
    // Both sheets go into one call because setStyleSheet replaces the earlier sheet instead of
    // adding to it.
    tableWidget->setStyleSheet(QLatin1String(kTableStyle) + QLatin1String(Skin::VerticalScrollBarStyle()));
    Skin::PrepareScrollBar(tableWidget->verticalScrollBar());
    tableWidget->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    lbl_level = SmallLabel(this, "lbl_level", QRect(10, 415, 60, 16));
    cbx_level = Combo(this, "cbx_level", QRect(73, 416, 40, 16));
    lbl_usage = SmallLabel(this, "lbl_usage", QRect(132, 415, 41, 20));
    cbx_usage = Combo(this, "cbx_usage", QRect(179, 416, 120, 16));
    lbl_position = SmallLabel(this, "lbl_position", QRect(10, 449, 60, 20));
    cbx_position = Combo(this, "cbx_position", QRect(73, 450, 40, 16));
    cbx_position->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                            QStringLiteral("4")});
    // This box is not among the widgets watched by eventFilter, so it must not hold the keyboard:
    // a digit pressed there would pick an entry instead of being captured.
    cbx_position->setFocusPolicy(Qt::NoFocus);
    pb_clean = GreyButton(this, "pb_clean", QRect(130, 445, 80, 25));
    pb_confirm = GreyButton(this, "pb_confirm", QRect(220, 445, 80, 25));
    lbl_background->lower();
}

// Runs once, from the constructor. Without a game state the labels stay blank, and Open does not
// fill them later.
void dlg_hotkey_config::SetTexts()
{
    const GameState *state = State();
    if (!state)
        return;
    lbl_title->setText(state->GetText(206));
    lbl_key->setText(state->GetText(207));
    lbl_level->setText(state->GetText(213));
    lbl_usage->setText(state->GetText(214));
    lbl_position->setText(state->GetText(7883));
    pb_clean->setText(state->GetText(208));
    pb_confirm->setText(state->GetText(111));
}

// Loads one hotkey into the members and the form. All members are reset first, because the list
// methods read m_spellId and m_itemId to choose the row to select. An index outside 0 to 255 loads
// nothing, since GetHotkey takes a uint8_t and 256 would wrap round to slot 0; the window is shown
// even so.
void dlg_hotkey_config::Open(int index)
{
    GameState *state = State();
    if (!state)
        return;
    m_index = index;
    m_spellId = m_itemId = 0;
    m_key = 0;
    m_mouseButton = 0;
    m_control = m_shift = m_alt = false;
    let_key->clear();
    if (const std::shared_ptr<Hotkey> h = index >= 0 && index < 256 ? state->hotkeys.GetHotkey(uint8_t(index)) : nullptr) {
        m_key = h->key;
        m_mouseButton = h->mouseButton;
        if (h->spell != 0) {
            m_spellId = h->spell;
            ListSpells();
        } else if (h->item != 0) {
            m_itemId = h->item;
            ListItem();
        } else {
            ListSpells();
        }
        // Works only after the list call above, whose selected row has filled the boxes. On a box
        // that is not editable, setCurrentText picks a matching entry and otherwise changes
        // nothing: a saved level 3 is chosen if the spell offers 1 to 3, while with only 1 and 2
        // the box stays on 1.
        cbx_level->setCurrentText(QString::number(h->spellLevel));
        cbx_position->setCurrentText(QString::number(h->position));
        if (const uint32_t text = UseModeText(h->usage))
            cbx_usage->setCurrentText(state->GetText(text));
        // For an unbound hotkey the modifiers stay false and the key field stays empty.
        if (h->IsBound()) {
            m_control = h->control;
            m_shift = h->shift;
            m_alt = h->alt;
            let_key->setText(h->BindingText());
        }
    }
    lbl_alert->clear();
    show();
    activateWindow();
}

// Removing the current row also makes the table report a null current item, and the handler for
// that empties the level and use boxes.
void dlg_hotkey_config::ClearList()
{
    // The picture labels go with their rows.
    tableWidget->setRowCount(0);
}

// Rebuilds the list with the usable spells and selects the one in m_spellId. That member is set by
// Open, so switching to the item and back returns to the spell the hotkey had on opening, not to a
// row picked since.
void dlg_hotkey_config::ListSpells()
{
    const GameState *state = State();
    if (!state)
        return;
    ClearList();
    // The radios are set before any row is selected because the currentItemChanged handler looks
    // at rbt_item to decide whether to offer spell levels or item use modes.
    rbt_spell->setChecked(true);
    rbt_item->setChecked(false);
    for (const auto &entry : SpellTable::Instance().GetSpells()) {
        const SpellType &spell = *entry.second;
        // Only spells that offer a use mode and that the player has learned.
        if (spell.value5 == 0 || spell.learnedLevel == 0)
            continue;
        const int row = tableWidget->rowCount();
        tableWidget->insertRow(row);
        const QImage *icon = spell.imageId ? ImageArchive::Instance().GetImage(int(spell.imageId)) : nullptr;
        tableWidget->setCellWidget(row, 0, Picture(icon ? QPixmap::fromImage(*icon) : QPixmap()));
        auto *idItem = new QTableWidgetItem();
        idItem->setData(kSpellIdRole, spell.id);
        tableWidget->setItem(row, 0, idItem);
        tableWidget->setItem(row, 1, new QTableWidgetItem(state->GetText(spell.nameTextId)));
        // Placed after both setItem calls, as this fires the handler at once and it reads the id
        // from the column 0 item.
        if (spell.id == m_spellId)
            tableWidget->setCurrentCell(row, 0);
    }
}

// Shows the single item held in m_itemId, or an empty list when it is 0 or gives no type. The
// dialog offers no way to pick another item; the id comes from the hotkey passed to Open.
void dlg_hotkey_config::ListItem()
{
    const GameState *state = State();
    if (!state)
        return;
    ClearList();
    rbt_item->setChecked(true);
    rbt_spell->setChecked(false);
    if (m_itemId == 0)
        return;
    // A temporary item, needed only for its type and picture. Picture makes its own scaled pixmap,
    // so the label does not depend on this item after the method returns.
    const std::shared_ptr<Item> item = CreateItem(m_itemId, 1);
    const ItemType *type = item ? item->GetType() : nullptr;
    if (!type)
        return;
    tableWidget->insertRow(0);
    const QPixmap *picture = item->GetPixmap();
    tableWidget->setCellWidget(0, 0, Picture(picture ? *picture : QPixmap()));
    // The blank item is needed although the picture covers the cell: with no item here, selecting
    // the cell would report a null current item and the use box would stay empty.
    tableWidget->setItem(0, 0, new QTableWidgetItem());
    tableWidget->setItem(0, 1, new QTableWidgetItem(state->GetText(type->nameTextId)));
    tableWidget->setCurrentCell(0, 0);
}

void dlg_hotkey_config::on_pb_close_clicked() { Close(); }

// Asks the WindowManager to close the dialog instead of hiding it here. The close button, Escape,
// reject, clean and confirm all end in this call.
void dlg_hotkey_config::Close()
{
    if (MainWindow *main = Main())
        main->Windows().ShowHotkeyConfig(false, true);
}

// QDialog calls this for its own Escape handling and when the window system closes the window. The
// override sends those cases through the WindowManager too, where the base version would just hide
// the dialog.
void dlg_hotkey_config::reject() { Close(); }

void dlg_hotkey_config::on_rbt_spell_clicked(bool checked)
{
    if (checked && State())
        ListSpells();
}

void dlg_hotkey_config::on_rbt_item_clicked(bool checked)
{
    if (checked && State())
        ListItem();
}

// Fills the level and use boxes for the selected row. It runs on user clicks and also from inside
// ListSpells, ListItem and ClearList, where the current cell changes. The boxes are emptied before
// the null test, so an empty list leaves no choices of the former row behind.
void dlg_hotkey_config::on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    const GameState *state = State();
    if (!state)
        return;
    cbx_level->clear();
    cbx_usage->clear();
    if (!current)
        return;
    // The code travels as item data beside the translated text, and confirming reads the data, so
    // the stored usage does not depend on the language.
    auto offer = [&](uint8_t code) { cbx_usage->addItem(state->GetText(UseModeText(code)), code); };
    if (!rbt_item->isChecked()) {
        const QTableWidgetItem *idItem = tableWidget->item(current->row(), 0);
        const std::shared_ptr<SpellType> spell =
            idItem ? SpellTable::Instance().FindSpell(idItem->data(kSpellIdRole).toUInt()) : nullptr;
        if (!spell)
            return;
        // Levels are numbered from 1: a spell with three entries in levels offers 1, 2 and 3.
        for (size_t level = 1; level <= spell->levels.size(); ++level)
            cbx_level->addItem(QString::number(level));
        // Each set bit gives one entry: a value5 of 5 has bits 1 and 4 set and offers the texts
        // 210 and 212.
        for (const uint8_t code : {1, 2, 4})
            if (spell->value5 & code)
                offer(code);
    } else if (const ItemType *type = ItemTypeDatabase::Instance().FindType(m_itemId)) {
        for (const uint8_t code : {1, 2, 4})
            if (type->useMode & code)
                offer(code);
        // Equipment gets mode 8 even when its mask lacks that bit, so equipment with a useMode of
        // 3 offers 1, 2 and 8.
        if ((type->useMode & 8) || type->IsEquipment())
            offer(8);
    }
    cbx_level->setCurrentIndex(cbx_level->count() > 0 ? 0 : -1);
    cbx_usage->setCurrentIndex(cbx_usage->count() > 0 ? 0 : -1);
}

// Tells whether the captured combination is used by another hotkey of the current set or by a
// shortcut in the options. The slot being edited is skipped, so pressing its own key again raises
// no notice. The answer only drives lbl_alert; the player may still confirm and take the binding
// over.
bool dlg_hotkey_config::BindingTakenElsewhere() const
{
    const GameState *state = State();
    if (!state)
        return false;
    if (const std::shared_ptr<HotkeySet> set = state->hotkeys.GetCurrent())
        for (const std::shared_ptr<Hotkey> &h : set->hotkeys)
            if (h && h->id != m_index && h->key == m_key && h->mouseButton == m_mouseButton &&
                h->control == m_control && h->shift == m_shift && h->alt == m_alt)
                return true;
    // A binding is either a mouse button or a key, and the options have a separate lookup for
    // each. With a mouse button captured m_key is 0, so the key lookup would be asked about no key
    // at all.
    const uint8_t action = m_mouseButton != 0
                               ? state->options.FindMouseShortcutAction(m_mouseButton, m_control, m_shift, m_alt)
                               : state->options.FindShortcutAction(m_key, m_control, m_shift, m_alt);
    return action != OptionsFile::kNoAction;
}

// Callers pass 0 for the key or for the mouse button, and both members are overwritten, so a new
// capture fully replaces the former one. Only the members and the form change; closing without
// confirming drops the result.
void dlg_hotkey_config::Capture(int32_t key, uint8_t mouseButton, Qt::KeyboardModifiers modifiers)
{
    const GameState *state = State();
    m_key = key;
    m_mouseButton = mouseButton;
    m_control = modifiers & Qt::ControlModifier;
    m_shift = modifiers & Qt::ShiftModifier;
    m_alt = modifiers & Qt::AltModifier;
    let_key->setText(Binding::Text(m_key, m_mouseButton, m_control, m_shift, m_alt));
    if (state && BindingTakenElsewhere())
        lbl_alert->setText(state->GetText(kTakenText));
    else
        lbl_alert->clear();
}

// Turns input on the watched widgets into bindings. Key presses are swallowed, so typing cannot
// move the list or change a box; Escape closes and Enter confirms on the press. Other keys are
// bound on release. A return value of true stops the event from reaching the widget.
bool dlg_hotkey_config::eventFilter(QObject *watched, QEvent *event)
{
    if (!State())
        return false;
    const QEvent::Type type = event->type();
    if (watched == let_key &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::MouseButtonRelease)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const uint8_t button = Binding::MouseButtonNumber(mouse->button());
        // A button without a binding number is left to the normal handling.
        if (button == 0)
            return QDialog::eventFilter(watched, event);
        // The press or double click has already made the binding; the release is only consumed.
        if (type != QEvent::MouseButtonRelease)
            Capture(0, button, mouse->modifiers());
        return true;
    }
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape)
            Close();
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            on_pb_confirm_clicked();
        return true;
    }
    if (type == QEvent::KeyRelease) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        // A modifier counts only together with another key, so letting go of Ctrl by itself must
        // not replace the binding just captured.
        if (IsLoneModifier(keyEvent->key()))
            return true;
        // The key code held-key polling will look the binding up with.
        const int v = VirtualKeys::FromKeyEvent(*keyEvent);
        const int code = VirtualKeys::KeyCode(v);
        // Auto-repeat also produces release events while a key is held; only the real one binds.
        // The modifiers are read at that moment, so for Ctrl+F1 the F1 key has to come up while
        // Ctrl is still down.
        if (v >= 0 && code != Qt::Key_unknown && !keyEvent->isAutoRepeat())
            Capture(code, 0, HeldKeys::Instance().Modifiers());
    }
    return QDialog::eventFilter(watched, event);
}

// Empties the slot and saves at once, without asking. The dialog's own members are left alone,
// since the next Open resets them.
void dlg_hotkey_config::on_pb_clean_clicked()
{
    MainWindow *main = Main();
    GameState *state = State();
    if (!state)
        return;
    if (const std::shared_ptr<Hotkey> h = state->hotkeys.GetHotkey(uint8_t(m_index))) {
        // The use mode stays.
        h->item = 0;
        h->spell = 0;
        h->spellLevel = 1;
        h->position = 0;
        h->ClearBinding();
    }
    main->ReleaseAllKeys();
    // Only the hotkeys are saved, as no shortcut in the options is touched here.
    state->hotkeys.Save();
    main->UpdateHotkeyButton(uint8_t(m_index));
    Close();
}

// Writes the form into the hotkey, takes the binding away from its former owner, saves and closes.
// It runs from the button and from Enter in eventFilter.
void dlg_hotkey_config::on_pb_confirm_clicked()
{
    MainWindow *main = Main();
    GameState *state = State();
    if (!state || m_index < 0)
        return;
    const std::shared_ptr<Hotkey> h = state->hotkeys.GetHotkey(uint8_t(m_index));
    if (!h)
        return;
    // Item and spell exclude each other: the one not chosen is set to 0, which is how Open later
    // tells which list to show.
    if (rbt_item->isChecked()) {
        h->item = m_itemId;
        h->spell = 0;
        h->spellLevel = 1;
    } else {
        h->item = 0;
        h->spell = 0;
        // With no row selected the spell stays 0, and the empty level box below reads as 0 as
        // well.
        if (const QTableWidgetItem *current = tableWidget->currentItem())
            if (const QTableWidgetItem *idItem = tableWidget->item(current->row(), 0))
                h->spell = idItem->data(kSpellIdRole).toUInt();
        h->spellLevel = uint8_t(cbx_level->currentText().toUInt());
    }
    h->position = uint8_t(cbx_position->currentText().toUInt());
    h->key = m_key;
    h->mouseButton = m_mouseButton;
    h->control = m_control;
    h->shift = m_shift;
    h->alt = m_alt;
    h->usage = uint8_t(cbx_usage->currentData().toUInt());

    // One binding belongs to one hotkey or shortcut.
    if (h->IsBound()) {
        // The hotkey already carries the new binding here, so the comparison with h keeps it from
        // clearing itself. If slot 3 had F5 and F5 is confirmed for slot 7, slot 3 loses its
        // binding and has its button updated, and slot 7 keeps the key.
        for (const std::shared_ptr<Hotkey> &other : state->hotkeys.GetCurrent()->hotkeys) {
            if (other == h || other->key != m_key || other->mouseButton != m_mouseButton ||
                other->control != m_control || other->shift != m_shift || other->alt != m_alt)
                continue;
            other->ClearBinding();
            main->UpdateHotkeyButton(other->id);
        }
        const uint8_t action = Binding::IsBindableMouseButton(m_mouseButton)
                                   ? state->options.FindMouseShortcutAction(m_mouseButton, m_control, m_shift, m_alt)
                                   : state->options.FindShortcutAction(m_key, m_control, m_shift, m_alt);
        if (action != OptionsFile::kNoAction)
            if (const std::shared_ptr<Shortcut> shortcut = state->options.GetShortcut(action))
                shortcut->ClearBinding();
    }
    main->ReleaseAllKeys();
    state->hotkeys.Save();
    // The options are written as well because the step above may have cleared a shortcut in them;
    // saving the hotkeys alone would let the old shortcut return from the stored options.
    state->options.Write(*state);
    main->UpdateHotkeyButton(uint8_t(m_index));
    Close();
}
