/*
 * Draws the frame first and then lets QLineEdit paint its text and cursor over it.
 */
#include "ui/widgets/gLineEdit.h"

#include "ui/widgets/Skin.h"

#include <QPainter>

gLineEdit::gLineEdit(QWidget *parent) : QLineEdit(parent)
{
    setStyleSheet(QStringLiteral("border: 0px solid transparent; color: rgb(230, 230, 230); "
                                 "background: transparent;"));
    setFont(Skin::AppFont(QFont::Bold, 8));
}

gLineEdit::~gLineEdit() = default;

void gLineEdit::paintEvent(QPaintEvent *e)
{
    {
        QPainter p(this);
        const int W = width(), H = height();
        // ring n runs through the pixels (n, n) .. (W-1-n, H-1-n)
        auto ring = [&](int n, const QColor &c) {
            p.setPen(QPen(c, 1));
            // A one pixel pen covers one pixel more than the rectangle's width: at 100 wide, ring
            // 1 gets width 97 and covers pixels 1 to 98.
            p.drawRect(QRect(n, n, W - 1 - 2 * n, H - 1 - 2 * n));
        };
        ring(0, QColor(21, 21, 21));
        ring(1, QColor(97, 94, 96));
        ring(3, QColor(97, 94, 96));
    }
    QLineEdit::paintEvent(e);
}
