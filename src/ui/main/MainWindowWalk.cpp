// Held keys and keyboard walking: the event filter records the keys; once
// per pass of the main loop the held keys become steps, turns, Escape and
// Enter, shortcut actions and hotkey use. One walk request is on its way at
// a time; a step asked for meanwhile waits for the server's answer.
#include "ui/main/MainWindow.h"

#include "core/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/SpellTable.h"
#include "net/GameConnection.h"
#include "platform/HeldKeys.h"
#include "platform/VirtualKeys.h"
#include "settings/HotkeySets.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/settings/dlg_option_menu.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/main/WindowManager.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Pathfinder.h"
#include "world/Tile.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

namespace {

constexpr int kLastVirtualKey = 232;
constexpr int kHotkeyRepeatMs = 50;
const Position kNoPosition(2048, 2048, 15);

bool InRange(int v) { return v >= 0 && v <= kLastVirtualKey; }

bool IsReturn(int code) { return code == Qt::Key_Return || code == Qt::Key_Enter; }

// The step of the arrow and block keys, 0 for any other key.
uint8_t KeyStep(int code)
{
    switch (code) {
    case Qt::Key_Up: return 1;
    case Qt::Key_Right: return 2;
    case Qt::Key_Down: return 3;
    case Qt::Key_Left: return 4;
    case Qt::Key_End: return 5;
    case Qt::Key_PageDown: return 6;
    case Qt::Key_Home: return 7;
    case Qt::Key_PageUp: return 8;
    default: return 0;
    }
}

// Two held keys (by key code or walk action) that make a diagonal step.
uint8_t DiagonalOf(int c1, int a1, int c2, int a2)
{
    struct Row
    {
        int keyA, keyB, actionA, actionB;
        uint8_t step;
    };
    static const Row rows[] = {{Qt::Key_Right, Qt::Key_Up, 1, 0, 8},
                               {Qt::Key_Right, Qt::Key_Down, 1, 2, 6},
                               {Qt::Key_Left, Qt::Key_Up, 3, 0, 7},
                               {Qt::Key_Left, Qt::Key_Down, 3, 2, 5}};
    for (const Row &r : rows) {
        const bool keys = (c1 == r.keyA && c2 == r.keyB) || (c1 == r.keyB && c2 == r.keyA);
        const bool actions = (a1 == r.actionA && a2 == r.actionB) || (a1 == r.actionB && a2 == r.actionA);
        if (keys || actions)
            return r.step;
    }
    return 0;
}

} // namespace

bool MainWindow::IsChatLineOpen() const
{
    const dlg_chat *chat = m_windows->chatWindow;
    return chat && chat->GetInputState() != 0;
}

void MainWindow::AddPressedKey(int v)
{
    if (!InRange(v))
        return;
    // While the player types, only Return reaches the game.
    if (IsChatLineOpen() && !IsReturn(VirtualKeys::KeyCode(v)))
        return;
    if (std::find(pressedKeys.begin(), pressedKeys.end(), v) != pressedKeys.end())
        return;
    pressedKeys.insert(pressedKeys.begin(), v);
}

void MainWindow::RemovePressedKey(int v, bool isRepeat)
{
    if (!InRange(v))
        return;
    const auto it = std::find(pressedKeys.begin(), pressedKeys.end(), v);
    if (it != pressedKeys.end())
        pressedKeys.erase(it);
    if (gameState && gameState->settings.smartCast && !isRepeat)
        CastPendingHotkey(VirtualKeys::KeyCode(v));
}

void MainWindow::PollHeldKeys()
{
    RepeatHeldMouseButtons();
    if (!gameState || !m_windows->GameKeysAllowed() || m_windows->WindowHoldsKeyboard()) {
        ReleaseAllKeys();
        smartCastKeys.clear();
        keyRepeatDelay = 100;
        return;
    }
    if (pressedKeys.empty()) {
        keyRepeatDelay = 100;
        return;
    }
    const int delay = NextKeyRepeatDelay();
    ForgetReleasedKeys();
    const Qt::KeyboardModifiers mods =
        HeldKeys::Instance().Modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (!mods && StepDiagonally(delay))
        return;
    // A copy: the steps below take keys off the list.
    const std::vector<int> keys = pressedKeys;
    for (const int key : keys) {
        if (ActOnHeldKey(key, mods, delay))
            return;
    }
}

