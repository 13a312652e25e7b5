/*
 * Lets the player choose an amount and writes it into the pending item drag. The scroll bar holds
 * the choice: arrow keys and typed digits change its value, and its valueChanged slot copies that
 * into amount and the number label. Confirm and Cancel are the two ways out; both need a running
 * game state, end the drag there and then close the window through the host. Open must run before
 * each showing, since it resets the amount, the digits and the bar's range.
 */
#include "ui/dialogs/popups/dlg_move_items.h"

#include "core/GameState.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QCommonStyle>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int kBackgroundImage = 482;
const char *const kTextStyle = "color: rgb(230, 230, 230);";

const char *ScrollBarStyle()
{
    return "QScrollBar { border: none; background: transparent; color: transparent; }\n"
           "QScrollBar:horizontal { height: 13px; background-color:rgb(50,30,30); margin: 0px 12px 0px 12px; }\n"
           "QScrollBar::handle:horizontal { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
           "stop:0 rgb(127,96,91), stop:0.25 rgb(96,66,61), stop:1 rgb(86,57,53)); "
           "min-width: 12px; border-radius: 2px; margin: 2px; }\n"
           "QScrollBar::add-line:horizontal { width: 12px; subcontrol-position: right; "
           "subcontrol-origin: margin; image: url(:/scroll_btn.png); background: rgb(50,30,30); }\n"
           "QScrollBar::sub-line:horizontal { width: 12px; subcontrol-position: left; "
           "subcontrol-origin: margin; image: url(:/scroll_btn.png); background: rgb(50,30,30); }";
}

// The game state of a running main window, else null.
GameState *RunningState()
{
    // A state counts only while a window host exists too, so a caller that gets a non-null state
    // may use GameWindowHost::Current() right after.
    return GameWindowHost::Current() ? GameState::Current() : nullptr;
}

} // namespace

dlg_move_items::dlg_move_items(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Dialog);
    // The bundled picture set in SetupForm stays when the skin has no image of this number.
    if (const QImage *image = Skin::Image(kBackgroundImage))
        lbl_background->setPixmap(QPixmap::fromImage(*image));
    // Without a running state the built-in captions from SetupForm remain.
    if (const GameState *state = RunningState()) {
        lbl_title->setText(state->GetText(129));
        lbl_info->setText(state->GetText(130));
    }
    setModal(true);
    // The bar takes the keyboard focus, so key presses reach it before the dialog; the filter sees
    // them before the bar's own handling does.
    horizontalScrollBar->installEventFilter(this);
    // Connects the on_<object name>_<signal> slots by the names given in SetupForm, so it has to
    // run after that, and renaming an object there silently cuts its slot off.
    QMetaObject::connectSlotsByName(this);
}

dlg_move_items::~dlg_move_items() = default;

