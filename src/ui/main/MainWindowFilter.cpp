// The application-wide event filter. It records held keys, keeps the window
// registry's visible flags, drops held input when activation is lost, arms
// the game tooltip, and routes the mouse over the game view and the hotkey
// bar. Held-key polling acts on the keys; the filter itself only sends the
// open chat line on Return while no key is polled.
#include "ui/main/MainWindow.h"

#include "core/ClientGlobals.h"
#include "core/CustomStyle.h"
#include "core/GameState.h"
#include "data/Condition.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "minimap/MinimapManager.h"
#include "net/GameConnection.h"
#include "platform/HeldKeys.h"
#include "platform/VirtualKeys.h"
#include "render/GLGameWidget.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/character/dlg_battle_order.h"
#include "ui/dialogs/character/dlg_player_info.h"
#include "ui/dialogs/character/dlg_quest_log.h"
#include "ui/dialogs/character/dlg_read.h"
#include "ui/dialogs/character/dlg_show_image.h"
#include "ui/dialogs/character/dlg_skills.h"
#include "ui/dialogs/character/dlg_tutorial.h"
#include "ui/dialogs/minimap/MinimapLabel.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/login/dlg_check_human.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/minimap/dlg_show_map.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/popups/dlg_question.h"
#include "ui/dialogs/popups/dlg_mouse_item.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/social/dlg_vip.h"
#include "ui/dialogs/settings/dlg_option_menu.h"
#include "ui/dialogs/trade/dlg_npc_change_vocation.h"
#include "ui/dialogs/trade/dlg_npc_talk.h"
#include "ui/main/HotkeyButton.h"
#include "ui/main/WindowManager.h"
#include "ui/main/dlg_hotkey_config.h"
#include "settings/HotkeySets.h"
#include "ui/widgets/Dialog.h"
#include "ui/widgets/dlg_messagebox.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "world/GameMap.h"
#include "world/Creature.h"
#include "world/Tile.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace {

constexpr int kYesNoButtons = int(MESSAGEBOX_BUTTON::YES) | int(MESSAGEBOX_BUTTON::NO);

void SetToolTipDelay(int ms)
{
    if (auto *style = dynamic_cast<CustomStyle *>(QApplication::style()))
        style->SetToolTipDelay(ms);
}

bool IsInside(const QObject *obj, const QWidget *area)
{
    for (const QObject *o = obj; o; o = o->parent())
        if (o == area)
            return true;
    return false;
}

