#include "ui/dialogs/social/dlg_vip.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_vip::dlg_vip(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_vip"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_vip::~dlg_vip() = default;

void dlg_vip::Rebuild() { update(); }
