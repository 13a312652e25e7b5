#include "ui/dialogs/social/dlg_chat.h"

dlg_chat::dlg_chat(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_chat"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_chat::~dlg_chat() = default;
