#include "ui/dialogs/social/dlg_guild_create.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_guild_create::dlg_guild_create(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_guild_create"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_guild_create::~dlg_guild_create() = default;
