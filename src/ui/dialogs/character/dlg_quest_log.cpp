#include "ui/dialogs/character/dlg_quest_log.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_quest_log::dlg_quest_log(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_quest_log"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_quest_log::~dlg_quest_log() = default;
