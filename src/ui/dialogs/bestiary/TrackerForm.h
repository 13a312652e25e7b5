#pragma once
// What the kill tracker and the loot tracker share: the painted list with
// its first row, visible row count and opacity, which reports a new scroll
// range whenever the number of rows it counts changes; and the window
// around it (title bar with close button and drag strip, the list beside its
// scroll bar, the resize strip at the bottom), its opacity and its coalesced
// update, where any number of requests between two updates post one queued
// call. Both frameless, 206 pixels wide. User-interface thread only.

#include <QDialog>
#include <QString>
#include <QWidget>
#include <atomic>
#include <cstdint>

class MoveButton;
class QLabel;
class QPainter;
class QPushButton;
class QScrollBar;
class ResizeButton;

// Clamped to 0..255.
int ClampAlpha(int alpha);

class TrackerList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 34;

    explicit TrackerList(QWidget *parent = nullptr);

    virtual void RebuildRows() = 0;
    void SetFirstRow(int row);
    // Repaints only when the value changes.
    void SetOpacity(int alpha);
    int GetOpacity() const { return opacity; }
    int VisibleRows() const { return visibleRows; }

signals:
    void signal_scrollRange(int value, int maximum);

protected:
    // The list's background at the opacity, replacing what was there.
    void FillBackground(QPainter &p) const;
    // After a paint that counted rows rows, a range that reaches at least
    // row reach (rows of differing heights): a new range when the count or
    // the range changed.
    void CountedRows(int rows, int reach = 0);
    void resizeEvent(QResizeEvent *e) override;

    int firstRow = 0;
    int visibleRows = 0;
    int lastRowCount = 0;
    int lastMaximum = 0;
    int opacity = 153;
};

class TrackerWindow : public QDialog
{
    Q_OBJECT

public:
    void SetOpacity(int alpha);
    int GetOpacity() const { return opacity; }
    void SetScrollRange(int value, int maximum);
    // Updates queued and rows rebuilt since the window was made.
    int QueuedUpdates() const { return m_posted; }
    int Rebuilds() const { return m_rebuilds; }

public slots:
    // Runs a queued update: while visible, rebuilds the rows when asked
    // and repaints; while hidden the request waits for the next update.
    void processTrackerUpdate();

protected:
    TrackerWindow(QWidget *parent, int alpha, const char *name);
    // Lays out the window around list; a row given goes between the title
    // bar and the list. 206 x 331, at least 206 x 100, at most 206 wide.
    void BuildForm(TrackerList *list, QWidget *rowAboveList, const QString &title);
    // Queues one update unless one is queued; rebuild marks the rows stale.
    void QueueUpdate(bool rebuild);
    void paintEvent(QPaintEvent *e) override;

    int opacity = 153;
    QWidget *widget = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QScrollBar *verticalScrollBar = nullptr;
    ResizeButton *pb_resize = nullptr;

private:
    void on_verticalScrollBar_valueChanged(int value);
    void on_pb_close_clicked();

    TrackerList *m_list = nullptr;
    std::atomic<std::uint8_t> updateQueued{0};
    std::atomic<std::uint8_t> rebuildPending{0};
    int m_posted = 0;
    int m_rebuilds = 0;
};
