/*
 * Works out a flight once, at construction, and then answers where it stands at a given time. The
 * constructor fixes duration, end time and angle, and MakePicture needs that angle already set.
 * GetCell builds on GetRemaining, so position depends only on the time passed in, with no
 * per-frame state.
 */
#include "world/Missile.h"

#include "base/Clock.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"

#include <QPainter>
#include <QPixmap>
#include <QTransform>
#include <algorithm>
#include <cmath>

Missile::Missile(uint32_t thingId, const Position &target, const Position &source, uint32_t timeFactor,
                 int32_t offsetX, int32_t offsetY)
    : m_thingId(thingId), m_target(target), m_source(source), m_offsetX(offsetX), m_offsetY(offsetY)
{
    const float dx = float(int(target.x) - int(source.x));
    const float dy = float(int(target.y) - int(source.y));
    const float distance = std::sqrt(dx * dx + dy * dy);
    // With timeFactor 150 and a distance of 4 cells this gives 150 * 2 = 300 ms. The cap is
    // applied while the value is still a double, because converting one too large for uint32_t is
    // undefined.
    const double duration = std::trunc(double(timeFactor) * double(std::sqrt(distance)));
    m_durationMs = uint32_t(std::min(duration, double(kMaxDurationMs)));
    m_endMs = uint64_t(std::max<qint64>(0, Clock::NowMs())) + m_durationMs;
    m_angle = (dx == 0.0f && dy == 0.0f) ? 0.0f : float(std::atan2(dy, dx) * 180.0 / M_PI);
    MakePicture();
}

// On any missing type, frame, image or sprite the picture stays null, while the flight itself
// still runs.
void Missile::MakePicture()
{
    const ItemType *type = ItemTypeDatabase::Instance().FindType(m_thingId);
    if (!type || type->Frames().empty() || type->Frames().front().images.empty())
        return;
    const QPixmap *sprite =
        SpriteStore::Instance().GetPixmap(type->Frames().front().images.front().spriteId);
    if (!sprite || sprite->isNull())
        return;
    m_picture = QImage(sprite->size(), QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    // The framework folds its high-quality antialiasing into Antialiasing.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QPoint centre = sprite->rect().center();
    QTransform turn;
    // Qt applies the last call first: the centre moves to the origin, the sprite turns, then it
    // moves back.
    turn.translate(centre.x(), centre.y());
    turn.rotate(m_angle);
    turn.translate(-centre.x(), -centre.y());
    painter.setTransform(turn);
    painter.drawPixmap(0, 0, *sprite);
}

double Missile::GetRemaining(uint64_t nowMs) const
{
    if (m_durationMs == 0 || nowMs >= m_endMs)
        return 0.0;
    // The guard above rules out division by zero and unsigned wrap-around. The cap holds the
    // missile at its source if the clock was set back.
    return std::min(1.0, double(m_endMs - nowMs) / double(m_durationMs));
}

QPointF Missile::GetCell(uint64_t nowMs) const
{
    const double r = GetRemaining(nowMs);
    return QPointF(m_target.x + (double(m_source.x) - double(m_target.x)) * r,
                   m_target.y + (double(m_source.y) - double(m_target.y)) * r);
}
