#pragma once
// The explored map as the minimap window shows it: a disc of radius 88
// around pixel (97, 102) of a 212 x 207 picture, the view's cell centred
// there and z pixels wide at zoom z. It is made from the 16 x 16 block
// pictures of an area (Minimap::GetBlockImage), loading the blocks it needs,
// and kept until the area, the view, the zoom or the cell revision of a
// block on screen changes: an unchanged view costs one revision look-up per
// block. Blocks that cannot be loaded stay black.
//
// User-interface thread (it reads blocks through the area's own locks).

#include "base/Position.h"

#include <QImage>
#include <cstdint>
#include <vector>

class Minimap;

class MinimapComposer
{
public:
    static constexpr int kWidth = 212;
    static constexpr int kHeight = 207;
    static constexpr int kCentreX = 97;
    static constexpr int kCentreY = 102;
    static constexpr int kRadius = 88;

    MinimapComposer();

    // Brings the picture up to date; true when it was made anew.
    bool Compose(Minimap &minimap, const Position &view, float zoom);
    // The map clipped to the disc, transparent around it.
    const QImage &GetComposed() const { return m_composed; }
    // Opaque exactly on the disc.
    const QImage &GetMask() const { return m_mask; }
    bool IsOnDisc(int x, int y) const;
    // How often the picture was made anew.
    uint64_t GetComposeCount() const { return m_composeCount; }
    // Pixels by which the scaled map is moved up and left at zoom z, so that
    // the view's cell stays centred.
    static int ZoomShift(float zoom);

private:
    struct BlockKey
    {
        uint32_t index = 0;
        uint8_t floor = 0;
        uint64_t revision = 0;
        bool operator==(const BlockKey &o) const
        {
            return index == o.index && floor == o.floor && revision == o.revision;
        }
    };

    QImage m_mask;
    QImage m_base;
    QImage m_composed;
    bool m_valid = false;
    int m_areaId = 0;
    Position m_view;
    float m_zoom = 0;
    std::vector<BlockKey> m_keys;
    std::vector<BlockKey> m_scratch;
    uint64_t m_composeCount = 0;
};
