#pragma once
// The forge (window 14): a station's recipes with up to four filters, the
// chosen recipe's chance, cost, experience, duration and materials against
// what the player owns, an amount, and the two ways to order it: forging at
// once (the progress window follows) or adding it to a production queue.
// The right-hand third shows the station's queues and their jobs on a clock
// kept in step with the server's, and collects finished work. The window
// decides nothing: its limits only enable buttons. Made on first show and
// deleted when hidden by the window manager. User-interface thread only.

#include "net/ForgeRecords.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class GameBtn;
class Item;
class MoveButton;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTableWidget;
class QTableWidgetItem;
class StrokeLabel;

// The row of one recipe in the recipe table.
class ForgeItemWidget : public QWidget
{
    Q_OBJECT

public:
    ForgeItemWidget(const ForgeItemTypePtr &recipe, QWidget *parent = nullptr);

    ForgeItemTypePtr recipe;
    std::uint8_t highlighted = 0;

signals:
    void signal_pressed(ForgeItemWidget *row);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

// The row of one material: its type, what the whole order needs, and what
// the player owns.
class ForgeItemNeededWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ForgeItemNeededWidget(QWidget *parent = nullptr);

    void SetItem(std::uint32_t itemTypeId, std::uint64_t count, std::uint32_t owned);

    std::shared_ptr<Item> item;
    std::uint64_t needed = 0;
    std::uint32_t ownedCount = 0;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

// The row of one job of the shown queue.
class ForgeJobWidget : public QWidget
{
    Q_OBJECT

public:
    ForgeJobWidget(const ForgeJob &job, const ForgeItemTypePtr &recipe, std::uint64_t queueStart, std::uint64_t now,
                   QWidget *parent = nullptr);

    void SetNow(std::uint64_t elapsedUs, std::uint64_t now);
    // Time the running job has run: 0 before its queue started, at most its
    // duration.
    std::uint64_t Elapsed() const;
    // The status line: done, time left of a running job, or time waited.
    QString StatusText() const;

    ForgeJob job;
    ForgeItemTypePtr recipe;
    std::uint8_t running = 0;
    std::uint64_t queueStart = 0;
    std::uint64_t now = 0;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

class dlg_forja : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_forja(QWidget *parent = nullptr);
    ~dlg_forja() override;

    void Open(std::uint32_t titleTextId, std::uint8_t vocationSwitch, std::uint8_t tierSwitch, bool raritySwitch,
              const std::vector<std::uint32_t> &categories, const ForgeRecipeMap &recipes,
              const ForgeCounts *counts, const ForgeStationInfo &station);
    // The queue records of this station; another station's change nothing.
    void SetQueueState(const ForgeQueueInfo &info);
    void SetQueueIdle(const ForgeQueueInfo &info);
    void SetQueueJobs(const ForgeQueueInfo &info);
    void SetTimeFactors(std::uint8_t stationId, std::uint32_t direct, std::uint32_t queue);
    // The player's gold, owned counts or skill levels changed: the chosen
    // recipe's amount range, cost, materials and buttons follow, the amount
    // kept where it still fits.
    void UpdateMeans();
    // The per-frame animation and clock step while it is visible.
    void Tick(int64_t elapsedUs);

    // The server's clock now: the last base received plus the time since.
    std::uint64_t ServerNow() const;
    std::uint32_t MaxCraftable(const ForgeItemType &recipe) const;
    std::uint32_t OwnedCount(std::uint32_t itemTypeId) const;
    const ForgeStationInfo &Station() const { return station; }

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private slots:
    void on_cbx_category_currentIndexChanged(int index);
    void on_cbx_vocation_currentIndexChanged(int index);
    void on_cbx_tier_currentIndexChanged(int index);
    void on_cbx_rarity_currentIndexChanged(int index);
    void on_twg_forge_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_hsb_amount_valueChanged(int value);
    void on_pb_forjar_clicked();
    void on_pb_add_job_clicked();
    void on_pb_close_clicked();
    void on_cbx_fila_producao_currentIndexChanged(int index);
    void on_cbx_fila_selector_currentIndexChanged(int index);
    void on_pb_collect_clicked();
    void slot_row_pressed(ForgeItemWidget *row);

private:
    void SetupForm();
    void FillRecipeTable();
    void SelectCurrentRecipe();
    void UpdateRecipeDetails();
    void UpdateButtons();
    bool SendForgeRequest(std::uint8_t mode);
    void ClearRecipeHighlight();
    ForgeItemWidget *CurrentRecipeRow() const;
    // The queue numbered q (index + 1); null for one not listed.
    const ForgeJobQueue *FindQueue(int q) const;
    void RefreshQueue(const ForgeQueueInfo &info);
    void FillJobs();
    // The product of the job row under the pointer; none off the list.
    std::shared_ptr<Item> JobProductUnderPointer() const;
    void UpdateCollectButton();
    void ResetClock(std::uint64_t serverTime);
    void Close();

    std::uint32_t titleTextId = 0;
    std::uint8_t vocationSwitch = 0;
    std::uint8_t tierSwitch = 0;
    bool raritySwitch = false;
    std::vector<std::uint32_t> categories;
    ForgeRecipeMap recipes;
    bool stationCounts = false;
    ForgeCounts counts;
    ForgeStationInfo station;
    std::int64_t clockStartMs = -1;  // steady time the server base was received; -1 never
    std::uint8_t collectPending = 0;

    MoveButton *pb_move = nullptr;
    StrokeLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
    QWidget *wgt_filter_category = nullptr;
    QWidget *wgt_filter_vocation = nullptr;
    QWidget *wgt_filter_tier = nullptr;
    QWidget *wgt_filter_rarity = nullptr;
    StrokeLabel *lbl_filter_cateogry = nullptr;
    StrokeLabel *lbl_filter_vocation = nullptr;
    StrokeLabel *lbl_filter_tier = nullptr;
    StrokeLabel *lbl_filter_rarity = nullptr;
    QComboBox *cbx_category = nullptr;
    QComboBox *cbx_vocation = nullptr;
    QComboBox *cbx_tier = nullptr;
    QComboBox *cbx_rarity = nullptr;
    QTableWidget *twg_forge = nullptr;
    StrokeLabel *lbl_chance = nullptr;
    StrokeLabel *lbl_gold = nullptr;
    StrokeLabel *lbl_exp = nullptr;
    StrokeLabel *lbl_time = nullptr;
    StrokeLabel *lbl_chance_value = nullptr;
    StrokeLabel *lbl_gold_value = nullptr;
    StrokeLabel *lbl_exp_value = nullptr;
    StrokeLabel *lbl_time_value = nullptr;
    StrokeLabel *lbl_needed_item = nullptr;
    StrokeLabel *lbl_origin = nullptr;
    QTableWidget *twg_needed = nullptr;
    StrokeLabel *lbl_amount_desc = nullptr;
    StrokeLabel *lbl_amount = nullptr;
    QScrollBar *hsb_amount = nullptr;
    QWidget *wgt_fila_selector = nullptr;
    QComboBox *cbx_fila_selector = nullptr;
    GameBtn *pb_add_job = nullptr;
    GameBtn *pb_forjar = nullptr;
    StrokeLabel *lbl_production_desc = nullptr;
    StrokeLabel *lbl_production_desc_2 = nullptr;
    QWidget *wgt_fila_producao = nullptr;
    QComboBox *cbx_fila_producao = nullptr;
    QTableWidget *twg_line_jobs = nullptr;
    GameBtn *pb_collect = nullptr;
};
