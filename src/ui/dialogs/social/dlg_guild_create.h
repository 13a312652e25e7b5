#pragma once
// The guild creation window (window 19, modal): a name, a description and
// whether the guild recruits, sent as one request. Creating and cancelling
// both close it; cancelling asks for the guild again, whose answer opens the
// search or the guild window. Made on show and deleted when hidden by the
// main window's window manager.

#include <QDialog>

class GameBtn;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class dlg_guild_create : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_guild_create(QWidget *parent = nullptr);
    ~dlg_guild_create() override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_pb_create_clicked();
    void on_pb_cancel_clicked();
    void on_pb_close_clicked();

private:
    void SetupForm();
    void Close();

    QPushButton *pb_close = nullptr;
    QLabel *lbl_guild_name = nullptr;
    QLineEdit *le_char_name = nullptr;
    QLabel *lbl_guild_desc = nullptr;
    QTextEdit *tet_description = nullptr;
    QCheckBox *cbx_recrute = nullptr;
    GameBtn *pb_create = nullptr;
    GameBtn *pb_cancel = nullptr;
};
