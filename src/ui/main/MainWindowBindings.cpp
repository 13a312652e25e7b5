// Shortcut actions and hotkey use: what each action does, how a hotkey is
// used from a key, a mouse button or a bar click, SmartCast's arming on
// press and casting on release, the mouse buttons 3 to 5 and the tooltip
// requests of the main window's own controls.
#include "ui/main/MainWindow.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/SpellTable.h"
#include "net/GameConnection.h"
#include "settings/Binding.h"
#include "settings/HotkeySets.h"
#include "ui/dialogs/bestiary/dlg_cyclopedia.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/character/dlg_tutorial.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/settings/dlg_option_menu.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/social/dlg_vip.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Shortest gap between two uses of a hotkey held on a mouse button. It is applied twice, to the
// button's own nextMs and to the shared nextHotkeyTime.
constexpr int kHotkeyRepeatMs = 50;
// Has to equal the highest case in RunActionEffect: RunShortcutAction refuses a larger number
// before the switch is reached.
constexpr int kLastAction = 52;
// Filler position for a spell sent at the attack target, where the creature id says whom it is
// for.
const Position kNoPosition(2048, 2048, 15);

bool IsShown(const QWidget *window) { return window && window->isVisible(); }

} // namespace

// Returns true when the action was taken. A key of 0 stands for a mouse button, which has no
// pressed key to spend; HandleMouse and RepeatHeldMouseButtons pass that.
bool MainWindow::RunShortcutAction(int action, int walkDelayMs, int key)
{
    if (action >= 0 && action <= 7) {
        // The time has to be past nextWalkTime, not equal to it. With a delay of 100, a step taken
        // at 1000 sets 1100, so a call at 1100 is refused and one at 1101 walks. A refused step
        // returns false and leaves the time as it was.
        if (Clock::SteadyMs() <= nextWalkTime)
            return false;
        nextWalkTime = Clock::SteadyMs() + walkDelayMs;
        // Steps count from 1, so action 0 walks step 1 and action 7 walks step 8.
        WalkStep(uint8_t(action + 1));
        return true;
    }
    // This also turns away 255, the value HandleMouse uses for no action.
    if (action < 0 || action > kLastAction)
        return false;
    // Held down, it hides the later keys from the lookups: the key stays.
    if (action == 19)
        return true;
    // Once per press, however long the key is held.
    if (key != 0)
        SpendPressedKey(key);
    RunActionEffect(action);
    return true;
}

