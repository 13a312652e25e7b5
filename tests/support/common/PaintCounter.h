#pragma once
// Counts the paint events a widget receives, installed as its event filter.

#include <QEvent>
#include <QObject>

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};
