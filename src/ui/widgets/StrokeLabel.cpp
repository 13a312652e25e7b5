/*
 * Paints plain text line by line with a black outline and sizes the label to match. The size
 * methods and paintEvent split the text at the same breaks and take their font from
 * Skin::PaintFont and their flags from TextFlags, so measured and painted heights agree while
 * nothing is shrunk. FitFont acts only at paint time, and the enter and leave events set the flag
 * that picks the text colour.
 */
#include "ui/widgets/StrokeLabel.h"

#include "ui/widgets/Skin.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

StrokeLabel::StrokeLabel(QWidget *parent) : QLabel(parent)
{
    // The text is painted as it stands, and measured so: markup in a
    // server's text would otherwise be laid out (its images read) for the
    // size alone.
    setTextFormat(Qt::PlainText);
}

StrokeLabel::~StrokeLabel() = default;

int StrokeLabel::TextFlags() const
{
    int flags = int(alignment());
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    return flags;
}

void StrokeLabel::SetShrinkToWidth(bool shrink)
{
    shrinkToWidth = shrink;
    update();
}

qreal StrokeLabel::FitFont(const QStringList &lines, QFont &f) const
{
    if (!shrinkToWidth)
        return 1;
    // The outline takes a pixel on either side.
    const int room = rect().width() - 2;
    // Lines are measured unwrapped, so with shrinking on even a wrapping label is fitted to its
    // longest whole line.
    const auto widest = [&lines](const QFont &font) {
        const QFontMetrics fm(font);
        int w = 0;
        for (const QString &line : lines)
            w = std::max(w, fm.horizontalAdvance(line));
        return w;
    };
    ShrinkFontToWidth(f, room, widest);
    // Still too wide at the smallest size that reads well: narrower glyphs.
    const int w = widest(f);
    // With a room of 40 and a widest line of 50 the scale is 0.8. A label of 2 pixels or less
    // leaves no room and keeps 1, since a scale must stay above zero.
    return w > room && room > 0 ? qreal(room) / w : 1;
}

int StrokeLabel::LinesHeight(const QString &s, int W) const
{
    const QFontMetrics fm(Skin::PaintFont(font(), true));
    const int flags = TextFlags();
    int sum = 0;
    const QStringList lines = s.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        sum += fm.boundingRect(QRect(0, 0, W, 1000), flags, line).height();
    return sum;
}

QSize StrokeLabel::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    if (!text().isEmpty())
        size.setHeight(std::max(size.height(), LinesHeight(text(), wordWrap() ? size.width() : QWIDGETSIZE_MAX / 2)));
    return size;
}

QSize StrokeLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    // A wrapping label gets its height from heightForWidth.
    if (!text().isEmpty() && !wordWrap())
        size.setHeight(std::max(size.height(), LinesHeight(text(), QWIDGETSIZE_MAX / 2)));
    return size;
}

int StrokeLabel::heightForWidth(int width) const
{
    const int own = QLabel::heightForWidth(width);
    // A negative height means QLabel has none for this width, and it is passed on unchanged.
    if (own < 0 || text().isEmpty())
        return own;
    const QMargins m = contentsMargins();
    return std::max(own, LinesHeight(text(), width - m.left() - m.right()) + m.top() + m.bottom());
}

void StrokeLabel::SetTextFitHeight(const QString &s)
{
    setText(s);
    // Measured once: a later change of width, font or text keeps this height until the next call.
    fittedHeight = LinesHeight(s);
    setFixedHeight(fittedHeight);
}

void StrokeLabel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit clicked(this);
    QLabel::mousePressEvent(e);
}

void StrokeLabel::enterEvent(QEvent *e)
{
    hovered = true;
    update();
    QLabel::enterEvent(e);
}

void StrokeLabel::leaveEvent(QEvent *e)
{
    hovered = false;
    update();
    QLabel::leaveEvent(e);
}

void StrokeLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QStringList lines = text().split(QLatin1Char('\n'));
    QFont f = Skin::PaintFont(font(), true);
    const qreal narrow = FitFont(lines, f);
    p.setFont(f);
    // The metrics come after FitFont, which may have made f smaller; earlier ones would space the
    // lines for the larger font.
    const QFontMetrics fm(f);
    const int flags = TextFlags();
    const QRect r = rect();
    // Painted narrower, the label's box is as many times wider.
    p.scale(narrow, 1);
    // At scale 0.8 a label 42 wide gets W = 52.5, which lands on 42 pixels again, so alignment
    // still meets the real edges.
    const qreal x = r.x() / narrow, W = r.width() / narrow;
    // Lines stack from the top edge, each in a box of its own height, so a vertical alignment does
    // not move the block.
    int y = r.y();
    const QColor colour = (hasHoverColor && hovered) ? hoverColor
                                                     : palette().color(QPalette::WindowText);
    const QPen black(QColor(0, 0, 0), 1);
    const QPen pen(colour, 1);
    for (const QString &line : lines) {
        const int h = fm.boundingRect(QRect(int(x), y, int(W), 1000), flags, line).height();
        // Four black copies, each one unit off, form the outline; the coloured text must come last
        // or they would cover it.
        p.setPen(black);
        p.drawText(QRectF(x + 1, y, W, h), flags, line);
        p.drawText(QRectF(x - 1, y, W, h), flags, line);
        p.drawText(QRectF(x, y + 1, W, h), flags, line);
        p.drawText(QRectF(x, y - 1, W, h), flags, line);
        p.setPen(pen);
        p.drawText(QRectF(x, y, W, h), flags, line);
        y += h;
    }
}
