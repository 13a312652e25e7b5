#include "ui/dialogs/houses/dlg_house_transfer.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_house_transfer::dlg_house_transfer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_house_transfer"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_house_transfer::~dlg_house_transfer() = default;

void dlg_house_transfer::SetInfo(const HouseTransferInfo &info) { m_info = info; }
