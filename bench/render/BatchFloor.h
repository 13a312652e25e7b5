#pragma once
// The floor the game view's frame is measured against: a widget of the same
// size that draws the quads the view drew, at the same places, with sprites
// from one atlas in one vertex array, and nothing else. (Where a quad lies
// matters: one across four of the rasteriser's tiles costs the driver's
// thread more than one inside a tile.)

#include "render/QuadBatch.h"

#include <QGLWidget>
#include <memory>
#include <vector>

class SpriteAtlas;

class BatchFloor : public QGLWidget
{
public:
    BatchFloor(const QGLFormat &format, std::vector<quint32> sprites);
    ~BatchFloor() override;

    void SetQuads(std::vector<QRectF> targets) { m_targets = std::move(targets); }
    const QuadBatch::Counters &GetCounters() const { return m_batch.GetCounters(); }

protected:
    void initializeGL() override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<quint32> m_sprites;
    std::unique_ptr<SpriteAtlas> m_atlas;
    QuadBatch m_batch;
    QOpenGLFunctions_2_1 *m_gl = nullptr;
    GLuint m_buffer = 0;
    std::vector<QRectF> m_targets;
};
