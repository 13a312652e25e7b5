/*
 * Paints the minimap and turns the mouse on it into walking, panning or a goto command. A paint
 * clears the widget, composes the map for the manager's view position and zoom, and gathers map,
 * marks, party dots and player in m_frame, which then goes to the surface in one piece under the
 * border. The same pass refills m_hits, so the hits match the marks it drew. The mouse handlers
 * share m_dragState: a press arms it, a move makes it a drag, and a release acts on it and resets
 * it.
 */
#include "ui/dialogs/minimap/MinimapLabel.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ImageArchive.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "world/Creature.h"
#include "world/PartyMember.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kBorderImage = 125;
constexpr qreal kSeeThrough = 0.65;
constexpr int kGotoPickMode = 3;

// The offset of a map coordinate from the view's, in surface pixels.
int Offset(int coordinate, int view, float zoom) { return int((coordinate - view) * zoom); }

} // namespace

MinimapLabel::MinimapLabel(QWidget *parent)
    : QOpenGLWidget(parent),
      m_marker(QStringLiteral(":/minimap_char_pos.png")),
      m_frame(MinimapComposer::kWidth, MinimapComposer::kHeight, QImage::Format_ARGB32_Premultiplied)
{
    setObjectName(QStringLiteral("lbl_minimap"));
    setFixedSize(MinimapComposer::kWidth, MinimapComposer::kHeight);
}

MinimapLabel::~MinimapLabel() = default;

void MinimapLabel::paintGL()
{
    QPainter painter(this);
    // Source mode overwrites the pixels with their alpha. Under SourceOver a transparent fill
    // changes nothing and the previous picture would show through.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    RenderSurface(painter);
}

bool MinimapLabel::FitsOnDisc(int x, int y, const QPoint (&corners)[4]) const
{
    if (x < 8 || x > 182 || y < 10 || y > 187)
        return false;
    // One point off the disc drops the whole icon; icons are never cut at the edge.
    return std::all_of(std::begin(corners), std::end(corners),
                       [this](const QPoint &p) { return m_composer.IsOnDisc(p.x(), p.y()); });
}

void MinimapLabel::RenderSurface(QPainter &painter)
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    GameState *state = GameWindowHost::Current() ? GameState::Current() : nullptr;
    const std::shared_ptr<Minimap> minimap = state ? MinimapManager::Instance().GetMinimap(-1) : nullptr;
    if (!player || !state || !minimap)
        return;
    const MinimapManager &manager = MinimapManager::Instance();
    const float zoom = manager.GetZoom();
    const Position view = manager.GetViewPosition();
    const bool seeThrough = manager.GetStyle() == 1;
    m_composer.Compose(*minimap, view, zoom);

    m_frame.fill(Qt::transparent);
    {
        QPainter frame(&m_frame);
        if (seeThrough)
            frame.setOpacity(kSeeThrough);
        frame.drawImage(0, 0, m_composer.GetComposed());
        m_hits.clear();
        if (state->settings.showMinimapMarks)
            DrawMarks(frame, view, zoom);
        // A circle of radius 88 around (98, 102). It is set after the marks, so it cuts only the
        // party dots and the player's marker.
        frame.setClipRegion(QRegion(QRect(98 - 88, 102 - 88, 2 * 88, 2 * 88), QRegion::Ellipse));
        if (state->settings.showMinimapParty)
            DrawParty(frame, view, zoom);
        DrawPlayer(frame, player->GetPosition(), view, zoom);
    }

    painter.save();
    // In the see-through style the frame already holds the map at 0.65, so it ends at about 0.65 *
    // 0.65 = 0.42, while the border keeps full opacity.
    painter.setOpacity(seeThrough ? kSeeThrough : 1.0);
    painter.drawImage(0, 0, m_frame);
    painter.setOpacity(1.0);
    if (const QImage *border = ImageArchive::Instance().GetImage(kBorderImage))
        painter.drawImage(0, 0, *border);
    painter.restore();
}