void dlg_move_items::SetupForm()
{
    setObjectName(QStringLiteral("dlg_move_items"));
    setWindowTitle(QStringLiteral("Move Items"));
    resize(240, 154);
    setMinimumSize(240, 154);
    const QString text = QLatin1String(kTextStyle);

    // Made bottom to top: the mover covers the labels, the controls lie above it.
    lbl_background = new QLabel(this);
    lbl_background->setObjectName(QStringLiteral("lbl_background"));
    lbl_background->setGeometry(0, 0, 240, 154);
    lbl_background->setPixmap(QPixmap(QStringLiteral(":/MoveObject_background.png")));
    lbl_info = FormParts::Stroke(this, "lbl_info", QRect(0, 32, 240, 16), text, true);
    lbl_info->setAlignment(Qt::AlignCenter);
    lbl_info->setText(QStringLiteral("Numero de itens a serem movidos"));
    lbl_title = FormParts::Stroke(this, "lbl_title", QRect(0, 8, 240, 20), text, true);
    QFont titleFont = lbl_title->font();
    titleFont.setPointSize(9);
    lbl_title->setFont(titleFont);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(QStringLiteral("Mover Objetos"));
    lbl_value = FormParts::Stroke(this, "lbl_value", QRect(192, 58, 30, 16), text, true);
    lbl_value->setAlignment(Qt::AlignCenter);
    lbl_value->setText(QStringLiteral("100"));
    lbl_item = new QLabel(this);
    lbl_item->setObjectName(QStringLiteral("lbl_item"));
    lbl_item->setGeometry(20, 54, 32, 32);
    lbl_item->setScaledContents(true);
    pb_move = FormParts::Mover(this, "pb_move", QRect(-1, 0, 240, 154), this);
    pb_move->setStyleSheet(QStringLiteral("color: transparent; border: none; outline: none; margin: 0px; "
                                          "padding: 0px;"));
    pb_ok = FormParts::GreyButton(this, "pb_ok", QRect(125, 106, 95, 34), QStringLiteral("OK"));
    // The button takes no focus, so a click on it does not pull the keyboard away from the scroll
    // bar.
    pb_ok->setFocusPolicy(Qt::NoFocus);

    horizontalScrollBar = new QScrollBar(Qt::Horizontal, this);
    horizontalScrollBar->setObjectName(QStringLiteral("horizontalScrollBar"));
    horizontalScrollBar->setGeometry(64, 60, 125, 15);
    horizontalScrollBar->setRange(1, 100);
    horizontalScrollBar->setValue(1);
    horizontalScrollBar->setFocusPolicy(Qt::WheelFocus);
    horizontalScrollBar->setContextMenuPolicy(Qt::NoContextMenu);
    auto *style = new QCommonStyle;
    // setStyle does not take ownership of a style; as a child of the bar it is deleted together
    // with it.
    style->setParent(horizontalScrollBar);
    horizontalScrollBar->setStyle(style);
    horizontalScrollBar->setStyleSheet(QLatin1String(ScrollBarStyle()));

    pb_close = FormParts::CloseButton(this, "pb_close", QRect(220, 9, 11, 11));
    QFont closeFont = pb_close->font();
    closeFont.setBold(true);
    pb_close->setFont(closeFont);
}

void dlg_move_items::Open(uint32_t itemType, uint8_t count)
{
    digits.clear();
    amount = 1;
    // Written by hand because setValue(1) emits nothing when the bar already stands at 1, which
    // would leave the label's initial 100 in place.
    lbl_value->setText(QStringLiteral("1"));
    // A stack of at least one piece: a count of 0 would put the bar below 1.
    horizontalScrollBar->setMaximum(std::max(1, int(count)));
    // Comes after the new maximum, which may itself change the value: a bar left at 40 is cut to 5
    // by a stack of 5, and the slot stores that 5 until this line brings both back to 1.
    horizontalScrollBar->setValue(1);
    const ItemType *type = ItemTypeDatabase::Instance().FindType(itemType);
    if (!type)
        return;
    // The first cell of the first frame serves as the icon. Both sizes are tested before indexing,
    // so a type with no frames or no images clears the icon instead.
    const ItemImage *cell = type->Frames().size() > 0 && type->Frames()[0].images.size() > 0
                                ? &type->Frames()[0].images[0]
                                : nullptr;
    if (const QPixmap *sprite = cell ? SpriteStore::Instance().GetPixmap(cell->spriteId) : nullptr)
        lbl_item->setPixmap(*sprite);
    else
        lbl_item->clear();
}

int dlg_move_items::DigitOfKey(int key)
{
    // Keypad digits arrive with these codes too; nothing else is a digit.
    return key >= Qt::Key_0 && key <= Qt::Key_9 ? key - Qt::Key_0 : -1;
}

