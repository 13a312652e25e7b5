#include "ui/dialogs/character/dlg_battle_order.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_battle_order::dlg_battle_order(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_battle_order"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_battle_order::~dlg_battle_order() = default;
