#include "ui/dialogs/equipment/dlg_forja.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_forja::dlg_forja(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_forja"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_forja::~dlg_forja() = default;

void dlg_forja::Tick(int64_t) {}
