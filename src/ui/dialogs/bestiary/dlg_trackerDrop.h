#pragma once
// The loot tracker (window 52): the item types whose drops the player
// follows, each with its picture, name, the total dropped since tracking
// began and, with the option LootTrackerCounter on, one line per drop of the
// last minute (its age, amount and source). Painted by GLTrackerDrop; the
// frame, opacity, scrolling and the coalesced update are the kill tracker's
// (dlg_tracker.h). Drops older than a minute leave their type's list when a
// paint meets them. Made on first show and deleted when hidden by the window
// manager. User-interface thread only.

#include "ui/dialogs/bestiary/TrackerForm.h"

#include <QPixmap>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class ItemType;
class QPushButton;

struct DropTrackInfo
{
    // Not drawn by the last paint: no press finds the row.
    static constexpr int kUnplaced = std::numeric_limits<int>::min();

    std::uint32_t itemTypeId = 0;
    ItemType *itemType = nullptr;
    QPixmap pixmap;
    QString name;
    int rowTop = kUnplaced;  // where the last paint drew the row
};

class GLTrackerDrop : public TrackerList
{
    Q_OBJECT

public:
    static constexpr std::uint64_t kDropLifeSeconds = 60;
    static constexpr std::uint64_t kRecentSeconds = 5;

    explicit GLTrackerDrop(QWidget *parent = nullptr);

    // Every tracked item type that exists, by name; a row that stays keeps
    // its place until the next paint.
    void RebuildRows() override;
    const std::vector<std::shared_ptr<DropTrackInfo>> &Rows() const { return rows; }
    std::shared_ptr<DropTrackInfo> SelectedRow() const { return selectedRow; }
    // The row the last paint drew under y, the last such in list order;
    // null for none.
    std::shared_ptr<DropTrackInfo> RowAt(int y) const;

public slots:
    // A choice of the row's context menu: 0 copies the name, 42 zeroes the
    // row, 43 zeroes every row, 41 asks the server to stop tracking it.
    void slot_selected(int option);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    std::vector<std::shared_ptr<DropTrackInfo>> rows;
    std::shared_ptr<DropTrackInfo> selectedRow;
};

class dlg_trackerDrop : public TrackerWindow
{
    Q_OBJECT

public:
    static constexpr std::uint64_t kTickUs = 300000;

    dlg_trackerDrop(QWidget *parent, int alpha);
    ~dlg_trackerDrop() override;

    // Queues one update unless one is queued; rebuild marks the rows stale.
    void RequestUpdate(bool rebuild) { QueueUpdate(rebuild); }
    void RequestRepaint() { QueueUpdate(false); }
    void RequestRebuild() { QueueUpdate(true); }
    // The frame time; every 0.3 s a repaint while LootTrackerCounter is on.
    void Tick(int64_t elapsedUs);
    void UpdateShowZeroButton();

    GLTrackerDrop *List() const { return widget_list; }

private:
    void on_pb_show_zero_clicked(bool checked);
    void on_pb_clear_amount_clicked();

    std::uint64_t tickElapsed = 0;
    QWidget *widget_btns = nullptr;
    QPushButton *pb_show_zero = nullptr;
    QPushButton *pb_clear_amount = nullptr;
    GLTrackerDrop *widget_list = nullptr;
};
