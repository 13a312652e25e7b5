/*
 * Turns the 16 x 16 block pictures into the round map in two steps: they are pasted at one pixel a
 * cell into a square image, which is then scaled and drawn through the disc mask. Compose first
 * lists the blocks under the square with their cell revisions, and stops there if that list, the
 * area, the view and the zoom all match the last picture. The mask is drawn once, by the
 * constructor, and also answers IsOnDisc.
 */
#include "minimap/MinimapComposer.h"

#include "minimap/Minimap.h"

#include <QPainter>

namespace {

// Rounded down to a multiple of 16, toward minus infinity.
int BlockStart(int v) { return v >= 0 ? v & ~15 : -((-v + 15) & ~15); }

} // namespace

MinimapComposer::MinimapComposer() : m_mask(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied)
{
    // A QImage made from a size alone starts with undefined pixels.
    m_mask.fill(Qt::transparent);
    QPainter p(&m_mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(kCentreX, kCentreY), kRadius, kRadius);
}

bool MinimapComposer::IsOnDisc(int x, int y) const
{
    return m_mask.valid(x, y) && qAlpha(m_mask.pixel(x, y)) != 0;
}

// At zoom 2 this gives 85 + 1 = 86: the view's cell starts at 170 in the scaled map and lands on
// 12 + 170 - 86 = 96, so its two pixels are 96 and 97.
int MinimapComposer::ZoomShift(float zoom) { return zoom > 1 ? int((zoom - 1) * 85 + zoom * 0.5f) : 0; }

bool MinimapComposer::Compose(Minimap &minimap, const Position &view, float zoom)
{
    // At zoom 0.5 twice as many cells are gathered, so the scaled square is still 346 * 0.5 = 173
    // pixels wide.
    const bool half = zoom == 0.5f;
    const int size = half ? 346 : 173;
    const int reach = half ? 170 : 85;
    const int left = int(view.x) - reach;
    const int top = int(view.y) - reach;

    // The blocks on screen, row by row, with the revisions they have now.
    m_scratch.clear();
    for (int y = BlockStart(top); y < top + size; y += MinimapBlock::kSide) {
        // Skipped because the cast to uint16_t below would wrap: -16 would become 65520, at the
        // far edge of the map.
        if (y < 0 || y > 65535)
            continue;
        for (int x = BlockStart(left); x < left + size; x += MinimapBlock::kSide) {
            if (x < 0 || x > 65535)
                continue;
            const Position p(uint16_t(x), uint16_t(y), view.z);
            BlockKey key{MinimapBlock::IndexOf(p), view.z, 0};
            uint64_t items = 0;
            if (!minimap.GetBlockRevisions(p, key.revision, items) && minimap.LoadBlock(p))
                minimap.GetBlockRevisions(p, key.revision, items);
            m_scratch.push_back(key);
        }
    }
    if (m_valid && m_areaId == minimap.GetAreaId() && m_view == view && m_zoom == zoom && m_keys == m_scratch)
        return false;

    if (m_base.width() != size)
        m_base = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
    m_base.fill(Qt::black);
    {
        QPainter p(&m_base);
        for (const BlockKey &key : m_scratch) {
            const Position origin = MinimapBlock::Origin(key.index, key.floor);
            const QImage block = minimap.GetBlockImage(origin);
            if (!block.isNull())
                p.drawImage(int(origin.x) - left, int(origin.y) - top, block);
        }
    }

    if (m_composed.isNull())
        m_composed = QImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    m_composed.fill(Qt::transparent);
    {
        QPainter p(&m_composed);
        p.drawImage(0, 0, m_mask);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        const int shift = ZoomShift(zoom);
        const int scaled = int(size * zoom);
        p.drawImage(QRect(12 - shift, 17 - shift, scaled, scaled), m_base);
    }

    m_valid = true;
    m_areaId = minimap.GetAreaId();
    m_view = view;
    m_zoom = zoom;
    std::swap(m_keys, m_scratch);
    ++m_composeCount;
    return true;
}
