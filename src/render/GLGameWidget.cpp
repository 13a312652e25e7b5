/*
 * Sets up, drives and tears down the view's OpenGL drawing. Initialisation fills the function
 * tables, the batch and the pulse shader, and a part that fails leaves a null or false member that
 * later code tests. A paint on a valid context measures the time passed, lets the host advance,
 * draws the world and then the head-up display through one painter, and requests the next paint.
 * Pictures may wait in the batch, so a full frame ends with a flush while the painter is still
 * alive.
 */
#include "render/GLGameWidget.h"

#include "base/Clock.h"
#include "render/GameViewHost.h"
#include "render/LightMap.h"
#include "render/NativeQuad.h"
#include "render/SpriteAtlas.h"

#include <QLinearGradient>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QPainter>
#include <QtDebug>

namespace {

// Squeezes the full-view quad into outputRect, given as x, y, width and height in fractions of the
// target. With (0.0625, 0, 0.0625, 1) the x range -1..1 becomes 0.0625..0.125, which is
// -0.875..-0.75 in clip space.
const char *kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
uniform vec4 outputRect;
out vec2 vTexCoord;
void main()
{
    vec2 n = (position.xy + 1.0) * 0.5;
    vec2 p = outputRect.xy + n * outputRect.zw;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
    vTexCoord = texCoord;
}
)";

// elapsedTime is in milliseconds, so one pulse lasts 2π / 0.0035, about 1795 ms. m swings between
// 0.7 and 1.3, which moves the red factor between 0.91 and 1.69 and the green between 0.77 and
// 1.43; blue and alpha do not pulse.
const char *kFragmentShader = R"(#version 330 core
uniform sampler2D texture;
uniform float elapsedTime;
in vec2 vTexCoord;
out vec4 fragColor;
void main()
{
    vec4 colour = texture2D(texture, vTexCoord);
    float m = 1.0 + 0.3 * sin(elapsedTime * 0.0035);
    colour.r = min(1.0, colour.r * 1.3 * m);
    colour.g = min(1.0, colour.g * 1.1 * m);
    colour.b = min(1.0, colour.b * 0.8);
    fragColor = colour;
}
)";

QByteArray &FragmentSourceForTesting()
{
    static QByteArray source;
    return source;
}

} // namespace

void GLGameWidget::SetPulseFragmentSourceForTesting(const QByteArray &source)
{
    FragmentSourceForTesting() = source;
}

QGLFormat GLGameWidget::CompatibleFormat(QGLFormat format)
{
    if (format.profile() == QGLFormat::CoreProfile)
        format.setProfile(QGLFormat::CompatibilityProfile);
    return format;
}

GLGameWidget::GLGameWidget(const QGLFormat &format, QWidget *parent)
    : QGLWidget(CompatibleFormat(format), parent, nullptr, Qt::WindowFlags()),
      m_host(dynamic_cast<GameViewHost *>(parent)), m_texts(new TextImageCache(this))
{
    m_lastFrameUs = Clock::SteadyUs();
    m_lastReportUs = m_lastFrameUs;
    m_fadeTail = QImage(50, 19, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&m_fadeTail);
    // A new QImage holds undefined pixels. Source mode overwrites them with transparency, where
    // SourceOver would blend transparent colour and leave them as they were.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(m_fadeTail.rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QLinearGradient g(0, 0, 50, 0);
    g.setColorAt(0, QColor(0, 0, 0, 120));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(m_fadeTail.rect(), g);
}

GLGameWidget::~GLGameWidget()
{
    m_texts->Clear();
    if (context() && context()->isValid()) {
        // GL objects can be deleted only while their context is current, so the releases below
        // stand between makeCurrent and doneCurrent.
        makeCurrent();
        ReleaseAtlas();
        m_spriteAtlas.reset();
        if (m_batchBuffer && m_fixedFunctions)
            m_fixedFunctions->glDeleteBuffers(1, &m_batchBuffer);
        m_batchBuffer = 0;
        if (m_batchProgram && m_fixedFunctions)
            m_fixedFunctions->glDeleteProgram(m_batchProgram);
        m_batchProgram = 0;
        // The light map's framebuffer was made in this context.
        LightMap::Instance().Clear();
        delete m_pulseShader;
        m_pulseShader = nullptr;
        if (m_gl33Available) {
            if (m_quadVao)
                glDeleteVertexArrays(1, &m_quadVao);
            if (m_quadBuffer)
                glDeleteBuffers(1, &m_quadBuffer);
        }
        m_quadVao = m_quadBuffer = 0;
        doneCurrent();
    } else {
        // Whatever the context held went with it.
        if (m_spriteAtlas)
            m_spriteAtlas->Abandon();
        ReleaseAtlas();
        delete m_pulseShader;
        m_pulseShader = nullptr;
    }
}

