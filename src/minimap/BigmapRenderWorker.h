#pragma once
// Lives on the big map's render thread and paints batches of block pictures.
// It sees only its own copy of each request; the one shared thing it touches
// is Minimap::LoadBlock, which takes the block store's lock.

#include "minimap/BigmapBatch.h"

#include <QObject>
#include <mutex>

class BigmapRenderWorker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~BigmapRenderWorker() override;

    // Loads and paints one batch; any thread (images only, never pixmaps).
    static BigmapBatchWorkResult Work(const BigmapBatchWorkRequest &request);
    static BigmapRenderBlockResult Paint(const BigmapRenderBlockRequest &request);

    // Held by whoever posts a batch or a result, or lets go of the worker,
    // and taken by the receiver before it handles the call. Qt's queue
    // already orders the two; this makes the order one that
    // ThreadSanitizer sees (Qt is not instrumented).
    static std::mutex &HandOff();

    bool event(QEvent *e) override;

public slots:
    void processBatch(BigmapBatchWorkRequest request);

signals:
    void batchCompleted(BigmapBatchWorkResult result);
};
