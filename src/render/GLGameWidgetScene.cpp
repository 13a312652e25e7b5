// The scene of one frame: floors, tiles, items, creatures and their texts.
#include "render/GLGameWidget.h"

#include "render/GameViewHost.h"

#include <QPainter>

void GLGameWidget::DrawWorld(QPainter &painter, GameState &, const std::shared_ptr<Creature> &)
{
    painter.restore();
}
