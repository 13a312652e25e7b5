/*
 * Draws the list of followed monsters with three-stage kill bars and answers presses and tool tips
 * on it. RebuildRows takes shared pointers from the bestiary database, and painting, hit testing
 * and tool tips read kill counts through them, so a new count needs a repaint while membership and
 * order need a rebuild. Painting and hit testing must agree on firstRow, kRowHeight and kNameLeft.
 * SetTracked changes a monster's flag and queues the rebuild; a press on a row opens the bestiary
 * window at that monster.
 */
#include "ui/dialogs/bestiary/dlg_tracker.h"

#include "bestiary/BestiaryDatabase.h"
#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/bestiary/MobPicture.h"
#include "ui/dialogs/bestiary/TrackerForm.h"
#include "ui/dialogs/bestiary/dlg_cyclopedia.h"
#include "ui/widgets/OutlinedText.h"
#include "ui/widgets/Skin.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kTitleTextId = 4001;
constexpr int kBarWidth = 150;
constexpr int kBarHeight = 16;
constexpr int kSegment = kBarWidth / 3;  // 50
// Left edge of both name and bar, past the 32-pixel picture; ToolTipAt measures its zones from
// here.
constexpr int kNameLeft = 37;
// The kind of tool tip the main window shows for a kill bar.
constexpr int kBarToolTip = 8;

// The 64-bit product cannot overflow for 32-bit counts. The whole must not be 0.
int Percent(std::uint64_t part, std::uint64_t whole) { return int(std::min<std::uint64_t>(100, part * 100 / whole)); }

// Spreads the kills over the stages in order, each taking what the earlier ones left. Sizes 50,
// 450, 500 with 275 kills give 100, 50 and 0 per cent. The first size must be at least 1, as it is
// divided by unchecked.
KillBarStages Fill(KillBarStages k, std::uint32_t kills)
{
    const std::uint64_t s1 = k.size[0], s2 = k.size[1], s3 = k.size[2];
    k.percent[0] = Percent(kills, s1);
    k.percent[1] = kills > s1 && s2 > 0 ? Percent(kills - s1, s2) : 0;
    k.percent[2] = kills > s1 + s2 && s3 > 0 ? Percent(kills - s1 - s2, s3) : 0;
    return k;
}

// Stops at 0 where an unsigned subtraction would wrap round to a huge stage.
std::uint32_t Rest(std::uint64_t total, std::uint64_t taken) { return total > taken ? std::uint32_t(total - taken) : 0; }

} // namespace

KillBarStages KillBarStages::Integer(std::uint32_t kills, std::uint32_t needed)
{
    // 1000 needed gives 50, 450, 500. For 10 needed, 5 per cent truncates to 0 and is raised to 1,
    // leaving 4 and 5.
    KillBarStages k;
    k.size[0] = std::max<std::uint32_t>(1, std::uint32_t(std::uint64_t(needed) * 5 / 100));
    k.size[1] = Rest(std::uint64_t(needed) * 50 / 100, k.size[0]);
    k.size[2] = Rest(needed, std::uint64_t(k.size[0]) + k.size[1]);
    return Fill(k, kills);
}

KillBarStages KillBarStages::Ceiling(std::uint32_t kills, std::uint32_t needed)
{
    // 25 needed gives 2, 11, 12, where Integer gives 1, 11, 13.
    KillBarStages k;
    const float n = float(needed);
    k.size[0] = std::max<std::uint32_t>(1, std::uint32_t(std::ceil(n * 0.05f)));
    const float second = std::ceil(n * 0.5f - float(k.size[0]));
    // For 1 needed the second stage comes out below zero before rounding; a negative float must
    // not reach the unsigned cast.
    k.size[1] = second > 0.0f ? std::uint32_t(second) : 0;
    k.size[2] = Rest(needed, std::uint64_t(k.size[0]) + k.size[1]);
    return Fill(k, kills);
}

QString KillStageToolTip(std::uint32_t kills, std::uint32_t needed, int zone)
{
    // Thresholds count from the first kill, unlike the stage sizes: for 1000 needed, zone 1 reads
    // 500, not 450.
    std::uint64_t threshold = needed;
    if (zone == 0)
        threshold = std::uint64_t(needed) * 5 / 100;
    else if (zone == 1)
        threshold = std::uint64_t(needed) * 50 / 100;
    return QStringLiteral("%1/%2").arg(kills).arg(threshold == 0 ? 1 : threshold);
}

// ---------------------------------------------------------------- GLTracker

GLTracker::GLTracker(QWidget *parent) : TrackerList(parent) {}

void GLTracker::RebuildRows()
{
    rows.clear();
    for (const auto &entry : BestiaryDatabase::Instance().Monsters())
        if (entry.second->killCount != 0 && entry.second->tracked == 1)
            rows.push_back(entry.second);
    // Monsters with equal names keep their database order, so they don't swap places between
    // rebuilds.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a->name < b->name; });
}

std::shared_ptr<MobInfo> GLTracker::RowAt(const QPoint &pos) const
{
    // Division truncates towards zero, so without this a point just above the list would hit the
    // first visible row.
    if (pos.y() < 0)
        return nullptr;
    const qint64 row = qint64(pos.y() / kRowHeight) + firstRow;
    return row >= 0 && row < qint64(rows.size()) ? rows[std::size_t(row)] : nullptr;
}

