#pragma once
// A picture flying from one cell to another. Its flight time grows with the
// square root of the distance and is fixed at construction, as is its end
// time on the system clock; the picture is the type's first sprite turned
// to point along the flight. Flights are capped at kMaxDurationMs, and one
// of duration 0 is over at once.

#include "base/Position.h"

#include <QImage>
#include <QPointF>
#include <cstdint>

class Missile
{
public:
    static constexpr uint32_t kMaxDurationMs = 60000;

    Missile(uint32_t thingId, const Position &target, const Position &source, uint32_t timeFactor,
            int32_t offsetX, int32_t offsetY);

    uint32_t GetThingId() const { return m_thingId; }
    uint8_t GetOrigin() const { return m_origin; }
    void SetOrigin(uint8_t origin) { m_origin = origin; }
    const Position &GetTarget() const { return m_target; }
    const Position &GetSource() const { return m_source; }
    uint64_t GetEndTime() const { return m_endMs; }
    uint32_t GetDuration() const { return m_durationMs; }
    float GetAngle() const { return m_angle; }
    int32_t GetOffsetX() const { return m_offsetX; }
    int32_t GetOffsetY() const { return m_offsetY; }
    const QImage &GetPicture() const { return m_picture; }

    // An end further ahead than the whole flight was made before the clock
    // was set back: that missile has landed.
    bool IsExpired(uint64_t nowMs) const
    {
        return m_durationMs == 0 || nowMs >= m_endMs || m_endMs - nowMs > m_durationMs;
    }
    // Share of the flight still ahead: 1 at the source, 0 at the target.
    double GetRemaining(uint64_t nowMs) const;
    // Where the missile stands, in cells.
    QPointF GetCell(uint64_t nowMs) const;

private:
    void MakePicture();

    uint32_t m_thingId;
    uint8_t m_origin = 0;
    Position m_target;
    Position m_source;
    uint64_t m_endMs = 0;
    uint32_t m_durationMs = 0;
    int32_t m_offsetX;
    int32_t m_offsetY;
    float m_angle = 0.0f;
    QImage m_picture;
};
