#include "ui/dialogs/equipment/dlg_forge_make.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_forge_make::dlg_forge_make(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_forge_make"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_forge_make::~dlg_forge_make() = default;

void dlg_forge_make::Tick(int64_t) {}
