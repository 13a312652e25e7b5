#include "ui/dialogs/character/dlg_quest_table.h"

dlg_quest_table::dlg_quest_table(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_quest_table"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_quest_table::~dlg_quest_table() = default;
