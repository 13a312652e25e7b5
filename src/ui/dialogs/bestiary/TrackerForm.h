#pragma once
// What the kill tracker and the loot tracker share: the form (title bar with
// close button and drag strip, the painted list beside its scroll bar, the
// resize strip at the bottom) and the coalesced update, where any number of
// requests between two updates post one queued call.

#include <QString>
#include <atomic>
#include <cstdint>

class MoveButton;
class QDialog;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;
class ResizeButton;

struct TrackerForm
{
    QWidget *widget = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QScrollBar *verticalScrollBar = nullptr;
    ResizeButton *pb_resize = nullptr;

    // Lays out the window around list; a row given goes between the title
    // bar and the list. 206 x 331, at least 206 x 100, at most 206 wide.
    static TrackerForm Build(QDialog *window, QWidget *list, QWidget *rowAboveList, const QString &title);
};

class TrackerUpdates
{
public:
    // Marks the rows stale when asked; true when the caller must post the
    // update, which happens once until Started.
    bool Request(bool rebuild)
    {
        if (rebuild)
            m_rebuildPending.store(1);
        if (m_updateQueued.exchange(1) != 0)
            return false;
        ++m_posted;
        return true;
    }
    // The posted update runs: later requests post again.
    void Started() { m_updateQueued.store(0); }
    // True once per request with rebuild since the last call.
    bool TakeRebuild() { return m_rebuildPending.exchange(0) == 1; }
    int Posted() const { return m_posted; }

private:
    std::atomic<std::uint8_t> m_updateQueued{0};
    std::atomic<std::uint8_t> m_rebuildPending{0};
    int m_posted = 0;
};

// Clamped to 0..255.
int ClampAlpha(int alpha);
