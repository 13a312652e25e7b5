/*
 * Paints a black ground and then a given list of rectangles as textured quads in one batch, taking
 * the sprites in rotation from one atlas.
 */
#include "BatchFloor.h"

#include "data/SpriteStore.h"
#include "render/NativeQuad.h"
#include "render/SpriteAtlas.h"

#include <QPainter>

BatchFloor::BatchFloor(const QGLFormat &format, std::vector<quint32> sprites)
    : QGLWidget(format), m_sprites(std::move(sprites))
{
}

BatchFloor::~BatchFloor()
{
    // glDeleteBuffers needs this widget's context current, and the atlas is built on the same
    // function table, so both go before doneCurrent.
    makeCurrent();
    m_atlas.reset();
    if (m_gl && m_buffer)
        m_gl->glDeleteBuffers(1, &m_buffer);
    doneCurrent();
}

void BatchFloor::initializeGL()
{
    m_gl = NativeQuad::Functions();
    if (!m_gl || !m_gl->initializeOpenGLFunctions()) {
        m_gl = nullptr;
        return;
    }
    m_atlas = std::make_unique<SpriteAtlas>(*m_gl);
    m_gl->glGenBuffers(1, &m_buffer);
}

void BatchFloor::paintEvent(QPaintEvent *)
{
    if (!m_gl || m_sprites.empty())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.beginNativePainting();
    m_batch.SetView(size());
    SpriteStore &store = SpriteStore::Instance();
    for (size_t i = 0; i < m_targets.size(); ++i) {
        // Sprites repeat: with 151 of them, target 151 takes sprite 0 again. The return on an
        // empty list above keeps the modulo from dividing by zero.
        const QPixmap *pixmap = store.GetPixmap(m_sprites[i % m_sprites.size()]);
        const SpriteAtlas::Place *place = pixmap ? m_atlas->Find(*pixmap) : nullptr;
        if (place)
            m_batch.Add(place->texture, m_atlas->PageSize(), m_targets[i], QRectF(place->rect), 1, 1, 1, 1);
    }
    m_batch.Flush(*m_gl, m_buffer);
    painter.endNativePainting();
}