// The see-through minimap lets the mouse reach the game view below it.
bool IsSeeThroughMinimap(const QObject *obj, const WindowManager &w)
{
    return w.minimapWindow && MinimapManager::Instance().GetStyle() == 1 && IsInside(obj, w.minimapWindow);
}

} // namespace

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The held-key state of the whole application, whoever receives the key.
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int v = VirtualKeys::FromKeyEvent(*key);
        if (type == QEvent::KeyPress) {
            HeldKeys::Instance().Press(v);
            // A press the game does not take is the window's. A window that
            // closes on it (its own key, Escape) leaves the key's repeats to
            // the game, where they would reopen the window or cancel.
            if (!key->isAutoRepeat() && (!m_windows->GameKeysAllowed() || m_windows->WindowHoldsKeyboard()))
                IgnoreRepeatsOf(v);
        } else {
            HeldKeys::Instance().Release(v, key->isAutoRepeat());
        }
    } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
        HeldKeys::Instance().NoteHeldModifiers(static_cast<QMouseEvent *>(event)->modifiers());
    } else if (type == QEvent::ApplicationDeactivate || (type == QEvent::WindowDeactivate && watched == this)) {
        HeldKeys::Instance().Clear();
    }

    // Nothing here reads the game state once it is gone (shutdown).
    if (!gameState)
        return false;

    if (type == QEvent::Close && event->spontaneous() && watched->isWidgetType())
        m_windows->NoteDesktopClose(static_cast<QWidget *>(watched));
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
        QWidget *widget = static_cast<QWidget *>(watched);
        m_windows->NoteVisibility(widget, type == QEvent::Show);
        // A window closed under the pointer takes the tooltip of what the
        // pointer rested on with it.
        if (type == QEvent::Hide && widget->isWindow() && widget->windowType() != Qt::ToolTip
            && widget != m_windows->tooltipWindow && widget->frameGeometry().contains(QCursor::pos())) {
            QToolTip::hideText();
            HideTooltip();
        }
        if (type == QEvent::Hide && widget->isWindow() && widget != this
            && (widget == lastActiveWindow || widget == keysHandedTo) && !QApplication::activeWindow())
            GiveKeyboardBack(widget);
    }
    const bool activated =
        type == QEvent::WindowActivate && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow();
    if (activated)
        keysHandedTo = nullptr;
    if (activated && watched != lastActiveWindow) {
        activeBeforeLast = lastActiveWindow;
        lastActiveWindow = static_cast<QWidget *>(watched);
    }
    if (type == QEvent::ApplicationDeactivate) {
        lastActiveWindow = nullptr;
        activeBeforeLast = nullptr;
        // Armed spells are dropped uncast.
        smartCastKeys.clear();
        ReleaseAllKeys();
    }
    // The wheel scrolls a list under the resting pointer: what the tooltip
    // told of no longer lies there. Over the map it moves nothing.
    const bool scrolled = type == QEvent::Wheel && watched->isWidgetType() && wgt_game
                          && watched != wgt_game && !wgt_game->isAncestorOf(static_cast<QWidget *>(watched));
    if ((type == QEvent::MouseMove || scrolled) && TooltipShown())
        HideTooltip();
    if (type == QEvent::ToolTip)
        FilterToolTip(watched, event);
    if (HandleMouse(watched, event))
        return true;
    // While a drag runs the button is held and the pressed widget keeps the
    // mouse, so no place gets an Enter until the release ends the drag. An
    // Enter now means the pressed window went away under the pointer (the
    // system tells the place now under it): the drag goes with that window
    // and the item stays where it was, rather than landing wherever the
    // pointer happens to be.
    if (type == QEvent::Enter && itemDragState == 2 && gameState->dragInProgress && !gameState->dragAwaitsAnswer) {
        gameState->CancelItemDrag();
        itemDragState = 0;
    }

    if (type == QEvent::KeyPress && SendChatLinePastWindow(watched, event))
        return true;

    if (!m_windows->GameKeysAllowed())
        return false;

    if (type == QEvent::Wheel && watched == wgt_game)
        return true;
    // The second of two quick clicks comes as a double click instead of a
    // press: on a bar button it uses the hotkey again, as the first did. A
    // crosshair the first armed stays for the map.
    const bool barDoubleClick = type == QEvent::MouseButtonDblClick && IsHotkeyButton(watched) &&
                                static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
                                pendingUseMode == 0 && !gotoMapMode;
    if (type == QEvent::MouseButtonPress || barDoubleClick) {
        const bool menuShown = m_windows->contextMenu && m_windows->contextMenu->isVisible();
        if (FilterMousePress(watched, event))
            return true;
        // The press that closed the context menu, and the one on the exit
        // notice, do nothing else. The drawn view would hand the first on
        // to the game area, where the menu is gone and the press would act.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched->isWidgetType() && menuShown)
            return watched == gameView;
        if (watched == wgt_game && mouse->button() == Qt::LeftButton && AskExitInstance(mouse->pos()))
            return false;
    }

    // A drop waiting for its answer is taken by no other place meanwhile.
    if (type == QEvent::Enter && gameState->dragInProgress && !gameState->dragAwaitsAnswer) {
        // Where the Enter says the pointer is (the release's place when the
        // drop end sends it, which the system cursor need not be at yet),
        // else where the cursor is.
        const auto *entered = dynamic_cast<QEnterEvent *>(event);
        const QPoint global = entered ? entered->globalPos() : QCursor::pos();
        if (watched == wgt_game && DropOnMap(wgt_game->mapFromGlobal(global)))
            return true;
        if (watched == wgt_left && itemDragState != 0) {
            // The drag is abandoned over the hotkey column.
            gameState->SetCursorMode(1);
            HideMouseItem();
            itemDragState = 0;
        }
        if (const HotkeyButton *button = IsHotkeyButton(watched))
            DropOnHotkey(*button);
        const WindowManager &w = *m_windows;
        const bool takesNoItems = watched == w.npcTalkWindow || watched == w.npcChangeVocationWindow ||
                                  watched == w.questLogWindow || watched == w.playerInfoWindow ||
                                  watched == w.skillsWindow;
        if (gameState->dragInProgress && takesNoItems) {
            gameState->dragInProgress = false;
            gameState->SetCursorMode(1);
            HideMouseItem();
        }
    }

    if (type == QEvent::MouseButtonRelease && itemDragState != 0) {
        if (!watched->isWidgetType())
            return false;
        if (itemDragState == 1) {
            // A press on the map that ended without a drag walks there.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint p = wgt_game->mapFromGlobal(static_cast<QWidget *>(watched)->mapToGlobal(mouse->pos()));
            int column = 0, row = 0;
            const bool onMap =
                watched == gameView || watched == wgt_game || IsSeeThroughMinimap(watched, *m_windows);
            if (onMap && gameState->dragSource.kind == ItemLocation::MapTile && CellAt(p, column, row))
                WalkToCell(column, row);
            itemDragState = 0;
        } else {
            gameState->SetCursorMode(1);
            HideMouseItem();
            itemDragState = 0;
            if (gameState->dragInProgress)
                EndDrop(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event)->globalPos());
            // A spell or a goto pick still waits for its tile: the next
            // click on the map takes it, so the crosshair comes back.
            if (gameState && pendingUseMode != 0)
                gameState->SetCursorMode(2);
        }
    }

    const bool seeThroughMinimap = m_windows->minimapWindow
                                   && watched == m_windows->minimapWindow->GetMinimapLabel()
                                   && IsSeeThroughMinimap(watched, *m_windows);
    if (watched == wgt_game || seeThroughMinimap) {
        // Positions on the minimap are taken to the game view below it.
        const auto inGameArea = [&](const QPoint &pos) {
            return watched == wgt_game ? pos
                                       : wgt_game->mapFromGlobal(static_cast<QWidget *>(watched)->mapToGlobal(pos));
        };
        if (type == QEvent::Enter) {
            SetToolTipDelay(300);
            int column = 0, row = 0;
            // A plain Enter event (Qt sends those too) carries no place.
            const auto *entered = dynamic_cast<QEnterEvent *>(event);
            const QPoint pos = entered ? entered->pos() : static_cast<QWidget *>(watched)->mapFromGlobal(QCursor::pos());
            if (CellAt(inGameArea(pos), column, row)) {
                hoverCol = column;
                hoverRow = row;
            }
            cursorOverMap = true;
            // Back from a window that lay over the map (or closed under the
            // mouse): the mark goes to the creature under the mouse now.
            if (watched == wgt_game)
                UpdateHoveredCreature(wgt_game->mapToGlobal(pos));
        } else if (type == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (PressOnMap(inGameArea(mouse->pos()), *mouse))
                return true;
        } else if (type == QEvent::Leave) {
            cursorOverMap = false;
            lastHoverCol = -1;
            lastHoverRow = -1;
            SetToolTipDelay(100);
        }
    }

    if (type == QEvent::MouseMove)
        return FilterMouseMove(watched, event);
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
        return FilterKey(watched, event);

    if (watched == this && type == QEvent::WindowDeactivate) {
        if (TooltipShown())
            HideTooltip();
        ReleaseAllKeys();
    }
    return false;
}

