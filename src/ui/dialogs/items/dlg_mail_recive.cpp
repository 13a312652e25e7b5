#include "ui/dialogs/items/dlg_mail_recive.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_mail_recive::dlg_mail_recive(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_mail_recive"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_mail_recive::~dlg_mail_recive() = default;
