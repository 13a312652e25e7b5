#include "ui/dialogs/social/dlg_guild.h"

dlg_guild::dlg_guild(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_guild"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_guild::~dlg_guild() = default;
