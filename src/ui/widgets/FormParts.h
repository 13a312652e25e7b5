#pragma once
// The pieces the game's small frameless windows are built from: the grey
// text button, the close icon, the invisible strip that drags the window,
// plain, outlined and picture labels, and the dark sheet with its title band
// and 3-pixel frame that many of them paint under their children. Each
// builder names the widget, places it and leaves it to its parent.

#include <QColor>
#include <QRect>
#include <QString>

class GameBtn;
class MoveButton;
class QLabel;
class QPainter;
class QPushButton;
class QWidget;
class StrokeLabel;

namespace FormParts {

// Text rgb(230, 230, 230) on rgb(90, 90, 90), rgb(60, 60, 60) while pressed.
const char *GreyButtonStyle();
// A push button without border, outline, margin or padding.
const char *BorderlessStyle();

// A bold GameBtn in the grey button style.
GameBtn *GreyButton(QWidget *parent, const char *name, const QRect &geometry, const QString &text);
// The flat 11 x 11 close icon, without focus.
QPushButton *CloseButton(QWidget *parent, const char *name, const QRect &geometry);
// The transparent strip that drags target.
MoveButton *Mover(QWidget *parent, const char *name, const QRect &geometry, QWidget *target);
// A label with that style sheet, bold or not.
QLabel *Label(QWidget *parent, const char *name, const QRect &geometry, const QString &style, bool bold);
StrokeLabel *Stroke(QWidget *parent, const char *name, const QRect &geometry, const QString &style, bool bold);
// A label showing interface image imageId (nothing when the archive lacks it).
QLabel *Picture(QWidget *parent, const char *name, const QRect &geometry, int imageId);

// Frameless window of that type (Qt::Dialog, Qt::Tool) that draws its own
// see-through background.
void MakeFrameless(QWidget *window, int windowType);
// Replaces the whole window with sheet, then draws the title band (0, 0,
// width, 21) in rgb(80, 50, 50) and the frame of images 580..587.
void PaintSheet(QPainter &p, const QSize &size, const QColor &sheet);

} // namespace FormParts
