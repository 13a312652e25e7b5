#include "ui/dialogs/social/dlg_chat_ignore.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_chat_ignore::dlg_chat_ignore(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_chat_ignore"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_chat_ignore::~dlg_chat_ignore() = default;
