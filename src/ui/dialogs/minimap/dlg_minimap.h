#pragma once
// The minimap window; made once by the main window and never destroyed. What
// the rest of the client asks of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_minimap : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_minimap(QWidget *parent = nullptr);
    ~dlg_minimap() override;

    // Repaints the drawing surface.
    void RefreshView();
    // The view operations of the shortcut actions; the view comes with the minimap.
    void CenterOnPlayer() {}
    void FloorUp() {}
    void FloorDown() {}
    void ZoomIn() {}
    void ZoomOut() {}
};
