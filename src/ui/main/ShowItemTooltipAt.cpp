/*
 * Turns a tooltip event, which must be a QHelpEvent as the cast is unchecked, into an item
 * tooltip.
 */
#include "ui/main/ShowItemTooltipAt.h"

#include "ui/main/MainWindow.h"

#include <QHelpEvent>

bool ShowItemTooltipAt(const QEvent *toolTip, int owner, const std::shared_ptr<Item> &item)
{
    MainWindow *main = MainWindow::Instance();
    if (!main || !item)
        return false;
    main->ShowItemTooltip(static_cast<const QHelpEvent *>(toolTip)->globalPos(), owner, item);
    return true;
}
