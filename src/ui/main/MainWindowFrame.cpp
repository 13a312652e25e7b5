// One frame of the game clock: the game view calls UpdateFrame before it
// draws, with the microseconds since its previous frame. Every animation,
// countdown and repeated duty of the game hangs on it.
#include "ui/main/MainWindow.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Condition.h"
#include "data/Item.h"
#include "ui/dialogs/ShowItemTooltipAt.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/equipment/dlg_equip_improve.h"
#include "ui/dialogs/equipment/dlg_forge_make.h"
#include "ui/dialogs/equipment/dlg_forja.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/login/dlg_check_human.h"
#include "ui/dialogs/login/dlg_dead.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "world/Creature.h"
#include "world/Direction.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <algorithm>

namespace {

// The ring shrinks from 100 to 0 in 0.3 s.
constexpr int64_t kRingUsPerHundred = 300000;

} // namespace

void MainWindow::UpdateFrame(int64_t elapsedUs)
{
    if (!isVisible())
        return;
    const uint64_t elapsed = uint64_t(std::max<int64_t>(elapsedUs, 0));
    // Each item a window shows advances once, however many show it.
    const ItemWindowFrame itemFrame;
    if (m_windows->deadWindow)
        m_windows->deadWindow->UpdateCountdown();
    GameMap::Instance().Tick(elapsed);
    if (gameState)
        gameState->AdvanceCreatureAnimations();
    ContinueKeyboardWalk();

    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    if (player) {
        const auto offset = player->GetWalkOffset();
        playerWalkOffsetX = offset.first;
        playerWalkOffsetY = offset.second;
    } else {
        playerWalkOffsetX = playerWalkOffsetY = 0;
    }
    if (gameState)
        gameState->UpdateHotkeyStates();
    UpdateTimedItems(elapsed);
    if (gameState) {
        for (const std::shared_ptr<Item> &mark : {gameState->attackMark, gameState->followMark, gameState->highlightMark})
            if (mark)
                mark->Tick(elapsed);
        // The items the server placed on positions animate like the map's.
        if (gameState->overlayShown)
            for (const std::shared_ptr<Item> &item : qAsConst(gameState->overlayItems))
                if (item)
                    item->Tick(elapsed);
    }

    int ox = 0, oy = 0;
    if (walkAnimationActive) {
        if (!player) {
            walkAnimationActive = 0;
        } else if (player->GetState() != 'W') {
            StopWalkAnimation();
        } else {
            const int px = playerWalkOffsetX, py = playerWalkOffsetY;
            if (Direction::HeadsEast(walkDirection))
                ox = -px - 64;
            else if (Direction::HeadsWest(walkDirection))
                ox = -px;
            if (Direction::HeadsNorth(walkDirection))
                oy = -py;
            else if (Direction::HeadsSouth(walkDirection))
                oy = -py - 64;
        }
    }
    walkOffsetX = ox;
    walkOffsetY = oy;
    FollowHoveredCreature();
    CloseMenuOfGoneMapItem();
    CloseMenuOfGoneCreature();
    FollowMapTooltip();
    FollowMinimapTooltip();

    const WindowManager &w = *m_windows;
    if (w.inventoryWindow)
        w.inventoryWindow->Refresh(int64_t(elapsed));
    if (w.equipImproveWindow && w.equipImproveWindow->isVisible())
        w.equipImproveWindow->Tick(int64_t(elapsed));
    if (w.forjaWindow && w.forjaWindow->isVisible())
        w.forjaWindow->Tick(int64_t(elapsed));
    if (w.forgeMakeWindow && w.forgeMakeWindow->isVisible())
        w.forgeMakeWindow->Tick(int64_t(elapsed));
    if (w.checkHumanWindow && w.checkHumanWindow->isVisible())
        w.checkHumanWindow->UpdateCountdown();
    if (w.trackerDropWindow && w.trackerDropWindow->isVisible())
        w.trackerDropWindow->Tick(int64_t(elapsed));

    // Signed, with the remainder kept: at a high frame rate each frame's
    // share is below one pixel and would otherwise be lost.
    if (cursorRingRadius > 0) {
        const int64_t total = int64_t(elapsed) * 100 + cursorRingRemainder;
        const int64_t shrink = total / kRingUsPerHundred;
        cursorRingRemainder = total % kRingUsPerHundred;
        const int64_t radius = int64_t(cursorRingRadius) - shrink;
        cursorRingRadius = radius > 0 ? int(radius) : 0;
        if (cursorRingRadius == 0)
            cursorRingRemainder = 0;
    }
}

void MainWindow::CloseMenuOfGoneMapItem()
{
    dlg_menu_context *menu = m_windows->contextMenu;
    if (!menu || !menu->isVisible() || menu->mode != 0)
        return;
    const std::shared_ptr<Item> shown = menu->GetItem();
    if (!shown)
        return;
    // Its entries name the item by its type on that tile: once the server
    // took it away or changed it (a door opened meanwhile), a use would act
    // on what lies there now.
    const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(menu->targetPosition, false);
    const auto sameType = [&](const std::shared_ptr<Item> &item) {
        return item && item->GetTypeId() == shown->GetTypeId();
    };
    if (!tile || std::none_of(tile->GetItems().begin(), tile->GetItems().end(), sameType))
        menu->Close();
}

