#include "ui/dialogs/login/dlg_change_name.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_change_name::dlg_change_name(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_change_name"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_change_name::~dlg_change_name() = default;
