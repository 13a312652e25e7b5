#pragma once
// The parts the container and loot windows share: the title strip with its
// picture, title, close button and move button, the item list's table, and
// the window's own ground under the 3-pixel frame.

#include <QColor>
#include <QtGlobal>

class Item;
class MoveButton;
class QLabel;
class QPainter;
class QPushButton;
class QPoint;
class QRect;
class QTableWidget;
class QVBoxLayout;
class QWidget;
class ResizeButton;

namespace ItemWindowForm {

struct TitleBar
{
    QWidget *bar = nullptr;  // wgt_title, 200 x 21
    QLabel *icon = nullptr;  // lbl_icon
    QLabel *title = nullptr;  // lbl_title
    QPushButton *close = nullptr;  // pb_close
    MoveButton *move = nullptr;  // pb_move, under the buttons, moving window
};

struct Form
{
    TitleBar title;
    QVBoxLayout *column = nullptr;  // the title, the list, then what the window adds
    QWidget *central = nullptr;     // wgt_central
    QTableWidget *table = nullptr;  // tableWidget
};

// The frameless tool window 206 pixels wide, that high at first, whose
// tooltips show while it is inactive, with its title strip over its item
// table in one column.
Form MakeForm(QWidget *window, const char *name, int minimumHeight, int height);
// pb_height at the bottom of the column, resizing window's height.
ResizeButton *AddHeightButton(QWidget *window, QVBoxLayout *column);
// wgt_title of window, with its children named for the window's slots.
TitleBar MakeTitleBar(QWidget *window);
// A small icon button of the title strip at x.
QPushButton *MakeTitleButton(QWidget *bar, const char *name, int x, const char *icon);
// Headers hidden, no grid, selection, editing or auto-scroll; the vertical
// scroll bar always shown in the framework's common style without a context
// menu, the horizontal one never.
void SetupItemTable(QTableWidget *table);
// The title strip "widget" of the trade service windows at geometry, holding
// lbl_title (bold, rgb(230, 230, 230), centred) across it, pb_move over it
// and pb_close at closeAt, both in its own coordinates.
struct TitleStrip
{
    QWidget *widget = nullptr;
    QLabel *title = nullptr;
    MoveButton *move = nullptr;
    QPushButton *close = nullptr;
};
TitleStrip MakeTitleStrip(QWidget *window, const QRect &geometry, const QRect &titleAt, const QPoint &closeAt);
// A grid of columns x rows cells of 36 x 36 pixels at geometry: no headers,
// grid, scroll bars, selection, editing or focus, over the window's picture.
// The window puts a cell widget at each position.
QTableWidget *MakeCellGrid(QWidget *parent, const char *name, const QRect &geometry, int columns, int rows);
// Advances the item's animation; true when its picture changed and its
// type animates, so its cell must repaint.
bool TickShowsChange(Item &item, quint64 elapsedUs);
// Fills the window with ground, replacing what lies below, then the frame.
void PaintWindow(QPainter &p, const QWidget &window, const QColor &ground);

} // namespace ItemWindowForm
