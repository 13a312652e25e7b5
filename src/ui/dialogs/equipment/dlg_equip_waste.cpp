#include "ui/dialogs/equipment/dlg_equip_waste.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_equip_waste::dlg_equip_waste(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_equip_waste"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_equip_waste::~dlg_equip_waste() = default;
