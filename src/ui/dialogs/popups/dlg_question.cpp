/*
 * Shows a question from another player and sends the answer to the server. SetQuestion stores the
 * kind and the creature id that Answer later reads; both buttons lead to Answer, which picks the
 * message by kind and then closes the window. The stored pair therefore has to belong to the text
 * on display, which is why all three are set together. Painting is done by hand: a
 * half-transparent black ground with the skin's frame on it.
 */
#include "ui/dialogs/popups/dlg_question.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QCheckBox>
#include <QPainter>

namespace {

// Action codes passed to SendPartyAction for the two answers to an invitation.
constexpr uint8_t kPartyJoin = 105;
constexpr uint8_t kPartyRefuse = 109;
constexpr uint8_t kTradeAsk = 1;

} // namespace

dlg_question::dlg_question(QWidget *parent) : QWidget(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    move(90, 155);
    // The English captions from SetupForm stay when there is no host or no game state.
    if (GameWindowHost::Current()) {
        if (const GameState *state = GameState::Current()) {
            pb_accept->setText(state->GetText(2079));
            pb_decline->setText(state->GetText(4328));
            cbx_hide->setText(state->GetText(4329));
        }
    }
    // Finds the click slots by object name, so the names pb_accept and pb_decline given in
    // SetupForm are part of the wiring and must exist before this call.
    QMetaObject::connectSlotsByName(this);
}

dlg_question::~dlg_question() = default;

void dlg_question::SetupForm()
{
    setObjectName(QStringLiteral("dlg_question"));
    setWindowTitle(QStringLiteral("dlg_question"));
    resize(360, 105);
    setMinimumSize(360, 105);
    lbl_text = FormParts::Stroke(this, "lbl_text", QRect(10, 13, 340, 53), QStringLiteral("color: rgb(230, 230, 230);"),
                                 true);
    lbl_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbl_text->setWordWrap(true);
    lbl_text->setText(QStringLiteral("Text"));
    // Made after the text label and before the buttons and the check box. Later siblings lie on
    // top, so the mover covers the text while the controls still receive their clicks.
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 360, 105), this);
    pb_accept = FormParts::GreyButton(this, "pb_accept", QRect(160, 76, 90, 22), QStringLiteral("Accept"));
    pb_accept->setFixedSize(90, 22);
    pb_decline = FormParts::GreyButton(this, "pb_decline", QRect(260, 76, 90, 22), QStringLiteral("Decline"));
    pb_decline->setFixedSize(90, 22);
    // The box comes up active while the player may be typing: no key
    // answers it or ticks its box, only a click.
    pb_accept->setFocusPolicy(Qt::NoFocus);
    pb_decline->setFocusPolicy(Qt::NoFocus);
    cbx_hide = new QCheckBox(this);
    cbx_hide->setObjectName(QStringLiteral("cbx_hide"));
    cbx_hide->setFocusPolicy(Qt::NoFocus);
    cbx_hide->setGeometry(10, 79, 141, 17);
    QFont bold = cbx_hide->font();
    bold.setBold(true);
    cbx_hide->setFont(bold);
    cbx_hide->setStyleSheet(QStringLiteral(
        "QCheckBox { color: rgb(230, 230, 230); }\n"
        "QCheckBox::indicator:unchecked { image: url(:/imagens/check_box_uncheck.png); }\n"
        "QCheckBox::indicator:checked { image: url(:/imagens/check_box_checked.png); }"));
    cbx_hide->setText(QStringLiteral("Hide"));
}

void dlg_question::SetQuestion(uint32_t creature, int32_t questionKind, const QString &text)
{
    // Overwrites the earlier question without sending an answer to it; from here on both buttons
    // refer to the new creature and kind.
    kind = questionKind;
    creatureId = creature;
    lbl_text->setText(text);
}

void dlg_question::on_pb_accept_clicked() { Answer(true); }

void dlg_question::on_pb_decline_clicked() { Answer(false); }

void dlg_question::Answer(bool accept)
{
    GameConnection &connection = GameConnection::Instance();
    // A party invitation is answered either way, with 105 for yes and 109 for no. A trade request
    // is answered only when accepted; declining it, like an answer to any other kind, sends
    // nothing and just closes the box.
    if (kind == kPartyInvitation)
        connection.SendPartyAction(creatureId, accept ? kPartyJoin : kPartyRefuse);
    else if (kind == kTradeRequest && accept)
        connection.SendTradeRequest(kTradeAsk, creatureId);
    CloseGameWindow(this, WindowId::Question);
}

void dlg_question::paintEvent(QPaintEvent *e)
{
    {
        // The inner block ends the painter before the base class handler runs, so two painters are
        // never open on this widget at once.
        QPainter p(this);
        // Source mode writes the alpha of 150 out of 255, about 59 percent, straight into the
        // window instead of blending it over what is there. The frame afterwards needs SourceOver
        // to blend normally.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), QColor(0, 0, 0, 150));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Skin::PaintFrame(p, rect());
    }
    QWidget::paintEvent(e);
}
