#pragma once
// The guild window (window 18, modal): the character's guild in three tabs,
// its information, its members and its management. Every change is a
// request; the window changes its own copy of the guild only when the
// server says so. What the player's own rank opens: below 4 the private
// talk and leaving; 4 also promoting, demoting and expelling members of a
// lower rank and the guild's options; 5 (the leader) also passing the
// leadership. Kicking, passing the leadership and leaving ask first through
// the shared message box. Made when the server sends the guild and deleted
// when hidden by the main window's window manager.

#include "core/GuildInfo.h"

#include <QDialog>

enum class MESSAGEBOX_BUTTON : int;
class GameBtn;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class StrokeLabel;

class dlg_guild : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_guild(QWidget *parent = nullptr);
    ~dlg_guild() override;

    void SetGuild(const GuildInfo &g);
    // A member the guild does not hold changes nothing; the own rank stays.
    void SetMemberRank(uint32_t memberId, uint8_t rank);
    void RemoveMember(uint32_t memberId);
    void SetGuildOptions(uint16_t shield, uint8_t recruiting, uint16_t minLevel, const QString &description);
    // The member of the member table's current row; 0 without one.
    uint32_t SelectedMemberId() const;
    void RebuildMemberTable();

    static constexpr int kDescriptionLength = 250;
    // The founding date "dd-MM-yyyy" in local time; empty for a time that is
    // not a whole number of seconds within years 1 to 9999.
    static QString FoundingDate(double seconds);

protected:
    bool event(QEvent *event) override;

private slots:
    void on_pb_private_clicked();
    void on_pb_promote_clicked();
    void on_pb_demote_clicked();
    void on_pb_kick_out_clicked();
    void on_pb_pass_leader_clicked();
    void on_pb_guild_leave_clicked();
    void on_pb_invite_guild_clicked();
    void on_pb_guild_invites_clicked();
    void on_pb_save_options_clicked();
    void on_pb_preview_clicked();
    void on_pb_next_clicked();
    void on_pb_close_clicked();
    void on_tet_description_2_textChanged();
    void on_tabWidget_currentChanged(int index);
    void on_tableWidget_currentCellChanged(int row, int column, int previousRow, int previousColumn);
    void slot_send_kick_out(MESSAGEBOX_BUTTON button);
    void slot_send_pass_leader(MESSAGEBOX_BUTTON button);
    void slot_send_leave(MESSAGEBOX_BUTTON button);

private:
    void SetupForm();
    QWidget *SetupGeneralTab();
    QWidget *SetupMemberTab();
    QWidget *SetupManagementTab();
    void ShowShield(QLabel *label, int64_t shield);
    void DrawExperienceBar();
    void ShowEditableDescription(const QString &description);
    void UpdateMemberButtons();
    // The selected member, when it is another than oneself.
    uint32_t OtherSelectedMember() const;
    // The member the question was about, when still another member; the
    // question is answered.
    uint32_t TakeAskedMember();
    using Slot = void (dlg_guild::*)(MESSAGEBOX_BUTTON);
    void Confirm(uint32_t messageText, Slot slot);
    void Close();

    GuildInfo guild;
    // The member a kick or leadership question is about: the server may
    // move the selection (a rank change) or take the member while it shows.
    uint32_t askedMember = 0;
    int32_t shieldChoice = 0;
    bool trimmingDescription = false;
    // The length of the management tab's description as last accepted.
    int descriptionLength = 0;

    StrokeLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_background = nullptr;
    QTabWidget *tabWidget = nullptr;
    // Information tab.
    QLabel *lbl_shield = nullptr;
    QLabel *lbl_guild_name = nullptr;
    QLabel *lbl_guild_members = nullptr;
    QLabel *lbl_guild_level = nullptr;
    QLabel *lbl_guild_xp_pc = nullptr;
    QLabel *lbl_guild_exp = nullptr;
    QLabel *lbl_barra_xp = nullptr;
    QLabel *lbl_leader_2 = nullptr;
    QLabel *lbl_guild_recrute_2 = nullptr;
    QLabel *lbl_guild_date_2 = nullptr;
    QLabel *lbl_guild_min_level_2 = nullptr;
    QTextEdit *tet_description = nullptr;
    // Member tab.
    QTableWidget *tableWidget = nullptr;
    GameBtn *pb_private = nullptr;
    GameBtn *pb_promote = nullptr;
    GameBtn *pb_demote = nullptr;
    GameBtn *pb_kick_out = nullptr;
    GameBtn *pb_pass_leader = nullptr;
    // Management tab.
    QLabel *label_manage_back = nullptr;
    GameBtn *pb_guild_leave = nullptr;
    QWidget *wgt_guild_options = nullptr;
    QPushButton *pb_preview = nullptr;
    QLabel *lbl_shield_2 = nullptr;
    QPushButton *pb_next = nullptr;
    QCheckBox *cbx_recrute_yes = nullptr;
    QCheckBox *cbx_recrute_no = nullptr;
    QSpinBox *sbx_min_level = nullptr;
    QTextEdit *tet_description_2 = nullptr;
    GameBtn *pb_save_options = nullptr;
    QLineEdit *le_char_name = nullptr;
    GameBtn *pb_invite_guild = nullptr;
    GameBtn *pb_guild_invites = nullptr;
};
