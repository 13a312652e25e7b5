#pragma once
// The ignore list (window 5): the names whose speech the client drops and
// the three switches of the ignore test, edited on a copy. Apply stores the
// copy in the game state and hides the window; any other way of closing it
// forgets the edits. Nothing is sent to the server. Made on first show (from
// the stored settings) and deleted when hidden by the main window's window
// manager.

#include <QDialog>

class GameBtn;
class MoveButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class dlg_chat_ignore : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_chat_ignore(QWidget *parent = nullptr);
    ~dlg_chat_ignore() override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_pb_add_clicked();
    void on_pb_del_clicked();
    void on_pb_apply_clicked();
    void on_pb_close_clicked();
    void on_pb_close_2_clicked();

private:
    void SetupForm();
    void Load();
    void AddRow(const QString &name);
    void Close();

    QWidget *widget = nullptr;
    MoveButton *pb_move = nullptr;
    QLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
    QCheckBox *cbx_active = nullptr;
    QLabel *lbl_ignore_chars = nullptr;
    QLineEdit *le_char_name = nullptr;
    GameBtn *pb_add = nullptr;
    GameBtn *pb_del = nullptr;
    QTableWidget *tableWidget = nullptr;
    QCheckBox *cbx_private = nullptr;
    QCheckBox *cbx_friends = nullptr;
    GameBtn *pb_apply = nullptr;
    GameBtn *pb_close_2 = nullptr;
};