void MainWindow::FilterToolTip(QObject *obj, QEvent *event)
{
    const auto *help = static_cast<QHelpEvent *>(event);
    tooltipAnchor = help->globalPos();
    dlg_tooltip_game *tooltip = m_windows->tooltipWindow;
    if (!tooltip)
        return;
    const QPushButton *pvp[] = {pb_pvp_white, pb_pvp_yellow, pb_pvp_red};
    for (int i = 0; i < 3; ++i) {
        if (obj != pvp[i])
            continue;
        tooltipOwner = 1;
        tooltip->SetKind(dlg_tooltip_game::TextKind);
        tooltip->SetText(gameState->GetText(uint32_t(3255 + 2 * i)));
        tooltip->SetTitle(gameState->GetText(uint32_t(3254 + 2 * i)));
        tooltipChanged = true;
        return;
    }
    if (obj == m_windows->minimapWindow) {
        if (m_windows->minimapWindow->ShowMarkTooltip(help->pos())) {
            tooltipOwner = 7;
            tooltipChanged = true;
        }
        return;
    }
    if (obj != wgt_game)
        return;
    tooltipOwner = 1;
    const QPoint p = wgt_game->mapFromGlobal(help->globalPos());
    if (QRect(150, 74, 120, 9).contains(p)) {
        tooltip->SetKind(dlg_tooltip_game::ExperienceKind);
        tooltipChanged = true;
        return;
    }
    if (const std::shared_ptr<Condition> condition = ConditionIconAt(p)) {
        tooltip->SetCondition(condition);
        tooltipChanged = true;
        return;
    }
    if (const std::shared_ptr<Item> item = MapTooltipItemAt(hoverCol, hoverRow)) {
        tooltip->SetItem(item);
        mapTooltipItem = item;
        tooltipChanged = true;
    }
}

