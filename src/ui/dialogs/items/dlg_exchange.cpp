#include "ui/dialogs/items/dlg_exchange.h"

#include "data/Item.h"
#include "ui/widgets/PlainWindowLook.h"

dlg_exchange::dlg_exchange(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_exchange"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_exchange::~dlg_exchange() = default;

void dlg_exchange::SetCell(Grid &grid, const std::shared_ptr<Item> &item, uint8_t slot)
{
    if (slot >= kCells)
        return;
    grid[slot] = item;
    update();
}

void dlg_exchange::SetOwnItem(const std::shared_ptr<Item> &item, uint8_t slot) { SetCell(m_own, item, slot); }

void dlg_exchange::SetPartnerItem(const std::shared_ptr<Item> &item, uint8_t slot) { SetCell(m_partner, item, slot); }

std::shared_ptr<Item> dlg_exchange::GetOwnItem(uint8_t slot) const { return slot < kCells ? m_own[slot] : nullptr; }

std::shared_ptr<Item> dlg_exchange::GetPartnerItem(uint8_t slot) const
{
    return slot < kCells ? m_partner[slot] : nullptr;
}
