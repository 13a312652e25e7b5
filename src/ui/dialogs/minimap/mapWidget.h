#pragma once
// The map piece's drawing: nine by five cells of item sprites at 32 pixels,
// the reference cell one right of and below the middle of the upper left
// 5 x 3 cells.

#include "base/Position.h"
#include "net/ShowMapTile.h"

#include <QWidget>
#include <vector>

class mapWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCell = 32;

    explicit mapWidget(QWidget *parent = nullptr);

    void SetTiles(const std::vector<ShowMapTile> &tiles, const Position &reference);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Position m_reference{2048, 2048, 15};
    std::vector<ShowMapTile> m_tiles;
};
