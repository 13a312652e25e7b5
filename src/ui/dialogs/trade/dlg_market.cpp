#include "ui/dialogs/trade/dlg_market.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_market::dlg_market(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_market"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_market::~dlg_market() = default;
