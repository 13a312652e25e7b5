#include "ui/dialogs/social/dlg_chat.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_chat::dlg_chat(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_chat"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_chat::~dlg_chat() = default;
