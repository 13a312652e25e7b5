#include "ui/dialogs/equipment/dlg_fix_equip.h"

dlg_fix_equip::dlg_fix_equip(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_fix_equip"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_fix_equip::~dlg_fix_equip() = default;
