#include "ui/dialogs/social/dlg_vip.h"

dlg_vip::dlg_vip(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_vip"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_vip::~dlg_vip() = default;

void dlg_vip::Rebuild() { update(); }
