#include "ui/dialogs/items/dlg_mail.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_mail::dlg_mail(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_mail"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_mail::~dlg_mail() = default;

void dlg_mail::ClearItems() {}
