#include "ui/dialogs/equipment/dlg_rarity_upgrade.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_rarity_upgrade::dlg_rarity_upgrade(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_rarity_upgrade"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_rarity_upgrade::~dlg_rarity_upgrade() = default;
