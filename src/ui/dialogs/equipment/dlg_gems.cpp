#include "ui/dialogs/equipment/dlg_gems.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_gems::dlg_gems(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_gems"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_gems::~dlg_gems() = default;
