#pragma once
// A plain widget of the widget set with a meta-object of its own and the
// framework's own event handling.

#include <QWidget>

class ChildWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ChildWidget(QWidget *parent = nullptr) : QWidget(parent) {}
};
