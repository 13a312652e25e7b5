#pragma once
// The login window: made by start-up without a parent after the shared
// message box, shown once the client is ready, deleted at shutdown after
// the message box. For now it holds the account and password fields, the
// device-code window and the animation hook the main loop drives; the
// account and character pages grow here. Main thread only.

#include <QDialog>
#include <QtGlobal>

class QLabel;
class gLineEdit;

class dlg_login : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_login(QWidget *parent = nullptr);
    ~dlg_login() override;

    // The main loop's repaint of the character previews, at most about 70
    // times a second while no character is in the world.
    void AnimateCharacterPreviews();
    // The password field when an account is remembered, else the account field.
    void FocusFirstField();
    // Puts the text of that id into the device-code window's message label.
    void SetDeviceCodeMessage(quint32 textId);
    // true makes the device-code window once and shows it; false deletes it.
    void ShowDeviceCode(bool show);
    // The device-code window keeps the last sub-code of the server's check.
    void SetDeviceCodeStatus(quint8 subCode) { m_deviceCodeStatus = subCode; }
    quint8 GetDeviceCodeStatus() const { return m_deviceCodeStatus; }

    gLineEdit *AccountField() const { return le_account; }
    gLineEdit *PasswordField() const { return le_password; }
    QDialog *DeviceCodeWindow() const { return m_deviceCode; }
    quint64 GetAnimationPasses() const { return m_animationPasses; }

private:
    void SetupForm();

    gLineEdit *le_account = nullptr;
    gLineEdit *le_password = nullptr;
    QDialog *m_deviceCode = nullptr;
    QLabel *m_deviceCodeMessage = nullptr;
    quint64 m_animationPasses = 0;
    quint8 m_deviceCodeStatus = 0;
};
