#include "ui/dialogs/minimap/dlg_minimap.h"

dlg_minimap::dlg_minimap(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_minimap"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_minimap::~dlg_minimap() = default;

void dlg_minimap::RefreshView() { update(); }
