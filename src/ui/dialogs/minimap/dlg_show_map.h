#pragma once
// The map piece window (window 33): a small framed picture of nine by five
// cells the server chose, optionally with a flag. It keeps no tie to the
// live map. Made on first show and deleted when hidden by the window manager.

#include "base/Position.h"
#include "net/ShowMapTile.h"

#include <QDialog>
#include <cstdint>
#include <vector>

class MoveButton;
class QLabel;
class QPushButton;
class mapWidget;

class dlg_show_map : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_show_map(QWidget *parent = nullptr);
    ~dlg_show_map() override;

    // A flag once shown stays until the window closes.
    void SetMapPiece(const std::vector<ShowMapTile> &tiles, uint8_t flag, const Position &centre);
    bool IsFlagShown() const;
    mapWidget *MapView() const { return wgt_map; }

public slots:
    void on_pb_close_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    mapWidget *wgt_map = nullptr;
    QLabel *lbl_background = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_flag = nullptr;
};
