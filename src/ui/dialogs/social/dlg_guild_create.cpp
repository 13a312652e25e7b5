#include "ui/dialogs/social/dlg_guild_create.h"

dlg_guild_create::dlg_guild_create(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_guild_create"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_guild_create::~dlg_guild_create() = default;
