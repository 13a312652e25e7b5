#include "ui/dialogs/items/dlg_exchange.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_exchange::dlg_exchange(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_exchange"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_exchange::~dlg_exchange() = default;
