#pragma once
// The standard button of every window: a nine-piece frame from the image
// archive (normal 625, disabled 634, lit 643; nine ids each) with its text
// centred and an optional icon at the left. A plain button lights up under the
// mouse and goes back to normal while held; a checkable one is lit exactly
// while checked.

#include <QPushButton>

class GameBtn : public QPushButton
{
    Q_OBJECT

public:
    explicit GameBtn(QWidget *parent = nullptr);
    ~GameBtn() override;

    // Interface image drawn at the left; 0 removes it.
    void SetIcon(int imageId);
    int IconId() const { return iconId; }

    // First id of the nine-piece set the next paint uses.
    int SkinBase() const;

    static constexpr int NormalSkin = 625;
    static constexpr int DisabledSkin = 634;
    static constexpr int LitSkin = 643;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    bool pressed = false;
    bool hovered = false;
    int iconId = 0;
};
