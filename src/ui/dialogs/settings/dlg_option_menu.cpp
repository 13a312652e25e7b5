#include "ui/dialogs/settings/dlg_option_menu.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_option_menu::dlg_option_menu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_option_menu"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_option_menu::~dlg_option_menu() = default;

void dlg_option_menu::BuildEntries() {}
