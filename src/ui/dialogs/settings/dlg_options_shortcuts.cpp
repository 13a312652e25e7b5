// The options dialog's shortcut table: one row per shortcut action, the
// binding cell holding the edit in its item data until Apply; the capture
// of a new binding from the keyboard or the extra mouse buttons; and what
// Apply on the tab stores.
#include "ui/dialogs/settings/dlg_options.h"

#include "core/GameState.h"
#include "platform/VirtualKeys.h"
#include "settings/Binding.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/Skin.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>

namespace {

constexpr uint32_t kInUseText = 145;
const char *const kCaptureStyle = "color:rgb(230,230,230); background-color:rgb(65,65,65);";

// Qt reports Shift, Control and Alt as key presses of their own. Capture swallows them without
// storing anything, so holding Control and then pressing F1 yields the single binding Control+F1.
bool IsLoneModifier(int key) { return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt; }

// A cell's item data in plain form. Key and mouse button both 0 mean unbound; a captured binding
// fills just one of the two.
struct CellBinding
{
    int action = 0;
    int key = 0;
    uint8_t mouseButton = 0;
    bool control = false;
    bool shift = false;
    bool alt = false;
};

// A role that was never set reads as an invalid QVariant, which converts to 0 or false, so such a
// cell counts as unbound.
CellBinding ReadCell(const QTableWidgetItem &cell)
{
    CellBinding b;
    b.action = cell.data(dlg_options::ActionRole).toInt();
    b.key = cell.data(dlg_options::KeyRole).toInt();
    b.mouseButton = uint8_t(cell.data(dlg_options::MouseButtonRole).toInt());
    b.control = cell.data(dlg_options::ControlRole).toBool();
    b.shift = cell.data(dlg_options::ShiftRole).toBool();
    b.alt = cell.data(dlg_options::AltRole).toBool();
    return b;
}

// Leaves ActionRole alone, so the row stays tied to its shortcut, and leaves the text alone too:
// whoever changes the binding has to bring the visible text in line.
void WriteCell(QTableWidgetItem &cell, int key, uint8_t mouseButton, bool control, bool shift, bool alt)
{
    cell.setData(dlg_options::KeyRole, key);
    cell.setData(dlg_options::ControlRole, control);
    cell.setData(dlg_options::ShiftRole, shift);
    cell.setData(dlg_options::AltRole, alt);
    cell.setData(dlg_options::MouseButtonRole, int(mouseButton));
}

// The hotkey of the current set that holds this binding, if any.
std::shared_ptr<Hotkey> HotkeyWith(const GameState &state, const CellBinding &b)
{
    // A mouse button takes precedence: button 4 with Control is looked up as (4, true, false,
    // false) and the key is not considered. Only button 0 leads to the key lookup.
    return b.mouseButton != 0 ? state.hotkeys.FindByMouseButton(b.mouseButton, b.control, b.shift, b.alt)
                              : state.hotkeys.FindByKey(b.key, b.control, b.shift, b.alt);
}

} // namespace

// Column 1 holds the binding, column 0 the caption. A row out of range, -1 included, gives null,
// so m_captureRow can be passed in without a check of its own.
QTableWidgetItem *dlg_options::BindingCell(int row) const
{
    return row >= 0 && row < twg_shotcuts->rowCount() ? twg_shotcuts->item(row, 1) : nullptr;
}

bool dlg_options::IsUnbound(const QTableWidgetItem &cell)
{
    // Modifiers do not count: a cell with Control set but neither key nor button is still unbound.
    return cell.data(KeyRole).toInt() == 0 && cell.data(MouseButtonRole).toInt() == 0;
}

// The modifiers must match exactly, so F1 and Control+F1 are different bindings. Two unbound cells
// compare equal, which is why callers rule out an unbound cell before they search for duplicates.
bool dlg_options::SameBinding(const QTableWidgetItem &a, const QTableWidgetItem &b)
{
    const CellBinding x = ReadCell(a), y = ReadCell(b);
    return x.key == y.key && x.mouseButton == y.mouseButton && x.control == y.control && x.shift == y.shift &&
           x.alt == y.alt;
}

void dlg_options::Unbind(QTableWidgetItem &cell)
{
    WriteCell(cell, 0, 0, false, false, false);
    cell.setText(QString());
}

