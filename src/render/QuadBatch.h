#pragma once
// The quads of one frame, kept in drawing order and drawn from one vertex
// array: each quad a target rectangle in widget pixels, a rectangle of a
// texture in that texture's pixels and a premultiplied colour that the
// texture is multiplied by (the painter's opacity, or a plain colour over
// a white pixel). Blending is premultiplied source-over, as the painter's.
// A flush binds each texture once per run of quads that share it. With a
// buffer the array is streamed into it; without one it is drawn from
// client memory. Needs the view's current compatibility context inside
// native painting; main thread only.

#include <QOpenGLFunctions_2_1>
#include <QRectF>
#include <QSize>
#include <cstdint>
#include <vector>

class QuadBatch
{
public:
    struct Counters
    {
        quint64 quads = 0;
        quint64 drawCalls = 0;
        quint64 textureBinds = 0;
        quint64 flushes = 0;
        quint64 culled = 0;  // quads wholly outside the view, never kept
    };

    // The view's size in widget pixels: quads wholly outside it are dropped.
    void SetView(const QSize &size) { m_view = size; }
    // True (and counted) when the target lies wholly outside the view.
    bool Culls(const QRectF &target);
    // The texture's side in pixels (its pages are square).
    void Add(GLuint texture, int textureSize, const QRectF &target, const QRectF &source, float r, float g, float b,
             float a);
    bool IsEmpty() const { return m_runs.empty(); }
    // Draws everything added since the last flush and empties the batch.
    // buffer 0 draws from client memory.
    void Flush(QOpenGLFunctions_2_1 &gl, GLuint buffer);
    const Counters &GetCounters() const { return m_counters; }

private:
    struct Vertex
    {
        float x, y, s, t, r, g, b, a;
    };
    struct Run
    {
        GLuint texture;
        int first, count;
    };

    QSize m_view;
    std::vector<Vertex> m_vertices;
    std::vector<Run> m_runs;
    Counters m_counters;
};
