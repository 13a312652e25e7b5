/*
 * Collects quads as vertices and draws them in one flush. Add appends six vertices per quad and
 * files them twice, in runs of equal texture and in groups of up to kUnits textures; Flush sets up
 * the matrices and arrays, then draws the groups if a program is set and the runs if not. Runs and
 * groups hold indices into the same vertex array, so the three are filled and emptied together.
 */
#include "render/QuadBatch.h"

#include <cstddef>
#include <cstdint>

namespace {

// ftransform and the colour passed on as the fixed-function pipeline has
// them, so that both draw the same pixels.
const char *const kVertexShader = R"(#version 120
varying vec3 coord;
void main()
{
    gl_Position = ftransform();
    gl_FrontColor = gl_Color;
    coord = gl_MultiTexCoord0.xyz;
}
)";

// The unit comes as an interpolated float, the same at each corner of a quad. Limits half way
// between whole numbers absorb rounding: 1.0, or 0.9999, picks page1.
const char *const kFragmentShader = R"(#version 120
uniform sampler2D page0;
uniform sampler2D page1;
uniform sampler2D page2;
uniform sampler2D page3;
varying vec3 coord;
void main()
{
    vec4 texel;
    if (coord.z < 0.5)
        texel = texture2D(page0, coord.xy);
    else if (coord.z < 1.5)
        texel = texture2D(page1, coord.xy);
    else if (coord.z < 2.5)
        texel = texture2D(page2, coord.xy);
    else
        texel = texture2D(page3, coord.xy);
    gl_FragColor = texel * gl_Color;
}
)";

// Returns 0 on failure and leaves no shader object behind.
GLuint Compile(QOpenGLFunctions_2_1 &gl, GLenum kind, const char *source)
{
    const GLuint shader = gl.glCreateShader(kind);
    if (!shader)
        return 0;
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint ok = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLuint QuadBatch::MakeProgram(QOpenGLFunctions_2_1 &gl)
{
    const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, kVertexShader);
    // Each failure yields a 0 that skips the steps after it, so the single exit below releases
    // whatever was made.
    const GLuint fragment = vertex ? Compile(gl, GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    GLuint program = fragment ? gl.glCreateProgram() : 0;
    if (program) {
        gl.glAttachShader(program, vertex);
        gl.glAttachShader(program, fragment);
        gl.glLinkProgram(program);
        GLint ok = GL_FALSE;
        gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok == GL_TRUE) {
            // Sampler uniforms belong to the program and can be set only while it is in use. Set
            // once here, they let DrawGroups bind textures to units 0 to 3 and nothing more.
            gl.glUseProgram(program);
            const char *const samplers[kUnits] = {"page0", "page1", "page2", "page3"};
            for (int k = 0; k < kUnits; ++k)
                gl.glUniform1i(gl.glGetUniformLocation(program, samplers[k]), k);
            gl.glUseProgram(0);
        } else {
            gl.glDeleteProgram(program);
            program = 0;
        }
    }
    // Flagged for deletion; they go with the program.
    if (vertex)
        gl.glDeleteShader(vertex);
    if (fragment)
        gl.glDeleteShader(fragment);
    return program;
}

