#include "ui/dialogs/character/dlg_skills.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_skills::dlg_skills(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_skills"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_skills::~dlg_skills() = default;

void dlg_skills::FillSpellTable() {}
