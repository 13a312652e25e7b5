#pragma once
// A label whose text has a one-pixel black outline, drawn line by line (lines
// split at "\n", empty ones kept). It can act as a clickable entry: a left
// press emits clicked(this), and while hovered it may use hoverColor. QLabel's
// own painting is not used, so a pixmap or frame set on it is not drawn; its
// text is plain, markup included.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <algorithm>

// Takes f down by half points, to 6 at the least, while width(f) (the
// text's width in that font) is more than room: a figure in a narrow box
// reads smaller rather than losing its first digits.
template <typename Width> void ShrinkFontToWidth(QFont &f, int room, const Width &width)
{
    while (f.pointSizeF() > 6 && width(f) > room)
        f.setPointSizeF(std::max(6.0, f.pointSizeF() - 0.5));
}

class StrokeLabel : public QLabel
{
    Q_OBJECT

public:
    explicit StrokeLabel(QWidget *parent = nullptr);
    ~StrokeLabel() override;

    // Sets the text and fixes the height to the sum of its line heights at the
    // current width; the width must be fixed before.
    void SetTextFitHeight(const QString &text);
    int FittedHeight() const { return fittedHeight; }

    // A figure in a narrow box: a line wider than the label is painted in a
    // smaller font (down to 6 points), then narrower, rather than cut at its
    // edge, where a right-aligned number would lose its first digits.
    void SetShrinkToWidth(bool shrink);

    // Tall enough for the lines as they are painted, each its own full
    // height (a font's line spacing may be less).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // Written directly by the owning window.
    int index = 0;
    bool hasHoverColor = false;
    QColor hoverColor;

signals:
    void clicked(StrokeLabel *sLabel);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    int TextFlags() const;
    // Shrinks f for the widest line and returns the horizontal scale that
    // still fits it (1 when it fits).
    qreal FitFont(const QStringList &lines, QFont &f) const;
    int LinesHeight(const QString &text) const { return LinesHeight(text, rect().width()); }
    int LinesHeight(const QString &text, int width) const;

    bool hovered = false;
    int fittedHeight = 0;
    bool shrinkToWidth = false;
};