// Touching an edge counts as outside: in a view 800 wide, a target whose left is 800 or whose
// right is 0 is culled. Add makes no such test, so the caller asks here first.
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
    // In a premultiplied colour an alpha of 0 goes with 0 in the other components, so the quad
    // would change nothing. It is neither counted nor recorded.
    if (a <= 0.0f)
        return;
    // Index of the quad's first vertex, where a group or run opened for it begins.
    const int first = int(m_vertices.size());
    // The unit of the texture among those of the last group, else a unit of
    // a new group.
    if (m_groups.empty())
        m_groups.push_back(Group{{}, 0, first, 0});
    // Only the last group may take the quad; joining an earlier one would draw it before the quads
    // in between and spoil the overlap. Textures A, B, C, D fill units 0 to 3, E opens a new group
    // at unit 0, and a further A takes unit 1 there.
    Group *group = &m_groups.back();
    int unit = 0;
    while (unit < group->units && group->textures[size_t(unit)] != texture)
        ++unit;
    if (unit == group->units) {
        if (group->units == kUnits) {
            m_groups.push_back(Group{{}, 0, first, 0});
            group = &m_groups.back();
            unit = 0;
        }
        group->textures[size_t(unit)] = texture;
        ++group->units;
    }
    const float u = float(unit);
    // Scales texture pixels to the range 0 to 1: on a side of 2048, a source from 512 to 1024
    // becomes 0.25 to 0.5.
    const float k = 1.0f / float(textureSize);
    const float x0 = float(target.left()), x1 = float(target.right());
    const float y0 = float(target.top()), y1 = float(target.bottom());
    const float s0 = float(source.left()) * k, s1 = float(source.right()) * k;
    const float t0 = float(source.top()) * k, t1 = float(source.bottom()) * k;
    // Two triangles.
    const Vertex v[6] = {{x0, y0, s0, t0, u, r, g, b, a}, {x1, y0, s1, t0, u, r, g, b, a},
                         {x1, y1, s1, t1, u, r, g, b, a}, {x0, y0, s0, t0, u, r, g, b, a},
                         {x1, y1, s1, t1, u, r, g, b, a}, {x0, y1, s0, t1, u, r, g, b, a}};
    // A run ends at any change of texture: A, A, B, A gives runs of 12, 6 and 6 vertices, while
    // one group holds all 24.
    if (m_runs.empty() || m_runs.back().texture != texture)
        m_runs.push_back(Run{texture, first, 0});
    m_vertices.insert(m_vertices.end(), v, v + 6);
    m_runs.back().count += 6;
    group->count += 6;
    ++m_counters.quads;
    if (m_recorded)
        m_recorded->push_back(target);
}

void QuadBatch::Flush(QOpenGLFunctions_2_1 &gl, GLuint buffer)
{
    if (m_runs.empty())
        return;
    ++m_counters.flushes;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    // Serves both ways of drawing, since ftransform in the vertex shader reads these same
    // matrices.
    gl.glOrtho(0, m_view.width(), m_view.height(), 0, -1, 1);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    // The pointer calls below take the buffer bound at that moment, so it is bound first; binding
    // 0 makes them read client addresses.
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
    // The fixed-function pipeline reads s and t of a two-dimensional texture.
    gl.glTexCoordPointer(3, GL_FLOAT, sizeof(Vertex), field(offsetof(Vertex, s)));
    gl.glColorPointer(4, GL_FLOAT, sizeof(Vertex), field(offsetof(Vertex, r)));
    if (m_program)
        DrawGroups(gl);
    else
        DrawRuns(gl);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glDisable(GL_TEXTURE_2D);
    // The current colour is undefined after drawing with a colour array, so it is set to white for
    // later fixed-function drawing.
    gl.glColor4f(1, 1, 1, 1);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    // Emptied vectors keep their capacity, so the next batch can usually fill them without
    // allocating.
    m_vertices.clear();
    m_runs.clear();
    m_groups.clear();
}

void QuadBatch::DrawRuns(QOpenGLFunctions_2_1 &gl)
{
    GLuint bound = 0;
    for (const Run &run : m_runs) {
        if (run.texture != bound) {
            gl.glBindTexture(GL_TEXTURE_2D, run.texture);
            bound = run.texture;
            ++m_counters.textureBinds;
        }
        // first and count are in vertices, six to a quad.
        gl.glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++m_counters.drawCalls;
    }
}

void QuadBatch::DrawGroups(QOpenGLFunctions_2_1 &gl)
{
    gl.glUseProgram(m_program);
    // Remembers each unit's texture across groups. With {A, B, C, D} followed by {E, B}, only unit
    // 0 is bound again: five binds for two draw calls.
    std::array<GLuint, kUnits> bound{};
    int used = 0;
    for (const Group &group : m_groups) {
        for (int k = 0; k < group.units; ++k) {
            const GLuint texture = group.textures[size_t(k)];
            if (texture == bound[size_t(k)])
                continue;
            gl.glActiveTexture(GLenum(GL_TEXTURE0 + k));
            gl.glBindTexture(GL_TEXTURE_2D, texture);
            bound[size_t(k)] = texture;
            ++m_counters.textureBinds;
        }
        // The last group may use fewer units than an earlier one, so the highest number is kept
        // for the cleaning up below.
        used = qMax(used, group.units);
        gl.glDrawArrays(GL_TRIANGLES, group.first, group.count);
        ++m_counters.drawCalls;
    }
    // Runs down to unit 1 only. Unit 0 is made active last, and Flush then unbinds its texture and
    // disables texturing there.
    for (int k = used - 1; k > 0; --k) {
        gl.glActiveTexture(GLenum(GL_TEXTURE0 + k));
        gl.glBindTexture(GL_TEXTURE_2D, 0);
    }
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glUseProgram(0);
}
