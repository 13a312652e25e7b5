#pragma once
// The big map's side of its render thread: which block keys are wanted,
// missing (neither in memory nor on disk) and in flight, at most one batch at
// the worker at a time, and the generation that tells current work from
// stale. Every operation runs on the user-interface thread, so the sets need
// no lock; the worker gets its own copy of each batch through a queued
// signal and the result comes back the same way.

#include "minimap/BigmapBatch.h"

#include <QObject>
#include <unordered_set>
#include <vector>

class BigmapRenderWorker;
class QThread;

class BigmapRenderController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxBatchKeys = 10;
    using KeySet = std::unordered_set<BigmapBlockKey>;

    explicit BigmapRenderController(QObject *parent = nullptr);
    ~BigmapRenderController() override;

    // A new generation: wanted and missing emptied.
    void SetGeneration(uint64_t generation);
    // The wanted set becomes keys less those in flight or missing (a new
    // generation first empties wanted and missing).
    void SetWanted(const std::vector<BigmapBlockKey> &keys, uint64_t generation);
    void QueueKey(const BigmapBlockKey &key, uint64_t generation);
    void MarkMissing(const BigmapBlockKey &key, uint64_t generation);
    // A missing key wanted again (unless it is in flight).
    void Requeue(const BigmapBlockKey &key, uint64_t generation);
    // Up to ten wanted keys nearest the centre (in cells) become the batch in
    // flight; false while one is out, when nothing is wanted or after Stop.
    bool TakeNextKeys(double centreX, double centreY, std::vector<BigmapBlockKey> &out);
    void SendBatch(const BigmapBatchWorkRequest &request);
    void FinishBatch();
    // Ends the thread, waiting for a batch being painted; its result and any
    // queued batch are dropped. Nothing comes through afterwards.
    void Stop();

    bool IsRunning() const { return m_running; }
    bool IsBatchInFlight() const { return m_batchInFlight; }
    uint64_t GetGeneration() const { return m_generation; }
    const KeySet &Wanted() const { return m_wanted; }
    const KeySet &Missing() const { return m_missing; }
    const KeySet &InFlight() const { return m_inFlight; }

    bool event(QEvent *e) override;

signals:
    void operateBatch(BigmapBatchWorkRequest request);
    void batchWorkCompleted(BigmapBatchWorkResult result);

private slots:
    void onWorkerBatchCompleted(BigmapBatchWorkResult result);

private:
    QThread *m_thread = nullptr;
    BigmapRenderWorker *m_worker = nullptr;
    KeySet m_wanted;
    KeySet m_missing;
    KeySet m_inFlight;
    uint64_t m_generation = 0;
    bool m_batchInFlight = false;
    bool m_running = true;
};
