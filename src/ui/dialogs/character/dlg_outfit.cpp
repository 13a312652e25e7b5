#include "ui/dialogs/character/dlg_outfit.h"

dlg_outfit::dlg_outfit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_outfit"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_outfit::~dlg_outfit() = default;