std::shared_ptr<Condition> MainWindow::ConditionIconAt(const QPoint &p) const
{
    // The condition icons run in rows of seven, as the view draws them: one
    // without a picture, also one whose picture the image archive lacks,
    // takes no place.
    if (!gameState)
        return nullptr;
    int col = 0, row = 0;
    for (auto it = gameState->conditions.cbegin(); it != gameState->conditions.cend(); ++it) {
        const std::shared_ptr<Condition> &condition = it.value();
        if (!condition || !GLGameWidget::GetConditionIcon(*condition))
            continue;
        if (QRect(145 + col, 90 + row, 18, 18).contains(p))
            return condition;
        col += 20;
        if (col >= 140) {
            col = 0;
            row += 20;
        }
    }
    return nullptr;
}

std::shared_ptr<Item> MainWindow::MapTooltipItemAt(int column, int row) const
{
    const std::shared_ptr<Tile> tile = GameMap::Instance().GetTileAtScreenCell(column, row);
    std::shared_ptr<Item> item = tile ? tile->GetTopUseItem() : nullptr;
    const ItemType *type = item ? item->GetType() : nullptr;
    return type && (type->nameTextId != 0 || type->catalogued) ? item : nullptr;
}

bool MainWindow::PressOnMap(const QPoint &pos, const QMouseEvent &mouse)
{
    if (mouse.button() == Qt::RightButton) {
        RightPressOnMap(pos, mouse);
        return true;
    }
    if (mouse.button() != Qt::LeftButton)
        return false;
    // The press may become a click (walk there) or a drag of what lies on top.
    const std::shared_ptr<Tile> tile = TileAt(pos);
    // A drop still waiting for its answer keeps its source.
    if (!tile || gameState->dragAwaitsAnswer)
        return false;
    itemDragState = 1;
    ItemLocation &source = gameState->dragSource;
    source = ItemLocation();
    source.kind = ItemLocation::MapTile;
    source.position = tile->GetPosition();
    if (const std::shared_ptr<Item> item = tile->GetTopFlaggedItem()) {
        source.itemType = int32_t(item->GetTypeId());
        source.count = int32_t(uint16_t(item->GetCount()));
    } else if (const std::shared_ptr<Creature> creature = tile->GetTopMovableCreature()) {
        source.itemType = int32_t(creature->GetId());
        source.flag = 1;
    }
    // The see-through minimap's press: an armed use-with named its item by
    // that record.
    if (pendingUseMode == 1)
        CancelMapTarget();
    return false;
}

