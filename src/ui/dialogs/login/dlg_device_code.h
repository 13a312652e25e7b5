#pragma once
// The device-code window over the login window: when the login server does
// not know the device a login comes from, the player types the security
// code mailed to the account and sends it to the login server on a
// connection of its own. The window stays open after every answer but the
// one that accepts the code. The login window makes and deletes it
// (dlg_login::ShowDeviceCode); the device message sets its status.
// User-interface thread only.

#include <QDialog>

class GameBtn;
class MoveButton;
class QLabel;
class QLineEdit;
class QPushButton;
class dlg_login;

class dlg_device_code : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_device_code(dlg_login *login);
    ~dlg_device_code() override;

    void SetErrorText(const QString &text);
    QString ErrorText() const;
    // -1 while a sent code waits for its answer, else the last result of
    // the device message.
    void SetStatus(int result) { status = result; }
    int GetStatus() const { return status; }

    // The accepted code's result.
    static constexpr int kAccepted = 3;

public slots:
    // Escape closes the window as its close button does.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private slots:
    void on_pb_close_clicked();
    void on_pb_send_clicked();

private:
    void SetupForm();

    int status = 0;
    dlg_login *m_login;

    QLabel *lbl_background = nullptr;
    QWidget *widget = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_new_device = nullptr;
    QLineEdit *le_code = nullptr;
    GameBtn *pb_send = nullptr;
    QLabel *lbl_code = nullptr;
    QLabel *lbl_send_email = nullptr;
    QLabel *lbl_error = nullptr;
};
