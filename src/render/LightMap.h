#pragma once
// The light over the game view: the world's ambient light darkens the
// finished scene and lights brighten it again around their sources. Each
// frame the view sets the ambient level and colour and adds the frame's
// lights; Render paints ambient and lights once into a framebuffer of the
// view's size and multiplies the scene by it, and while nothing changed
// from the frame before it only multiplies again. The falloff pattern is
// made once and each light colour tinted once.
//
// One light map serves the process (Instance), but its framebuffer and
// textures belong to the OpenGL context that was current when they were
// made: Clear (the view calls it from its destructor with its context
// current) frees them. Render and Clear need that context current. Main
// thread only.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QOpenGLFramebufferObject;
class QOpenGLTexture;
class QPainter;
class QRect;
class QWidget;

struct LightSource
{
    QColor colour;
    int32_t x = 0, y = 0;  // pixels of the view
    int32_t radius = 0;    // pixels

    bool operator==(const LightSource &o) const
    {
        return colour == o.colour && x == o.x && y == o.y && radius == o.radius;
    }
};

// What gives light: an intensity (at most 30 counts) and a colour.
struct LightRecord
{
    uint8_t intensity = 0;
    QColor colour;
};

class LightMap
{
public:
    static LightMap &Instance();

    LightMap();
    ~LightMap();
    LightMap(const LightMap &) = delete;
    LightMap &operator=(const LightMap &) = delete;

    // Set at the start of each frame with lighting on.
    void SetLevel(uint8_t level) { m_level = level; }
    void SetAmbientColour(const QColor &colour) { m_ambient = colour; }
    void ClearLights() { m_lights.clear(); }
    // A light of the record's intensity and colour at p; its radius is
    // intensity * 64 * scale pixels.
    void AddLight(QPoint p, float scale, const LightRecord &record);
    // Multiplies what the painter's GL widget shows in rect by the light.
    void Render(const QRect &rect, QPainter &painter, QWidget *widget);
    // Forgets the framebuffer, the lights, the drawn state and the tints.
    void Clear();

    uint8_t GetLevel() const { return m_level; }
    const QColor &GetAmbientColour() const { return m_ambient; }
    const std::vector<LightSource> &GetLights() const { return m_lights; }
    bool HasFramebuffer() const { return m_framebuffer != nullptr; }
    const QImage &GetFalloffImage() const { return m_falloff; }

    // Work done since the light map was made, for tests and benchmarks.
    struct Counters
    {
        quint64 renders = 0;       // frames covered
        quint64 redraws = 0;       // framebuffer drawn anew
        quint64 clears = 0;        // Clear that had something to forget
    };
    const Counters &GetCounters() const { return m_counters; }

private:
    struct Tint
    {
        QImage image;
        std::unique_ptr<QOpenGLTexture> texture;
    };
    bool IsStale(const QSize &size) const;
    void DrawFramebuffer(const QSize &size);
    Tint &TintFor(const QColor &colour);

    uint8_t m_level = 0;
    QColor m_ambient;
    std::vector<LightSource> m_lights;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    QImage m_falloff;
    std::map<uint32_t, Tint> m_tints;
    uint8_t m_drawnLevel = 0;
    std::vector<LightSource> m_drawnLights;
    QColor m_drawnColour;
    QSize m_drawnSize;
    Counters m_counters;
};
