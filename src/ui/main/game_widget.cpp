#include "ui/main/game_widget.h"

#include "ui/main/MainWindow.h"

game_widget::game_widget(QWidget *parent, MainWindow *owner) : QWidget(parent), m_owner(owner) {}

game_widget::~game_widget() = default;

void game_widget::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_owner)
        m_owner->PaintMainBackground();
}

void game_widget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_owner)
        return;
    // The right area is laid out after the main window's own resize: the
    // view is fitted again once the area has its final size.
    if (this == m_owner->GetRightArea()) {
        m_owner->FitGameView();
        m_owner->PaintMainBackground();
    }
    m_owner->ApplyGameScreenCenter(false);
}
