#include "ui/dialogs/social/dlg_guild_search.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_guild_search::dlg_guild_search(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_guild_search"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_guild_search::~dlg_guild_search() = default;
