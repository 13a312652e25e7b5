#include "ui/dialogs/items/dlg_depot.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_depot::dlg_depot(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_depot"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_depot::~dlg_depot() = default;
