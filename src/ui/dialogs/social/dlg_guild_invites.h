#pragma once
// The guild invitations window (window 20, modal): the player's list
// (invitations to the character and its own applications, list kind 1) or
// the guild's (applications to the guild and its invitations, list kind 0),
// filtered to invitations or applications. Answers are requests; the list
// changes when the server sends it again. Its own close asks for the guild
// again. Made when the server sends a list and deleted when hidden by the
// main window's window manager.

#include "core/GuildInviteInfo.h"

#include <QDialog>

class GameBtn;
class QPushButton;
class QTableWidget;

class dlg_guild_invites : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_guild_invites(QWidget *parent = nullptr);
    ~dlg_guild_invites() override;

    void SetListKind(uint8_t kind);
    void SetEntries(const GuildInviteList &list);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_pb_invites_clicked();
    void on_pb_apps_clicked();
    void on_pb_action_clicked();
    void on_pb_remove_clicked();
    void on_pb_close_clicked();
    void on_pb_btn_close_clicked();
    void on_tableWidget_currentCellChanged(int row, int column, int previousRow, int previousColumn);

private:
    void SetupForm();
    void RebuildRows();
    // The current row's entry id, when it is one of the entries.
    bool CurrentId(uint32_t &id) const;
    void Close();

    uint8_t listKind = 1;
    GuildInviteList entries;
    QPushButton *pb_close = nullptr;
    GameBtn *pb_invites = nullptr;
    GameBtn *pb_apps = nullptr;
    QTableWidget *tableWidget = nullptr;
    GameBtn *pb_action = nullptr;
    GameBtn *pb_remove = nullptr;
    GameBtn *pb_btn_close = nullptr;
};