// Most window actions are toggles that pass the opposite of the present state. Where the server
// supplies the contents, an absent window is requested here and is not opened directly. Through
// RunShortcutAction the numbers 8 to 52 arrive, without 19.
void MainWindow::RunActionEffect(int action)
{
    WindowManager &w = *m_windows;
    GameConnection &net = GameConnection::Instance();
    switch (action) {
    case 8:
        if (w.playerInfoWindow)
            w.ShowPlayerInfo(false, true);
        else
            net.SendCharacterSheetRequest();  // the answer opens it
        break;
    case 9: w.ShowInventory(!IsShown(w.inventoryWindow)); break;
    case 10: w.ShowSkills(!w.skillsWindow, true); break;
    case 11: w.ShowMinimap(!w.IsMinimapVisible()); break;
    case 12:
        if (w.questLogWindow)
            w.ShowQuestLog(false, true);
        else
            net.SendQuestLogRequest();
        break;
    case 13: w.ShowBattle(!w.IsBattleVisible()); break;
    case 14: w.ShowVip(!IsShown(w.vipWindow), true); break;
    case 15: w.ShowChat(!w.IsChatVisible()); break;
    case 16:
        // The guild window is looked at only when there is no search window, and the request goes
        // out only when neither exists.
        if (w.guildSearchWindow)
            w.ShowGuildSearch(false, true);
        else if (w.guildWindow)
            w.ShowGuild(false, true);
        else
            net.SendGuildRequest();
        break;
    case 17: w.ShowTutorial(!IsShown(w.tutorialWindow), 1, true); break;
    case 18:
        if (w.storeWindow)
            w.ShowStore(false, true);
        else
            net.SendOutfitWindowRequest();
        break;
    case 20: w.ShowOptions(!IsOptionsVisible(), true); break;
    case 21: w.ShowBugRepot(!w.bugRepotWindow, true, QString()); break;
    case 22: TargetNextMonster(); break;
    case 23: TakeAllOrActOnOwnTile(); break;
    // Action 24 toggles container 1 and action 28 container 5; container 0 has its own number, 29.
    case 24: case 25: case 26: case 27: case 28: ToggleContainer(uint8_t(action - 23)); break;
    case 29: ToggleContainer(0); break;
    case 30: if (w.chatWindow) w.chatWindow->CloseCurrentChannel(); break;
    case 31: if (w.chatWindow) w.chatWindow->NextTab(); break;
    case 32: if (w.chatWindow) w.chatWindow->PreviousTab(); break;
    case 33: w.ShowOpenChat(true, true); break;
    case 34: if (w.chatWindow) w.chatWindow->SelectChannel(0, QString()); break;
    case 35: if (w.minimapWindow) w.minimapWindow->CenterOnPlayer(); break;
    case 36: if (w.minimapWindow) w.minimapWindow->FloorUp(); break;
    case 37: if (w.minimapWindow) w.minimapWindow->FloorDown(); break;
    case 38: if (w.minimapWindow) w.minimapWindow->ZoomIn(); break;
    case 39: if (w.minimapWindow) w.minimapWindow->ZoomOut(); break;
    case 40: w.ShowBigMinimap(!IsShown(w.bigMinimapWindow), true); break;
    case 41: AskLogout(); break;
    // The same slots as the two set buttons, so a shortcut also stops at the first and last set.
    case 42: on_pb_hotkey_next_clicked(); break;
    case 43: on_pb_hotkey_prev_clicked(); break;
    case 44:
        if (gameState)
            gameState->settings.showFps = !gameState->settings.showFps;
        break;
    case 45:
        if (gameState) {
            gameState->settings.fullScreen = !gameState->settings.fullScreen;
            ApplyFullScreenMode();
        }
        break;
    case 46: w.ShowCyclopedia(!IsShown(w.cyclopediaWindow), true); break;
    case 47: w.ShowTracker(!IsShown(w.trackerWindow), true); break;
    case 48: w.ShowTrackerDrop(!IsShown(w.trackerDropWindow), true); break;
    case 49: TargetPreviousMonster(); break;
    case 50: TargetFirstMonster(); break;
    case 51: ShowCursorRing(); break;
    case 52: w.ShowParty(!w.IsPartyVisible()); break;
    default: break;
    }
}

// Needs a gameState and a non-zero item, which both callers test first. fromBar tells a click on
// the bar from a key or mouse button, and changes what usages 2 and 8 send.
void MainWindow::UseHotkeyItem(const Hotkey &h, bool fromBar)
{
    GameConnection &net = GameConnection::Instance();
    switch (h.usage) {
    case 4:
        // The drag source record names what the drag in hand moves; aiming
        // would swap the hotkey's item in for it.
        if (itemDragState != 0)
            break;
        // The next click on the map or an item picks the target, in place
        // of a goto pick still waiting.
        pendingUseMode = 1;
        // pendingUseMode says how to read this id: 1 makes it an item, 2, set in CastHotkeySpell,
        // a spell.
        pendingUseId = int(h.item);
        gotoMapMode = false;
        // The record is reset before it is filled, so no field of an earlier drag source survives
        // beside the new kind, type and count.
        gameState->dragSource = ItemLocation();
        gameState->dragSource.kind = 6;
        gameState->dragSource.itemType = int32_t(h.item);
        gameState->dragSource.count = 1;
        gameState->SetCursorMode(2);
        break;
    case 2:
        // With no attack target a key or mouse button sends nothing, while a bar click still sends
        // the item with target 0.
        if (const uint32_t target = gameState->GetAttackTarget(); target != 0 || fromBar)
            net.SendUseItemOnCreature(h.item, target);
        break;
    case 8:
        // Only a key or mouse button sends the hotkey form; a bar click goes on to the plain use
        // by id below.
        if (!fromBar) {
            net.SendUseHotkeyItem(h.item);
            break;
        }
        [[fallthrough]];
    default: net.SendUseItemById(h.item); break;
    }
}

