#include "ui/dialogs/character/dlg_battle_order.h"

dlg_battle_order::dlg_battle_order(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_battle_order"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_battle_order::~dlg_battle_order() = default;