// A key held down repeats after 200 ms, then every 80 ms.
int MainWindow::NextKeyRepeatDelay()
{
    if (keyRepeatDelay == 100)
        keyRepeatDelay = 200;
    else if (keyRepeatDelay == 200)
        keyRepeatDelay = 80;
    return keyRepeatDelay;
}

// Keys released while another window had the keyboard.
void MainWindow::ForgetReleasedKeys()
{
    const HeldKeys &held = HeldKeys::Instance();
    pressedKeys.erase(std::remove_if(pressedKeys.begin(), pressedKeys.end(), [&](int v) { return !held.IsDown(v); }),
                      pressedKeys.end());
}

bool MainWindow::StepDiagonally(int delay)
{
    if (pressedKeys.size() != 2 || Clock::NowMs() <= nextWalkTime)
        return false;
    const OptionsFile &options = gameState->options;
    const int c1 = VirtualKeys::TableEntry(pressedKeys[0]);
    const int c2 = VirtualKeys::TableEntry(pressedKeys[1]);
    const uint8_t step = DiagonalOf(c1, options.FindShortcutAction(c1, false, false, false), c2,
                                    options.FindShortcutAction(c2, false, false, false));
    if (!step)
        return false;
    nextWalkTime = Clock::NowMs() + delay;
    WalkStep(step);
    return true;
}

bool MainWindow::ActOnHeldKey(int virtualKey, Qt::KeyboardModifiers mods, int delay)
{
    const int code = VirtualKeys::KeyCode(virtualKey);
    if (!mods) {
        if (StepWithKey(code, delay))
            return true;
        if (code == Qt::Key_Escape) {
            PressEscape(virtualKey);
            return true;
        }
        if (IsReturn(code)) {
            PressReturn(virtualKey);
            return true;
        }
    }
    if ((mods & Qt::ControlModifier) && TurnWithKey(code, delay))
        return true;
    return UseKeyBinding(virtualKey, code, mods, delay);
}

bool MainWindow::StepWithKey(int code, int delay)
{
    const uint8_t step = KeyStep(code);
    if (!step || Clock::NowMs() <= nextWalkTime)
        return false;
    nextWalkTime = Clock::NowMs() + delay;
    WalkStep(step);
    return true;
}

// Escape closes the loot window, else drops the armed map target, else
// asks the server to stop what the character does.
void MainWindow::PressEscape(int virtualKey)
{
    if (dlg_corpse *loot = m_windows->corpseWindow; loot && loot->isVisible()) {
        loot->hide();
        GameConnection::Instance().SendCloseContainer(7);
        return;
    }
    RemovePressedKey(virtualKey, true);
    if (pendingUseMode == 1)
        CancelMapTarget();
    else
        GameConnection::Instance().SendCancel();
}

// Return opens the chat line, or sends it and closes it again when it was
// opened by Return.
void MainWindow::PressReturn(int virtualKey)
{
    if (dlg_chat *chat = m_windows->chatWindow; chat && chat->isVisible()) {
        if (chat->GetInputState() == 0) {
            chat->SetInputEnabled(2);
        } else {
            chat->SendInputLine();
            if (chat->GetInputState() == 2)
                chat->SetInputEnabled(0);
        }
    }
    RemovePressedKey(virtualKey, true);
}

// Control with an arrow key, or with a walk binding's key, turns.
bool MainWindow::TurnWithKey(int code, int delay)
{
    if (Clock::NowMs() <= nextWalkTime)
        return false;
    const uint8_t a = gameState->options.FindShortcutAction(code, false, false, false);
    uint8_t turn = 0;
    if (code == Qt::Key_Right || a == 1)
        turn = 2;
    else if (code == Qt::Key_Left || a == 3)
        turn = 4;
    else if (code == Qt::Key_Up || a == 0)
        turn = 1;
    else if (code == Qt::Key_Down || a == 2)
        turn = 3;
    if (!turn)
        return false;
    nextWalkTime = Clock::NowMs() + delay;
    GameConnection::Instance().SendTurn(turn);
    return true;
}