void MainWindow::CloseMenuOfGoneCreature()
{
    dlg_menu_context *menu = m_windows->contextMenu;
    if (!menu || !menu->isVisible() || !gameState)
        return;
    const std::shared_ptr<Creature> shown = menu->GetCreature();
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    if (!shown || (player && player->GetId() == shown->GetId()))
        return;
    // Its entries name the creature by its id: once it died or the server
    // took it from the view, an attack, a follow or a trade would go to one
    // no longer there.
    if (gameState->FindCreature(shown->GetId()) != shown || !shown->IsPresent())
        menu->Close();
}

void MainWindow::FollowMapTooltip()
{
    // The item stays on its tile after its tooltip went: only while the
    // tooltip still tells of it is it looked for under the pointer.
    const dlg_tooltip_game *tooltip = m_windows->tooltipWindow;
    const std::shared_ptr<Item> shown = mapTooltipItem.lock();
    if (!shown || !tooltip || !tooltip->isVisible() || tooltip->GetItem() != shown)
        return;
    // A step, or the server taking or changing the item under a pointer at
    // rest: the tooltip tells what lies under the pointer now, or goes.
    int column = 0, row = 0;
    const QPoint at = wgt_game->mapFromGlobal(tooltipAnchor);
    const std::shared_ptr<Item> now =
        wgt_game->rect().contains(at) && CellAt(at, column, row) ? MapTooltipItemAt(column, row) : nullptr;
    FollowItemTooltip(mapTooltipItem, now, tooltipAnchor, 1);
}

void MainWindow::FollowMinimapTooltip()
{
    dlg_minimap *minimap = m_windows->minimapWindow;
    dlg_tooltip_game *tooltip = m_windows->tooltipWindow;
    if (tooltipOwner != 7 || tooltipChanged || !minimap || !tooltip || !tooltip->isVisible())
        return;
    // The server's marks come and go, and the disc moves with each step: a
    // mark's text stays only while that mark lies under the pointer.
    const QString shown = tooltip->GetText();
    if (!minimap->isVisible() || !minimap->ShowMarkTooltip(minimap->mapFromGlobal(tooltipAnchor)))
        HideTooltip();
    else if (tooltip->GetText() != shown)
        tooltipChanged = true;
}

void MainWindow::UpdateTimedItems(uint64_t elapsedUs)
{
    const int64_t e = int64_t(elapsedUs);
    const WindowManager &w = *m_windows;
    dlg_container *const order[] = {w.containerWindows[0], w.tileContainerWindow, w.containerWindows[1],
                                    w.containerWindows[2], w.containerWindows[3], w.containerWindows[4],
                                    w.containerWindows[5]};
    for (dlg_container *window : order)
        if (window)
            window->UpdateTimedItems(e);
    if (w.corpseWindow)
        w.corpseWindow->UpdateTimedItems(e);
}

void MainWindow::UpdateContainerSlot(uint8_t location, uint16_t slot)
{
    const WindowManager &w = *m_windows;
    if (location == 7) {
        if (w.corpseWindow)
            w.corpseWindow->Rebuild();
        return;
    }
    dlg_container *window = location < 6 ? w.containerWindows[location] : location == 6 ? w.tileContainerWindow : nullptr;
    if (window)
        window->UpdateSlot(slot);
}

void MainWindow::UpdateTooltip()
{
    dlg_tooltip_game *tooltip = m_windows->tooltipWindow;
    if (tooltipOwner == 0 || !tooltip)
        return;
    // The server renews a condition with a new record, ends it with none,
    // and starts and ends others that move its icon: a condition's tooltip
    // tells of the icon under the pointer now, and goes when there is none.
    // A hidden one keeps its last condition while the pointer rests
    // elsewhere; it is not brought up by what happens to the icons.
    const std::shared_ptr<Condition> shown = tooltip->GetCondition();
    if (shown && gameState && (tooltip->isVisible() || tooltipChanged)) {
        const std::shared_ptr<Condition> there = ConditionIconAt(wgt_game->mapFromGlobal(tooltipAnchor));
        if (!there) {
            HideTooltip();
            return;
        }
        if (there != shown) {
            tooltip->SetCondition(there);
            tooltipChanged = true;
        }
    }
    if (!tooltipChanged) {
        tooltip->UpdateRemainingTime();
        return;
    }
    tooltip->FillItem();
    tooltip->adjustSize();
    // 12 pixels right of and below the anchor, pushed back so that it does
    // not leave the main window on the right or at the bottom: placed again
    // once shown, when its layout has its final size. The window's own
    // area, without the frame the system draws around it.
    const auto place = [&] {
        const QRect main(mapToGlobal(QPoint(0, 0)), size());
        QPoint p = tooltipAnchor + QPoint(12, 12);
        if (p.x() + tooltip->width() > main.x() + main.width())
            p.setX(main.x() + main.width() - tooltip->width());
        if (p.y() + tooltip->height() > main.y() + main.height())
            p.setY(main.y() + main.height() - tooltip->height());
        tooltip->move(p);
    };
    place();
    tooltip->show();
    tooltip->adjustSize();
    place();
    tooltipChanged = false;
}

void MainWindow::HideTooltip()
{
    tooltipOwner = 0;
    tooltipChanged = false;
    if (m_windows->tooltipWindow)
        m_windows->tooltipWindow->hide();
}
