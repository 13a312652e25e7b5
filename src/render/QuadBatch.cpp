#include "render/QuadBatch.h"

#include <cstddef>

bool QuadBatch::Culls(const QRectF &target)
{
    if (target.right() > 0 && target.bottom() > 0 && target.left() < m_view.width() &&
        target.top() < m_view.height())
        return false;
    ++m_counters.culled;
    return true;
}

void QuadBatch::Add(GLuint texture, int textureSize, const QRectF &target, const QRectF &source, float r, float g,
                    float b, float a)
{
    if (a <= 0.0f)
        return;
    const float k = 1.0f / float(textureSize);
    const float x0 = float(target.left()), x1 = float(target.right());
    const float y0 = float(target.top()), y1 = float(target.bottom());
    const float s0 = float(source.left()) * k, s1 = float(source.right()) * k;
    const float t0 = float(source.top()) * k, t1 = float(source.bottom()) * k;
    // Two triangles.
    const Vertex v[6] = {{x0, y0, s0, t0, r, g, b, a}, {x1, y0, s1, t0, r, g, b, a}, {x1, y1, s1, t1, r, g, b, a},
                         {x0, y0, s0, t0, r, g, b, a}, {x1, y1, s1, t1, r, g, b, a}, {x0, y1, s0, t1, r, g, b, a}};
    if (m_runs.empty() || m_runs.back().texture != texture)
        m_runs.push_back(Run{texture, int(m_vertices.size()), 0});
    m_vertices.insert(m_vertices.end(), v, v + 6);
    m_runs.back().count += 6;
    ++m_counters.quads;
}

void QuadBatch::Flush(QOpenGLFunctions_2_1 &gl, GLuint buffer)
{
    if (m_runs.empty())
        return;
    ++m_counters.flushes;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glOrtho(0, m_view.width(), m_view.height(), 0, -1, 1);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (buffer)
        gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                        GL_STREAM_DRAW);
    // With a buffer bound GL takes an offset into it dressed as a pointer;
    // adding the offset to a null pointer would be undefined.
    const auto field = [&](std::size_t offset) -> const void * {
        if (buffer)
            return reinterpret_cast<const void *>(offset);
        return reinterpret_cast<const char *>(m_vertices.data()) + offset;
    };
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glVertexPointer(2, GL_FLOAT, sizeof(Vertex), field(offsetof(Vertex, x)));
    gl.glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), field(offsetof(Vertex, s)));
    gl.glColorPointer(4, GL_FLOAT, sizeof(Vertex), field(offsetof(Vertex, r)));
    GLuint bound = 0;
    for (const Run &run : m_runs) {
        if (run.texture != bound) {
            gl.glBindTexture(GL_TEXTURE_2D, run.texture);
            bound = run.texture;
            ++m_counters.textureBinds;
        }
        gl.glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++m_counters.drawCalls;
    }
    gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glColor4f(1, 1, 1, 1);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    m_vertices.clear();
    m_runs.clear();
}
