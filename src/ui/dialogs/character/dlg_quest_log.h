#pragma once
// The quest log (window 43): the character's quests as a two-level tree in a
// table, a quest row with its missions under it once expanded, the text of
// the selected mission. A quest's missions are asked of the server the first
// time it is expanded. Ordered by name or level; completed quests hidden
// unless asked for. Made by the quest list message, deleted when hidden.

#include "net/QuestRecords.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <cstdint>

class MoveButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;
class StrokeLabel;

class dlg_quest_log : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_quest_log(QWidget *parent = nullptr);
    ~dlg_quest_log() override;

    // The quests as the server last listed them, with the missions received.
    QList<QuestEntry> quests;
    // Rebuilds the table from the quests, keeping the current quest.
    void RebuildTable();
    int RebuildCount() const { return rebuilds; }

    // The roles of a row's column-1 item.
    static constexpr int kMissionRowRole = Qt::UserRole + 1;
    static constexpr int kQuestRole = Qt::UserRole + 2;
    static constexpr int kMissionRole = Qt::UserRole + 3;

public slots:
    void on_click_tree(uint32_t quest);

protected:
    bool event(QEvent *e) override;

private slots:
    void on_rbt_name_clicked();
    void on_rbt_level_clicked();
    void on_cbx_comp_clicked();
    void on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pb_close_clicked();

private:
    void SetupForm();
    void Close();
    void AddQuestRow(const QuestEntry &quest);
    void AddMissionRow(const QuestEntry &quest, int index);
    void AddCompletedMark(int row, bool completed);

    int rebuilds = 0;
    QLabel *lbl_background = nullptr;
    StrokeLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *lbl_name = nullptr;
    StrokeLabel *lbl_level = nullptr;
    QTableWidget *tableWidget = nullptr;
    QTextEdit *textEdit = nullptr;
    QLabel *lbl_order = nullptr;
    QRadioButton *rbt_name = nullptr;
    QRadioButton *rbt_level = nullptr;
    QCheckBox *cbx_comp = nullptr;
};
