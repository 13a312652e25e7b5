#include "ui/dialogs/trade/dlg_store.h"

dlg_store::dlg_store(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_store"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_store::~dlg_store() = default;
