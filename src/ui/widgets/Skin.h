#pragma once
// The shared drawing rules of the skinned widgets: interface images by id from
// the image archive, the paint font derived from the application font, and the
// 3-pixel frame of the frameless popups. Everything here draws nothing for an
// image the archive cannot supply, so a missing picture never stops a paint.

#include <QFont>
#include <QIcon>
#include <QRect>

class QEvent;
class QImage;
class QPainter;
class QScrollBar;

class Skin
{
public:
    // The interface image of that id, owned by the archive; null when missing.
    static const QImage *Image(int id);
    // The same image as a button icon; empty when missing.
    static QIcon Icon(int id);

    // A copy of the application font with the weight (normal below 58, else
    // bold) and the point size of the widget's own font.
    static QFont PaintFont(const QFont &own, bool fractionalSize = false);

    // The application font with a fixed weight and point size.
    static QFont AppFont(int weight, int pointSize);

    // Draws the image stretched over target; nothing when it is missing.
    static void DrawStretched(QPainter &p, const QRect &target, int id);
    // Draws the image at its own size with its top-left corner at pos.
    static void DrawAt(QPainter &p, const QPoint &pos, int id);

    // Follows press, release and hover of a skinned button, both cleared
    // when it hides; true when one of the two flags changed, so the caller
    // repaints.
    static bool TrackButtonState(const QEvent *e, bool &pressed, bool &hovered);

    // The style sheet every skinned push button starts from.
    static const char *ButtonStyle();
    // The game's vertical scroll bar of lists: 13 pixels wide, a bronze
    // handle, the arrows of ":/scroll_btn.png".
    static const char *VerticalScrollBarStyle();
    // Gives bar the Fusion style that style sheet is drawn on (the bar owns
    // it: a widget does not own the style it is given) and no context menu.
    static void PrepareScrollBar(QScrollBar *bar);

    // The frame of images 580..587 (corners 3 x 3, edges stretched) around r.
    static void PaintFrame(QPainter &p, const QRect &r);
    // The same frame with its top edge left open from x gapLeft to gapRight,
    // as under the chosen tab of a tab page.
    static void PaintFrame(QPainter &p, const QRect &r, int gapLeft, int gapRight);
};