void MainWindow::RightPressOnMap(const QPoint &pos, const QMouseEvent &mouse)
{
    // The top thing of the tile: talk to an NPC, use what lies under the
    // player, attack any other creature or use the tile's item; with
    // Control one menu of the creature's and the item's entries.
    dlg_menu_context *menu = m_windows->contextMenu;
    if (menu)
        menu->Clear();
    const std::shared_ptr<Tile> tile = TileAt(pos);
    if (!tile)
        return;
    const Qt::KeyboardModifiers mods = mouse.modifiers();
    const bool control = mods & Qt::ControlModifier;
    const QPoint at = mouse.globalPos();
    const auto openMenu = [&](const auto &build) {
        if (!menu)
            return;
        menu->mode = 0;
        menu->targetPosition = tile->GetPosition();
        build(*menu);
        menu->ShowAt(at.x(), at.y());
    };
    const auto useOrAim = [&](const Item &item) {
        const ItemType *t = item.GetType();
        if (t && (t->useMode & 4)) {
            ItemLocation source;
            source.kind = ItemLocation::MapTile;
            source.itemType = int32_t(item.GetTypeId());
            source.count = 1;
            source.position = tile->GetPosition();
            ItemCellInput::ArmUseWith(source);
        } else {
            GameConnection::Instance().SendUseMapThing(tile->GetPosition(), tile->GetPosition(), item.GetTypeId(), 0);
        }
    };
    if (const std::shared_ptr<Creature> c = tile->GetTopCreature()) {
        const std::shared_ptr<Creature> player = GetLocalPlayer();
        if (control) {
            openMenu([&](dlg_menu_context &m) { m.BuildCreatureMenu(c, false); });
        } else if (c->GetKind() == 'N') {
            GameConnection::Instance().SendTalkToNpc(c->GetId());
            return;
        } else if (player && player->GetId() == c->GetId()) {
            if (const std::shared_ptr<Item> own = tile->GetTopKind2Item()) {
                useOrAim(*own);
                return;
            }
        } else {
            gameState->SetAttackTarget(c->GetId(), false, true);
            if (gameState->settings.battleFollow || (mods & Qt::ShiftModifier))
                gameState->SetFollowTarget(c->GetId(), false, true);
            return;
        }
    }
    const std::shared_ptr<Item> item = tile->GetTopKind2Item();
    if (!item)
        return;
    if (control)
        openMenu([&](dlg_menu_context &m) { m.BuildItemMenu(item, false); });
    else if (mods & Qt::ShiftModifier)
        GameConnection::Instance().SendMapPositionAction(tile->GetPosition());
    else if (!(mods & Qt::AltModifier))
        useOrAim(*item);
}

bool MainWindow::AskExitInstance(const QPoint &pos)
{
    // The notice line the head-up display shows while the instance lasts.
    if (!gameState->hudTimerShown || !gameState->hudBannerShown || !QRect(20, 158, 90, 20).contains(pos) ||
        !g_messageBox)
        return false;
    dlg_messagebox::Ask(this, &MainWindow::slot_messagebox_exit_instance, gameState->GetText(189),
                        gameState->GetText(5113), kYesNoButtons, 0);
    return true;
}

void MainWindow::slot_messagebox_exit_instance(MESSAGEBOX_BUTTON type)
{
    dlg_messagebox::Release();
    if (type == MESSAGEBOX_BUTTON::YES)
        GameConnection::Instance().SendExitInstance();
}

void MainWindow::slot_make_move_thing_locked(MESSAGEBOX_BUTTON type)
{
    dlg_messagebox::Release();
    if (!gameState)
        return;
    if (type == MESSAGEBOX_BUTTON::YES) {
        gameState->CompleteItemDrag(true);
        return;
    }
    // The item stays where it was, and no later Enter moves it.
    gameState->CancelItemDrag();
}

void MainWindow::DropOnHotkey(const HotkeyButton &button)
{
    // A type that cannot be used from a hotkey empties the hotkey.
    if (const std::shared_ptr<Hotkey> hotkey = gameState->hotkeys.GetHotkey(uint8_t(button.index))) {
        const ItemType *t = ItemTypeDatabase::Instance().FindType(quint32(gameState->dragSource.itemType));
        const bool usable = t && (t->useKind != 0 || t->IsEquipment()) && !t->IsContainer();
        hotkey->spell = 0;
        hotkey->item = usable ? t->id : 0;
        UpdateHotkeyButton(uint8_t(button.index));
    }
    gameState->dragInProgress = false;
}

void MainWindow::HideMouseItem()
{
    if (m_windows->mouseItemWindow)
        m_windows->mouseItemWindow->hide();
}