// A shortcut action bound to the key, else a hotkey, while no chat line
// takes the keys.
bool MainWindow::UseKeyBinding(int virtualKey, int code, Qt::KeyboardModifiers mods, int delay)
{
    if (IsChatLineOpen())
        return false;
    const bool control = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    if (RunShortcutAction(gameState->options.FindShortcutAction(code, control, shift, alt), delay, virtualKey))
        return true;
    if (Clock::NowMs() <= nextHotkeyTime)
        return false;
    nextHotkeyTime = Clock::NowMs() + kHotkeyRepeatMs;
    const std::shared_ptr<Hotkey> hotkey = gameState->hotkeys.FindByKey(code, control, shift, alt);
    if (!hotkey)
        return false;
    UseHotkey(hotkey, gameState->settings.smartCast);
    return true;
}

void MainWindow::ContinueKeyboardWalk()
{
    PlayerSession &session = PlayerSession::Instance();
    const std::shared_ptr<Creature> player = session.GetLocalPlayer();
    if (!player || session.queuedStep == 0 || session.walking)
        return;
    const uint8_t dir = GetHeldWalkDirection();
    if (dir != 0) {
        session.queuedStep = dir;
        // A change of direction waits for the walk delay.
        if (dir != player->GetDirection() && Clock::NowMs() <= nextWalkTime)
            return;
    }
    const uint8_t step = session.queuedStep;
    session.queuedStep = 0;
    WalkStep(step);
}

void MainWindow::WalkStep(uint8_t direction) { SendWalkPath({direction}); }

void MainWindow::StartWalkAnimation(uint8_t direction, int durationMs)
{
    walkDirection = direction;
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    if (!player) {
        walkAnimationActive = 0;
        return;
    }
    if (durationMs == 0)
        durationMs = player->GetFrameDuration();
    if (durationMs == 0)
        durationMs = player->GetStepDuration();
    walkStepDuration = durationMs;
    walkAnimationActive = 1;
    walkStartMs = Clock::SteadyMs();
}

void MainWindow::StopWalkAnimation()
{
    walkAnimationActive = 0;
    if (const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer())
        SetWalkOrigin(player->GetPosition());
}

void MainWindow::WalkToCell(int column, int row)
{
    PlayerSession &session = PlayerSession::Instance();
    if (!session.GetLocalPlayer() || session.walking)
        return;
    autoWalkActive = false;
    const std::shared_ptr<Tile> tile = GameMap::Instance().GetTileAtScreenCell(column, row);
    if (!tile)
        return;
    autoWalkTarget = tile->GetPosition();
    SendRouteTo(autoWalkTarget);
}

void MainWindow::WalkTo(const Position &target)
{
    PlayerSession &session = PlayerSession::Instance();
    if (!session.GetLocalPlayer() || session.walking)
        return;
    autoWalkTarget = target;
    autoWalkActive = false;
    SendRouteTo(target);
}

void MainWindow::WalkStopped(bool retry)
{
    if (!retry) {
        autoWalkActive = false;
        autoWalkTarget = Position();
    } else if (autoWalkActive) {
        WalkTo(autoWalkTarget);
    }
}

void MainWindow::SendRouteTo(const Position &target)
{
    PlayerSession &session = PlayerSession::Instance();
    const std::shared_ptr<Creature> player = session.GetLocalPlayer();
    Pathfinder finder;
    if (finder.FindPath(player->GetPosition(), target, 10000, Pathfinder::Strict | Pathfinder::Creatures) !=
            Pathfinder::Found ||
        finder.GetRoute().empty())
        return;
    session.queuedStep = 0;
    autoWalkActive = true;
    session.walking = 1;
    GameConnection::Instance().SendWalk(finder.GetRoute());
}

