/*
 * Draws one of three whole images according to the pressed and hovered flags. The flags change in
 * event() through Skin::TrackButtonState, which triggers the repaint, and CurrentImageId turns
 * them into the id that paintEvent draws.
 */
#include "ui/widgets/GameButtonCustom.h"

#include "ui/widgets/Skin.h"

#include <QImage>
#include <QPainter>

GameButtonCustom::GameButtonCustom(QWidget *parent) : QPushButton(parent)
{
    setStyleSheet(QString::fromLatin1(Skin::ButtonStyle()));
    setAttribute(Qt::WA_Hover);
}

GameButtonCustom::~GameButtonCustom() = default;

void GameButtonCustom::SetImages(int normal, int hover, int press)
{
    normalId = normal;
    hoverId = hover;
    pressedId = press;
    update();
}

int GameButtonCustom::CurrentImageId() const
{
    if (normalId == 0 || hoverId == 0 || pressedId == 0)
        return 0;
    // Pressed wins over hovered, as a held button is normally both.
    return pressed ? pressedId : hovered ? hoverId : normalId;
}

bool GameButtonCustom::event(QEvent *e)
{
    if (Skin::TrackButtonState(e, pressed, hovered))
        update();
    return QPushButton::event(e);
}

void GameButtonCustom::paintEvent(QPaintEvent *)
{
    const int id = CurrentImageId();
    if (id == 0)
        return;
    QPainter p(this);
    QRect textRect = rect();
    if (const QImage *img = Skin::Image(id)) {
        p.drawImage(QPoint(0, 0), *img);
        // Text follows the image's size, not the widget's; if the archive lacks the image, the
        // text is centred on the whole widget.
        textRect = img->rect();
    }
    p.setFont(Skin::PaintFont(font()));
    p.setPen(QPen(isEnabled() ? QColor(250, 250, 250) : QColor(131, 131, 131), 1));
    p.drawText(textRect, Qt::AlignCenter, text());
}
