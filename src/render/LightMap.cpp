/*
 * Darkens a drawn scene by multiplying it with an offscreen picture of the ambient light and the
 * light sources. AddLight queues the sources, and Render redraws the picture only when the size,
 * level, ambient colour or lights differ from those last drawn, then blends it over the view. Each
 * light is a square textured with a falloff image, tinted once per colour and cached. Drawing and
 * releasing these resources need the OpenGL context to be current.
 */
#include "render/LightMap.h"

#include "render/NativeQuad.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLTexture>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kFalloffSize = 512;

// White within 25 pixels of the centre, falling off quadratically to black
// at 256 pixels.
QImage MakeFalloff()
{
    QImage image(kFalloffSize, kFalloffSize, QImage::Format_ARGB32_Premultiplied);
    for (int j = 0; j < kFalloffSize; ++j) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(j));
        for (int i = 0; i < kFalloffSize; ++i) {
            const double d = std::sqrt(double((256 - i) * (256 - i) + (256 - j) * (256 - j)));
            // The divisor 231 is 256 - 25. At distance 25 v reaches 1 and the pixel is 255; at
            // 140.5 v is 0.5 and squaring leaves 63.
            const double v = std::clamp((256.0 - d) / 231.0, 0.0, 1.0);
            const int c = int(v * v * 255.0);
            row[i] = qRgba(c, c, c, 255);
        }
    }
    return image;
}

} // namespace

LightMap &LightMap::Instance()
{
    static LightMap map;
    return map;
}

// The falloff image is computed once here, and TintFor copies it for each new colour.
LightMap::LightMap() : m_falloff(MakeFalloff()) {}

LightMap::~LightMap() = default;

// Intensity is capped at 30 and sets both brightness and size. An intensity of 15 at scale 1 gives
// a factor of 0.75 and a radius of 960; 30 gives a factor of 1, so the cap also keeps the colour
// channels from exceeding their input.
void LightMap::AddLight(QPoint p, float scale, const LightRecord &record)
{
    const int intensity = qMin<int>(record.intensity, 30);
    const double factor = intensity / 60.0 + 0.5;
    const QColor &c = record.colour;
    LightSource light;
    light.colour = QColor(int(c.red() * factor), int(c.green() * factor), int(c.blue() * factor), c.alpha());
    light.x = p.x();
    light.y = p.y();
    light.radius = int(double(intensity) * 64.0 * double(scale));
    m_lights.push_back(light);
}

// The lights are compared as an ordered list, so the same lights queued in another order also
// cause a redraw.
bool LightMap::IsStale(const QSize &size) const
{
    return size != m_drawnSize || m_level != m_drawnLevel || m_ambient != m_drawnColour ||
           m_lights != m_drawnLights;
}

void LightMap::Render(const QRect &rect, QPainter &painter, QWidget *widget)
{
    QOpenGLFunctions_2_1 *gl = NativeQuad::Functions();
    if (!gl || !widget || rect.isEmpty())
        return;
    ++m_counters.renders;
    // Raw OpenGL calls on a painter's surface must sit between beginNativePainting and
    // endNativePainting, so the early return below has to end the section too.
    painter.beginNativePainting();
    const QSize size = rect.size();
    bool stale = IsStale(size);
    if (!m_framebuffer || m_framebuffer->size() != size || !m_framebuffer->isValid()) {
        // The old framebuffer is released before the new one is made. If creation fails, the
        // pointer stays null and the next call tries again.
        m_framebuffer.reset();
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
        format.setMipmap(false);
        format.setSamples(0);
        format.setTextureTarget(GL_TEXTURE_2D);
        format.setInternalTextureFormat(GL_RGBA);
        auto framebuffer = std::make_unique<QOpenGLFramebufferObject>(size, format);
        if (!framebuffer->isValid()) {
            painter.endNativePainting();
            return;  // the scene stays unlit
        }
        m_framebuffer = std::move(framebuffer);
        // A new framebuffer has no defined contents, so it must be drawn even if the lights have
        // not changed.
        stale = true;
    }
    if (stale)
        DrawFramebuffer(size);

    // Each pixel of the view times the light map's colour.
    GLint equationRgb = GL_FUNC_ADD, equationAlpha = GL_FUNC_ADD;
    GLint srcRgb = GL_ONE, dstRgb = GL_ZERO, srcAlpha = GL_ONE, dstAlpha = GL_ZERO;
    const GLboolean blending = gl->glIsEnabled(GL_BLEND);
    gl->glGetIntegerv(GL_BLEND_EQUATION_RGB, &equationRgb);
    gl->glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equationAlpha);
    gl->glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
    gl->glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
    gl->glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
    gl->glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    gl->glEnable(GL_BLEND);
    gl->glBlendEquation(GL_FUNC_ADD);
    // The source counts only as a factor for what is already there: a scene value of 200 under a
    // light map value of 128 becomes about 100.
    gl->glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    NativeQuad::Draw(*gl, m_framebuffer->texture(), QSizeF(widget->size()), QRectF(rect),
                     NativeQuad::TexCoords{0, 1, 1, 0});
    gl->glBlendEquationSeparate(GLenum(equationRgb), GLenum(equationAlpha));
    gl->glBlendFuncSeparate(GLenum(srcRgb), GLenum(dstRgb), GLenum(srcAlpha), GLenum(dstAlpha));
    if (!blending)
        gl->glDisable(GL_BLEND);
    painter.endNativePainting();
}

