#pragma once
// The floor the game view's frame is measured against: a widget of the same
// size that draws a given number of quads of sprites from one atlas in one
// vertex array, and nothing else.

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

    void SetQuads(int quads, int cell)
    {
        m_quads = quads;
        m_cell = cell;
    }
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
    int m_quads = 0;
    int m_cell = 64;
};