int64_t MainWindow::GetStepElapsedMs() const { return walkAnimationActive ? Clock::SteadyMs() - walkStartMs : 0; }

// ---------------------------------------------------------------- bindings

int MainWindow::TriggerCode(const Hotkey &h)
{
    if (h.mouseButton >= 3 && h.mouseButton <= 5)
        return int(int64_t(h.mouseButton) - 0x80000000LL);
    return h.key;
}

bool MainWindow::RunShortcutAction(int action, int walkDelayMs, int key)
{
    if (action >= 0 && action <= 7) {
        if (Clock::NowMs() <= nextWalkTime)
            return false;
        nextWalkTime = Clock::NowMs() + walkDelayMs;
        WalkStep(uint8_t(action + 1));
        return true;
    }
    if (action == 19)
        return true;
    // The actions the main window itself serves; the window toggles and
    // chat, minimap and hotkey-set actions come with their windows.
    std::function<void()> effect;
    switch (action) {
    case 22: effect = [this] { TargetNextMonster(); }; break;
    case 23: effect = [this] { TakeAllOrActOnOwnTile(); }; break;
    case 24: case 25: case 26: case 27: case 28:
        effect = [this, action] { ToggleContainer(uint8_t(action - 23)); };
        break;
    case 29: effect = [this] { ToggleContainer(0); }; break;
    case 44:
        effect = [this] {
            if (gameState)
                gameState->settings.showFps = !gameState->settings.showFps;
        };
        break;
    case 45:
        effect = [this] {
            if (!gameState)
                return;
            gameState->settings.fullScreen = !gameState->settings.fullScreen;
            ApplyFullScreenMode();
        };
        break;
    case 49: effect = [this] { TargetPreviousMonster(); }; break;
    case 50: effect = [this] { TargetFirstMonster(); }; break;
    case 51: effect = [this] { ShowCursorRing(); }; break;
    default: return false;
    }
    if (key != 0)
        RemovePressedKey(key, true);
    effect();
    return true;
}

void MainWindow::UseHotkey(const std::shared_ptr<Hotkey> &h, bool smartCast)
{
    if (!h || !gameState)
        return;
    GameConnection &net = GameConnection::Instance();
    if (h->item != 0) {
        switch (h->usage) {
        case 4:
            pendingUseMode = 1;
            pendingUseId = int(h->item);
            gameState->dragSource = ItemLocation();
            gameState->dragSource.kind = 6;
            gameState->dragSource.itemType = int32_t(h->item);
            gameState->dragSource.count = 1;
            gameState->SetCursorMode(2);
            break;
        case 2:
            if (const uint32_t target = gameState->GetAttackTarget())
                net.SendUseItemOnCreature(h->item, target);
            break;
        case 8: net.SendUseHotkeyItem(h->item); break;
        default: net.SendUseItemById(h->item); break;
        }
        return;
    }
    if (h->spell == 0)
        return;
    if (smartCast && h->position == 0) {
        smartCastKeys[TriggerCode(*h)] = h;
        return;
    }
    if (!SpellTable::Instance().FindSpell(h->spell))
        return;
    if (h->position > 0 && (h->usage == 4 || h->usage == 2)) {
        const uint32_t id = gameState->GetPinnedCreature(uint32_t(h->position - 1));
        if (const std::shared_ptr<Creature> c = gameState->FindCreature(id))
            net.SendCastSpell(h->spell, h->spellLevel, h->usage, c->GetId(), c->GetPosition());
    } else if (h->usage == 4) {
        pendingUseMode = 2;
        pendingUseId = int(h->spell);
        pendingSpellLevel = h->spellLevel;
        gameState->SetCursorMode(2);
    } else if (h->usage == 2) {
        net.SendCastSpell(h->spell, h->spellLevel, h->usage, gameState->GetAttackTarget(), kNoPosition);
    } else if (h->usage == 1) {
        if (const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer())
            net.SendCastSpell(h->spell, h->spellLevel, h->usage, 0, player->GetPosition());
    }
}

