#include "ui/dialogs/equipment/dlg_equip_improve.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_equip_improve::dlg_equip_improve(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_equip_improve"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_equip_improve::~dlg_equip_improve() = default;

void dlg_equip_improve::Tick(int64_t) {}
