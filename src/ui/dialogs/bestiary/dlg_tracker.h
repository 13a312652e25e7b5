#pragma once
// The kill tracker (window 51): the monsters the player follows and has
// killed, each a 34-pixel row with its picture, name and three-stage kill
// bar, painted by GLTracker. Requests for a rebuild come in bursts (every
// kill-count message) and cost one queued update: the first request posts
// it, the rest only mark the rows stale. While hidden the update waits for
// the next show. Made on first show and deleted when hidden by the window
// manager. User-interface thread only.

#include "ui/dialogs/bestiary/TrackerForm.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

class MobInfo;

// The stage sizes and fill percents of a kill bar: the first stage is 5 per
// cent of the kills needed, the second up to 50 per cent, the third the
// rest; each percent at most 100, 0 for a stage of size 0.
struct KillBarStages
{
    std::uint32_t size[3] = {0, 0, 0};
    int percent[3] = {0, 0, 0};

    // Integer division, as the tracker draws it.
    static KillBarStages Integer(std::uint32_t kills, std::uint32_t needed);
    // Rounded up in single precision, as the cyclopedia draws it.
    static KillBarStages Ceiling(std::uint32_t kills, std::uint32_t needed);
};

// The kill count against the stage threshold under x of a bar zone width
// wide: "%1/%2" with the count and needed x 5 / 100, needed x 50 / 100 or
// needed for zones 0, 1 and the rest; a threshold of 0 reads 1.
QString KillStageToolTip(std::uint32_t kills, std::uint32_t needed, int zone);

class GLTracker : public TrackerList
{
    Q_OBJECT

public:
    explicit GLTracker(QWidget *parent = nullptr);

    // Tracked monsters with at least one kill, by name.
    void RebuildRows() override;
    const std::vector<std::shared_ptr<MobInfo>> &Rows() const { return rows; }
    // The row under a point of the list; null below the last one.
    std::shared_ptr<MobInfo> RowAt(const QPoint &pos) const;
    // The tool tip over a point of the list; empty where there is none.
    QString ToolTipAt(const QPoint &pos) const;

    // 150 x 16 with alpha.
    static QImage DrawKillBar(std::uint32_t kills, std::uint32_t needed);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    // The second press of a double click belongs to the first click.
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    std::vector<std::shared_ptr<MobInfo>> rows;
};

class dlg_tracker : public TrackerWindow
{
    Q_OBJECT

public:
    dlg_tracker(QWidget *parent, int alpha);
    ~dlg_tracker() override;

    // Marks the rows stale and queues one update unless one is queued.
    void RequestUpdate() { QueueUpdate(true); }
    // Lists the monster in the tracker or takes it off; the tracker, when
    // it exists, rebuilds and shows itself without taking the focus.
    static void SetTracked(MobInfo &mob, bool tracked);
    GLTracker *List() const { return widget_list; }

private:
    GLTracker *widget_list = nullptr;
};
