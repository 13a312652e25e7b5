// Held keys and keyboard walking: the event filter records the keys; once
// per pass of the main loop the held keys become steps, turns, Escape and
// Enter, shortcut actions and hotkey use. One walk request is on its way at
// a time; a step asked for meanwhile waits for the server's answer.
#include "ui/main/MainWindow.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "platform/HeldKeys.h"
#include "platform/VirtualKeys.h"
#include "settings/HotkeySets.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/main/WindowManager.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Pathfinder.h"
#include "world/Tile.h"

#include <algorithm>

namespace {

constexpr int kLastVirtualKey = 232;
constexpr int kHotkeyRepeatMs = 50;

std::vector<MainWindow::KeyPress>::iterator FindKey(std::vector<MainWindow::KeyPress> &keys, int v)
{
    return std::find_if(keys.begin(), keys.end(), [v](const MainWindow::KeyPress &k) { return k.key == v; });
}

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
    // Down again before the poll: its release is no longer due.
    if (const auto tap = FindKey(tappedKeys, v); tap != tappedKeys.end())
        tappedKeys.erase(tap);
    if (std::find(pressedKeys.begin(), pressedKeys.end(), v) != pressedKeys.end())
        return;
    pressedKeys.insert(pressedKeys.begin(), v);
    unseenKeys.push_back({v, HeldKeys::Instance().Modifiers()});
}

void MainWindow::RemovePressedKey(int v, bool isRepeat)
{
    if (!InRange(v))
        return;
    // No poll has seen it: the next one acts on it first.
    if (const auto unseen = FindKey(unseenKeys, v); unseen != unseenKeys.end()) {
        tappedKeys.push_back(*unseen);
        unseenKeys.erase(unseen);
        return;
    }
    const auto it = std::find(pressedKeys.begin(), pressedKeys.end(), v);
    if (it != pressedKeys.end())
        pressedKeys.erase(it);
    if (gameState && gameState->settings.smartCast && !isRepeat)
        CastPendingHotkey(VirtualKeys::KeyCode(v));
}

void MainWindow::SpendPressedKey(int v)
{
    RemovePressedKey(v, true);
    IgnoreRepeatsOf(v);
}

void MainWindow::IgnoreRepeatsOf(int v)
{
    if (InRange(v) && std::find(spentKeys.begin(), spentKeys.end(), v) == spentKeys.end())
        spentKeys.push_back(v);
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
    unseenKeys.clear();
    pacedKeys.clear();
    const std::vector<int> seen = ActOnPressedKeys();
    // The taps looked at, their releases come now; one tapped as well, but
    // behind the key that acted or before its hotkey was due, acts in the
    // next pass.
    std::vector<KeyPress> taps;
    taps.swap(tappedKeys);
    for (const KeyPress &tap : taps) {
        if (std::find(seen.begin(), seen.end(), tap.key) != seen.end() &&
            std::find(pacedKeys.begin(), pacedKeys.end(), tap.key) == pacedKeys.end())
            RemovePressedKey(tap.key, false);
        else
            tappedKeys.push_back(tap);
    }
}

std::vector<int> MainWindow::ActOnPressedKeys()
{
    if (pressedKeys.empty()) {
        keyRepeatDelay = 100;
        return {};
    }
    const int delay = NextKeyRepeatDelay();
    ForgetReleasedKeys();
    // A copy: the steps below take keys off the list.
    std::vector<int> keys = pressedKeys;
    const Qt::KeyboardModifiers mods = HeldKeys::Instance().Modifiers();
    if (!mods && StepDiagonally(delay))
        return keys;
    for (size_t i = 0; i < keys.size(); ++i) {
        // A tap, with Control perhaps let go by now, as it was pressed.
        const auto tap = FindKey(tappedKeys, keys[i]);
        if (ActOnHeldKey(keys[i], tap != tappedKeys.end() ? tap->modifiers : mods, delay)) {
            keys.resize(i + 1);
            break;
        }
    }
    return keys;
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

// Keys released while another window had the keyboard; a tap stays for
// this poll.
void MainWindow::ForgetReleasedKeys()
{
    const HeldKeys &held = HeldKeys::Instance();
    const auto released = [&](int v) {
        return !held.IsDown(v) && FindKey(tappedKeys, v) == tappedKeys.end();
    };
    pressedKeys.erase(std::remove_if(pressedKeys.begin(), pressedKeys.end(), released), pressedKeys.end());
}

bool MainWindow::StepDiagonally(int delay)
{
    if (pressedKeys.size() != 2 || Clock::SteadyMs() <= nextWalkTime)
        return false;
    const OptionsFile &options = gameState->options;
    const int c1 = VirtualKeys::TableEntry(pressedKeys[0]);
    const int c2 = VirtualKeys::TableEntry(pressedKeys[1]);
    const uint8_t step = DiagonalOf(c1, options.FindShortcutAction(c1, false, false, false), c2,
                                    options.FindShortcutAction(c2, false, false, false));
    if (!step)
        return false;
    nextWalkTime = Clock::SteadyMs() + delay;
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
    if (!step || Clock::SteadyMs() <= nextWalkTime)
        return false;
    nextWalkTime = Clock::SteadyMs() + delay;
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
    SpendPressedKey(virtualKey);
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
    SpendPressedKey(virtualKey);
}

// Control with an arrow key, or with a walk binding's key, turns.
bool MainWindow::TurnWithKey(int code, int delay)
{
    if (Clock::SteadyMs() <= nextWalkTime)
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
    nextWalkTime = Clock::SteadyMs() + delay;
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
    if (Clock::SteadyMs() <= nextHotkeyTime) {
        if (gameState->hotkeys.FindByKey(code, control, shift, alt))
            pacedKeys.push_back(virtualKey);
        return false;
    }
    nextHotkeyTime = Clock::SteadyMs() + kHotkeyRepeatMs;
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
        if (dir != player->GetDirection() && Clock::SteadyMs() <= nextWalkTime)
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
    // The next frame would find no slide either; a click before it must not
    // shift the grid it finds the cell on by the step just cut off.
    walkOffsetX = 0;
    walkOffsetY = 0;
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
