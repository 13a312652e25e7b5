#include "ui/dialogs/login/dlg_login.h"

#include "core/GameState.h"
#include "core/SoundManager.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/gLineEdit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

GameState *CurrentState()
{
    MainWindow *window = MainWindow::Instance();
    return window ? window->GetGameState() : nullptr;
}

} // namespace

dlg_login::dlg_login(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    SoundManager::Instance().Play(1);
}

dlg_login::~dlg_login() = default;

void dlg_login::SetupForm()
{
    setObjectName(QStringLiteral("dlg_login"));
    resize(800, 600);
    auto *layout = new QVBoxLayout(this);
    le_account = new gLineEdit(this);
    le_account->setObjectName(QStringLiteral("le_account"));
    le_password = new gLineEdit(this);
    le_password->setObjectName(QStringLiteral("le_password"));
    le_password->setEchoMode(QLineEdit::Password);
    layout->addStretch();
    layout->addWidget(le_account);
    layout->addWidget(le_password);
    layout->addStretch();
}

void dlg_login::AnimateCharacterPreviews()
{
    // The character buttons of the character page advance their previews here.
    ++m_animationPasses;
}

void dlg_login::FocusFirstField()
{
    const GameState *state = CurrentState();
    const bool remembered = state && state->options.remember && !state->options.user.isEmpty();
    if (remembered)
        le_account->setText(state->options.user);
    (remembered ? le_password : le_account)->setFocus(Qt::OtherFocusReason);
}

void dlg_login::SetDeviceCodeMessage(quint32 textId)
{
    const GameState *state = CurrentState();
    if (m_deviceCodeMessage && state)
        m_deviceCodeMessage->setText(state->GetText(textId));
}

void dlg_login::ShowDeviceCode(bool show)
{
    if (!show) {
        delete m_deviceCode;
        m_deviceCode = nullptr;
        m_deviceCodeMessage = nullptr;
        return;
    }
    if (!m_deviceCode) {
        m_deviceCode = new QDialog(this);
        m_deviceCode->setObjectName(QStringLiteral("dlg_device_code"));
        auto *layout = new QVBoxLayout(m_deviceCode);
        m_deviceCodeMessage = new QLabel(m_deviceCode);
        m_deviceCodeMessage->setObjectName(QStringLiteral("lbl_message"));
        layout->addWidget(m_deviceCodeMessage);
    }
    m_deviceCode->show();
}
