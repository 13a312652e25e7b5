#include "ui/dialogs/login/dlg_gold_transfer.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_gold_transfer::dlg_gold_transfer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_gold_transfer"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_gold_transfer::~dlg_gold_transfer() = default;
