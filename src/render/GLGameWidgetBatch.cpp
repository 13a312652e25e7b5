// The frame's pictures and plain fills as quads of one batch, drawn from the
// sprite atlas when the painter next draws on its own and at the frame's end.
#include "render/GLGameWidget.h"

#include "render/SpriteAtlas.h"

#include <QPainter>

namespace {

bool g_batching = true;
bool g_batchProgram = true;

} // namespace

void GLGameWidget::SetBatchingForTesting(bool on)
{
    g_batching = on;
}

void GLGameWidget::SetBatchProgramForTesting(bool on)
{
    g_batchProgram = on;
}

void GLGameWidget::InitBatch()
{
    m_spriteAtlas = std::make_unique<SpriteAtlas>(*m_fixedFunctions);
    // With buffers the batch is streamed into one; else it is drawn from
    // client memory.
    if (m_gl33Available)
        m_fixedFunctions->glGenBuffers(1, &m_batchBuffer);
    if (g_batchProgram)
        m_batchProgram = QuadBatch::MakeProgram(*m_fixedFunctions);
    if (!m_batchProgram)
        qDebug("Batch program unavailable; each atlas page is drawn on its own.");
    m_batch.SetProgram(m_batchProgram);
}

bool GLGameWidget::MapToView(const QPainter &painter, const QRectF &target, QRectF &view) const
{
    // Only a painter on this view draws through its context.
    if (!m_spriteAtlas || !g_batching || painter.device() != this)
        return false;
    // The painter keeps its device transform; without a device pixel ratio
    // it is the combined one, which would be worked out anew.
    const QTransform &t = m_unitPixelRatio ? painter.deviceTransform() : painter.combinedTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0)
        return false;
    view = t.mapRect(target);
    return true;
}

template <typename Picture>
bool GLGameWidget::BatchPicture(QPainter &painter, const QRectF &target, const Picture &picture,
                                const QRectF &source)
{
    QRectF view;
    if (!MapToView(painter, target, view) || picture.width() > m_spriteAtlas->MaxPicture() ||
        picture.height() > m_spriteAtlas->MaxPicture())
        return false;
    if (m_batch.Culls(view))
        return true;
    const SpriteAtlas::Place *place = m_spriteAtlas->Find(picture);
    if (!place) {
        // Every page is full: draw what uses them, then start again.
        FlushBatch(painter);
        m_spriteAtlas->Clear();
        place = m_spriteAtlas->Find(picture);
        if (!place)
            return false;
    }
    const float o = float(painter.opacity());
    m_batch.Add(place->texture, m_spriteAtlas->PageSize(), view, source.translated(place->rect.topLeft()), o, o, o, o);
    return true;
}

void GLGameWidget::Blit(QPainter &painter, QPointF at, const QPixmap &pixmap)
{
    Blit(painter, QRectF(at, QSizeF(pixmap.size())), pixmap);
}

void GLGameWidget::Blit(QPainter &painter, const QRectF &target, const QPixmap &pixmap)
{
    if (pixmap.isNull() || BatchPicture(painter, target, pixmap, QRectF(pixmap.rect())))
        return;
    FlushBatch(painter);
    ++m_painterDraws;
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

void GLGameWidget::Blit(QPainter &painter, QPointF at, const QImage &image)
{
    Blit(painter, QRectF(at, QSizeF(image.size())), image, QRectF(image.rect()));
}

void GLGameWidget::Blit(QPainter &painter, const QRectF &target, const QImage &image, const QRectF &source)
{
    if (image.isNull() || BatchPicture(painter, target, image, source))
        return;
    FlushBatch(painter);
    ++m_painterDraws;
    painter.drawImage(target, image, source);
}

void GLGameWidget::Fill(QPainter &painter, const QRectF &target, const QColor &colour)
{
    QRectF view;
    if (MapToView(painter, target, view)) {
        if (m_batch.Culls(view))
            return;
        const SpriteAtlas::Place *white = m_spriteAtlas->White();
        if (!white) {
            FlushBatch(painter);
            m_spriteAtlas->Clear();
            white = m_spriteAtlas->White();
        }
        if (white) {
            const float a = float(colour.alphaF() * painter.opacity());
            const QRectF centre(white->rect.x() + 0.5, white->rect.y() + 0.5, 0, 0);
            m_batch.Add(white->texture, m_spriteAtlas->PageSize(), view, centre, float(colour.redF()) * a,
                        float(colour.greenF()) * a, float(colour.blueF()) * a, a);
            return;
        }
    }
    FlushBatch(painter);
    ++m_painterDraws;
    painter.fillRect(target, colour);
}

void GLGameWidget::FlushBatch(QPainter &painter)
{
    if (m_batch.IsEmpty() || !m_fixedFunctions || painter.device() != this)
        return;
    painter.beginNativePainting();
    m_batch.Flush(*m_fixedFunctions, m_batchBuffer);
    painter.endNativePainting();
}

quint64 GLGameWidget::AtlasUploadCount() const
{
    return m_spriteAtlas ? m_spriteAtlas->GetCounters().uploads : 0;
}
