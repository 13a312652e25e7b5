/*
 * Builds and paints the login-queue box and counts how many of them exist. The play step creates
 * one on its stack, feeds it through SetQueueInfo about once a second and polls the cancelled flag
 * between rounds of event processing. Control stays with that loop: the box runs no timer of its
 * own, and its answer to the player's click is that one flag.
 */
#include "ui/dialogs/login/dlg_login_queue.h"

#include "core/GameState.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QPainter>

// Raised in the constructor and lowered in the destructor, so a box on the stack gives its count
// back on whichever return ends the play step.
int dlg_login_queue::liveBoxes = 0;

dlg_login_queue::dlg_login_queue(QWidget *parent) : QDialog(parent)
{
    ++liveBoxes;
    // Must run before the lines below, which use pb_move, pb_cancel and lbl_title. The captions it
    // sets remain if there is no game state.
    SetupForm();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    pb_move->target = this;
    if (const GameState *state = GameState::Current()) {
        pb_cancel->setText(state->GetText(112));
        lbl_title->setText(state->GetText(2075));
    }
    // PlayOnce processes events while it waits; being modal keeps clicks from reaching the login
    // window behind the box.
    setModal(true);
}

dlg_login_queue::~dlg_login_queue()
{
    --liveBoxes;
}

void dlg_login_queue::SetupForm()
{
    setObjectName(QStringLiteral("dlg_login_queue"));
    resize(406, 202);
    setMinimumSize(406, 202);

    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(3, 3, 400, 22);
    widget->setFixedHeight(22);

    lbl_title = new StrokeLabel(widget);
    lbl_title->setObjectName(QStringLiteral("lbl_title"));
    lbl_title->setGeometry(0, 3, 400, 16);
    lbl_title->setMinimumWidth(200);
    QFont titleFont = lbl_title->font();
    titleFont.setPointSize(10);
    titleFont.setWeight(QFont::Bold);
    lbl_title->setFont(titleFont);
    lbl_title->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(QStringLiteral("Fila de entrada"));

    // Created after the title and laid over it, so it gets the mouse presses, while the
    // transparent style lets the title show through.
    pb_move = new MoveButton(widget);
    pb_move->setObjectName(QStringLiteral("pb_move"));
    pb_move->setGeometry(0, 0, 400, 22);
    pb_move->setFixedHeight(22);
    pb_move->setStyleSheet(QStringLiteral(
        "QPushButton \n{\nbackground-color: transparent;\ncolor: transparent;\nborder: none;\n"
        "outline: none;\nmargin: 0px;\npadding: 0px;\n}"));

    pb_cancel = new GameBtn(this);
    pb_cancel->setObjectName(QStringLiteral("pb_cancel"));
    pb_cancel->setGeometry(280, 150, 116, 41);
    pb_cancel->setFixedSize(116, 41);
    QFont bold = pb_cancel->font();
    bold.setWeight(QFont::Bold);
    pb_cancel->setFont(bold);
    pb_cancel->setStyleSheet(QStringLiteral(
        "QPushButton{ color: rgb(230, 230, 230); border: none; outline: none; "
        "background-color: rgb(90, 90, 90); margin: 0px; padding: 0px; }\n"
        "QPushButton:pressed{ background-color: rgb(60, 60, 60); }"));
    pb_cancel->setText(QStringLiteral("Cancelar"));
    // The box takes the keyboard just after the Return that asked to play:
    // a second Return is no cancel.
    pb_cancel->setAutoDefault(false);

    lbl_info = new StrokeLabel(this);
    lbl_info->setObjectName(QStringLiteral("lbl_info"));
    lbl_info->setGeometry(10, 70, 388, 21);
    QFont infoFont = lbl_info->font();
    infoFont.setWeight(QFont::Bold);
    lbl_info->setFont(infoFont);
    lbl_info->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    lbl_info->setAlignment(Qt::AlignCenter);
    lbl_info->setText(QStringLiteral("TextLabel"));

    // Ties on_pb_cancel_clicked to the button by its object name, so the name must be set before
    // this call.
    QMetaObject::connectSlotsByName(this);
}

void dlg_login_queue::SetQueueInfo(int position, int ms)
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    // Seconds are rounded down: 2999 ms shows 2, and the last 999 ms show 0.
    lbl_info->setText(state->GetText(2076).arg(
        QString::number(position), QString::number(ms / 1000)));
}

void dlg_login_queue::reject()
{
    // Hiding here would leave the play step counting down and reconnecting
    // behind the player's back; Escape means "stop queueing".
    on_pb_cancel_clicked();
}

void dlg_login_queue::on_pb_cancel_clicked()
{
    cancelled = true;
}

void dlg_login_queue::paintEvent(QPaintEvent *e)
{
    {
        QPainter p(this);
        // The translucent window has no background of its own, so the whole rectangle is filled
        // before the frame goes on top.
        p.fillRect(rect(), QColor(60, 45, 43));
        Skin::PaintFrame(p, rect());
    }
    QDialog::paintEvent(e);
}
