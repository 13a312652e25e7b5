/*
 * Runs the store button's idle shine off a 100 ms timer: each tick advances counter,
 * CurrentImageId turns it into an image, and paintEvent draws that image and sets the counter back
 * to 0 while the button is held or pointed at.
 */
#include "ui/widgets/BtnStore.h"

#include "ui/widgets/Skin.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int ShineFirstTick = 50;
constexpr int ShineLastTick = 57;
constexpr int ShineFirstImage = 787;
} // namespace

BtnStore::BtnStore(QWidget *parent) : QPushButton(parent), timer(new QTimer(this))
{
    setStyleSheet(QString::fromLatin1(Skin::ButtonStyle()));
    setAttribute(Qt::WA_Hover);
    connect(timer, &QTimer::timeout, this, &BtnStore::slot_timer_timeout);
    timer->start(100);
}

BtnStore::~BtnStore() = default;

void BtnStore::slot_timer_timeout()
{
    ++counter;
    if (counter < ShineFirstTick)
        return;
    // Tick 57 still repaints, now with the resting image, so that the last shine frame does not
    // stay on screen; tick 58 wraps to 0.
    if (counter > ShineLastTick)
        counter = 0;
    update();
}

int BtnStore::CurrentImageId() const
{
    if (pressed)
        return PressedImage;
    if (hovered)
        return HoverImage;
    // Tick 50 gives image 787 and tick 56 gives 793.
    if (counter >= ShineFirstTick && counter < ShineLastTick)
        return ShineFirstImage + counter - ShineFirstTick;
    return IdleImage;
}

bool BtnStore::event(QEvent *e)
{
    if (Skin::TrackButtonState(e, pressed, hovered))
        update();
    return QPushButton::event(e);
}

void BtnStore::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int id = CurrentImageId();
    if (pressed || hovered)
        counter = 0;
    Skin::DrawStretched(p, rect(), id);

    p.setFont(Skin::PaintFont(font()));
    p.setPen(QPen(QColor(30, 50, 100), 1));
    p.drawText(rect().translated(1, 1), Qt::AlignCenter, text());
    p.setPen(QPen(QColor(255, 255, 255), 1));
    p.drawText(rect(), Qt::AlignCenter, text());
}
