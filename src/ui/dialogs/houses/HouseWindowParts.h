#pragma once
// What the six house windows share: the frameless frame with its picture,
// close button and drag strip; captions from the text table; plain-text
// value labels; their tables' look; and the house mark on the explored map.

#include "base/GameTexts.h"
#include "base/Position.h"

#include <QRect>
#include <QString>
#include <cstdint>

class GameBtn;
class MoveButton;
class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;
class StrokeLabel;

namespace HouseWindowParts {

// The map area whose cells house previews show and marks go to: house
// positions are positions of area 1.
constexpr int kHouseArea = 1;

struct Frame
{
    QLabel *background;
    QPushButton *close;
    MoveButton *move;
};

// Makes window a frameless see-through tool window of that size with the
// interface picture as its ground, the close icon and the drag strip.
Frame MakeFrame(QDialog *window, const QSize &size, int backgroundImage, const QRect &closeAt,
                const QRect &moveAt);
// The light bold title across the top, centred: it lets the mouse through
// to the drag strip and the close icon under it.
StrokeLabel *Title(QWidget *window, const QRect &at, const QString &text);
// The text of that id; empty without a game state.
using GameTexts::Text;
// A light plain-text label, bold or not, of that point size.
QLabel *Label(QWidget *parent, const char *name, const QRect &at, bool bold = false, int pointSize = 8);
// The black 248 x 152 preview label at labelAt and the flat map button of
// interface image 805 at buttonAt.
void MapPreview(QWidget *parent, const QPoint &labelAt, const QPoint &buttonAt, QLabel *&label,
                QPushButton *&button);
// A grey text button, bold 9 points, that Return does not press.
GameBtn *Button(QWidget *parent, const char *name, const QRect &at, const QString &text);
// A table of the house windows, in 8 points: no headers, no grid, no editing, one row,
// vertical scroll bar always shown, rows of that height.
void StyleTable(QTableWidget *table, int rowHeight);
// An item showing text, with text as its escaped tool tip.
QTableWidgetItem *TextItem(const QString &text);
// Puts a mark of kind 4 with the house's name on it, on the area-1 map, and
// redraws the open minimap and big map; the map tells the game view itself.
void AddMark(const Position &at, const QString &name);

} // namespace HouseWindowParts
