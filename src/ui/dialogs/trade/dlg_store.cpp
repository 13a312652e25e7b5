#include "ui/dialogs/trade/dlg_store.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_store::dlg_store(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_store"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_store::~dlg_store() = default;
