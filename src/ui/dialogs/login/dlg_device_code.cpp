/*
 * Asks for a security code, sends it on the shared connection and waits in place for the answer.
 * on_pb_send_clicked sets status to -1, sends and stays in LoginWait::Run, whose test ends the
 * wait once SetStatus has stored a result. An accepted code closes the window through the login
 * window's ShowDeviceCode, as the close button and Escape do. Window events run during the wait,
 * so the window may be gone afterwards and its members may be used only after the guarded pointer
 * was checked.
 */
#include "ui/dialogs/login/dlg_device_code.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/login/LoginWait.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/login/dlg_wait_connection.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/WholeCharacters.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace {

constexpr int kBackgroundImage = 959;
constexpr quint32 kTextConnectFailed = 3;
constexpr int kCodeLength = 10;
const char *const kWhite = "color: rgb(255, 255, 255);";

// Gives null without a window host too; callers then keep the built-in wording.
const GameState *Texts() { return GameWindowHost::Current() ? GameState::Current() : nullptr; }

} // namespace

// The login window is both parent and partner: it deletes this window, at the latest with itself,
// and closing goes through it.
dlg_device_code::dlg_device_code(dlg_login *login) : QDialog(login), m_login(login)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Dialog);
    // SetupForm has already put in Portuguese texts, which stay when there is no state; hence this
    // comes after it.
    if (const GameState *state = Texts()) {
        lbl_title->setText(state->GetText(4199));
        lbl_new_device->setText(state->GetText(4200));
        lbl_send_email->setText(state->GetText(4201));
        lbl_code->setText(state->GetText(4202));
    }
    setModal(true);
    QMetaObject::connectSlotsByName(this);
}

dlg_device_code::~dlg_device_code() = default;

void dlg_device_code::SetupForm()
{
    setObjectName(QStringLiteral("dlg_device_code"));
    resize(517, 269);
    const QString white = QLatin1String(kWhite);

    // Made first, so that the other children stack above the picture.
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 517, 269), kBackgroundImage);

    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(0, 0, 517, 23);
    widget->setMinimumHeight(22);
    widget->setMaximumHeight(23);
    lbl_title = FormParts::Label(widget, "lbl_title", QRect(3, 1, 517, 20),
                                 QStringLiteral("color: rgb(230, 230, 230);"), true);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(QStringLiteral("Segurança"));
    pb_move = FormParts::Mover(widget, "pb_move", QRect(0, 0, 517, 20), this);
    // Made after the mover, whose 517 pixels also cover the button's place at x 501, so that
    // clicks reach the button.
    pb_close = FormParts::CloseButton(widget, "pb_close", QRect(501, 6, 11, 11));

    lbl_new_device = FormParts::Label(this, "lbl_new_device", QRect(8, 30, 500, 31), white, true);
    lbl_new_device->setAlignment(Qt::AlignCenter);
    lbl_new_device->setWordWrap(true);
    lbl_new_device->setText(QStringLiteral("Você está se conectando ao Korvalithe usando um novo dispositivo"));

    le_code = new QLineEdit(this);
    le_code->setObjectName(QStringLiteral("le_code"));
    le_code->setGeometry(190, 160, 137, 20);
    QFont bold = le_code->font();
    bold.setBold(true);
    le_code->setFont(bold);
    le_code->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);\nbackground-color: transparent;\nborder:0px;"));
    WholeCharacters::Limit(le_code, kCodeLength);
    le_code->setAlignment(Qt::AlignCenter);

    pb_send = FormParts::GreyButton(this, "pb_send", QRect(411, 232, 90, 23), QStringLiteral("Enviar"));
    pb_send->setMinimumSize(90, 23);

    lbl_code = FormParts::Label(this, "lbl_code", QRect(8, 130, 500, 21), white, true);
    lbl_code->setAlignment(Qt::AlignCenter);
    lbl_code->setText(QStringLiteral("Por favor, digite o código de segurança abaixo para fazer o login"));
    lbl_send_email = FormParts::Label(this, "lbl_send_email", QRect(8, 70, 500, 51), white, true);
    lbl_send_email->setAlignment(Qt::AlignCenter);
    lbl_send_email->setWordWrap(true);
    lbl_send_email->setText(QStringLiteral("Como medida de segurança adicional, você precisará conceder acesso a este "
                                           "dispositivo digitando o código de segurança que acabamos de enviar para "
                                           "seu e-mail."));
    lbl_error = FormParts::Label(this, "lbl_error", QRect(20, 200, 470, 16),
                                 QStringLiteral("color: rgb(210, 0, 0);"), true);
    lbl_error->setAlignment(Qt::AlignCenter);
}

