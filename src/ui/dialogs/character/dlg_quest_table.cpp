#include "ui/dialogs/character/dlg_quest_table.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_quest_table::dlg_quest_table(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_quest_table"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_quest_table::~dlg_quest_table() = default;
