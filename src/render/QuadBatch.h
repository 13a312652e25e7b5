#pragma once
// The quads of one frame, kept in drawing order and drawn from one vertex
// array: each quad a target rectangle in widget pixels, a rectangle of a
// texture in that texture's pixels and a premultiplied colour that the
// texture is multiplied by (the painter's opacity, or a plain colour over
// a white pixel). Blending is premultiplied source-over, as the painter's.
// With the batch's program (MakeProgram) a flush binds up to kUnits
// textures to as many units and draws every quad that uses them in one
// call; without it, it binds each texture once per run of quads that share
// it. With a buffer the array is streamed into it; without one it is drawn
// from client memory. Needs the view's current compatibility context
// inside native painting; main thread only.

#include <QOpenGLFunctions_2_1>
#include <QRectF>
#include <QSize>
#include <array>
#include <cstdint>
#include <vector>

class QuadBatch
{
public:
    static constexpr int kUnits = 4;

    struct Counters
    {
        quint64 quads = 0;
        quint64 drawCalls = 0;
        quint64 textureBinds = 0;
        quint64 flushes = 0;
        quint64 culled = 0;  // quads wholly outside the view, never kept
    };

    // The program that picks each quad's texture among kUnits units and
    // modulates it as the fixed-function pipeline does; 0 when the context
    // cannot build it. The caller deletes it (glDeleteProgram).
    static GLuint MakeProgram(QOpenGLFunctions_2_1 &gl);
    // 0: the fixed-function pipeline.
    void SetProgram(GLuint program) { m_program = program; }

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
    // Benchmarks: the target of every quad added from now on is appended to
    // out (null: no longer).
    void RecordTargetsForTesting(std::vector<QRectF> *out) { m_recorded = out; }

private:
    // The texture coordinate's third component names the quad's unit.
    struct Vertex
    {
        float x, y, s, t, unit, r, g, b, a;
    };
    struct Run
    {
        GLuint texture;
        int first, count;
    };
    // Quads drawn in one call: their textures go to units 0, 1, ...
    struct Group
    {
        std::array<GLuint, kUnits> textures;
        int units;
        int first, count;
    };

    void DrawRuns(QOpenGLFunctions_2_1 &gl);
    void DrawGroups(QOpenGLFunctions_2_1 &gl);

    QSize m_view;
    GLuint m_program = 0;
    std::vector<Vertex> m_vertices;
    std::vector<Run> m_runs;
    std::vector<Group> m_groups;
    Counters m_counters;
    std::vector<QRectF> *m_recorded = nullptr;
};