void MainWindow::EndDrop(QWidget *pressed, const QPoint &global)
{
    // The drop belongs to the place under the pointer as the button goes up:
    // a drag from the map ends on the tile there (also through the
    // see-through minimap, where a drag from a window ends on the tile too),
    // any other through the Enter event the place
    // under the pointer would get next (the framework sends it only after
    // the release, and only to a widget other than the pressed one). What no
    // place took by then is cancelled, so a pointer entering a place later
    // never moves an item the player did not drop; a drop waiting for the
    // chooser or the locked item's question is ended by the answer.
    QWidget *under = QApplication::widgetAt(global);
    const bool overMap = IsInside(under, wgt_game) || IsSeeThroughMinimap(under, *m_windows);
    const ItemLocation &source = gameState->dragSource;
    if (source.kind == ItemLocation::MapTile && overMap) {
        DropOnMap(wgt_game->mapFromGlobal(global));
    } else if (source.kind == ItemLocation::MapTile && source.flag != 0) {
        // A creature is only pushed onto a tile: its id is no item type for
        // a window (a hotkey would lose what it holds).
    } else if (IsSeeThroughMinimap(under, *m_windows)) {
        // The map shows through the minimap: an item from a window lands on
        // the tile below, as one dragged on the map does.
        DropOnMap(wgt_game->mapFromGlobal(global));
    } else if (under && under != pressed) {
        std::vector<QPointer<QWidget>> entered;
        for (QWidget *w = under; w && w != pressed && !w->isAncestorOf(pressed); w = w->parentWidget()) {
            entered.emplace_back(w);
            if (w->isWindow())
                break;
        }
        const auto open = [this] { return gameState && gameState->dragInProgress && !gameState->dragAwaitsAnswer; };
        for (auto it = entered.rbegin(); it != entered.rend() && open(); ++it) {
            if (!*it)
                continue;
            QEnterEvent enter((*it)->mapFromGlobal(global), (*it)->window()->mapFromGlobal(global), global);
            QCoreApplication::sendEvent(*it, &enter);
        }
    }
    if (gameState && gameState->dragInProgress && !gameState->dragAwaitsAnswer)
        gameState->CancelItemDrag();
}

bool MainWindow::DropOnMap(const QPoint &pos)
{
    const std::shared_ptr<Tile> tile = TileAt(pos);
    if (!tile)
        return false;
    gameState->dragTarget = ItemLocation();
    gameState->dragTarget.kind = ItemLocation::MapTile;
    gameState->dragTarget.position = tile->GetPosition();
    const ItemLocation &source = gameState->dragSource;
    const ItemType *t = ItemTypeDatabase::Instance().FindType(quint32(source.itemType));
    const bool fromBelongings = source.kind == ItemLocation::EquipmentSlot ||
                                source.kind == ItemLocation::ContainerSlot || source.kind == ItemLocation::Depot;
    if (t && t->IsMoveLocked() && fromBelongings && g_messageBox) {
        // The answer completes or cancels the move; the drop stays pending.
        gameState->dragAwaitsAnswer = true;
        dlg_messagebox::Ask(this, &MainWindow::slot_make_move_thing_locked, gameState->GetText(189),
                            gameState->GetText(2142), kYesNoButtons, 0);
        // Another box in its place (the server's, a notice): no answer will
        // come, so the item stays where it was and the next drag may start.
        connect(g_messageBox, &dlg_messagebox::signal_takenAway, this, [this] {
            if (gameState)
                gameState->CancelItemDrag();
        });
        return true;
    }
    gameState->CompleteItemDrag(true);
    return false;
}

std::shared_ptr<Tile> MainWindow::TileAt(const QPoint &pos) const
{
    int column = 0, row = 0;
    return CellAt(pos, column, row) ? GameMap::Instance().GetTileAtScreenCell(column, row) : nullptr;
}

void MainWindow::PickMapTarget(const QPoint &pos)
{
    // Off any tile the target is dropped without acting.
    const std::shared_ptr<Tile> tile = TileAt(pos);
    if (tile && (pendingUseMode == 3 || gotoMapMode)) {
        // The chat's goto command, with the tile picked for it.
        const std::shared_ptr<Creature> player = GetLocalPlayer();
        const Position p = tile->GetPosition();
        GameConnection::Instance().SendSay(2, QStringLiteral("\\cgoto %1,%2,%3,%4")
                                                  .arg(player ? player->GetName() : QString(), QString::number(p.x),
                                                       QString::number(p.y), QString::number(p.z)),
                                           QString());
    } else if (tile && pendingUseMode == 1) {
        gameState->dragTarget = ItemLocation();
        gameState->dragTarget.kind = ItemLocation::MapTile;
        gameState->dragTarget.position = tile->GetPosition();
        GameConnection::Instance().SendUseItemOnLocation();
    } else if (tile && pendingUseMode == 2) {
        GameConnection::Instance().SendCastSpell(uint32_t(pendingUseId), pendingSpellLevel, 4, 0,
                                                 tile->GetPosition());
    }
    CancelMapTarget();
}

