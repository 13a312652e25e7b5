#include "ui/dialogs/items/dlg_container.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_container::dlg_container(QWidget *parent, int alpha) : QDialog(parent), m_alpha(alpha)
{
    setObjectName(QStringLiteral("dlg_container"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_container::~dlg_container() = default;

void dlg_container::Rebuild(bool) { update(); }

void dlg_container::UpdateSlot(int) { update(); }

void dlg_container::UpdateTimedItems(int64_t) {}
