#pragma once
// A plain label in the game's font: the application font's face, normal
// weight and 8 points until a window asks for another weight or size.

#include <QLabel>

class GameLabel : public QLabel
{
public:
    explicit GameLabel(QWidget *parent = nullptr);
    ~GameLabel() override;

    // The application font with the weight (normal below 58, else bold) and
    // the point size of the given font.
    void SetFontLike(const QFont &font);
};
