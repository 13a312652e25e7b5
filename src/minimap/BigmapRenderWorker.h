#pragma once
// Lives on the big map's render thread and paints batches of block pictures.
// It sees only its own copy of each request; the one shared thing it touches
// is Minimap::LoadBlock, which takes the block store's lock.

#include "minimap/BigmapBatch.h"

#include <QObject>

class BigmapRenderWorker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Loads and paints one batch; any thread (images only, never pixmaps).
    static BigmapBatchWorkResult Work(const BigmapBatchWorkRequest &request);
    static BigmapRenderBlockResult Paint(const BigmapRenderBlockRequest &request);

public slots:
    void processBatch(BigmapBatchWorkRequest request);

signals:
    void batchCompleted(BigmapBatchWorkResult result);
};