QString GLTracker::ToolTipAt(const QPoint &pos) const
{
    const auto mob = RowAt(pos);
    if (!mob || pos.x() <= kNameLeft)
        return QString();
    // Zones are 50 pixels wide: x = 90 gives (90 - 37) / 50 = 1. Points further right than the bar
    // get zone 2 or more and read the full count.
    return KillStageToolTip(mob->killCount, mob->killsNeeded, (pos.x() - kNameLeft) / kSegment);
}

QImage GLTracker::DrawKillBar(std::uint32_t kills, std::uint32_t needed)
{
    QImage image(kBarWidth, kBarHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const int w = kSegment;
    const int span = 3 * w - 6;  // 144
    p.fillRect(QRect(0, 0, span, kBarHeight), Qt::black);
    const KillBarStages stages = KillBarStages::Integer(kills, needed);
    // Each stage is 46 pixels wide, starting at 1, 49 and 97; the black beneath shows through as
    // frame and dividers.
    const int lefts[3] = {1, w - 1, 2 * w - 3};
    for (int i = 0; i < 3; ++i) {
        const int x = lefts[i];
        p.fillRect(QRect(x, 1, w - 4, 14), QColor(32, 32, 32));
        // Truncates: 50 per cent fills 23 pixels, 1 per cent none.
        const int filled = (w - 4) * stages.percent[i] / 100;
        if (filled > 0)
            p.fillRect(QRect(x, 1, filled, 14), QColor(70, 153, 30));
        // Shades the lower half; the rectangle runs past the image and is clipped at its bottom
        // edge.
        p.fillRect(QRect(x, 9, w - 4, 14), QColor(0, 0, 0, 75));
    }
    p.setPen(Qt::black);
    p.drawLine(1, 15, w - 3, 15);
    p.drawLine(w - 1, 15, 2 * w - 5, 15);
    p.drawLine(2 * w - 3, 15, span - 1, 15);
    for (int x : {w - 3, 2 * w - 5, span - 1})
        p.drawLine(x, 1, x, 16);
    DrawOutlinedText(p, QRect(0, 0, span, kBarHeight), Qt::AlignCenter, 7, Qt::white,
                                   QStringLiteral("%L1").arg(kills));
    return image;
}

bool GLTracker::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(e);
        const QString text = ToolTipAt(help->pos());
        if (!text.isEmpty())
            if (GameWindowHost *host = GameWindowHost::Current())
                host->ShowTextTooltip(help->globalPos() + QPoint(0, 7), kBarToolTip, text);
    }
    return QWidget::event(e);
}

void GLTracker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    FillBackground(p);
    p.setFont(Skin::AppFont(75, 8));
    int drawn = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (qint64(i) < firstRow)
            continue;
        // Lets one row more than visibleRows through, so a row partly cut off at the bottom is
        // still painted.
        if (drawn > visibleRows)
            break;
        const MobInfo &mob = *rows[i];
        const int y = kRowHeight * drawn;
        // A missing picture leaves a gap but the row keeps its place, as RowAt counts every row.
        if (const QPixmap picture = MobPicture::Standing(mob.lookType); !picture.isNull())
            p.drawPixmap(QRect(0, y + 4, 32, 32), picture);
        p.setPen(QColor(180, 180, 180));
        p.drawText(QRect(kNameLeft, y + 2, 150, 20), Qt::AlignLeft, mob.name);
        p.drawImage(QPoint(kNameLeft, y + 16), DrawKillBar(mob.killCount, mob.killsNeeded));
        ++drawn;
    }
    CountedRows(int(rows.size()));
}

void GLTracker::mousePressEvent(QMouseEvent *e)
{
    // The shared pointer keeps the monster alive through the calls below, even if the rows are
    // rebuilt meanwhile.
    const auto mob = RowAt(e->pos());
    GameWindowHost *host = GameWindowHost::Current();
    if (!mob || !host)
        return;
    GameWindowHost &windows = *host;
    // The window is made on its first show, so its pointer is read only after this call.
    windows.ShowWindow(WindowId::Cyclopedia, true, false);
    if (windows.cyclopediaWindow)
        windows.cyclopediaWindow->SelectMob(mob->id);
    GameConnection::Instance().SendBestiarySelect(mob->id);
    windows.ShowWindow(WindowId::Cyclopedia, true, true);
}

// QWidget's own handler would call mousePressEvent again, and with it send a second select to the
// server.
void GLTracker::mouseDoubleClickEvent(QMouseEvent *e) { e->accept(); }

// -------------------------------------------------------------- dlg_tracker

dlg_tracker::dlg_tracker(QWidget *parent, int alpha) : TrackerWindow(parent, alpha, "dlg_tracker")
{
    widget_list = new GLTracker(this);
    const GameState *state = GameState::Current();
    BuildForm(widget_list, nullptr, state ? state->GetText(kTitleTextId) : QString());
}

dlg_tracker::~dlg_tracker() = default;

void dlg_tracker::SetTracked(MobInfo &mob, bool tracked)
{
    // Set before the update is queued, since the rebuild picks its rows by this flag. It is kept
    // even when no tracker window exists, and a monster without kills stays off the list until a
    // rebuild after its first one.
    mob.tracked = tracked ? 1 : 0;
    GameWindowHost *host = GameWindowHost::Current();
    if (dlg_tracker *tracker = host ? host->trackerWindow : nullptr) {
        tracker->RequestUpdate();
        tracker->show();
    }
}