// Sends the spell at once or, for a crosshair spell, only sets up the aiming. A spell the table
// does not know does nothing. The pinned slot is tested first, so it outranks both the crosshair
// and the attack target.
void MainWindow::CastHotkeySpell(const Hotkey &h)
{
    if (!SpellTable::Instance().FindSpell(h.spell))
        return;
    GameConnection &net = GameConnection::Instance();
    // Positions count from 1 and 0 means no slot, so position 3 reads pinned slot 2.
    if (h.position > 0 && (h.usage == 4 || h.usage == 2)) {
        // On the creature pinned in that battle-list slot, when it is known.
        const uint32_t id = gameState->GetPinnedCreature(uint32_t(h.position - 1));
        // When the creature is not known, nothing is sent. The branch is already chosen, so there
        // is no falling back to the crosshair.
        if (const std::shared_ptr<Creature> c = gameState->FindCreature(id))
            net.SendCastSpell(h.spell, h.spellLevel, h.usage, c->GetId(), c->GetPosition());
    } else if (h.usage == 4) {
        // Nothing is sent here. Mode, id and level are kept together for the click that picks the
        // target.
        pendingUseMode = 2;
        pendingUseId = int(h.spell);
        pendingSpellLevel = h.spellLevel;
        gotoMapMode = false;
        gameState->SetCursorMode(2);
    } else if (h.usage == 2) {
        net.SendCastSpell(h.spell, h.spellLevel, h.usage, gameState->GetAttackTarget(), kNoPosition);
    } else if (h.usage == 1) {
        // Cast at the player's own position with creature id 0; without a local player nothing is
        // sent.
        if (const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer())
            net.SendCastSpell(h.spell, h.spellLevel, h.usage, 0, player->GetPosition());
    }
}

// An item takes precedence over a spell and is used at once, whatever smartCast says; only a spell
// can wait for the release.
void MainWindow::UseHotkey(const std::shared_ptr<Hotkey> &h, bool smartCast)
{
    if (!h || !gameState)
        return;
    if (h->item != 0) {
        UseHotkeyItem(*h, false);
        return;
    }
    if (h->spell == 0)
        return;
    // A spell with a pinned slot already has its target and is cast on the press. The others are
    // stored under their binding code, so arming the same binding again replaces the entry and
    // does not queue a second cast.
    if (smartCast && h->position == 0) {
        // Cast when the binding comes up.
        smartCastKeys[h->BindingCode()] = h;
        return;
    }
    CastHotkeySpell(*h);
}

// Never arms SmartCast, because a bar click has no binding whose release could cast the spell. The
// result tells the caller whether the press is used up.
bool MainWindow::ClickHotkey(const std::shared_ptr<Hotkey> &h)
{
    if (!h || !gameState)
        return false;
    if (h->item != 0) {
        UseHotkeyItem(*h, true);
        return true;
    }
    if (h->spell == 0 || !SpellTable::Instance().FindSpell(h->spell))
        return false;
    CastHotkeySpell(*h);
    // A crosshair spell lets the press go on; so does an unknown use mode.
    return h->usage == 2 || h->usage == 1;
}

// The second half of SmartCast: takes the spell that UseHotkey stored under this code and aims it
// by where the cursor is now, without a further click.
void MainWindow::CastPendingHotkey(int code)
{
    const auto it = smartCastKeys.find(code);
    // Usual for an item or a pinned spell, which were used on the press and never armed.
    if (it == smartCastKeys.end())
        return;
    // The pointer is copied before the erase, which destroys the map's own copy.
    const std::shared_ptr<Hotkey> h = it->second;
    smartCastKeys.erase(it);
    if (!h || h->spell == 0 || !gameState || !SpellTable::Instance().FindSpell(h->spell))
        return;
    GameConnection &net = GameConnection::Instance();
    if (h->usage == 4) {
        // Over the map the tile under the cursor is the target, sent with creature id 0. If that
        // cell has no tile nothing is sent, and the highlighted creature is tried only when the
        // cursor is off the map.
        if (cursorOverMap) {
            if (const std::shared_ptr<Tile> tile = GameMap::Instance().GetTileAtScreenCell(hoverCol, hoverRow))
                net.SendCastSpell(h->spell, h->spellLevel, h->usage, 0, tile->GetPosition());
        } else if (const uint32_t id = gameState->GetHighlightedCreature()) {
            if (const std::shared_ptr<Creature> c = gameState->FindCreature(id))
                net.SendCastSpell(h->spell, h->spellLevel, h->usage, c->GetId(), c->GetPosition());
        }
    } else if (h->usage == 2) {
        net.SendCastSpell(h->spell, h->spellLevel, h->usage, gameState->GetAttackTarget(), kNoPosition);
    } else if (h->usage == 1) {
        if (const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer())
            net.SendCastSpell(h->spell, h->spellLevel, h->usage, 0, player->GetPosition());
    }
}

