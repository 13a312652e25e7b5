#include "ui/dialogs/social/dlg_guild.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_guild::dlg_guild(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_guild"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_guild::~dlg_guild() = default;
