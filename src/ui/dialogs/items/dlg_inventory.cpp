#include "ui/dialogs/items/dlg_inventory.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_inventory::dlg_inventory(QWidget *parent, int alpha) : QDialog(parent), m_alpha(alpha)
{
    setObjectName(QStringLiteral("dlg_inventory"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_inventory::~dlg_inventory() = default;

void dlg_inventory::RepaintSlots() { update(); }

void dlg_inventory::Refresh(int64_t) {}
