#include "ui/dialogs/character/dlg_outfit.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_outfit::dlg_outfit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_outfit"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_outfit::~dlg_outfit() = default;