// Repaints the light map from the ambient colour and the queued lights. Render calls it once
// m_framebuffer is valid and native painting has begun.
void LightMap::DrawFramebuffer(const QSize &size)
{
    QOpenGLFunctions_2_1 *gl = NativeQuad::Functions();
    ++m_counters.redraws;
    GLint viewport[4] = {0, 0, 0, 0};
    // The viewport is not part of the framebuffer object, so it is saved here and put back after
    // the default framebuffer is bound again.
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    m_framebuffer->bind();
    gl->glViewport(0, 0, size.width(), size.height());
    // glClear obeys the scissor box, which would leave part of the light map uncleared.
    gl->glDisable(GL_SCISSOR_TEST);
    // The level scales the ambient colour: level 51 leaves a fifth of it.
    const float k = m_level / 255.0f;
    gl->glClearColor(float(m_ambient.redF()) * k, float(m_ambient.greenF()) * k, float(m_ambient.blueF()) * k,
                     1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    // Lights add up and saturate at full intensity.
    gl->glEnable(GL_BLEND);
    gl->glBlendEquation(GL_FUNC_ADD);
    gl->glBlendFunc(GL_ONE, GL_ONE);
    for (const LightSource &light : m_lights) {
        // A light of intensity 0 has radius 0 and covers nothing.
        if (light.radius <= 0)
            continue;
        const Tint &tint = TintFor(light.colour);
        if (!tint.texture)
            continue;
        // The radius is half the side, so the 512-pixel falloff is stretched to fit and its
        // full-brightness core spans about a tenth of the radius.
        const QRectF square(light.x - light.radius, light.y - light.radius, 2.0 * light.radius, 2.0 * light.radius);
        NativeQuad::Draw(*gl, tint.texture->textureId(), QSizeF(size), square, NativeQuad::TexCoords{});
    }
    QOpenGLFramebufferObject::bindDefault();
    gl->glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // These copies are what IsStale compares against, so they are taken only after the picture has
    // been drawn.
    m_drawnLevel = m_level;
    m_drawnColour = m_ambient;
    m_drawnLights = m_lights;
    m_drawnSize = size;
}

// Returns the cached falloff for a colour, building it on first use. The key includes alpha, so
// colours that differ only in alpha get separate entries.
LightMap::Tint &LightMap::TintFor(const QColor &colour)
{
    auto it = m_tints.find(colour.rgba());
    if (it != m_tints.end())
        return it->second;
    Tint tint;
    tint.image = m_falloff.copy();
    {
        // The inner scope ends the painter before the texture is built from the image.
        QPainter p(&tint.image);
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.fillRect(tint.image.rect(), colour);
    }
    tint.texture = std::make_unique<QOpenGLTexture>(tint.image, QOpenGLTexture::DontGenerateMipMaps);
    if (tint.texture->isCreated()) {
        tint.texture->setMinificationFilter(QOpenGLTexture::Linear);
        tint.texture->setMagnificationFilter(QOpenGLTexture::Linear);
        tint.texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    } else {
        // The entry is cached even without a texture, so lights of this colour are skipped, with
        // no new attempt until Clear.
        tint.texture.reset();
    }
    return m_tints.emplace(colour.rgba(), std::move(tint)).first->second;
}

// Drops the queued lights, the cached tints and the framebuffer, and forgets what was last drawn.
// The current level and ambient colour are kept.
void LightMap::Clear()
{
    // When there is nothing to release, it returns early, so the clears counter does not count
    // repeated calls.
    if (!m_framebuffer && m_lights.empty() && m_drawnLights.empty() && m_tints.empty() && m_drawnLevel == 0 &&
        !m_drawnColour.isValid() && m_drawnSize.isEmpty())
        return;
    ++m_counters.clears;
    m_framebuffer.reset();
    m_lights.clear();
    m_drawnLights.clear();
    m_tints.clear();
    m_drawnLevel = 0;
    m_drawnColour = QColor();
    m_drawnSize = QSize();
}
