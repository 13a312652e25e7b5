#pragma once
// The store button: image 224 at rest, 794 under the mouse, 225 held down,
// and a seven-frame shine (787..793, 100 ms a frame) once every 5.8 s while
// nobody touches it. Pointing at it or pressing it restarts the count. It
// repaints only while the shine runs, not on every tick.

#include <QPushButton>

class QTimer;

class BtnStore : public QPushButton
{
    Q_OBJECT

public:
    explicit BtnStore(QWidget *parent = nullptr);
    ~BtnStore() override;

    int Counter() const { return counter; }
    // The image id the next paint shows.
    int CurrentImageId() const;
    QTimer *Timer() const { return timer; }

    static constexpr int IdleImage = 224;
    static constexpr int PressedImage = 225;
    static constexpr int HoverImage = 794;

public slots:
    void slot_timer_timeout();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    bool pressed = false;
    bool hovered = false;
    int counter = 0;
    QTimer *timer = nullptr;
};
