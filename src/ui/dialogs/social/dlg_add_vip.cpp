#include "ui/dialogs/social/dlg_add_vip.h"

dlg_add_vip::dlg_add_vip(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_add_vip"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_add_vip::~dlg_add_vip() = default;
