#include "ui/dialogs/equipment/dlg_equip_improve.h"

dlg_equip_improve::dlg_equip_improve(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_equip_improve"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_equip_improve::~dlg_equip_improve() = default;

void dlg_equip_improve::Tick(int64_t) {}
