/*
 * Takes the label's fonts from Skin, so they share the application font's face.
 */
#include "ui/widgets/GameLabel.h"

#include "ui/widgets/Skin.h"

GameLabel::GameLabel(QWidget *parent) : QLabel(parent)
{
    setFont(Skin::AppFont(QFont::Normal, 8));
}

GameLabel::~GameLabel() = default;

void GameLabel::SetFontLike(const QFont &f)
{
    setFont(Skin::PaintFont(f));
}
