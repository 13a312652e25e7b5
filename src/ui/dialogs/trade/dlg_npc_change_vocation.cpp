#include "ui/dialogs/trade/dlg_npc_change_vocation.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_npc_change_vocation::dlg_npc_change_vocation(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_npc_change_vocation"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_npc_change_vocation::~dlg_npc_change_vocation() = default;
