#include "ui/dialogs/equipment/dlg_repair_batch.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_repair_batch::dlg_repair_batch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_repair_batch"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_repair_batch::~dlg_repair_batch() = default;
