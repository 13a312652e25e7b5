#include "ui/dialogs/equipment/dlg_repair_batch.h"

dlg_repair_batch::dlg_repair_batch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_repair_batch"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_repair_batch::~dlg_repair_batch() = default;
