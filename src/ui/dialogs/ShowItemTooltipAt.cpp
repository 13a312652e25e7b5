/*
 * Shows an item's tooltip through the registered window host and remembers which item armed it, so
 * a cell whose content changes can swap or remove the tooltip. Show must succeed before Follow has
 * an effect.
 */
#include "ui/dialogs/ShowItemTooltipAt.h"

#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/dlg_tooltip_game.h"

#include <QHelpEvent>

bool ShowItemTooltipAt(const QEvent *toolTip, int owner, const std::shared_ptr<Item> &item)
{
    GameWindowHost *host = GameWindowHost::Current();
    if (!host || !item)
        return false;
    host->ShowItemTooltip(static_cast<const QHelpEvent *>(toolTip)->globalPos(), owner, item);
    return true;
}

void FollowItemTooltip(std::weak_ptr<Item> &armed, const std::shared_ptr<Item> &now, const QPoint &anchor, int owner)
{
    const std::shared_ptr<Item> shown = armed.lock();
    GameWindowHost *host = GameWindowHost::Current();
    const dlg_tooltip_game *tooltip = host ? host->tooltipWindow : nullptr;
    // The host has one tooltip window, so it may show another item by now; then it is left alone.
    if (!shown || now == shown || !tooltip || !tooltip->isVisible() || tooltip->GetItem() != shown)
        return;
    armed = now;
    if (now)
        host->ShowItemTooltip(anchor, owner, now);
    else
        host->HideTooltip();
}

bool CellItemTooltip::Show(const QEvent *toolTip, const std::shared_ptr<Item> &item)
{
    if (!ShowItemTooltipAt(toolTip, m_owner, item))
        return false;
    m_armed = item;
    m_anchor = static_cast<const QHelpEvent *>(toolTip)->globalPos();
    return true;
}

// A null before also matches an expired or never armed pointer, but FollowItemTooltip then finds
// nothing to lock and returns.
void CellItemTooltip::Follow(const std::shared_ptr<Item> &before, const std::shared_ptr<Item> &now)
{
    // Only the tooltip armed with what this cell held.
    if (m_armed.lock() == before)
        FollowItemTooltip(m_armed, now, m_anchor, m_owner);
}
