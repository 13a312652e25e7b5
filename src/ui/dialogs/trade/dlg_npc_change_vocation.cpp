#include "ui/dialogs/trade/dlg_npc_change_vocation.h"

dlg_npc_change_vocation::dlg_npc_change_vocation(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_npc_change_vocation"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_npc_change_vocation::~dlg_npc_change_vocation() = default;
