#pragma once
// The character sheet (window 42): the local player's name and emblems, and
// six categories of values, one chosen in the left table, its rows (the
// piWidget family) in the right one. Made on first show and deleted when
// hidden by the main window's window manager. Every rebuild keeps the row
// table's scroll position. User-interface thread only.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

class MoveButton;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class StrokeLabel;
class piWidget;
class piWidgetInfoBtn;

class dlg_player_info : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_player_info(QWidget *parent = nullptr);
    ~dlg_player_info() override;

    // The emblem pictures, then the selected category's rows rebuilt.
    void UpdateInfo();
    // The experience-per-hour row, while on screen, shows the figure as a
    // plain number.
    void UpdateExpPerHour();

    // A skill's progress to its next level, 0..100, and the experience
    // still needed, which never wraps.
    struct SkillProgress
    {
        std::uint8_t percent = 0;
        std::uint64_t toGo = 0;
    };
    static SkillProgress SkillProgressOf(std::uint16_t level, std::uint64_t experience);
    // The text id of a vocation's name (0: none).
    static std::uint32_t VocationTextId(std::uint8_t vocation);
    // The town's name; empty for index 0 and 20 or more.
    static QString TownName(std::uint8_t index);

    piWidgetInfoBtn *ExpPerHourRow() const { return m_expPerHour; }

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private slots:
    void on_twg_categories_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pb_update_clicked();
    void on_pb_close_clicked();

private:
    // The experience-per-hour row's reset button (connected by hand).
    void on_pb_reset_exp_hour();
    void SetupForm();
    void RebuildRows();
    // The rows of a category (0..5); none for another number.
    std::vector<piWidget *> BuildRows(int category);
    void SetEmblems();

    QLabel *lbl_background = nullptr;
    StrokeLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_player_name = nullptr;
    QLabel *lbl_name = nullptr;
    QPushButton *pb_update = nullptr;
    QTableWidget *twg_categories = nullptr;
    QTableWidget *twg_info = nullptr;
    QLabel *lbl_voc = nullptr;
    QLabel *lbl_subvoc = nullptr;

    piWidgetInfoBtn *m_expPerHour = nullptr;
};
