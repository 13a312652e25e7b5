/*
 * Builds the frameless minimap window and turns its buttons into changes of the view held by
 * MinimapManager. Floor and zoom steps read the manager's present value, work out the neighbouring
 * one and write it back, so no copy is kept here that could go stale. Zoom and style changes then
 * repaint the label, which does the drawing. Mark tooltips come from the hit rectangles the label
 * reports.
 */
#include "ui/dialogs/minimap/dlg_minimap.h"

#include "core/PlayerSession.h"
#include "minimap/MinimapManager.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/minimap/MinimapLabel.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "world/Creature.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <algorithm>

namespace {

// Archive pictures of the buttons.
constexpr int kStyleNormalImage = 127;
constexpr int kStyleSeeThroughImage = 128;
constexpr int kBigMapImage = 126;
constexpr int kZoomInImage = 699;
constexpr int kZoomOutImage = 700;
constexpr int kFloorUpImage = 698;
constexpr int kFloorDownImage = 697;

// Must stay ascending, since zooming moves to the neighbouring entry. All are powers of two and
// exact as floats, which lets ZoomIn and ZoomOut find the current one by equality.
constexpr float kZooms[] = {0.5f, 1.0f, 2.0f, 4.0f, 8.0f};

} // namespace

dlg_minimap::dlg_minimap(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dlg_minimap"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Lets tooltips appear while this window is not the active one.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    SetupUi();
}

dlg_minimap::~dlg_minimap() = default;

// An imageId of 0 leaves the button without an icon, for the caller to set as is done for
// pb_close.
QPushButton *dlg_minimap::MakeButton(const char *name, const QRect &geometry, int imageId)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("border-radius: 6px;"));
    if (imageId != 0) {
        button->setIcon(Skin::Icon(imageId));
        button->setIconSize(geometry.size());
    }
    return button;
}

void dlg_minimap::SetupUi()
{
    setWindowTitle(QStringLiteral("Form"));
    setFixedSize(212, 207);
    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(0, 0, 212, 207);
    // Without margins the label fills the window from its origin, so label pixels and window
    // pixels coincide.
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    lbl_minimap = new MinimapLabel(widget);
    layout->addWidget(lbl_minimap);

    // The buttons are children of the window, not of widget, and are made after it, so they stack
    // above the map and get the clicks.
    pb_move = new MoveButton(this);
    pb_move->setObjectName(QStringLiteral("pb_move"));
    pb_move->setGeometry(32, 10, 16, 16);
    pb_move->setFocusPolicy(Qt::NoFocus);
    pb_move->setStyleSheet(QStringLiteral("border-radius: 6px;"));
    pb_move->target = this;
    pb_close = MakeButton("pb_close", QRect(144, 10, 16, 16), 0);
    pb_close->setIcon(QIcon(QStringLiteral(":/imagens/close_icon.png")));
    pb_close->setIconSize(QSize(11, 11));
    pb_zoom_in = MakeButton("pb_zoom_in", QRect(172, 37, 16, 16), kZoomInImage);
    pb_zoom_out = MakeButton("pb_zoom_out", QRect(185, 65, 16, 16), kZoomOutImage);
    pb_arrow_up = MakeButton("pb_arrow_up", QRect(185, 121, 16, 16), kFloorUpImage);
    pb_arrow_down = MakeButton("pb_arrow_down", QRect(172, 149, 16, 16), kFloorDownImage);
    pb_style = MakeButton("pb_style", QRect(32, 176, 16, 16), kStyleNormalImage);
    pb_bigmap = MakeButton("pb_bigmap", QRect(144, 176, 17, 18), kBigMapImage);

    // The slots are connected by hand although their names fit Qt's automatic pattern. Calling
    // connectSlotsByName as well would run each slot twice per click, and the style would flip
    // straight back.
    connect(pb_close, &QPushButton::clicked, this, &dlg_minimap::on_pb_close_clicked);
    connect(pb_bigmap, &QPushButton::clicked, this, &dlg_minimap::on_pb_bigmap_clicked);
    connect(pb_style, &QPushButton::clicked, this, &dlg_minimap::on_pb_style_clicked);
    connect(pb_arrow_up, &QPushButton::clicked, this, &dlg_minimap::on_pb_arrow_up_clicked);
    connect(pb_arrow_down, &QPushButton::clicked, this, &dlg_minimap::on_pb_arrow_down_clicked);
    connect(pb_zoom_in, &QPushButton::clicked, this, &dlg_minimap::on_pb_zoom_in_clicked);
    connect(pb_zoom_out, &QPushButton::clicked, this, &dlg_minimap::on_pb_zoom_out_clicked);
}

