/*
 * Feeds big-map blocks to a render thread one batch at a time. The caller takes keys with
 * TakeNextKeys, builds a request from them and passes it to SendBatch; the worker's answer comes
 * back as batchWorkCompleted. The caller must then call FinishBatch, because TakeNextKeys gives
 * nothing until the batch is marked as done. Stop is final, as nothing sets m_running again.
 */
#include "minimap/BigmapRenderController.h"

#include "minimap/BigmapRenderWorker.h"

#include <QThread>
#include <limits>

BigmapRenderController::BigmapRenderController(QObject *parent) : QObject(parent), m_thread(new QThread(this))
{
    m_thread->setObjectName(QStringLiteral("BigmapRender"));
    for (KeySet *set : {&m_wanted, &m_missing, &m_inFlight})
        set->max_load_factor(1.0f);
    RegisterBigmapBatchTypes();
    // Created without a parent, since Qt does not move an object that has one to another thread.
    // The finished connection below deletes it instead.
    m_worker = new BigmapRenderWorker();
    m_worker->moveToThread(m_thread);
    // On the render thread as its loop ends, before the worker and any batch
    // still queued for it are deleted there: after the controller let go.
    connect(
        m_thread, &QThread::finished, this, [] { std::lock_guard<std::mutex> taken(BigmapRenderWorker::HandOff()); },
        Qt::DirectConnection);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(this, &BigmapRenderController::operateBatch, m_worker, &BigmapRenderWorker::processBatch,
            Qt::QueuedConnection);
    connect(m_worker, &BigmapRenderWorker::batchCompleted, this, &BigmapRenderController::onWorkerBatchCompleted,
            Qt::QueuedConnection);
    m_thread->start(QThread::InheritPriority);
}

// The thread must have ended before QObject deletes it as a child; destroying a running QThread
// aborts the program.
BigmapRenderController::~BigmapRenderController() { Stop(); }

void BigmapRenderController::SetGeneration(uint64_t generation)
{
    // The in-flight state stays, because the worker may still hold a batch of the old generation.
    m_generation = generation;
    m_wanted.clear();
    m_missing.clear();
}

void BigmapRenderController::SetWanted(const std::vector<BigmapBlockKey> &keys, uint64_t generation)
{
    if (!m_running)
        return;
    if (generation != m_generation)
        SetGeneration(generation);
    m_wanted.clear();
    for (const BigmapBlockKey &key : keys) {
        if (!m_inFlight.count(key) && !m_missing.count(key))
            m_wanted.insert(key);
    }
}

void BigmapRenderController::QueueKey(const BigmapBlockKey &key, uint64_t generation)
{
    // Unlike SetWanted, this refuses another generation instead of adopting it, and accepts a key
    // in flight, which can then go out again in the next batch.
    if (m_running && generation == m_generation && !m_missing.count(key))
        m_wanted.insert(key);
}

void BigmapRenderController::MarkMissing(const BigmapBlockKey &key, uint64_t generation)
{
    if (generation == m_generation)
        m_missing.insert(key);
}

void BigmapRenderController::Requeue(const BigmapBlockKey &key, uint64_t generation)
{
    // The erase is tested last, so a stale call leaves the missing set alone.
    if (!m_running || generation != m_generation || !m_missing.erase(key))
        return;
    if (!m_inFlight.count(key))
        m_wanted.insert(key);
}

bool BigmapRenderController::TakeNextKeys(double centreX, double centreY, std::vector<BigmapBlockKey> &out)
{
    if (!m_running || m_batchInFlight || m_wanted.empty())
        return false;
    out.clear();
    out.reserve(kMaxBatchKeys);
    const double half = BigmapBlockKey::kCellsPerBlock / 2.0;
    for (int n = 0; n < kMaxBatchKeys && !m_wanted.empty(); ++n) {
        auto nearest = m_wanted.end();
        double best = std::numeric_limits<double>::infinity();
        for (auto it = m_wanted.begin(); it != m_wanted.end(); ++it) {
            // Distance is measured to the middle of the block: blockX 3 gives 3 * 16 + 8 = 56, so
            // a centre at 60 is 4 cells away.
            const double dx = it->blockX * double(BigmapBlockKey::kCellsPerBlock) + half - centreX;
            const double dy = it->blockY * double(BigmapBlockKey::kCellsPerBlock) + half - centreY;
            const double d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                nearest = it;
            }
        }
        out.push_back(*nearest);
        m_inFlight.insert(*nearest);
        m_wanted.erase(nearest);
    }
    m_batchInFlight = true;
    return true;
}

void BigmapRenderController::SendBatch(const BigmapBatchWorkRequest &request)
{
    if (m_running && m_batchInFlight) {
        // The queued connection only posts here. A direct one would run processBatch under this
        // lock, and it would hang on taking the same mutex.
        std::lock_guard<std::mutex> posting(BigmapRenderWorker::HandOff());
        emit operateBatch(request);
    }
}

void BigmapRenderController::FinishBatch()
{
    // The keys do not return to the wanted set; a block that still needs work must be queued
    // again.
    m_batchInFlight = false;
    m_inFlight.clear();
}

void BigmapRenderController::Stop()
{
    if (!m_running && !m_worker && !m_thread->isRunning())
        return;
    m_running = false;
    m_wanted.clear();
    m_missing.clear();
    m_inFlight.clear();
    m_batchInFlight = false;
    if (BigmapRenderWorker *worker = m_worker) {
        m_worker = nullptr;
        // Released before the wait below: a worker finishing its batch needs this mutex to post,
        // and so does the finished handler, so holding it would deadlock.
        std::lock_guard<std::mutex> lettingGo(BigmapRenderWorker::HandOff());
        disconnect(this, nullptr, worker, nullptr);
        disconnect(worker, nullptr, this, nullptr);
    }
    if (m_thread->isRunning()) {
        m_thread->quit();
        m_thread->wait();
        // What the thread left behind is this thread's now.
        std::lock_guard<std::mutex> taken(BigmapRenderWorker::HandOff());
    }
}

bool BigmapRenderController::event(QEvent *e)
{
    { std::lock_guard<std::mutex> taken(BigmapRenderWorker::HandOff()); }
    return QObject::event(e);
}

void BigmapRenderController::onWorkerBatchCompleted(BigmapBatchWorkResult result)
{
    // Disconnecting does not withdraw a call already posted, so a result can still arrive after
    // Stop. Results of an older generation are passed on.
    if (m_running)
        emit batchWorkCompleted(result);
}
