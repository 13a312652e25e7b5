#include "ui/dialogs/houses/dlg_house_upgrade.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_house_upgrade::dlg_house_upgrade(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_house_upgrade"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_house_upgrade::~dlg_house_upgrade() = default;

void dlg_house_upgrade::SetState(std::uint8_t level, std::uint8_t maximum,
                                 const QMap<std::uint32_t, std::uint32_t> &needed)
{
    m_level = level;
    m_maximum = maximum;
    m_needed = needed;
}

void dlg_house_upgrade::Rebuild() { update(); }
