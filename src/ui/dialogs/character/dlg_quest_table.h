#pragma once
// The missions board (window 47): the server's daily missions with the
// description of the selected one, an accept button that follows its state,
// the accepts left, and a new list at a price after a Yes. The server owns
// the board: each board message replaces it, state messages change single
// missions. Made on first show and deleted when hidden.

#include "net/QuestRecords.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <cstdint>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;
class StrokeLabel;
enum class MESSAGEBOX_BUTTON : int;

class dlg_quest_table : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_quest_table(QWidget *parent = nullptr);
    ~dlg_quest_table() override;

    void SetMissions(uint8_t remaining, uint32_t price, const QList<QuestMission> &list);
    void SetMissionState(uint32_t missionId, uint8_t state);
    void SetRemainingAccepts(uint8_t count);

    const QList<QuestMission> &Missions() const { return missions; }

protected:
    bool event(QEvent *e) override;

private slots:
    void on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pb_accept_clicked();
    void on_pb_reroll_clicked();
    void slot_messagebox(MESSAGEBOX_BUTTON type);
    void on_rbt_name_clicked(bool checked);
    void on_rbt_level_clicked(bool checked);
    void on_pb_close_clicked();

private:
    void SetupForm();
    void Close();
    // The accept button for a mission state; the selection passes whether
    // state 0 may be accepted.
    void ShowAccept(uint8_t state, bool newAcceptable);
    void UpdateReroll();
    // The mission id of the current row, 0 when there is none.
    uint32_t CurrentMissionId() const;

    QList<QuestMission> missions;
    uint8_t remainingAccepts = 0;
    uint32_t rerollPrice = 0;

    QLabel *lbl_background = nullptr;
    StrokeLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *lbl_info_1 = nullptr;
    StrokeLabel *lbl_info_2 = nullptr;
    GameBtn *pb_reroll = nullptr;
    StrokeLabel *lbl_reroll = nullptr;
    QLabel *lbl_title_quest = nullptr;
    QLabel *lbl_level = nullptr;
    QTableWidget *tableWidget = nullptr;
    QTextEdit *textEdit = nullptr;
    QLabel *lbl_order = nullptr;
    QRadioButton *rbt_name = nullptr;
    QRadioButton *rbt_level = nullptr;
    GameBtn *pb_accept = nullptr;
};
