#pragma once
// The name change window (window 3), opened by the server: it shows the
// character's current name and takes a new one; after a question in the
// shared message box the new name, trimmed, goes to the server, which
// applies its own rules. The window manager makes it and deletes it once
// hidden. User-interface thread only.

#include <QDialog>

class GameBtn;
class MoveButton;
class QLabel;
class QLineEdit;
class QPushButton;
class StrokeLabel;
enum class MESSAGEBOX_BUTTON : int;

class dlg_change_name : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_change_name(QWidget *parent = nullptr);
    ~dlg_change_name() override;

protected:
    // Escape closes as Cancel does, through the window manager.
    void reject() override;

private slots:
    void on_pb_ok_clicked();
    void on_pb_cancel_clicked();
    void on_pb_close_clicked();
    void slot_messagebox_change_name_action(MESSAGEBOX_BUTTON type);

private:
    void SetupForm();
    void Close();

    QLabel *lbl_background = nullptr;
    StrokeLabel *lbl_name = nullptr;
    StrokeLabel *lbl_title = nullptr;
    GameBtn *pb_cancel = nullptr;
    QLineEdit *let_name = nullptr;
    GameBtn *pb_ok = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *lbl_new_name = nullptr;
    StrokeLabel *lbl_name_current = nullptr;
};
