/*
 * Builds eight tick boxes in one loop, numbers them 1 to 8, and turns a click on one into a stored
 * setting. Qt finds the click slots by the boxes' object names, and each passes its number to
 * Choose, which writes the setting and then calls Close. Escape and lost keyboard focus reach the
 * same Close from event and eventFilter. Storing an order and closing need the current window
 * host, and storing also needs the game state; without them the popup stays as it is.
 */
#include "ui/dialogs/character/dlg_battle_order.h"

#include "core/GameState.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/Skin.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The captions have consecutive text ids in the order of the boxes: order 1 takes 3141, order 8
// takes 3148.
constexpr uint32_t kFirstCaption = 3141;

} // namespace

dlg_battle_order::dlg_battle_order(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_battle_order"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumWidth(206);
    resize(218, 188);

    const GameState *state = GameState::Current();
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    QFont bold = font();
    bold.setBold(true);
    for (int order = 1; order <= 8; ++order) {
        auto *box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("cbx_order_%1").arg(order));
        box->setAutoExclusive(true);
        box->setFont(bold);
        box->setStyleSheet(QStringLiteral("QCheckBox { color: rgb(230, 230, 230); }"
                                          "QCheckBox::indicator:unchecked { image: url(:/imagens/check_box_uncheck.png); }"
                                          "QCheckBox::indicator:checked { image: url(:/imagens/check_box_checked.png); }"));
        if (state) {
            box->setText(state->GetText(kFirstCaption + uint32_t(order - 1)));
            // Setting the tick from code emits toggled but not clicked, so showing the stored
            // order does not run Choose and close the popup.
            box->setChecked(state->settings.battleOrder == order);
        }
        // The focus-out goes to the box and not to the popup, so the popup has to watch each box
        // to notice it.
        box->installEventFilter(this);
        layout->addWidget(box);
        if (order > 1)
            setTabOrder(m_boxes[size_t(order - 2)], box);
        m_boxes[size_t(order - 1)] = box;
    }
    // Matches the on_cbx_order_N_clicked slots to child object names, so it must come after the
    // loop that makes and names the boxes.
    QMetaObject::connectSlotsByName(this);
}

dlg_battle_order::~dlg_battle_order() = default;

void dlg_battle_order::Choose(int order)
{
    GameState *state = GameState::Current();
    if (!state || !GameWindowHost::Current())
        return;
    state->settings.battleOrder = uint8_t(order);
    Close();
}

void dlg_battle_order::Close()
{
    GameWindowHost *host = GameWindowHost::Current();
    if (m_closing || !host)
        return;
    // Set only once a host is there to hide the popup; a call without one leaves a later close
    // possible.
    m_closing = true;
    host->ShowWindow(WindowId::BattleOrder, false, true);
}

bool dlg_battle_order::FocusLeft(const QObject *from, const QEvent *event) const
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // The focus moving between the popup and its own boxes stays inside it.
    const QWidget *to = QApplication::focusWidget();
    // No focus widget at all, as when another application takes the keyboard, also counts as
    // leaving.
    return !(to && to != from && (to == this || isAncestorOf(to)));
}

bool dlg_battle_order::event(QEvent *event)
{
    if (FormParts::IsEscape(event) || FocusLeft(this, event)) {
        Close();
        return true;
    }
    return QDialog::event(event);
}

bool dlg_battle_order::eventFilter(QObject *watched, QEvent *event)
{
    // Opened, the popup hands the keyboard to its first box: the box losing
    // it to another window is the popup losing it.
    if (watched != this && FocusLeft(watched, event))
        Close();
    // The popup lets the game keys through: Space attacks and the arrows
    // walk, and on the box holding the keyboard they would tick a box as
    // well. Only a click chooses an order.
    if (watched != this && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Space:
        case Qt::Key_Select:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void dlg_battle_order::paintEvent(QPaintEvent *event)
{
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(27, 20, 20, 204));
        Skin::PaintFrame(p, rect());
    }
    QDialog::paintEvent(event);
}

// Clicking the box already ticked emits clicked too, so it stores the same order again and closes
// the popup.
void dlg_battle_order::on_cbx_order_1_clicked() { Choose(1); }
void dlg_battle_order::on_cbx_order_2_clicked() { Choose(2); }
void dlg_battle_order::on_cbx_order_3_clicked() { Choose(3); }
void dlg_battle_order::on_cbx_order_4_clicked() { Choose(4); }
void dlg_battle_order::on_cbx_order_5_clicked() { Choose(5); }
void dlg_battle_order::on_cbx_order_6_clicked() { Choose(6); }
void dlg_battle_order::on_cbx_order_7_clicked() { Choose(7); }
void dlg_battle_order::on_cbx_order_8_clicked() { Choose(8); }
