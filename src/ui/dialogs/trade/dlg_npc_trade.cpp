#include "ui/dialogs/trade/dlg_npc_trade.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_npc_trade::dlg_npc_trade(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_npc_trade"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_npc_trade::~dlg_npc_trade() = default;
