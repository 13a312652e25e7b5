/*
 * Colours a window through its palette, which child widgets can inherit.
 */
#include "ui/widgets/PlainWindowLook.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

void ApplyPlainWindowLook(QWidget *window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(34, 24, 24));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    window->setPalette(palette);
    // Makes Qt fill the ground with the palette's Window colour, even for a child widget.
    window->setAutoFillBackground(true);
}
