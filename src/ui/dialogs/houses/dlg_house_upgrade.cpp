#include "ui/dialogs/houses/dlg_house_upgrade.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_house_upgrade::dlg_house_upgrade(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_house_upgrade"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_house_upgrade::~dlg_house_upgrade() = default;
