#include "ui/dialogs/minimap/dlg_minimap.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_minimap::dlg_minimap(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_minimap"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_minimap::~dlg_minimap() = default;

void dlg_minimap::RefreshView() { update(); }
