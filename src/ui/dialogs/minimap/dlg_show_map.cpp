#include "ui/dialogs/minimap/dlg_show_map.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_show_map::dlg_show_map(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_show_map"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_show_map::~dlg_show_map() = default;
