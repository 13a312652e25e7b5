#include "ui/dialogs/trade/dlg_market.h"

dlg_market::dlg_market(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_market"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_market::~dlg_market() = default;
