#include "ui/dialogs/items/dlg_corpse.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_corpse::dlg_corpse(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_corpse"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_corpse::~dlg_corpse() = default;

void dlg_corpse::Rebuild() { update(); }

void dlg_corpse::UpdateTimedItems(int64_t) {}
