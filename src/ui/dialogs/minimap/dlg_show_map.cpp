/*
 * Shows a map piece by handing its tiles to a mapWidget and laying a frame, a drag strip, a close
 * button and an optional flag over it. SetMapPiece may be called again on the same window and
 * replaces both tiles and flag state. The close button and Escape share one slot, so both go
 * through CloseGameWindow.
 */
#include "ui/dialogs/minimap/dlg_show_map.h"

#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/minimap/mapWidget.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/MoveButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kFrameImage = 1200;
constexpr int kFlagImage = 1201;
} // namespace

dlg_show_map::dlg_show_map(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_show_map"));
    resize(352, 224);
    FormParts::MakeFrameless(this, Qt::Tool);
    // Bottom to top: the map, the frame over it, the drag strip, the close
    // button, the flag.
    wgt_map = new mapWidget(this);
    wgt_map->setObjectName(QStringLiteral("wgt_map"));
    wgt_map->move(31, 32);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, -4, 352, 228), kFrameImage);
    lbl_background->setScaledContents(true);
    // The strip also covers the map, so the window can be dragged by its picture.
    pb_move = FormParts::Mover(this, "pb_move", QRect(7, 7, 338, 206), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(320, 25, 11, 11));
    // This is the middle cell of nine by five: 31 + 4 * 32 = 159 and 32 + 2 * 32 = 96.
    lbl_flag = FormParts::Picture(this, "lbl_flag", QRect(159, 96, 32, 32), kFlagImage);
    lbl_flag->setFixedSize(32, 32);
    lbl_flag->hide();
    connect(pb_close, &QPushButton::clicked, this, &dlg_show_map::on_pb_close_clicked);
}

dlg_show_map::~dlg_show_map() = default;

void dlg_show_map::SetMapPiece(const std::vector<ShowMapTile> &tiles, uint8_t flag, const Position &centre)
{
    wgt_map->SetTiles(tiles, centre);
    // Each piece says afresh whether it carries the flag.
    lbl_flag->setVisible(flag != 0);
}

// isVisible would also be false while the window itself is not on screen.
bool dlg_show_map::IsFlagShown() const { return !lbl_flag->isHidden(); }

void dlg_show_map::on_pb_close_clicked() { CloseGameWindow(this, WindowId::ShowMap); }

void dlg_show_map::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        on_pb_close_clicked();
        return;
    }
    QDialog::keyPressEvent(event);
}
