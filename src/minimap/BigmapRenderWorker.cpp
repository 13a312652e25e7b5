/*
 * Turns a batch request into a batch result on the render thread. processBatch gives its copy to
 * Work, which loads the listed blocks through the Minimap, then has Paint draw each requested
 * picture; the outcome is posted as batchCompleted. Work and Paint are static, so their input is
 * the request alone.
 */
#include "minimap/BigmapRenderWorker.h"

#include "minimap/Minimap.h"

#include <QPainter>

void RegisterBigmapBatchTypes()
{
    qRegisterMetaType<BigmapLoadBlockRequest>("BigmapLoadBlockRequest");
    qRegisterMetaType<BigmapLoadBlockResult>("BigmapLoadBlockResult");
    qRegisterMetaType<BigmapRenderBlockRequest>("BigmapRenderBlockRequest");
    qRegisterMetaType<BigmapRenderBlockResult>("BigmapRenderBlockResult");
    qRegisterMetaType<BigmapBatchWorkRequest>("BigmapBatchWorkRequest");
    qRegisterMetaType<BigmapBatchWorkResult>("BigmapBatchWorkResult");
}

BigmapRenderBlockResult BigmapRenderWorker::Paint(const BigmapRenderBlockRequest &request)
{
    BigmapRenderBlockResult result;
    result.key = request.key;
    result.generation = request.generation;
    result.revision = request.revision;
    // At zoom level 3 a cell is 8 pixels, so the picture is 17 * 8 = 136 pixels a side and a
    // colour image covers 128 of them.
    const int ppt = BigmapPixelsPerTile(request.key.zoomLevel);
    const int cells = BigmapBlockKey::kCellsPerBlock;
    // One cell wider and higher than the block: drawn items standing on its
    // first column and row reach into the extra one.
    QImage picture((cells + 1) * ppt, (cells + 1) * ppt, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever nothing is drawn.
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        if (request.blockImage.isNull()) {
            std::vector<QImage> scaled;
            // Each distinct sprite is scaled once, however many placements use it.
            scaled.reserve(request.spriteImages.size());
            for (const QImage &sprite : request.spriteImages)
                scaled.push_back(sprite.scaled(ppt, ppt, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            for (const BigmapSpritePlacement &place : request.placements) {
                if (place.imageIndex >= 0 && size_t(place.imageIndex) < scaled.size())
                    p.drawImage(QPoint(place.x, place.y), scaled[size_t(place.imageIndex)]);
            }
        } else {
            // Without smoothing every cell becomes a solid square.
            p.drawImage(QRect(0, 0, cells * ppt, cells * ppt), request.blockImage);
        }
    }
    // Null when the image could not be allocated; tested before the move empties picture. A block
    // without sprites still counts as a picture.
    result.hasPicture = !picture.isNull();
    result.picture = std::move(picture);
    return result;
}

BigmapBatchWorkResult BigmapRenderWorker::Work(const BigmapBatchWorkRequest &request)
{
    BigmapBatchWorkResult result;
    result.generation = request.generation;
    result.loads.reserve(request.loads.size());
    result.renders.reserve(request.renders.size());
    for (const BigmapLoadBlockRequest &load : request.loads) {
        BigmapLoadBlockResult done;
        done.key = load.key;
        done.generation = load.generation;
        // Also true for a block already in memory; a null minimap counts as not loaded.
        done.loaded = load.minimap && load.minimap->LoadSavedBlock(load.key.Origin());
        result.loads.push_back(done);
    }
    for (const BigmapRenderBlockRequest &render : request.renders)
        result.renders.push_back(Paint(render));
    return result;
}

std::mutex &BigmapRenderWorker::HandOff()
{
    // One mutex for all controllers and workers, created on first use.
    static std::mutex handOff;
    return handOff;
}

BigmapRenderWorker::~BigmapRenderWorker() = default;

bool BigmapRenderWorker::event(QEvent *e)
{
    { std::lock_guard<std::mutex> taken(HandOff()); }
    // The lock is already released here, because processBatch runs inside this call and takes the
    // same non-recursive mutex.
    return QObject::event(e);
}

void BigmapRenderWorker::processBatch(BigmapBatchWorkRequest request)
{
    // Done before locking, so the user-interface thread is not held up on the mutex while a batch
    // is painted.
    BigmapBatchWorkResult result = Work(request);
    std::lock_guard<std::mutex> posting(HandOff());
    emit batchCompleted(result);
}
