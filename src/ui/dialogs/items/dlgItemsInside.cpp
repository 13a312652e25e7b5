#include "ui/dialogs/items/dlgItemsInside.h"

dlgItemsInside::dlgItemsInside(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgItemsInside"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlgItemsInside::~dlgItemsInside() = default;