void MainWindow::CastPendingHotkey(int code)
{
    const auto it = smartCastKeys.find(code);
    if (it == smartCastKeys.end())
        return;
    const std::shared_ptr<Hotkey> h = it->second;
    smartCastKeys.erase(it);
    if (!h || h->spell == 0 || !gameState || !SpellTable::Instance().FindSpell(h->spell))
        return;
    GameConnection &net = GameConnection::Instance();
    if (h->usage == 4) {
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

uint8_t ButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::MiddleButton: return 3;
    case Qt::BackButton: return 4;
    case Qt::ForwardButton: return 5;
    default: return 0;
    }
}

// Typing widgets keep their mouse buttons.
bool IsTextInput(const QObject *o)
{
    return qobject_cast<const QLineEdit *>(o) || qobject_cast<const QTextEdit *>(o) ||
           qobject_cast<const QPlainTextEdit *>(o) || qobject_cast<const QAbstractSpinBox *>(o) ||
           qobject_cast<const QComboBox *>(o) || qobject_cast<const QMenu *>(o);
}

} // namespace

bool MainWindow::HandleMouse(QObject *obj, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const uint8_t button = ButtonNumber(mouse->button());
    if (button == 0)
        return false;

    if (type == QEvent::MouseButtonRelease) {
        const auto it = heldMouseButtons.find(button);
        if (it == heldMouseButtons.end())
            return false;
        const HeldMouseButton held = it->second;
        heldMouseButtons.erase(it);
        if (held.action < 8)
            PlayerSession::Instance().queuedStep = 0;
        if (held.hotkey) {
            UpdateHoverCell(mouse->globalPos());
            const int code = TriggerCode(*held.hotkey);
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
    if ((h || a != 255) && ((menu && menu->isVisible()) || QApplication::activePopupWidget())) {
        CancelHeldHotkeys();
        return true;
    }
    if (!CanUseGameInput())
        return false;
    // Only the main window's own widgets, never a floating game window.
    if (!obj || !obj->isWidgetType() || static_cast<QWidget *>(obj)->window() != this)
        return false;
    for (const QObject *o = obj; o && o != this; o = o->parent())
        if (IsTextInput(o))
            return false;

    HeldMouseButton record;
    record.set = gameState->hotkeys.current;
    record.smartCast = gameState->settings.smartCast;
    if (a != 255) {
        record.action = a;
        heldMouseButtons[button] = record;
        RunShortcutAction(a, 100, 0);
        return true;
    }
    if (h && !h->IsEmpty()) {
        record.hotkey = h;
        record.nextMs = Clock::NowMs() + kHotkeyRepeatMs;
        heldMouseButtons[button] = record;
        UpdateHoverCell(mouse->globalPos());
        UseHotkey(h, gameState->settings.smartCast);
        nextHotkeyTime = Clock::NowMs() + kHotkeyRepeatMs;
        return true;
    }
    return false;
}

void MainWindow::RepeatHeldMouseButtons()
{
    if (!CanUseGameInput()) {
        CancelHeldHotkeys();
        return;
    }
    const int64_t now = Clock::NowMs();
    for (auto &entry : heldMouseButtons) {
        HeldMouseButton &r = entry.second;
        if (r.action != 255 && r.action < 8)
            RunShortcutAction(r.action, 100, 0);
        if (!r.hotkey)
            continue;
        if (r.set != gameState->hotkeys.current || bool(r.smartCast) != gameState->settings.smartCast) {
            smartCastKeys.erase(TriggerCode(*r.hotkey));
            r.hotkey.reset();
            continue;
        }
        if (r.smartCast && r.hotkey->spell != 0 && r.hotkey->position == 0)
            continue;
        if (now >= r.nextMs && now >= nextHotkeyTime) {
            UseHotkey(r.hotkey, false);
            r.nextMs = Clock::NowMs() + kHotkeyRepeatMs;
            nextHotkeyTime = r.nextMs;
        }
    }
}
