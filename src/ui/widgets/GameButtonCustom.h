#pragma once
// A button drawn from three whole interface images (normal, hover, pressed)
// at their own size, its text centred on the image. It draws nothing at all,
// not even its text, until all three ids are set.

#include <QPushButton>

class GameButtonCustom : public QPushButton
{
    Q_OBJECT

public:
    explicit GameButtonCustom(QWidget *parent = nullptr);
    ~GameButtonCustom() override;

    void SetImages(int normalId, int hoverId, int pressedId);
    // The image id the next paint uses; 0 when it paints nothing.
    int CurrentImageId() const;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    bool pressed = false;
    bool hovered = false;
    int normalId = 0;
    int hoverId = 0;
    int pressedId = 0;
};