// Types 0 to 13 give 813 to 826 and types 14 to 22 give 1216 to 1224, so type 16 gives 1218. A
// higher type falls back to the picture of type 0.
int dlg_minimap::GetMarkImageId(uint8_t type)
{
    if (type <= 13)
        return 813 + type;
    if (type <= 22)
        return 1216 + (type - 14);
    return 813;
}

void dlg_minimap::RefreshView() { lbl_minimap->update(); }

// Takes over the player's floor along with x and y; without a local player the view stays where it
// is.
void dlg_minimap::CenterOnPlayer()
{
    if (const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer())
        MinimapManager::Instance().SetViewPosition(player->GetPosition());
}

// Keeps x and y. The cast to eight bits checks nothing, so FloorUp and FloorDown test the range
// before they call.
void dlg_minimap::SetViewFloor(int floor)
{
    const Position view = MinimapManager::Instance().GetViewPosition();
    MinimapManager::Instance().SetViewPosition(Position(view.x, view.y, uint8_t(floor)));
}

// Floor 7 becomes 6 and floor 0 stays. A view on 16 still comes back to 15, while higher values
// are left alone.
void dlg_minimap::FloorUp()
{
    const int floor = MinimapManager::Instance().GetViewPosition().z;
    if (floor >= 1 && floor <= 16)
        SetViewFloor(floor - 1);
}

// Floor 14 becomes 15, and 15 stays as the lowest floor this can reach.
void dlg_minimap::FloorDown()
{
    const int floor = MinimapManager::Instance().GetViewPosition().z;
    if (floor <= 14)
        SetViewFloor(floor + 1);
}

void dlg_minimap::SetZoom(float zoom)
{
    MinimapManager::Instance().SetZoom(zoom);
    RefreshView();
}

// 2 becomes 4, while 8 has no next entry and stays. A zoom that is not in the table stays too,
// though SetZoom still runs and repaints.
void dlg_minimap::ZoomIn()
{
    const float zoom = MinimapManager::Instance().GetZoom();
    const auto it = std::find(std::begin(kZooms), std::end(kZooms), zoom);
    // The end test has to come first, because it + 1 must not be formed from the end iterator.
    SetZoom(it == std::end(kZooms) || it + 1 == std::end(kZooms) ? zoom : *(it + 1));
}

// 1 becomes 0.5, and 0.5 stays because the begin test keeps it - 1 inside the table.
void dlg_minimap::ZoomOut()
{
    const float zoom = MinimapManager::Instance().GetZoom();
    const auto it = std::find(std::begin(kZooms), std::end(kZooms), zoom);
    SetZoom(it == std::end(kZooms) || it == std::begin(kZooms) ? zoom : *(it - 1));
}

// Where rectangles overlap, the first in the label's list wins. When the result is false, the
// tooltip's text has not been touched.
bool dlg_minimap::ShowMarkTooltip(const QPoint &point)
{
    GameWindowHost *host = GameWindowHost::Current();
    dlg_tooltip_game *tooltip = host ? host->tooltipWindow : nullptr;
    if (!tooltip)
        return false;
    for (const MinimapMarkHit &hit : lbl_minimap->GetMarkHits()) {
        if (hit.rect.contains(point)) {
            tooltip->SetText(hit.description);
            return true;
        }
    }
    return false;
}

void dlg_minimap::on_pb_close_clicked() { hide(); }

void dlg_minimap::on_pb_bigmap_clicked()
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(WindowId::BigMinimap, true, true);
}

void dlg_minimap::on_pb_style_clicked()
{
    MinimapManager &manager = MinimapManager::Instance();
    // This is the style being switched to: 0 goes to 1, and any other value goes to 0. The button
    // then pictures the style now in force.
    const bool seeThrough = manager.GetStyle() == 0;
    manager.SetStyle(seeThrough ? 1 : 0);
    pb_style->setIcon(Skin::Icon(seeThrough ? kStyleSeeThroughImage : kStyleNormalImage));
    RefreshView();
}
