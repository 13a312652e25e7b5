#include "ui/dialogs/equipment/dlg_gems.h"

dlg_gems::dlg_gems(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_gems"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_gems::~dlg_gems() = default;
