#include "ui/dialogs/social/dlg_guild_invites.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_guild_invites::dlg_guild_invites(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_guild_invites"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_guild_invites::~dlg_guild_invites() = default;
