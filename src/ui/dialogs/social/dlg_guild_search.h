#pragma once
// The guild search window (window 21, modal): the guild window of a
// character without a guild. It lists the guilds the server sent in id
// order, searches them by name, joins or applies to the chosen one, and
// leads to the creation and invitations windows. Made when the server sends
// a guild list and deleted when hidden by the main window's window manager.

#include "core/GuildInfo.h"

#include <QDialog>

class GameBtn;
class QLineEdit;
class QPushButton;
class QTableWidget;
class StrokeLabel;

class dlg_guild_search : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_guild_search(QWidget *parent = nullptr);
    ~dlg_guild_search() override;

    // Replaces the rows; the table then has no current row.
    void SetResults(const GuildList &results);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_pb_search_clicked();
    void on_pb_join_clicked();
    void on_pb_create_clicked();
    void on_pb_invites_clicked();
    void on_pb_close_clicked();
    void on_tableWidget_currentCellChanged(int row, int column, int previousRow, int previousColumn);

private:
    void SetupForm();
    void Close();

    GuildList entries;
    StrokeLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
    QLineEdit *le_char_name = nullptr;
    QPushButton *pb_search = nullptr;
    GameBtn *pb_create = nullptr;
    GameBtn *pb_invites = nullptr;
    QTableWidget *tableWidget = nullptr;
    GameBtn *pb_join = nullptr;
};
