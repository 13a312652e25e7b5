#include "ui/dialogs/social/dlg_open_chat.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_open_chat::dlg_open_chat(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_open_chat"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_open_chat::~dlg_open_chat() = default;

void dlg_open_chat::FillChannelList() {}

void dlg_open_chat::FocusNameEdit() {}
