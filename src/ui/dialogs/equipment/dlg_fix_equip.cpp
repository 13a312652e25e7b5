#include "ui/dialogs/equipment/dlg_fix_equip.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_fix_equip::dlg_fix_equip(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_fix_equip"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_fix_equip::~dlg_fix_equip() = default;
