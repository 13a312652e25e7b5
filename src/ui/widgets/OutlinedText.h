#pragma once
// Text drawn over a one-pixel black outline, as the hotkey bar, the
// trackers and the character panels label their pictures.

class QColor;
class QPainter;
class QRect;
class QString;

// The text in the given colour over a one-pixel black outline, in the
// application font, bold, of that point size.
void DrawOutlinedText(QPainter &painter, const QRect &rect, int flags, int pointSize, const QColor &colour,
                      const QString &text);