void MinimapLabel::DrawMarks(QPainter &frame, const Position &view, float zoom)
{
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    for (const MinimapMarkEntry &mark : minimap->GetMarks()) {
        if (mark.position.z != view.z)
            continue;
        const QImage *icon = ImageArchive::Instance().GetImage(dlg_minimap::GetMarkImageId(mark.type));
        if (!icon)
            continue;
        const int w = icon->width(), h = icon->height();
        // A mark 10 cells east of the view at zoom 2 with an icon 16 pixels wide starts at 20 - 8
        // = 12 pixels right of kCentreX.
        const int x = Offset(mark.position.x, view.x, zoom) - w / 2 + MinimapComposer::kCentreX;
        const int y = Offset(mark.position.y, view.y, zoom) - h / 2 + MinimapComposer::kCentreY;
        const QPoint corners[4] = {{x, y}, {x + w - 4, y + 4}, {x + 4, y + h - 4}, {x + w - 4, y + h - 4}};
        if (!FitsOnDisc(x, y, corners))
            continue;
        frame.drawImage(x, y, *icon);
        if (!mark.description.isEmpty())
            m_hits.push_back({QRect(x, y, w, h), mark.description});
    }
}

void MinimapLabel::DrawParty(QPainter &frame, const Position &view, float zoom)
{
    const GameState *state = GameState::Current();
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    if (!state)
        return;
    frame.setPen(Qt::NoPen);
    frame.setBrush(state->settings.partyColor);
    for (const std::shared_ptr<PartyMember> &member : state->party) {
        // A party entry with the player's own id is left out, since DrawPlayer draws that one.
        if (!member || (player && member->id == player->GetId()) || member->position.z != view.z)
            continue;
        // Centred on the member's cell, as the player's marker is on its own.
        const int x = Offset(member->position.x, view.x, zoom) + MinimapComposer::kCentreX;
        const int y = Offset(member->position.y, view.y, zoom) + MinimapComposer::kCentreY;
        // Only dots that lie well inside the disc.
        if (x >= 12 && x <= 186 && y >= 14 && y <= 191)
            frame.drawEllipse(QPoint(x, y), 3, 3);
    }
}

void MinimapLabel::DrawPlayer(QPainter &frame, const Position &player, const Position &view, float zoom)
{
    const int w = m_marker.width(), h = m_marker.height();
    const int x = Offset(player.x, view.x, zoom) - w / 2 + MinimapComposer::kCentreX;
    const int y = Offset(player.y, view.y, zoom) - h / 2 + MinimapComposer::kCentreY;
    const QPoint corners[4] = {{x + 4, y + 4}, {x + w - 4, y + 4}, {x + 4, y + h - 4}, {x + w - 4, y + h - 4}};
    // The marker disappears once a drag has moved the view so far that the player is off the disc.
    if (FitsOnDisc(x, y, corners))
        frame.drawImage(x, y, m_marker);
}

void MinimapLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragState = Pressed;
    m_pressPoint = event->globalPos();
    m_pressView = MinimapManager::Instance().GetViewPosition();
}

void MinimapLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragState == Idle)
        return;
    // One move event is enough, there is no minimum distance; a release after it no longer walks.
    m_dragState = Dragging;
    MinimapManager &manager = MinimapManager::Instance();
    if (manager.GetStyle() != 0)
        return;
    // The map follows the cursor at half its speed at zoom 1.
    const double step = 0.5 / manager.GetZoom();
    // Measured from the press, not from the last move, so rounding does not add up. At zoom 2 the
    // step is 0.25: dragging 40 pixels to the left moves the view 10 cells east.
    const QPoint moved = m_pressPoint - event->globalPos();
    // Clamped while still a signed int: a view of -5 cast to uint16_t would become 65531.
    const int x = std::clamp(int(moved.x() * step) + m_pressView.x, 0, 2327);
    const int y = std::clamp(int(moved.y() * step) + m_pressView.y, 0, 2327);
    manager.SetViewPosition(Position(uint16_t(x), uint16_t(y), m_pressView.z));
}

void MinimapLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    GameWindowHost *host = GameWindowHost::Current();
    if (host && GameState::Current()) {
        Position cell;
        const bool onMap = Minimap::PointToPosition(event->pos(), cell);
        // A pending pick comes before walking and is answered in either style, even when the
        // release ends a drag.
        if (host->PendingUseMode() == kGotoPickMode && host->IsGotoMapPick() && onMap) {
            // The chat's "goto map" waited for this cell.
            const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
            const QString text = QStringLiteral("\\cgoto %1,%2,%3,%4")
                                     .arg(player ? player->GetName() : QString(), QString::number(cell.x),
                                          QString::number(cell.y), QString::number(cell.z));
            GameConnection::Instance().SendSay(2, text, QString());
            host->CancelMapTarget();
        } else if (m_dragState == Pressed && MinimapManager::Instance().GetStyle() == 0 && onMap) {
            host->WalkTo(cell);
        }
    }
    m_dragState = Idle;
}