int dlg_options::BindingKeyCode(const QKeyEvent &event)
{
    // The key code held-key polling looks bindings up with, so that what is
    // captured also fires; a key without a virtual key keeps its own code.
    const int v = VirtualKeys::FromKeyEvent(event);
    // There are two ways to the event's own key: no virtual key was found (v is negative), or the
    // one found has no key code.
    const int code = v >= 0 ? VirtualKeys::KeyCode(v) : Qt::Key_unknown;
    return code != Qt::Key_unknown ? code : event.key();
}

void dlg_options::RebuildShortcutTable(const GameState *state)
{
    // An open capture is simply forgotten: removing all rows also removes their items and the
    // capture label, so there is nothing to put back.
    m_captureRow = -1;
    twg_shotcuts->setRowCount(0);
    lbl_alert->clear();
    if (!state)
        return;
    for (const std::shared_ptr<Shortcut> &shortcut : state->options.Shortcuts()) {
        if (!shortcut)
            continue;
        const int row = twg_shotcuts->rowCount();
        twg_shotcuts->insertRow(row);
        twg_shotcuts->setItem(row, 0, new QTableWidgetItem(state->GetText(uint32_t(shortcut->textId))));
        auto *cell = new QTableWidgetItem(OptionsFile::ShortcutText(*shortcut));
        cell->setTextAlignment(Qt::AlignCenter);
        cell->setData(ActionRole, shortcut->id);
        WriteCell(*cell, shortcut->key, shortcut->mouseButton, shortcut->control, shortcut->shift, shortcut->alt);
        twg_shotcuts->setItem(row, 1, cell);
    }
    // Sorting waits until all rows are complete and goes by the translated caption. Row numbers
    // therefore say nothing about the order of the shortcuts; the id in ActionRole is the link
    // back that Apply uses.
    twg_shotcuts->sortItems(0, Qt::AscendingOrder);
}

void dlg_options::on_twg_shotcuts_cellDoubleClicked(int row, int) { OpenCapture(row); }

void dlg_options::OpenCapture(int row)
{
    // One capture at a time: a double-click on another row is ignored until Enter or Escape, or an
    // Apply on this tab, ends the open one.
    if (m_captureRow >= 0)
        return;
    m_captureRow = row;
    QTableWidgetItem *cell = BindingCell(row);
    if (!cell)
        return;
    auto *label = new QLabel(cell->text());
    // Lets mouse presses on the label through to the table beneath, so that an extra button
    // pressed right over the open cell can still be captured.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFont(Skin::AppFont(QFont::Bold, 9));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QLatin1String(kCaptureStyle));
    // Emptied so that the old text does not show around the label; FinishCapture copies the
    // label's text back.
    cell->setText(QString());
    twg_shotcuts->setCellWidget(row, 1, label);
    m_captureLabel = label;
}

// May run several times during one capture: pressing F1 and then F2 before Enter leaves F2, since
// each call overwrites the cell and the label.
void dlg_options::SetCapturedBinding(int key, uint8_t mouseButton, Qt::KeyboardModifiers modifiers)
{
    QTableWidgetItem *cell = BindingCell(m_captureRow);
    if (!cell)
        return;
    const bool control = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool alt = modifiers & Qt::AltModifier;
    // Written before the check below, because IsBindingInUse reads the binding from the cell.
    WriteCell(*cell, key, mouseButton, control, shift, alt);
    if (m_captureLabel)
        m_captureLabel->setText(Binding::Text(key, mouseButton, control, shift, alt));
    // Only a warning: Enter then takes the binding from the other rows.
    const GameState *state = GameState::Current();
    if (state && IsBindingInUse(m_captureRow))
        lbl_alert->setText(state->GetText(kInUseText));
    else
        lbl_alert->clear();
}

bool dlg_options::IsBindingInUse(int row) const
{
    const GameState *state = GameState::Current();
    const QTableWidgetItem *cell = BindingCell(row);
    if (!state || !cell || IsUnbound(*cell))
        return false;
    // Compares with the edits in the table rather than the stored shortcuts, so a binding given to
    // another row but not yet applied counts as well.
    for (int other = 0; other < twg_shotcuts->rowCount(); ++other) {
        const QTableWidgetItem *o = other != row ? BindingCell(other) : nullptr;
        if (o && SameBinding(*cell, *o))
            return true;
    }
    return HotkeyWith(*state, ReadCell(*cell)) != nullptr;
}