void GLGameWidget::initializeGL()
{
    m_gl33Available = initializeOpenGLFunctions();
    m_fixedFunctions = NativeQuad::Functions();
    if (m_fixedFunctions && m_fixedFunctions->initializeOpenGLFunctions()) {
        InitBatch();
    } else {
        // Null marks the fixed-function calls as unusable; DrawAtlasSprite tests it before
        // drawing.
        m_fixedFunctions = nullptr;
    }
    if (!m_gl33Available) {
        qWarning("OpenGL 3.3 functions unavailable; lighting and pulsating effects disabled.");
        return;
    }
    if (!m_host || !m_host->GetGameState())
        return;
    InitShader();
}

void GLGameWidget::InitShader()
{
    auto *program = new QOpenGLShaderProgram();
    const QByteArray &fragment = FragmentSourceForTesting();
    const bool ok = program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) &&
                    program->addShaderFromSourceCode(QOpenGLShader::Fragment,
                                                     fragment.isEmpty() ? QByteArray(kFragmentShader) : fragment) &&
                    program->link();
    // On failure m_pulseShader stays null and the quad is not made, so BuildCollectedPulseAtlas
    // answers false and the view runs without the effect.
    if (!ok) {
        qDebug() << "Pulsating effect shader could not be initialized:" << program->log();
        delete program;
        return;
    }
    m_pulseShader = program;
    // Four corners in triangle-fan order, each x, y, z, u, v: five floats make the stride of 20
    // bytes, and u starts after three of them, at byte 12. v is 1 at the lower edge because the
    // first row of an uploaded image lies at v = 0.
    static const GLfloat quad[20] = {-1, -1, 0, 0, 1, 1, -1, 0, 1, 1, 1, 1, 0, 1, 0, -1, 1, 0, 0, 0};
    glGenVertexArrays(1, &m_quadVao);
    glGenBuffers(1, &m_quadBuffer);
    glBindVertexArray(m_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void *>(12));
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void GLGameWidget::paintEvent(QPaintEvent *)
{
    // A platform without OpenGL (the offscreen one) gives no context to
    // paint on; the framework would crash beginning a painter on it.
    if (!m_host || !isValid())
        return;
    const int64_t now = Clock::SteadyUs();
    const int64_t delta = now - m_lastFrameUs;
    m_lastFrameUs = now;
    m_animationTime += uint64_t(delta);
    ++m_frameCount;
    const int64_t now2 = Clock::SteadyUs();
    // The count is of paints since the last report: 60 paints of about 16.7 ms reach 1,000,000 us
    // and are reported as 60.
    if (now2 - m_lastReportUs >= 1000000) {
        m_host->SetFps(m_frameCount);
        m_fps = m_frameCount;
        m_lastReportUs = now;
        m_frameCount = 0;
    }
    // The host advances first, so the frame drawn below shows the state after delta microseconds.
    m_host->UpdateFrame(delta);
    m_host->UpdateTooltip();
    RenderScene();
    update();
}

void GLGameWidget::RenderScene()
{
    ++m_counters.frames;
    GameState *state = m_host ? m_host->GetGameState() : nullptr;
    if (!state)
        return;
    if (state != m_hud.state) {
        // A new game state (logged in again): every head-up text and panel
        // is made anew.
        m_hud = HudCache();
        m_hud.state = state;
        m_statusPanels.clear();
    }
    // Clearing a vector keeps its capacity, so the reserve below takes effect on the first frame
    // and later frames reuse the memory.
    m_timerRings.clear();
    m_creatureMarks.clear();
    m_effectCells.clear();
    m_effectCells.reserve(384);
    m_spellAreaCells.clear();
    m_spellAreaCells.reserve(384);
    if (m_timerRings.capacity() == 0)
        m_timerRings.reserve(384);
    if (m_creatureMarks.capacity() == 0)
        m_creatureMarks.reserve(384);
    m_frameNowMs = Clock::NowMs();

    m_batch.SetView(size());
    m_unitPixelRatio = devicePixelRatioF() == 1.0;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.save();
    const float s = ViewGeometry::Scale(m_host->GetTileSize());
    // Viewport and window together let the world be drawn in fixed logical coordinates at whatever
    // scale the tile size gives.
    painter.setViewport(ViewGeometry::Viewport(s));
    painter.setWindow(0, 0, ViewGeometry::kLogicalWidth, ViewGeometry::kLogicalHeight);
    const std::shared_ptr<Creature> player = m_host->GetLocalPlayer();
    // Without a player the frame stays black, and the saved painter state is restored before the
    // painter ends.
    if (!player) {
        painter.restore();
        return;
    }
    DrawWorld(painter, *state, player);
    DrawHud(painter, *state);
    // Quads still queued would miss this frame if the painter ended first.
    FlushBatch(painter);
}

