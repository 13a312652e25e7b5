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

#include <QDialog>
#include <QPixmap>
#include <cstdint>
#include <memory>
#include <vector>

class ItemType;
class MoveButton;
class QLabel;
class QPushButton;
class QScrollBar;
class ResizeButton;

struct DropTrackInfo
{
    std::uint32_t itemTypeId = 0;
    ItemType *itemType = nullptr;
    QPixmap pixmap;
    QString name;
    int rowTop = 0;  // where the row was last painted
};

class GLTrackerDrop : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 34;
    static constexpr std::uint64_t kDropLifeSeconds = 60;
    static constexpr std::uint64_t kRecentSeconds = 5;

    explicit GLTrackerDrop(QWidget *parent = nullptr);

    // Every tracked item type that exists, by name.
    void RebuildRows();
    void SetFirstRow(int row);
    void SetOpacity(int alpha);
    int GetOpacity() const { return opacity; }
    const std::vector<std::shared_ptr<DropTrackInfo>> &Rows() const { return rows; }
    std::shared_ptr<DropTrackInfo> SelectedRow() const { return selectedRow; }
    // The row painted under y, the last such in list order; null for none.
    std::shared_ptr<DropTrackInfo> RowAt(int y) const;

public slots:
    // A choice of the row's context menu: 0 copies the name, 42 zeroes the
    // row, 43 zeroes every row, 41 asks the server to stop tracking it.
    void slot_selected(int option);

signals:
    void signal_scrollRange(int value, int maximum);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    int firstRow = 0;
    int visibleRows = 0;
    int lastRowCount = 0;
    std::vector<std::shared_ptr<DropTrackInfo>> rows;
    std::shared_ptr<DropTrackInfo> selectedRow;
    int opacity = 153;
};

class dlg_trackerDrop : public QDialog
{
    Q_OBJECT

public:
    static constexpr std::uint64_t kTickUs = 300000;

    dlg_trackerDrop(QWidget *parent, int alpha);
    ~dlg_trackerDrop() override;

    void SetOpacity(int alpha);
    int GetOpacity() const { return opacity; }
    // Queues one update unless one is queued; rebuild marks the rows stale.
    void RequestUpdate(bool rebuild);
    void RequestRepaint() { RequestUpdate(false); }
    void RequestRebuild() { RequestUpdate(true); }
    // The frame time; every 0.3 s a repaint while LootTrackerCounter is on.
    void Tick(int64_t elapsedUs);
    void SetScrollRange(int value, int maximum);
    void UpdateShowZeroButton();

    GLTrackerDrop *List() const { return widget_list; }
    int QueuedUpdates() const { return m_updates.Posted(); }
    int Rebuilds() const { return m_rebuilds; }

public slots:
    void processTrackerUpdate();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void on_pb_show_zero_clicked(bool checked);
    void on_pb_clear_amount_clicked();
    void on_verticalScrollBar_valueChanged(int value);
    void on_pb_close_clicked();

    int opacity = 153;
    TrackerUpdates m_updates;
    std::uint64_t tickElapsed = 0;
    int m_rebuilds = 0;

    QWidget *widget = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QWidget *widget_btns = nullptr;
    QPushButton *pb_show_zero = nullptr;
    QPushButton *pb_clear_amount = nullptr;
    GLTrackerDrop *widget_list = nullptr;
    QScrollBar *verticalScrollBar = nullptr;
    ResizeButton *pb_resize = nullptr;
};