bool MainWindow::FilterMousePress(QObject *obj, QEvent *event)
{
    if (!obj->isWidgetType())
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (m_windows->optionMenuWindow && obj != m_windows->optionMenuWindow) {
        m_windows->ShowOptionMenu(false);
        // The menu button's press only closes the menu: the click it would
        // end in must not open a new one.
        if (obj == pb_menu)
            return true;
    }
    if (m_windows->contextMenu && m_windows->contextMenu->isVisible()) {
        // The press that closes the menu does nothing else; on an entry it
        // still reaches the list, which carries the entry out.
        m_windows->contextMenu->Close();
        return false;
    }
    if (pendingUseMode != 0) {
        // The press picks or cancels the map target. The game view hands it
        // on to the game area; a left press on an item window's slot is
        // left to the slot, which takes it as the target.
        if (obj == gameView)
            return false;
        if (obj == wgt_game && mouse->button() == Qt::LeftButton) {
            PickMapTarget(mouse->pos());
            return true;
        }
        if (mouse->button() == Qt::RightButton || IsInside(obj, wgt_left) || IsInside(obj, wgt_right)) {
            CancelMapTarget();
            return true;
        }
    }
    if (HotkeyButton *button = IsHotkeyButton(obj)) {
        // The right button opens the editor on the slot and lets the press
        // reach the button; the left one uses the slot's hotkey at once.
        if (mouse->button() == Qt::RightButton) {
            m_windows->ShowHotkeyConfig(true, false);
            if (dlg_hotkey_config *editor = m_windows->hotkeyConfigWindow)
                editor->Open(button->index);
        } else if (mouse->button() == Qt::LeftButton) {
            return ClickHotkey(gameState->hotkeys.GetHotkey(uint8_t(button->index)));
        }
    }
    return false;
}

bool MainWindow::FilterMouseMove(QObject *obj, QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint g = mouse->globalPos();
    const bool onMap = obj == gameView || obj == wgt_game;
    if (obj == gameView && gameView)
        UpdateHoveredCreature(g);
    // The floating windows are the main window's children too: a drag
    // started in one of them runs like one started on the map.
    if (!onMap && !IsInside(obj, this))
        return false;
    if (!onMap) {
        const QRect frame = frameGeometry();
        const bool inside = g.x() > frame.left() + 2 && g.x() < frame.right() - 2 && g.y() > frame.top() + 2 &&
                            g.y() < frame.bottom() - 2;
        if (inside) {
            if (!gameCursorShown) {
                gameCursorShown = true;
                gameState->SetCursorMode(gameState->GetCursorMode());
            }
        } else {
            gameCursorShown = false;
            QGuiApplication::restoreOverrideCursor();
        }
    }
    if (obj == wgt_game) {
        int column = 0, row = 0;
        if (CellAt(wgt_game->mapFromGlobal(g), column, row)) {
            hoverCol = column;
            hoverRow = row;
        }
    }
    if (itemDragState == 1) {
        const ItemType *t = ItemTypeDatabase::Instance().FindType(quint32(gameState->dragSource.itemType));
        if ((!t || !t->movable) && gameState->dragSource.flag == 0) {
            itemDragState = 0;
            return true;
        }
        gameState->SetCursorMode(2);
        gameState->dragInProgress = true;
        itemDragState = 2;
        const ItemLocation &source = gameState->dragSource;
        if (dlg_mouse_item *picture = m_windows->mouseItemWindow; picture && source.itemType != 0 && source.flag == 0) {
            picture->FollowCursor(g.x(), g.y());
            picture->SetItem(source.itemType);
            picture->show();
            picture->raise();
        }
        return true;
    }
    if (itemDragState == 2 && m_windows->mouseItemWindow && m_windows->mouseItemWindow->isVisible()) {
        m_windows->mouseItemWindow->FollowCursor(g.x(), g.y());
        return true;
    }
    return false;
}

bool MainWindow::SendChatLinePastWindow(QObject *obj, QEvent *event)
{
    // Held-key polling sends the open chat line on Return, but while a
    // window holds the keyboard (or keeps the game from it) no key is
    // polled, though the line still takes what the player types into it:
    // Return there sends it all the same.
    if (!gameInputEnabled || (m_windows->GameKeysAllowed() && !m_windows->WindowHoldsKeyboard()))
        return false;
    dlg_chat *chat = m_windows->chatWindow;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!chat || !chat->isVisible() || chat->GetInputState() == 0 || key->isAutoRepeat() ||
        (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || !IsInside(obj, chat))
        return false;
    chat->SendInputLine();
    if (chat->GetInputState() == 2)
        chat->SetInputEnabled(0);
    return true;
}

