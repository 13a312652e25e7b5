#include "render/GLGameWidget.h"
void GLGameWidget::DrawWorld(QPainter &painter, GameState &, const std::shared_ptr<Creature> &)
{
    painter.restore();
}