void dlg_device_code::SetErrorText(const QString &text) { lbl_error->setText(text); }

QString dlg_device_code::ErrorText() const { return lbl_error->text(); }

void dlg_device_code::on_pb_close_clicked()
{
    // The login window hides this one, schedules its deletion and clears the password. Deletion is
    // deferred, so returning into this slot is still valid.
    if (m_login)
        m_login->ShowDeviceCode(false);
}

// QDialog also comes here when the window system closes the window, so that way out clears the
// password too. Without a login window the plain dialog behaviour remains.
void dlg_device_code::reject()
{
    if (m_login)
        m_login->ShowDeviceCode(false);
    else
        QDialog::reject();
}

void dlg_device_code::on_pb_send_clicked()
{
    // The wait lets clicks through, so Send can be pressed again while a request is under way; a
    // second one must not start inside the first.
    if (dlg_wait_connection::IsStepRunning())
        return;
    // Reset before sending, so that it cannot overwrite the new answer. Left at an old result, the
    // wait would end at once.
    status = -1;
    GameConnection &connection = GameConnection::Instance();
    // The wait ends on an error code: one left by an earlier answer would
    // end it before this code's answer came.
    connection.SetErrorCode(0);
    if (!connection.SendDeviceCode(le_code->text())) {
        const GameState *state = Texts();
        lbl_error->setText(state ? state->GetText(kTextConnectFailed) : QStringLiteral("Fail"));
        return;
    }

    // The window may be closed while the wait lets window events through.
    const QPointer<dlg_device_code> self(this);
    LoginWait::Exit exit;
    {
        // The block limits the wait box to the wait; it is hidden and destroyed before the result
        // is handled.
        dlg_wait_connection box;
        exit = LoginWait::Run(box, false, LoginWait::kKeepAliveMs,
                              [&self] { return !self || self->status != -1; });
        box.hide();
    }
    // Read before Disconnect, so that dropping the connection cannot change the code shown below.
    const quint16 error = connection.GetErrorCode();
    // Comes before the check of self: the connection is dropped even when the window was closed
    // during the wait.
    connection.Disconnect();
    if (!self)
        return;
    switch (exit) {
    case LoginWait::Exit::Done:
        // Done means that some result came, not that the code was right: 3 closes the window,
        // another value leaves it open for a new try with its error text untouched.
        if (status == kAccepted && m_login)
            m_login->ShowDeviceCode(false);
        break;
    case LoginWait::Exit::Error:
        // The error code serves directly as the text number: error 3 shows the same text as a
        // failed send.
        if (const GameState *state = Texts())
            lbl_error->setText(state->GetText(error));
        break;
    case LoginWait::Exit::Cancelled:
        // Cancelling is no failure, so a message from an earlier try goes away.
        lbl_error->clear();
        break;
    }
}

void dlg_device_code::keyPressEvent(QKeyEvent *e)
{
    // Return sends the code; held down, its repeats would send it again
    // after every answer. Escape held to cancel the wait of a sent code
    // would repeat on into this window and close it, password and all.
    const int key = e->key();
    // The first press goes on to QDialog, which handles Return and Escape; just the repeats are
    // swallowed.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && e->isAutoRepeat()) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void dlg_device_code::paintEvent(QPaintEvent *e)
{
    {
        // Alpha 153 of 255 makes the sheet 60 percent black. The painter ends with the block,
        // before the base class paints.
        QPainter p(this);
        FormParts::PaintSheet(p, size(), QColor(0, 0, 0, 153));
    }
    QDialog::paintEvent(e);
}
