#include "ui/dialogs/login/dlg_transfer_server.h"

dlg_transfer_server::dlg_transfer_server(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_transfer_server"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_transfer_server::~dlg_transfer_server() = default;
