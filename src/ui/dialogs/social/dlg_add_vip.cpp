#include "ui/dialogs/social/dlg_add_vip.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_add_vip::dlg_add_vip(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_add_vip"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_add_vip::~dlg_add_vip() = default;
