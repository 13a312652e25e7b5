#include "ui/dialogs/ShowItemTooltipAt.h"

#include "ui/dialogs/GameWindowHost.h"

#include <QHelpEvent>

bool ShowItemTooltipAt(const QEvent *toolTip, int owner, const std::shared_ptr<Item> &item)
{
    GameWindowHost *host = GameWindowHost::Current();
    if (!host || !item)
        return false;
    host->ShowItemTooltip(static_cast<const QHelpEvent *>(toolTip)->globalPos(), owner, item);
    return true;
}