// Changes the table only; the stored shortcuts of the rows unbound here follow on Apply. The
// unbound check keeps a row without a binding from matching all the other empty ones.
void dlg_options::ClearDuplicateBindings(int row)
{
    const QTableWidgetItem *cell = BindingCell(row);
    if (!GameState::Current() || !cell || IsUnbound(*cell))
        return;
    for (int other = 0; other < twg_shotcuts->rowCount(); ++other)
        if (QTableWidgetItem *o = other != row ? BindingCell(other) : nullptr; o && SameBinding(*cell, *o))
            Unbind(*o);
}

void dlg_options::FinishCapture()
{
    // Makes the call harmless without an open capture, which ApplyShortcuts relies on.
    if (m_captureRow < 0)
        return;
    ClearDuplicateBindings(m_captureRow);
    if (QTableWidgetItem *cell = BindingCell(m_captureRow)) {
        if (m_captureLabel)
            cell->setText(m_captureLabel->text());
        // The label goes with this call, so its text has to be copied into the cell first.
        twg_shotcuts->removeCellWidget(m_captureRow, 1);
    }
    m_captureRow = -1;
    lbl_alert->clear();
}

void dlg_options::CancelCapture()
{
    // The action is left unbound; the warning stays as it was.
    if (QTableWidgetItem *cell = BindingCell(m_captureRow)) {
        Unbind(*cell);
        twg_shotcuts->removeCellWidget(m_captureRow, 1);
    }
    m_captureRow = -1;
}

bool dlg_options::eventFilter(QObject *watched, QEvent *event)
{
    // An open capture sees the input first; what it does not consume goes on to the default
    // handling at the end.
    if (m_captureRow >= 0 && (watched == twg_shotcuts || watched == twg_shotcuts->viewport()) &&
        FilterCaptureInput(watched, event))
        return true;
    // The table would take a letter for its item search, and the options
    // key would no longer close the dialog once a row had the focus.
    if (m_captureRow < 0 && watched == twg_shotcuts && event->type() == QEvent::KeyPress &&
        IsCloseKey(*static_cast<QKeyEvent *>(event))) {
        Close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool dlg_options::FilterCaptureInput(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        // The left and right buttons stay the table's.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Number 0 stands for a button that cannot be bound.
        const uint8_t button = Binding::MouseButtonNumber(mouse->button());
        if (button == 0)
            return false;
        // Press and double-click both capture, as Qt sends a double-click in place of the second
        // press. The release is swallowed too, so the table never sees half a click.
        if (event->type() != QEvent::MouseButtonRelease)
            SetCapturedBinding(0, button, mouse->modifiers());
        return true;
    }
    case QEvent::KeyPress: {
        if (watched != twg_shotcuts)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape)
            CancelCapture();
        else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            FinishCapture();
        else if (!IsLoneModifier(key->key()))
            SetCapturedBinding(BindingKeyCode(*key), 0, key->modifiers());
        // Every key is consumed during capture, lone modifiers included. Passed on, Escape would
        // reach the dialog and close it, and letters would start the table's item search.
        return true;
    }
    default: return false;
    }
}

void dlg_options::ApplyShortcuts(GameState &state)
{
    // Settles a row still open for capture as Enter would, so that its duplicates are unbound
    // before the loop reads the cells.
    FinishCapture();
    GameWindowHost *host = GameWindowHost::Current();
    if (host)
        host->ReleaseAllKeys();
    for (int row = 0; row < twg_shotcuts->rowCount(); ++row) {
        const QTableWidgetItem *cell = BindingCell(row);
        if (!cell)
            continue;
        const CellBinding b = ReadCell(*cell);
        // The shortcut is shared with the options, so these assignments change it in place;
        // on_pb_apply_clicked writes the files afterwards through FinishApply.
        if (const std::shared_ptr<Shortcut> shortcut = state.options.GetShortcut(b.action)) {
            shortcut->key = b.key;
            shortcut->mouseButton = b.mouseButton;
            shortcut->control = b.control;
            shortcut->shift = b.shift;
            shortcut->alt = b.alt;
        }
        // A binding belongs to a shortcut or to a hotkey, never to both.
        if (const std::shared_ptr<Hotkey> hotkey = HotkeyWith(state, b)) {
            hotkey->ClearBinding();
            if (host)
                host->UpdateHotkeyButton(hotkey->id);
        }
    }
}