void MainWindow::GiveKeyboardBack(const QWidget *closing)
{
    // The system activates nothing in place of a closed window, so the
    // keys would reach no window until a click: they go back to the chat
    // line the player was typing into, else to the game, and outside the
    // game (the options opened there) to the login window.
    // The colour picker hands them back to the window it picks for (the
    // outfit window, character creation), which is still open.
    if (qobject_cast<const Dialog *>(closing) && closing->parentWidget()) {
        QWidget *owner = closing->parentWidget()->window();
        if (owner->isVisible() && !owner->isMinimized()) {
            owner->activateWindow();
            return;
        }
    }
    if (!isVisible() || isMinimized()) {
        QWidget *login = g_loginWindow;
        if (login && login != closing && login->isVisible() && !login->isMinimized())
            login->activateWindow();
        return;
    }
    dlg_chat *chat = m_windows->chatWindow;
    // The message box, the human check, another player's invitation, the
    // tutorial, the book and the map piece, come over another window on the
    // server's word (over the field being typed in), give the keys back to
    // that one. Told by their kind: the slot of a closed window, or of a
    // check a newer one replaces, is empty by now.
    QWidget *before = activeBeforeLast;
    const bool cameOver = closing && (closing == g_messageBox || qobject_cast<const dlg_check_human *>(closing)
                                      || qobject_cast<const dlg_question *>(closing)
                                      || qobject_cast<const dlg_tutorial *>(closing)
                                      || qobject_cast<const dlg_read *>(closing)
                                      || qobject_cast<const dlg_show_map *>(closing));
    if (cameOver && before && before != closing && before != this && before != chat && before->isVisible()
        && !before->isMinimized()) {
        before->activateWindow();
        keysHandedTo = before;
        return;
    }
    if (chat && chat != closing && chat->isVisible() && chat->GetInputState() != 0)
        chat->activateWindow();
    else
        activateWindow();
}

bool MainWindow::FilterKey(QObject *obj, QEvent *event)
{
    if (m_windows->WindowHoldsKeyboard())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool press = event->type() == QEvent::KeyPress;
    if (press && obj == wgt_right && (key->modifiers() & Qt::ShiftModifier)) {
        const int k = key->key();
        if (k == Qt::Key_Right || k == Qt::Key_Left || k == Qt::Key_Up || k == Qt::Key_Down)
            return true;
    }
    if (press && obj == sa_hotkeys)
        return true;
    const KeySighting sighting{event, int(event->type()), key->key(), key->timestamp()};
    if (sighting == lastKeySighting)
        return false;
    lastKeySighting = sighting;
    const int v = VirtualKeys::FromKeyEvent(*key);
    // Auto-repeat sends a release before each repeated press here; the key
    // stays held.
    if (!press && key->isAutoRepeat())
        return false;
    // A key that acted once for its press waits for the next real press.
    const auto spent = std::find(spentKeys.begin(), spentKeys.end(), v);
    if (spent != spentKeys.end()) {
        if (press && key->isAutoRepeat())
            return false;
        spentKeys.erase(spent);
    }
    if (!press) {
        RemovePressedKey(v, gameState->settings.smartCast ? key->isAutoRepeat() : true);
        return false;
    }
    const int k = key->key();
    // These windows leave the game its keys and close themselves on Escape;
    // the game, finding them closed, would stop the attack as well, and so
    // would the key's repeats. The NPC conversation is not among them: its
    // Escape is also the game's. The system's key is seen first on the
    // window's handle, before the widget has it.
    const auto closesOnEscape = [obj](const QWidget *window) {
        return window && window->isVisible() && (IsInside(obj, window) || obj == window->windowHandle());
    };
    const WindowManager &w = *m_windows;
    const QWidget *const closers[] = {w.corpseWindow,     w.showImageWindow, w.trackerWindow,
                                      w.trackerDropWindow, w.vipWindow,       w.playerInfoWindow,
                                      w.battleOrderWindow};
    if (k == Qt::Key_Escape && std::any_of(std::begin(closers), std::end(closers), closesOnEscape)) {
        IgnoreRepeatsOf(v);
        return false;
    }
    if (k != Qt::Key_Control && k != Qt::Key_Shift && k != Qt::Key_Alt)
        AddPressedKey(v);
    return false;
}
