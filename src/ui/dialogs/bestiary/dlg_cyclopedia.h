#pragma once
// The bestiary window (window 7), three tabs over the bestiary database:
// the monsters the player has killed, filtered by type, completion and name,
// with a details panel that asks the server for stale details; the seals as
// a grid of painted cells with the completed monsters a free seal may take;
// and the item types by category and name with their ignore and track
// flags. Below the tabs the points and seal usage and the tracker button.
// Made on first show and deleted when hidden by the window manager; keeps
// no monster data besides its rows' ids. Monster names, seal and item texts
// are shown as plain text. User-interface thread only.

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

struct BestiaryItem;
class GameBtn;
class GameLabel;
class MobInfo;
class MoveButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;
class StrokeLabel;

// The kill bar of the details panel; its tool tip tells the kills against
// the stage under the mouse.
class TrackerLabelToolTip : public QLabel
{
public:
    explicit TrackerLabelToolTip(QWidget *parent = nullptr) : QLabel(parent) {}
    std::int32_t kills = 0;
    std::int32_t needed = 0;

protected:
    bool event(QEvent *e) override;
};

// One cell of the seal grid, 147 x 93.
class BestiaryItemWidget : public QWidget
{
public:
    BestiaryItemWidget(std::uint8_t sealCategory, QWidget *parent = nullptr);
    std::uint8_t category = 0;
    std::uint8_t selected = 0;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// Seals with state 0 first, then those holding a monster, then the locked
// ones (every negative state), each group by unlock price.
bool SealOrderLess(const BestiaryItem &a, const BestiaryItem &b);

class dlg_cyclopedia : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_cyclopedia(QWidget *parent = nullptr);
    ~dlg_cyclopedia() override;

    void RebuildBestiary();
    void RefreshMobIfShown(std::uint32_t mobId);
    // Makes the monster's row current and shows it; nothing without a row.
    void SelectMob(std::uint32_t mobId);
    // After a seal update: rebuilds, keeping the current seal current.
    void RefreshCategories();
    void SetLootTrackChecked(std::uint32_t itemTypeId, std::uint8_t state);
    // The loot cells frame an item by its type's flags, read as they paint;
    // the shown item's ignore box takes its flag again.
    void ShowLootFlags();
    void FillItemCategories();
    void RebuildItemList();
    void RebuildSealMonsterList();

    // 132 x 17: the three stages, rounded up, with the kill count over them.
    static QImage MakeKillBar(std::uint32_t kills, std::uint32_t needed);

    // The monster of the current row; null for none.
    std::shared_ptr<MobInfo> CurrentMob() const;

    QTabWidget *tabWidget = nullptr;
    // Bestiary tab.
    QComboBox *cbx_category = nullptr;
    QCheckBox *cbx_complete = nullptr;
    QLineEdit *le_search = nullptr;
    QPushButton *pb_search = nullptr;
    QTableWidget *tableWidget = nullptr;
    QWidget *wgt_mob_info = nullptr;
    QLabel *lbl_image = nullptr;
    GameLabel *lbl_mob_name = nullptr, *lbl_level_2 = nullptr, *lbl_points_2 = nullptr, *lbl_amount = nullptr;
    TrackerLabelToolTip *lbl_kills_bar = nullptr;
    GameLabel *lbl_category_2 = nullptr, *lbl_difficult_2 = nullptr, *lbl_health_2 = nullptr, *lbl_exp_2 = nullptr;
    GameLabel *lbl_speed_2 = nullptr, *lbl_armor_2 = nullptr, *lbl_distance_2 = nullptr;
    GameLabel *lbl_res[7] = {};
    QCheckBox *cbx_track = nullptr;
    QTextEdit *tet_location = nullptr;
    QTableWidget *twg_loots = nullptr;
    GameLabel *lbl_points_value = nullptr, *lbl_slots_value = nullptr;
    GameBtn *pb_tracker = nullptr;
    // Seals tab.
    QTableWidget *twg_items = nullptr;
    QLabel *lbl_item_info = nullptr, *lbl_item_selected = nullptr, *lbl_monster_selected = nullptr;
    QLabel *lbl_selected_icon = nullptr;
    GameBtn *pb_power_action = nullptr;
    GameLabel *lbl_slots_value_action = nullptr;
    QLineEdit *le_seal_search = nullptr;
    QListWidget *twg_monsters = nullptr;
    // Items tab.
    QComboBox *cbx_category_items = nullptr;
    QLineEdit *le_search_2 = nullptr;
    QPushButton *pb_search_items = nullptr;
    QTableWidget *twg_items_list = nullptr;
    QCheckBox *cbx_loot_track = nullptr;
    QCheckBox *cbx_ignore_loot = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void BuildFrame();
    void BuildBestiaryTab(QWidget *tab);
    void BuildSealsTab(QWidget *tab);
    void BuildItemsTab(QWidget *tab);
    void RebuildSealGrid();
    void ShowMob();
    void ShowMobDetails();
    BestiaryItemWidget *CurrentSealCell() const;

    void on_cbx_category_currentIndexChanged(int index);
    void on_tableWidget_currentItemChanged();
    void on_cbx_track_clicked(bool checked);
    void on_pb_tracker_clicked();
    void on_pb_close_clicked();
    void on_twg_items_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_twg_monsters_currentItemChanged(QListWidgetItem *current);
    void on_le_seal_search_returnPressed();
    void on_pb_power_action_clicked();
    void on_twg_items_list_currentItemChanged();
    void on_cbx_ignore_loot_clicked(bool checked);
    void on_cbx_loot_track_clicked(bool checked);
};
