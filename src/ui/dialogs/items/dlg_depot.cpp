#include "ui/dialogs/items/dlg_depot.h"

dlg_depot::dlg_depot(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_depot"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_depot::~dlg_depot() = default;
