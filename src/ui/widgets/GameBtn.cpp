/*
 * Paints a push button entirely from archive images, using its own pressed and hovered flags. Each
 * event first goes through Skin::TrackButtonState, which updates the flags and reports a change,
 * and then on to QPushButton, which still handles clicks and checking. The repaint asked for on a
 * change picks its image set through SkinBase.
 */
#include "ui/widgets/GameBtn.h"

#include "ui/widgets/Skin.h"

#include <QImage>
#include <QPainter>

GameBtn::GameBtn(QWidget *parent) : QPushButton(parent)
{
    setStyleSheet(QString::fromLatin1(Skin::ButtonStyle()));
    // Makes Qt send the hover events that are the only source of the hovered flag.
    setAttribute(Qt::WA_Hover);
}

GameBtn::~GameBtn() = default;

void GameBtn::SetIcon(int imageId)
{
    iconId = imageId;
}

int GameBtn::SkinBase() const
{
    // Disabled wins over checked and hovered.
    if (!isEnabled())
        return DisabledSkin;
    const bool lit = isCheckable() ? isChecked() : (hovered && !pressed);
    return lit ? LitSkin : NormalSkin;
}

bool GameBtn::event(QEvent *e)
{
    if (Skin::TrackButtonState(e, pressed, hovered))
        update();
    return QPushButton::event(e);
}

void GameBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int base = SkinBase();
    const int W = width(), H = height();
    // Pieces are numbered row by row from the top left, so the lit centre is 643 + 4 = 647. A
    // missing image leaves out only its own piece.
    auto piece = [base](int n) { return Skin::Image(base + n); };

    // centre first, then the edges, then the corners on top
    if (const QImage *c = piece(4))
        p.drawImage(QRect(0, 0, W, H), *c);
    if (const QImage *l = piece(3))
        p.drawImage(QRect(0, 0, l->width(), H), *l);
    if (const QImage *r = piece(5))
        p.drawImage(QRect(W - r->width(), 0, r->width(), H), *r);
    if (const QImage *t = piece(1))
        p.drawImage(QRect(0, 0, W, t->height()), *t);
    if (const QImage *b = piece(7))
        p.drawImage(QRect(0, H - b->height(), W, b->height()), *b);
    if (const QImage *tl = piece(0))
        p.drawImage(QPoint(0, 0), *tl);
    if (const QImage *bl = piece(6))
        p.drawImage(QPoint(0, H - bl->height()), *bl);
    if (const QImage *tr = piece(2))
        p.drawImage(QPoint(W - tr->width(), 0), *tr);
    if (const QImage *br = piece(8))
        p.drawImage(QPoint(W - br->width(), H - br->height()), *br);

    p.setFont(Skin::PaintFont(font()));
    p.setPen(QPen(isEnabled() ? QColor(230, 230, 230) : QColor(131, 131, 131), 1));
    if (iconId != 0) {
        // Centred vertically, then one pixel lower: a 16-pixel icon in a 30-pixel button starts at
        // (30 - 16) / 2 + 1 = 8.
        if (const QImage *icon = Skin::Image(iconId))
            p.drawImage(QPoint(7, (rect().height() - icon->height()) / 2 + 1), *icon);
    }
    p.drawText(rect(), Qt::AlignCenter, text());
}