namespace {

// Typing widgets keep their mouse buttons.
bool IsTextInput(const QObject *o)
{
    return qobject_cast<const QLineEdit *>(o) || qobject_cast<const QTextEdit *>(o) ||
           qobject_cast<const QPlainTextEdit *>(o) || qobject_cast<const QAbstractSpinBox *>(o) ||
           qobject_cast<const QComboBox *>(o) || qobject_cast<const QMenu *>(o);
}

} // namespace

// Returns true when the event was consumed. Releases are dealt with before any test of menus or
// game input, so a held record is removed even when input has been shut off since the press.
bool MainWindow::HandleMouse(QObject *obj, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const uint8_t button = Binding::MouseButtonNumber(mouse->button());
    if (button == 0)
        return false;

    if (type == QEvent::MouseButtonRelease) {
        // A button without a record had its press passed on, so its release is passed on too.
        const auto it = heldMouseButtons.find(button);
        if (it == heldMouseButtons.end())
            return false;
        // Copied, because the record is still read after its entry is erased.
        const HeldMouseButton held = it->second;
        heldMouseButtons.erase(it);
        // Actions below 8 are walking, so letting go also drops the step still queued.
        if (held.action < 8)
            PlayerSession::Instance().queuedStep = 0;
        if (held.hotkey) {
            // Brought up to date first, since CastPendingHotkey aims by the hovered cell.
            UpdateHoverCell(mouse->globalPos());
            const int code = held.hotkey->BindingCode();
            // The set and the SmartCast setting must still be those of the press. Pressed in set 2
            // and released in set 3, the spell is disarmed uncast.
            if (CanUseGameInput() && held.set == gameState->hotkeys.current &&
                bool(held.smartCast) == gameState->settings.smartCast)
                CastPendingHotkey(code);
            else
                smartCastKeys.erase(code);
        }
        return true;
    }

    const auto it = heldMouseButtons.find(button);
    if (it != heldMouseButtons.end()) {
        // A further press or double click of a button still on record is swallowed without running
        // its binding again. A record with neither hotkey nor action, as RepeatHeldMouseButtons
        // leaves after a set change, is removed and the press treated as new.
        if (it->second.hotkey || it->second.action != 255)
            return true;
        heldMouseButtons.erase(it);
    }
    const Qt::KeyboardModifiers mods = mouse->modifiers();
    const bool control = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier, alt = mods & Qt::AltModifier;
    std::shared_ptr<Hotkey> h;
    int a = 255;
    if (gameState) {
        h = gameState->hotkeys.FindByMouseButton(button, control, shift, alt);
        a = gameState->options.FindMouseShortcutAction(button, control, shift, alt);
    }
    const dlg_option_menu *menu = m_windows->optionMenuWindow;
    const dlg_menu_context *context = m_windows->contextMenu;
    // Only a bound button is swallowed while a menu or popup is open; an unbound one goes on to
    // the widgets.
    if ((h || a != 255) && ((menu && menu->isVisible()) || (context && context->isVisible()) ||
                            QApplication::activePopupWidget())) {
        CancelHeldHotkeys();
        return true;
    }
    if (!CanUseGameInput())
        return false;
    // Only the main window's own widgets, never a floating game window.
    if (!obj || !obj->isWidgetType() || static_cast<QWidget *>(obj)->window() != this)
        return false;
    // The parents are searched as well, because the mouse event often reaches an inner widget,
    // such as the viewport of a text edit.
    for (const QObject *o = obj; o && o != this; o = o->parent())
        if (IsTextInput(o))
            return false;

    // Keeps the set and setting of the press, against which the release and every repeat are
    // compared.
    HeldMouseButton record;
    record.set = gameState->hotkeys.current;
    record.smartCast = gameState->settings.smartCast;
    // A shortcut wins over a hotkey on the same button. The record is stored whatever
    // RunShortcutAction returns, so the release of a step refused as too early is still consumed.
    if (a != 255) {
        record.action = a;
        heldMouseButtons[button] = record;
        RunShortcutAction(a, 100, 0);
        return true;
    }
    // An empty hotkey claims nothing, and the press goes on.
    if (h && !h->IsEmpty()) {
        record.hotkey = h;
        record.nextMs = Clock::SteadyMs() + kHotkeyRepeatMs;
        heldMouseButtons[button] = record;
        UpdateHoverCell(mouse->globalPos());
        UseHotkey(h, gameState->settings.smartCast);
        nextHotkeyTime = Clock::SteadyMs() + kHotkeyRepeatMs;
        return true;
    }
    return false;
}

