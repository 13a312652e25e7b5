/*
 * Paints the rows of a creature list and keeps the scroll bar in step with them. A paint walks the
 * records, passes over the unlisted ones and those outside the view, and has the subclass fill a
 * Row for each of the others. The same walk yields the ids that IdAt looks up and the total that
 * FollowListedCount hands to the scroll bar, so both describe the last paint, not the records as
 * they are now.
 */
#include "ui/widgets/CreatureListPainter.h"

#include "ui/widgets/Skin.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

const QColor kGround(54, 38, 42);
const QColor kMark(240, 240, 240);
const QColor kTargetShade(60, 60, 60);
const QColor kTargetName(195, 41, 41);
const QColor kHoveredName(255, 255, 255);
const QColor kName(180, 180, 180);
const QColor kHealth(195, 41, 41);
constexpr int kHealthBarMax = 140;

} // namespace

CreatureListPainter::CreatureListPainter(QWidget *parent, int alpha)
    : QWidget(parent), m_alpha(std::clamp(alpha, 0, 255))
{
    setMouseTracking(true);
}

CreatureListPainter::~CreatureListPainter() = default;

int CreatureListPainter::VisibleRowsFor(int height)
{
    // In single precision, as the list always counted them.
    return int(std::ceil(float(height) * 0.029411765f));
}

int CreatureListPainter::ScrollMaximum(int listed, int visibleRows)
{
    // The last visible row is usually cut off, so the range goes one step further to bring the
    // final record fully into view: with 10 visible rows, 12 listed records give 3 and 9 give 0.
    return listed + 1 > visibleRows ? listed - visibleRows + 1 : 0;
}

int CreatureListPainter::HealthBarWidth(int percent)
{
    // The server's byte may say more than 100: the bar is full, no longer.
    return std::clamp(percent, 0, 100) * kHealthBarMax / 100;
}

void CreatureListPainter::SetScrollBar(QScrollBar *bar) { m_scrollBar = bar; }

void CreatureListPainter::SetFirstRow(int row)
{
    m_firstRow = row;
    update();
}

void CreatureListPainter::SetOpacity(int alpha)
{
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    update();
}

uint32_t CreatureListPainter::IdAt(int y) const
{
    // Division rounds towards zero, so without this test y = -1 would name row 0.
    if (y < 0)
        return 0;
    const std::size_t row = std::size_t(y / kRowHeight);
    return row < m_rowIds.size() ? m_rowIds[row] : 0;
}

bool CreatureListPainter::DescribeRow(std::size_t index, Row &row)
{
    if (!PrepareWalk() || index >= RecordCount() || !IsListed(index))
        return false;
    row = Row();
    FillRow(index, row);
    return true;
}

void CreatureListPainter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_visibleRows = VisibleRowsFor(height());
    m_lastListed = 0;  // the next paint sets the scroll bar again
    update();
}

void CreatureListPainter::paintEvent(QPaintEvent *)
{
    if (!PrepareWalk())
        return;
    ++m_paints;
    QPainter p(this);
    // Source mode replaces what the parent window has already painted here; blending would add the
    // two translucent grounds up to a denser one.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), QColor(kGround.red(), kGround.green(), kGround.blue(), m_alpha));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setFont(Skin::AppFont(75, 8));

    m_paintedIds.clear();
    int listed = 0;
    int painted = 0;
    Row row;
    const std::size_t count = RecordCount();
    for (std::size_t k = 0; k < count; ++k) {
        if (!IsListed(k))
            continue;
        // The scroll bar needs the full total, so listed goes on counting below the view and the
        // loop does not break early. With m_firstRow 2, the third listed record is painted at y 0.
        if (listed++ < m_firstRow || painted > m_visibleRows)
            continue;
        // A fresh Row keeps the previous record's icons and flags out of this one when FillRow
        // leaves them unset.
        row = Row();
        FillRow(k, row);
        PaintRow(p, kRowHeight * painted++, row);
    }
    m_rowIds.swap(m_paintedIds);
    FollowListedCount(listed);
}

void CreatureListPainter::PaintRow(QPainter &p, int y, const Row &row)
{
    const int w = width();
    if (row.hovered) {
        const QRect mark(2, y + 1, w - 2, 33);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kMark.red(), kMark.green(), kMark.blue(), 65));
        p.drawRect(mark);
        p.setPen(QPen(kMark, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(mark);
    }
    QColor name = row.hovered ? kHoveredName : kName;
    if (row.target) {
        // The shade ends 50 pixels beyond the row, so it is still faintly there at the right edge:
        // about alpha 54 at a width of 187.
        QLinearGradient shade(0, 0, w + 50, 0);
        shade.setColorAt(0, QColor(kTargetShade.red(), kTargetShade.green(), kTargetShade.blue(), 255));
        shade.setColorAt(1, QColor(kTargetShade.red(), kTargetShade.green(), kTargetShade.blue(), 0));
        p.fillRect(QRect(0, y, w, kRowHeight), shade);
        name = kTargetName;
    }
    if (row.picture && !row.picture->isNull())
        p.drawPixmap(QRect(0, y + 2, 32, 32), *row.picture);
    p.setPen(name);
    p.drawText(QRect(37, y + 6, 150, 20), Qt::AlignLeft, row.text);
    for (int i = 0; i < row.iconCount; ++i)
        Skin::DrawAt(p, QPoint(row.icons[size_t(i)].second, y + 8), row.icons[size_t(i)].first);
    // One id per painted row, in paint order, is what lets IdAt find it by dividing y by the row
    // height.
    m_paintedIds.push_back(row.id);

    const int bar = HealthBarWidth(row.healthPercent);
    if (bar > 0)
        p.fillRect(QRect(37, y + 25, bar, 3), kHealth);
    Skin::DrawStretched(p, QRect(39, y + 23, 136, 5), 163);
    Skin::DrawAt(p, QPoint(37, y + 23), 148);
    Skin::DrawAt(p, QPoint(175, y + 23), 149);
}

void CreatureListPainter::FollowListedCount(int listed)
{
    if (listed == m_lastListed)
        return;
    m_lastListed = listed;
    if (!m_scrollBar)
        return;
    // A maximum below the bar's value pulls that value down, and the resulting valueChanged can
    // bring m_firstRow back into range before the next line reads it.
    m_scrollBar->setMaximum(ScrollMaximum(listed, m_visibleRows));
    m_scrollBar->setValue(m_firstRow);
}
