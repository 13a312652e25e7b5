#pragma once
// The small round minimap window: the explored map around the view position
// (MinimapLabel), with buttons for the floors, the zoom, the see-through
// style and the big map. Made once by the main window and never destroyed;
// the zoom, style and view are the minimap manager's, so they outlive
// hiding. The shortcut actions reach it while it is hidden too.
// User-interface thread only.

#include <QWidget>
#include <cstdint>

class MinimapLabel;
class MoveButton;
class QPoint;
class QPushButton;

class dlg_minimap : public QWidget
{
    Q_OBJECT

public:
    explicit dlg_minimap(QWidget *parent = nullptr);
    ~dlg_minimap() override;

    // Repaints the drawing surface.
    void RefreshView();
    // The view on the local player's cell.
    void CenterOnPlayer();
    // Floor numbers grow downward: up is the floor above.
    void FloorUp();
    void FloorDown();
    // Through 0.5, 1, 2, 4 and 8, stopping at the ends.
    void ZoomIn();
    void ZoomOut();
    // Puts the text of the mark under point (window pixels) into the game
    // tooltip, as plain text; false when no mark with a text is there.
    bool ShowMarkTooltip(const QPoint &point);
    MinimapLabel *GetMinimapLabel() const { return lbl_minimap; }
    // The image archive's picture of a mark type.
    static int GetMarkImageId(uint8_t type);

public slots:
    void on_pb_close_clicked();
    void on_pb_bigmap_clicked();
    void on_pb_style_clicked();
    void on_pb_arrow_up_clicked() { FloorUp(); }
    void on_pb_arrow_down_clicked() { FloorDown(); }
    void on_pb_zoom_in_clicked() { ZoomIn(); }
    void on_pb_zoom_out_clicked() { ZoomOut(); }

private:
    void SetupUi();
    QPushButton *MakeButton(const char *name, const QRect &geometry, int imageId);
    void SetViewFloor(int floor);
    void SetZoom(float zoom);

    QWidget *widget = nullptr;
    MinimapLabel *lbl_minimap = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QPushButton *pb_zoom_in = nullptr;
    QPushButton *pb_zoom_out = nullptr;
    QPushButton *pb_arrow_up = nullptr;
    QPushButton *pb_arrow_down = nullptr;
    QPushButton *pb_style = nullptr;
    QPushButton *pb_bigmap = nullptr;
};
