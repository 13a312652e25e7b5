#include "ui/dialogs/settings/dlg_options.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_options::dlg_options(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_options"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_options::~dlg_options() = default;

void dlg_options::FillShortcutTable() {}
