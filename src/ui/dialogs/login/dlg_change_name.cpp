/*
 * Takes a new name and sends it only once the player has confirmed it. on_pb_ok_clicked asks
 * through the shared message box, and the answer comes back to slot_messagebox_change_name_action,
 * which reads the edit line again, sends and closes. Cancel, the close button and Escape go
 * straight to Close and send nothing.
 */
#include "ui/dialogs/login/dlg_change_name.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/WholeCharacters.h"
#include "ui/widgets/dlg_messagebox.h"
#include "world/Creature.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kBackgroundImage = 900;
constexpr int kNameLength = 20;
const char *const kWhite = "color: rgb(255, 255, 255);";

} // namespace

dlg_change_name::dlg_change_name(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Dialog);
    if (const GameState *state = GameState::Current()) {
        lbl_title->setText(state->GetText(3450));
        lbl_name->setText(state->GetText(355));
        lbl_new_name->setText(state->GetText(3451));
        pb_cancel->setText(state->GetText(112));
        pb_ok->setText(state->GetText(2106));
    }
    // Read once, while the window is built; a later change of the name does not reach this label.
    if (const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer())
        lbl_name_current->setText(player->GetName());
    // Qt applies modality when a window is shown, so it is set before that.
    setModal(true);
    // Finds the buttons by object name, so SetupForm must have run.
    QMetaObject::connectSlotsByName(this);
}

dlg_change_name::~dlg_change_name() = default;

void dlg_change_name::SetupForm()
{
    setObjectName(QStringLiteral("dlg_change_name"));
    resize(282, 168);
    setMinimumSize(282, 168);
    const QString white = QLatin1String(kWhite);
    // Made first, so the children made after it are stacked above it.
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 282, 168), kBackgroundImage);
    lbl_name = FormParts::Stroke(this, "lbl_name", QRect(13, 45, 75, 16), white, true);
    lbl_title = FormParts::Stroke(this, "lbl_title", QRect(0, 5, 282, 20), QStringLiteral("color: rgb(228, 202, 187);"),
                                  true);
    lbl_title->setAlignment(Qt::AlignCenter);
    pb_cancel = FormParts::GreyButton(this, "pb_cancel", QRect(173, 128, 98, 29), QString());
    pb_cancel->setMinimumSize(90, 25);
    pb_cancel->setFocusPolicy(Qt::NoFocus);
    let_name = new QLineEdit(this);
    let_name->setObjectName(QStringLiteral("let_name"));
    let_name->setGeometry(101, 85, 149, 20);
    WholeCharacters::Limit(let_name, kNameLength);
    let_name->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255); background: transparent; border: none;"));
    let_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pb_ok = FormParts::GreyButton(this, "pb_ok", QRect(64, 128, 99, 28), QString());
    pb_ok->setMinimumSize(90, 25);
    pb_ok->setFocusPolicy(Qt::NoFocus);
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 282, 31), this);
    // Lies within the move strip's rows 0 to 30. Made after the strip, it is on top and gets the
    // click.
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(257, 13, 11, 11));
    lbl_new_name = FormParts::Stroke(this, "lbl_new_name", QRect(13, 87, 75, 16), white, true);
    lbl_name_current = FormParts::Stroke(this, "lbl_name_current", QRect(96, 45, 171, 16), white, true);
}

void dlg_change_name::Close() { CloseGameWindow(this, WindowId::ChangeName); }

void dlg_change_name::on_pb_ok_clicked()
{
    const QString name = let_name->text();
    if (name.isEmpty())
        return;
    const GameState *state = GameState::Current();
    // The question needs both the texts and the box. Without them the window closes, and no name
    // goes out unconfirmed.
    if (!state || !g_messageBox) {
        Close();
        return;
    }
    dlg_messagebox::Ask(this, &dlg_change_name::slot_messagebox_change_name_action, state->GetText(189),
                        state->GetText(7790).arg(name), int(MESSAGEBOX_BUTTON::YES) | int(MESSAGEBOX_BUTTON::NO),
                        int(MESSAGEBOX_BUTTON::NO));
}

void dlg_change_name::slot_messagebox_change_name_action(MESSAGEBOX_BUTTON type)
{
    const QString name = let_name->text();
    if (name.isEmpty())
        return;
    dlg_messagebox::Release();
    // A refusal leaves the window open with the typed name, which can be changed and offered
    // again.
    if (type != MESSAGEBOX_BUTTON::YES)
        return;
    // Blanks at the ends are dropped only here: the question shows the name as typed.
    GameConnection::Instance().SendChangeName(name.trimmed());
    Close();
}

// QDialog also comes here when a visible dialog is asked to close. The base version is not called,
// so hiding is left to CloseGameWindow and no rejected signal is sent from here.
void dlg_change_name::reject() { Close(); }

void dlg_change_name::on_pb_cancel_clicked() { Close(); }

void dlg_change_name::on_pb_close_clicked() { Close(); }
