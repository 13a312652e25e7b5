#pragma once
// The pieces the game's small frameless windows are built from: the grey
// text button, the close icon, the invisible strip that drags the window,
// plain, outlined and picture labels, the NPC's name and portrait, the dark
// sheet with its title band and 3-pixel frame that many of them paint under
// their children, and the Escape test of their event handlers. Each builder
// names the widget, places it and leaves it to its parent.

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <cstdint>

class GameBtn;
class MoveButton;
class QEvent;
class QLabel;
class QPainter;
class QPushButton;
class QWidget;
class StrokeLabel;

namespace FormParts {

// A new T child of parent with that object name and geometry.
template <typename T> T *Make(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

// Text rgb(230, 230, 230) on rgb(90, 90, 90), rgb(60, 60, 60) while pressed.
const char *GreyButtonStyle();
// A push button without border, outline, margin or padding.
const char *BorderlessStyle();
// White caption (grey while disabled) for a check box or radio button on a
// dark window. Through the palette, not a style sheet: a style sheet's
// colour would paint the check mark as well, white on the white box.
void LightCaption(QWidget *button);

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
// Interface image imageId; empty when the archive lacks it.
QPixmap Pixmap(int imageId);

// Makes label the NPC's name, lbl_npc_name: plain text, bold 9 points, gold.
void StyleNameLabel(QLabel *label, const QRect &geometry);
// The name and portrait of the NPC's creature into name and avatar; nothing
// changes for a creature not in view, and the avatar only for a portrait
// that exists. True when a portrait was shown.
bool ShowNpc(std::uint32_t npcId, QLabel *name, QLabel *avatar);
// ShowNpc for a creature in view; else, for an imageId other than 0, no name
// and that interface image as the portrait (when it exists). Nothing without
// a game state.
void ShowNpcOrImage(std::uint32_t npcId, std::uint32_t imageId, QLabel *name, QLabel *avatar);

// Frameless window of that type (Qt::Dialog, Qt::Tool) that draws its own
// see-through background.
void MakeFrameless(QWidget *window, int windowType);
// Moves window so that its centre lies on over's; nothing without over.
void CentreOver(QWidget *window, const QWidget *over);
// Replaces the whole window with sheet, then draws the title band (0, 0,
// width, 21) in rgb(80, 50, 50) and the frame of images 580..587.
void PaintSheet(QPainter &p, const QSize &size, const QColor &sheet);

// A key press of Escape.
bool IsEscape(const QEvent *e);

} // namespace FormParts
