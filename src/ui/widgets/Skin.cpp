/*
 * Supplies the widgets with archive images, fonts, the window frame, button state tracking and
 * style sheets. Drawing goes through Image, whose null result means that nothing is drawn, so
 * callers need no check of their own with DrawStretched and DrawAt. The class keeps no state here:
 * TrackButtonState works on flags owned by the calling button.
 */
#include "ui/widgets/Skin.h"

#include "data/ImageArchive.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>

const QImage *Skin::Image(int id)
{
    // Ids of 0 and below mean no image and never reach the archive.
    if (id <= 0)
        return nullptr;
    return ImageArchive::Instance().GetImage(id);
}

QIcon Skin::Icon(int id)
{
    const QImage *image = Image(id);
    return image ? QIcon(QPixmap::fromImage(*image)) : QIcon();
}

QFont Skin::PaintFont(const QFont &own, bool fractionalSize)
{
    QFont f = QApplication::font();
    // Only two weights come out: 57 gives Normal, 58 gives Bold.
    f.setWeight(own.weight() < 58 ? QFont::Normal : QFont::Bold);
    // Qt reports -1 for a size set in the other unit, so the tests find the one in use. With
    // fractionalSize a 9.5-point font stays 9.5; otherwise the whole-number size is taken.
    if (fractionalSize && own.pointSizeF() > 0)
        f.setPointSizeF(own.pointSizeF());
    else if (own.pointSize() > 0)
        f.setPointSize(own.pointSize());
    else if (own.pixelSize() > 0)
        f.setPixelSize(own.pixelSize());
    return f;
}

QFont Skin::AppFont(int weight, int pointSize)
{
    QFont f = QApplication::font();
    f.setWeight(weight);
    f.setPointSize(pointSize);
    return f;
}

void Skin::DrawStretched(QPainter &p, const QRect &target, int id)
{
    if (const QImage *img = Image(id))
        p.drawImage(target, *img);
}

void Skin::DrawAt(QPainter &p, const QPoint &pos, int id)
{
    if (const QImage *img = Image(id))
        p.drawImage(pos, *img);
}

// Both gap ends lie at the right edge, so the gap is empty: for x 0 and width 100 they clamp to
// 97, and the top edge runs unbroken from 3 to 97.
void Skin::PaintFrame(QPainter &p, const QRect &r) { PaintFrame(p, r, r.x() + r.width(), r.x() + r.width()); }

void Skin::PaintFrame(QPainter &p, const QRect &r, int gapLeft, int gapRight)
{
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    DrawStretched(p, QRect(x, y, 3, 3), 580);
    // The top edge on both sides of the gap, each part kept inside the corners.
    const int edgeLeft = x + 3, edgeRight = x + w - 3;
    // The width must be at least 6, as std::clamp needs its lower limit not above the upper. For
    // width 100 at x 0, a gap from 20 to 60 leaves top parts 3..20 and 60..97. Using openLeft as
    // the second lower limit keeps the parts from overlapping when the gap ends are reversed.
    const int openLeft = std::clamp(gapLeft, edgeLeft, edgeRight);
    const int openRight = std::clamp(gapRight, openLeft, edgeRight);
    if (openLeft > edgeLeft)
        DrawStretched(p, QRect(edgeLeft, y, openLeft - edgeLeft, 3), 581);
    if (edgeRight > openRight)
        DrawStretched(p, QRect(openRight, y, edgeRight - openRight, 3), 581);
    DrawStretched(p, QRect(x + w - 3, y, 3, 3), 582);
    DrawStretched(p, QRect(x + w - 3, y + 3, 3, h - 6), 583);
    // The two bottom corners are drawn at the images' own size, unlike the stretched top ones.
    DrawAt(p, QPoint(x + w - 3, y + h - 3), 584);
    DrawStretched(p, QRect(x + 3, y + h - 3, w - 6, 3), 585);
    DrawAt(p, QPoint(x, y + h - 3), 586);
    DrawStretched(p, QRect(x, y + 3, 3, h - 6), 587);
}

// Returns true only when a flag really changed, so that the caller repaints no more than needed.
// The event is only read; the caller must still pass it on.
bool Skin::TrackButtonState(const QEvent *e, bool &pressed, bool &hovered)
{
    bool *flag = nullptr;
    bool value = false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: flag = &pressed; value = true; break;
    case QEvent::MouseButtonRelease: flag = &pressed; value = false; break;
    case QEvent::HoverEnter: flag = &hovered; value = true; break;
    case QEvent::HoverLeave: flag = &hovered; value = false; break;
    case QEvent::Hide: {
        // A button hidden under the mouse (its box answered) hears no leave:
        // shown again, it must not look hovered or pressed.
        const bool changed = pressed || hovered;
        pressed = hovered = false;
        return changed;
    }
    default: return false;
    }
    if (*flag == value)
        return false;
    *flag = value;
    return true;
}

const char *Skin::VerticalScrollBarStyle()
{
    return "QScrollBar:vertical { width: 13px; background: transparent; margin: 12px 0px 12px 0px; }\n"
           "QScrollBar::handle:vertical { min-height: 12px; border-radius: 2px; margin: 2px; "
           "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(127,96,91), stop:0.25 rgb(96,66,61), "
           "stop:1 rgb(86,57,53)); }\n"
           "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 12px; "
           "border-image: url(:/scroll_btn.png); }";
}

void Skin::PrepareScrollBar(QScrollBar *bar)
{
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    // setStyle does not take ownership, so the bar is made the parent and the style is destroyed
    // with it.
    fusion->setParent(bar);
    bar->setStyle(fusion);
    bar->setContextMenuPolicy(Qt::NoContextMenu);
}

// Hides the text and background Qt would draw, because the buttons using it paint their own.
const char *Skin::ButtonStyle()
{
    return "QPushButton { color: transparent; border: none; outline: none; margin: 0px; "
           "padding: 0px; background-color: transparent; }";
}
