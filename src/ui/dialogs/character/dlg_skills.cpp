#include "ui/dialogs/character/dlg_skills.h"

dlg_skills::dlg_skills(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_skills"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_skills::~dlg_skills() = default;

void dlg_skills::FillSpellTable() {}
