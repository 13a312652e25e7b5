#include "ui/dialogs/login/dlg_check_human.h"

dlg_check_human::dlg_check_human(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_check_human"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_check_human::~dlg_check_human() = default;