void dlg_move_items::TypeDigit(int digit)
{
    // At most as many digits as the largest amount has, up to two: a
    // further one starts a new number.
    const int maximum = horizontalScrollBar->maximum();
    // With a maximum of 50, typing 3, 7, 5 gives 3, then 37, then 5, because the third digit finds
    // two stored and starts over. With a maximum of 7 each digit stands alone.
    if (digits.size() >= (maximum > 9 ? 2u : 1u))
        digits.clear();
    digits.push_back(digit);
    int typed = 0;
    for (const int d : digits)
        typed = typed * 10 + d;
    // A leading zero is dropped and leaves the bar where it was, so 0 then 4 reads as 4. A zero
    // after another digit counts: 1 then 0 is 10.
    if (typed == 0) {
        digits.clear();
        return;
    }
    // Only the value is capped, not the stored digits: with a maximum of 20, typing 5 then 9 makes
    // 59 and sets the bar to 20. Typing alone reaches 99 at most; larger amounts need the bar.
    const int value = std::min(maximum, typed);
    if (value != horizontalScrollBar->value())
        horizontalScrollBar->setValue(value);
}

bool dlg_move_items::eventFilter(QObject *watched, QEvent *e)
{
    // Handles keys while the bar has the focus. Escape and the horizontal arrows are consumed
    // here; digits are applied and then passed on, as is every other key, so Enter can travel up
    // to event().
    if (watched == horizontalScrollBar && e->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(e);
        if (key->key() == Qt::Key_Escape) {
            Cancel();
            return true;
        }
        // A scroll bar of the framework steps against the horizontal
        // arrows, so its handle would go the other way.
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            // Calls the step actions directly, so Right adds a single step and Left takes one
            // away; returning true keeps the bar from handling the arrow a second time.
            horizontalScrollBar->triggerAction(key->key() == Qt::Key_Right ? QAbstractSlider::SliderSingleStepAdd
                                                                           : QAbstractSlider::SliderSingleStepSub);
            return true;
        }
        const int digit = DigitOfKey(key->key());
        if (digit >= 0)
            TypeDigit(digit);
    }
    return QDialog::eventFilter(watched, e);
}

bool dlg_move_items::event(QEvent *e)
{
    // Closed by the desktop (Alt+F4): the move is abandoned as with close,
    // or the drop would wait for this window for good.
    if (e->type() == QEvent::Close && RunningState()) {
        // Returning true also skips QDialog's own close handling. With no running state there is
        // no drag to end, and the event goes to QDialog as usual.
        Cancel();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Caught before QDialog sees it, whose own Escape handling would reject the dialog without
        // ending the drag. This covers Escape when the bar's filter has not already taken it.
        if (key == Qt::Key_Escape) {
            Cancel();
            return true;
        }
        // Handled ahead of QDialog, which would otherwise turn Enter into a click on a default
        // button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Confirm();
            return true;
        }
    }
    return QDialog::event(e);
}

void dlg_move_items::on_horizontalScrollBar_valueChanged(int value)
{
    // Apart from the reset in Open, amount is written only here, so every way of moving the bar
    // keeps the stored amount and the label equal.
    amount = value;
    lbl_value->setText(QString::number(value));
}

void dlg_move_items::on_pb_ok_clicked() { Confirm(); }

void dlg_move_items::on_pb_close_clicked() { Cancel(); }

void dlg_move_items::Confirm()
{
    GameState *state = RunningState();
    if (!state)
        return;
    // CompleteItemDrag has no parameter for the amount; it travels in the drag source, so it must
    // be stored before the call.
    state->dragSource.count = amount;
    state->CompleteItemDrag(false);
    // The host needs no null test, because RunningState returned a state only with a host present.
    GameWindowHost::Current()->ShowWindow(WindowId::MoveItems, false, true);
}

void dlg_move_items::Cancel()
{
    GameState *state = RunningState();
    if (!state)
        return;
    // Ends the pending drag first, then closes the window, in the same order as Confirm.
    state->CancelItemDrag();
    GameWindowHost::Current()->ShowWindow(WindowId::MoveItems, false, true);
}
