#pragma once
// The records that carry big-map work to the render thread and the pictures
// back: plain values, each a copy of its own (images are shared copy-on-write,
// which is safe across threads), registered under their names so queued
// signals can carry them. The user-interface thread builds the requests with
// everything that needs game data already turned into images; the render
// thread only loads blocks through the Minimap and paints.

#include "minimap/BigmapBlockKey.h"

#include <QImage>
#include <QMetaType>
#include <cstdint>
#include <memory>
#include <vector>

class Minimap;

// Draw sprite image imageIndex with its top-left corner at (x, y) of the
// block picture.
struct BigmapSpritePlacement
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t imageIndex = 0;
};

struct BigmapLoadBlockRequest
{
    BigmapBlockKey key;
    uint64_t generation = 0;
    std::shared_ptr<Minimap> minimap;
};

struct BigmapLoadBlockResult
{
    BigmapBlockKey key;
    uint64_t generation = 0;
    bool loaded = false;
};

struct BigmapRenderBlockRequest
{
    BigmapBlockKey key;
    uint64_t generation = 0;
    uint64_t revision = 0;  // the cell (colour) or item (drawn) revision read
    QImage blockImage;      // 16 x 16 colours; null when drawn
    std::vector<QImage> spriteImages;  // one per distinct sprite, in order of first use
    std::vector<BigmapSpritePlacement> placements;
};

struct BigmapRenderBlockResult
{
    BigmapBlockKey key;
    uint64_t generation = 0;
    uint64_t revision = 0;
    bool hasPicture = false;
    QImage picture;
};

struct BigmapBatchWorkRequest
{
    uint64_t generation = 0;
    std::vector<BigmapLoadBlockRequest> loads;
    std::vector<BigmapRenderBlockRequest> renders;
};

struct BigmapBatchWorkResult
{
    uint64_t generation = 0;
    std::vector<BigmapLoadBlockResult> loads;
    std::vector<BigmapRenderBlockResult> renders;
};

Q_DECLARE_METATYPE(BigmapLoadBlockRequest)
Q_DECLARE_METATYPE(BigmapLoadBlockResult)
Q_DECLARE_METATYPE(BigmapRenderBlockRequest)
Q_DECLARE_METATYPE(BigmapRenderBlockResult)
Q_DECLARE_METATYPE(BigmapBatchWorkRequest)
Q_DECLARE_METATYPE(BigmapBatchWorkResult)

// Registers the six records under their names; any number of calls.
void RegisterBigmapBatchTypes();