// Repeats walking and hotkeys for the buttons still held. Other shortcut actions run once per
// press and are passed over here.
void MainWindow::RepeatHeldMouseButtons()
{
    if (!CanUseGameInput()) {
        CancelHeldHotkeys();
        return;
    }
    const int64_t now = Clock::SteadyMs();
    for (auto &entry : heldMouseButtons) {
        HeldMouseButton &r = entry.second;
        // Calling this often does not speed up walking: nextWalkTime refuses the steps that come
        // too early.
        if (r.action != 255 && r.action < 8)
            RunShortcutAction(r.action, 100, 0);
        if (!r.hotkey)
            continue;
        // Only the hotkey is cleared. Erasing the entry would break the loop over the map, and the
        // record is still needed to consume the release.
        if (r.set != gameState->hotkeys.current || bool(r.smartCast) != gameState->settings.smartCast) {
            smartCastKeys.erase(r.hotkey->BindingCode());
            r.hotkey.reset();
            continue;
        }
        // This one is armed and waits for the release, so it must not be cast by repetition.
        if (r.smartCast && r.hotkey->spell != 0 && r.hotkey->position == 0)
            continue;
        // Both times must have come. If one button fires at 1000, another due at 1020 waits until
        // 1050. As now is read once before the loop, a single call uses at most one hotkey.
        if (now >= r.nextMs && now >= nextHotkeyTime) {
            UseHotkey(r.hotkey, false);
            r.nextMs = Clock::SteadyMs() + kHotkeyRepeatMs;
            nextHotkeyTime = r.nextMs;
        }
    }
}

// ---------------------------------------------------------------- tooltips

void MainWindow::ShowItemTooltip(const QPoint &anchor, int owner, const std::shared_ptr<Item> &item)
{
    // The three requests share owner, anchor and change flag, so the latest replaces the one
    // before. All three are set even when there is no tooltip window to take the contents.
    tooltipOwner = owner;
    tooltipAnchor = anchor;
    if (dlg_tooltip_game *tooltip = m_windows->tooltipWindow)
        tooltip->SetItem(item);
    tooltipChanged = true;
}

void MainWindow::ShowHotkeyTooltip(const QPoint &anchor, int owner, uint32_t spellId, uint8_t level)
{
    // Shows a spell by id and level; the request itself is recorded as for an item.
    tooltipOwner = owner;
    tooltipAnchor = anchor;
    if (dlg_tooltip_game *tooltip = m_windows->tooltipWindow)
        tooltip->SetSpell(int32_t(spellId), level);
    tooltipChanged = true;
}

void MainWindow::ShowTextTooltip(const QPoint &anchor, int owner, const QString &text)
{
    tooltipOwner = owner;
    tooltipAnchor = anchor;
    if (dlg_tooltip_game *tooltip = m_windows->tooltipWindow)
        tooltip->SetText(text);
    tooltipChanged = true;
}
