#include "ui/main/dlg_hotkey_config.h"

dlg_hotkey_config::dlg_hotkey_config(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_hotkey_config"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_hotkey_config::~dlg_hotkey_config() = default;
