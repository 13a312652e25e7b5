// The main window's input services: game input on and off, held keys and
// held mouse bindings forgotten, the walking direction of the held keys,
// sending a walk, the cell under the cursor, target cycling and the bag and
// loot shortcuts.
#include "ui/main/MainWindow.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Container.h"
#include "net/GameConnection.h"
#include "platform/HeldKeys.h"
#include "platform/VirtualKeys.h"
#include "settings/HotkeySets.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/settings/dlg_option_menu.h"
#include "ui/dialogs/settings/dlg_options.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/main/WindowManager.h"
#include "world/Creature.h"
#include "world/Direction.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QApplication>
#include <algorithm>

// Drops whatever was held or pending, so that a key or mouse button pressed before the game took
// input does not act as a held one afterwards. The input state is updated last, once the flag and
// the cleared sets are in place.
void MainWindow::EnableGameInput()
{
    gameInputEnabled = true;
    ReleaseAllKeys();
    // Releasing the keys erases only the smart casts bound to held mouse buttons; this empties the
    // rest too.
    smartCastKeys.clear();
    if (pendingUseMode != 0 || gotoMapMode)
        CancelMapTarget();
    m_windows->UpdateInputState();
}

void MainWindow::LeaveGameInput()
{
    gameInputEnabled = false;
    m_windows->ClearWindowRegistry();
    ReleaseAllKeys();
    smartCastKeys.clear();
    // A path clicked in the world left is done with: a "walk stopped" of the
    // next session would plan it again, to the last stay's destination.
    autoWalkActive = false;
    // Only a pending choice is cancelled: CancelMapTarget also sets the cursor mode, which is
    // otherwise left alone here.
    if (pendingUseMode != 0 || gotoMapMode)
        CancelMapTarget();
    m_windows->UpdateInputState();
}

// The pending use, its spell level and the go-to mode are cleared together, so no later click can
// combine a new choice with a leftover of the old one. Without a game state the fields are still
// cleared, and only the cursor mode is skipped.
void MainWindow::CancelMapTarget()
{
    pendingUseMode = 0;
    pendingUseId = 0;
    pendingSpellLevel = 0;
    gotoMapMode = false;
    if (gameState)
        gameState->SetCursorMode(1);
}

// Once pressedKeys is empty, GetHeldWalkDirection answers 0 until a key is recorded again, even if
// the key is physically still down.
void MainWindow::ReleaseAllKeys()
{
    pressedKeys.clear();
    unseenKeys.clear();
    tappedKeys.clear();
    CancelHeldHotkeys();
}

// The entries stay in heldMouseButtons but are emptied: no hotkey, and action 255, which lies
// outside the walking actions 0 to 7. If one of them was a walking action, the queued step goes
// too, or the character would take one more step after the release.
void MainWindow::CancelHeldHotkeys()
{
    bool walked = false;
    for (auto &entry : heldMouseButtons) {
        HeldMouseButton &held = entry.second;
        if (held.action < 8)
            walked = true;
        // The binding code is the key into smartCastKeys, so the entry must be erased before the
        // hotkey pointer is reset below.
        if (held.hotkey)
            smartCastKeys.erase(held.hotkey->BindingCode());
        held.hotkey.reset();
        held.action = 255;
    }
    if (walked)
        PlayerSession::Instance().queuedStep = 0;
}

// Every condition must hold at the moment of the call; nothing is cached. A missing chat window
// blocks input just as a chat in a state other than 0 does, while a missing option or context menu
// does not.
bool MainWindow::CanUseGameInput() const
{
    if (!gameState || !gameInputEnabled || !m_windows->GameKeysAllowed() || m_windows->WindowHoldsKeyboard())
        return false;
    if (!m_windows->chatWindow || m_windows->chatWindow->GetInputState() != 0)
        return false;
    if (m_windows->optionMenuWindow && m_windows->optionMenuWindow->isVisible())
        return false;
    // The context menu is a tool window, not a popup.
    if (m_windows->contextMenu && m_windows->contextMenu->isVisible())
        return false;
    if (QApplication::activePopupWidget())
        return false;
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// Merges all held keys into one step, or 0 for none. Straight keys combine, so Up with Right gives
// NorthEast, and they take precedence over a diagonal key such as Home.
uint8_t MainWindow::GetHeldWalkDirection() const
{
    if (!gameState || pressedKeys.empty())
        return 0;
    const HeldKeys &held = HeldKeys::Instance();
    if (held.Modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
        return 0;
    bool north = false, east = false, south = false, west = false;
    uint8_t diagonal = 0;
    for (const int v : pressedKeys) {
        // A recorded key may have gone up in the meantime; HeldKeys decides whether it still
        // counts.
        if (!held.IsDown(v))
            continue;
        const int code = VirtualKeys::KeyCode(v);
        uint8_t d = 0;
        switch (code) {
        case Qt::Key_Up: d = Direction::North; break;
        case Qt::Key_Right: d = Direction::East; break;
        case Qt::Key_Down: d = Direction::South; break;
        case Qt::Key_Left: d = Direction::West; break;
        case Qt::Key_Home: d = Direction::NorthWest; break;
        case Qt::Key_PageUp: d = Direction::NorthEast; break;
        case Qt::Key_End: d = Direction::SouthWest; break;
        case Qt::Key_PageDown: d = Direction::SouthEast; break;
        default: {
            // The first eight actions are the steps, in direction order.
            const uint8_t action = gameState->options.FindShortcutAction(code, false, false, false);
            // Directions are numbered from 1, so action 0 becomes 1 and action 7 becomes 8. Any
            // higher action leaves d at 0, which is no step.
            if (action < 8)
                d = uint8_t(action + 1);
        }
        }
        switch (d) {
        case Direction::North: north = true; break;
        case Direction::East: east = true; break;
        case Direction::South: south = true; break;
        case Direction::West: west = true; break;
        case Direction::None: break;
        default:
            if (!diagonal)
                diagonal = d;
        }
    }
    // The order settles contradictory keys: Up, Down and Right together give NorthEast, Up and
    // Down alone give North, Left and Right alone give East.
    if (north && east)
        return Direction::NorthEast;
    if (north && west)
        return Direction::NorthWest;
    if (south && east)
        return Direction::SouthEast;
    if (south && west)
        return Direction::SouthWest;
    if (north)
        return Direction::North;
    if (east)
        return Direction::East;
    if (south)
        return Direction::South;
    if (west)
        return Direction::West;
    return diagonal;
}

// Sends a path unless a walk is already under way. In that case a single step replaces any step
// queued before it, and a longer path is dropped.
void MainWindow::SendWalkPath(const std::vector<uint8_t> &path)
{
    PlayerSession &session = PlayerSession::Instance();
    const std::shared_ptr<Creature> player = session.GetLocalPlayer();
    if (path.empty() || !player)
        return;
    if (session.walking) {
        // One request at a time: a single step waits for the answer.
        if (path.size() == 1)
            session.queuedStep = path.front();
        return;
    }
    // Only a single step is checked against the player's health and the neighbouring tile, where a
    // tile that is not known refuses it as well. Longer paths go out as the caller planned them.
    if (path.size() == 1) {
        const uint8_t d = path.front();
        if (!Direction::IsStep(d) || player->GetHealthPercent() == 0)
            return;
        const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(Direction::Step(player->GetPosition(), d), false);
        if (!tile || !tile->IsWalkable(false, true))
            return;
    }
    // An older queued step must not follow the new walk, and walking is set before sending so that
    // the next call queues instead of sending. autoWalkActive is cleared here, so a caller that
    // wants it on has to set it after this returns.
    session.queuedStep = 0;
    session.walking = 1;
    autoWalkActive = false;
    GameConnection::Instance().SendWalk(path);
}

// On false, column and row keep their values. There is no upper limit here, so callers test the
// view's rectangle themselves.
bool MainWindow::CellAt(const QPoint &p, int &column, int &row) const
{
    // The step's shift is in the scene's cells of 64 pixels, which the view
    // draws tileSize wide: compared in those units, the point finds the cell
    // drawn under it. Truncating division would put a point left of or
    // above the grid into the edge cell; such a point is on no cell.
    if (tileSize <= 0)
        return false;
    // With tileSize 32 and no shift, a point at 70 gives 4480, and 4480 / 2048 is column 2. With
    // walkOffsetX at -64 it gives 6528, which is column 3.
    const int x = p.x() * 64 - walkOffsetX * tileSize;
    const int y = p.y() * 64 - walkOffsetY * tileSize;
    if (x < 0 || y < 0)
        return false;
    column = x / (64 * tileSize);
    row = y / (64 * tileSize);
    return true;
}

// The cell is written even when the answer is false; it is then the last one hovered, so check the
// result before using it.
bool MainWindow::GetHoveredCell(int &column, int &row) const
{
    column = hoverCol;
    row = hoverRow;
    return cursorOverMap;
}

// Entries whose hotkey is null are skipped, so the list can be shorter than smartCastKeys.
std::vector<GameViewHost::SmartCast> MainWindow::GetSmartCastHotkeys() const
{
    std::vector<SmartCast> out;
    out.reserve(smartCastKeys.size());
    for (const auto &entry : smartCastKeys)
        if (const Hotkey *h = entry.second.get())
            out.push_back(SmartCast{h->spell, h->spellLevel, h->usage});
    return out;
}

// When the pointer leaves the map only cursorOverMap changes, and the last cell is kept.
// lastHoverCol and lastHoverRow are left alone, because UpdateHoveredCreature compares with them
// to notice a new cell.
void MainWindow::UpdateHoverCell(const QPoint &globalPos)
{
    const QPoint p = wgt_game->mapFromGlobal(globalPos);
    int column = 0, row = 0;
    cursorOverMap = wgt_game->rect().contains(p) && CellAt(p, column, row);
    if (cursorOverMap) {
        hoverCol = column;
        hoverRow = row;
    }
}

void MainWindow::UpdateHoveredCreature(const QPoint &globalPos)
{
    const QPoint p = wgt_game->mapFromGlobal(globalPos);
    int column = 0, row = 0;
    if (!wgt_game->rect().contains(p) || !CellAt(p, column, row))
        return;
    // Stored even when the cell stays the same: FollowHoveredCreature looks again at exactly this
    // point, and a shift of the scene can move it into another cell.
    hoverPointer = globalPos;
    if (column == lastHoverCol && row == lastHoverRow)
        return;
    HighlightTopCreature(column, row);
}

// UpdateFrame calls this after it has set the walk offsets, which CellAt reads. Unlike
// UpdateHoveredCreature it does not stop at an unchanged cell, since the creature on that cell may
// have changed.
void MainWindow::FollowHoveredCreature()
{
    // Steps, teleports and creatures walking move other things under a
    // pointer that does not move: the highlight names what is under it now,
    // as a click would find it.
    if (!cursorOverMap || lastHoverCol < 0)
        return;
    const QPoint p = wgt_game->mapFromGlobal(hoverPointer);
    int column = 0, row = 0;
    if (wgt_game->rect().contains(p) && CellAt(p, column, row))
        HighlightTopCreature(column, row);
}

// The cell is recorded first, even if no tile is found there; the highlight then stays as it was.
// If the player's own character is on top, the highlight is cleared with 0, whoever else stands on
// that tile.
void MainWindow::HighlightTopCreature(int column, int row)
{
    lastHoverCol = hoverCol = column;
    lastHoverRow = hoverRow = row;
    const std::shared_ptr<Tile> tile = GameMap::Instance().GetTileAtScreenCell(column, row);
    if (!tile || !gameState)
        return;
    const std::shared_ptr<Creature> top = tile->GetTopCreature();
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    const bool other = top && !(player && player->GetId() == top->GetId());
    gameState->SetHighlightedCreature(other ? top->GetId() : 0);
}

namespace {

// The monsters of the battle list that may be attacked, in its order.
std::vector<uint32_t> MonsterCandidates(const GameState &state)
{
    std::vector<uint32_t> ids;
    for (const auto &c : state.BuildBattleList())
        if (c && c->GetKind() == 'M' && c->IsInteractive())
            ids.push_back(c->GetId());
    return ids;
}

// An id of 0 means nothing to choose. Choosing the current target again does nothing at all, so
// following is not started for it either.
void ChooseTarget(GameState &state, uint32_t chosen)
{
    if (chosen == 0 || chosen == state.GetAttackTarget())
        return;
    state.SetAttackTarget(chosen, false, true);
    if (state.settings.battleFollow)
        state.SetFollowTarget(chosen, false, true);
}

} // namespace

// Steps forward and wraps around: with 5, 8 and 9 in the list, 8 leads to 9 and 9 to 5. Without a
// target, or with one no longer in the list, it starts at 5.
void MainWindow::TargetNextMonster()
{
    if (!gameState)
        return;
    const std::vector<uint32_t> ids = MonsterCandidates(*gameState);
    if (ids.empty())
        return;
    uint32_t chosen = ids.front();
    const uint32_t a = gameState->GetAttackTarget();
    const auto it = std::find(ids.begin(), ids.end(), a);
    if (a != 0 && it != ids.end() && it + 1 != ids.end())
        chosen = *(it + 1);
    ChooseTarget(*gameState, chosen);
}

void MainWindow::TargetPreviousMonster()
{
    if (!gameState)
        return;
    const std::vector<uint32_t> ids = MonsterCandidates(*gameState);
    if (ids.empty())
        return;
    // The last monster is the default, for wrapping back from the first as well as for having no
    // listed target: with 5, 8 and 9, both cases choose 9.
    uint32_t chosen = ids.back();
    const uint32_t a = gameState->GetAttackTarget();
    const auto it = std::find(ids.begin(), ids.end(), a);
    if (a != 0 && it != ids.end() && it != ids.begin())
        chosen = *(it - 1);
    ChooseTarget(*gameState, chosen);
}

void MainWindow::TargetFirstMonster()
{
    if (!gameState)
        return;
    const std::vector<uint32_t> ids = MonsterCandidates(*gameState);
    // An empty list passes 0, which ChooseTarget ignores, so the current target is kept.
    ChooseTarget(*gameState, ids.empty() ? 0 : ids.front());
}

// An open corpse window takes precedence: its loot is requested and it is hidden at once, without
// waiting for an answer. Only otherwise does the action go to the tile the player stands on.
void MainWindow::TakeAllOrActOnOwnTile()
{
    if (m_windows->corpseWindow && m_windows->corpseWindow->isVisible()) {
        GameConnection::Instance().SendLootTakeAll();
        m_windows->corpseWindow->hide();
        return;
    }
    if (const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer())
        GameConnection::Instance().SendMapPositionAction(player->GetPosition());
}

// Only sends the request that reverses the container's present state; the container itself is not
// changed here. A location without a container is ignored.
void MainWindow::ToggleContainer(uint8_t location)
{
    if (!gameState)
        return;
    const std::shared_ptr<Container> container = gameState->GetContainer(location);
    if (!container)
        return;
    if (container->IsOpen())
        GameConnection::Instance().SendCloseContainer(location);
    else
        GameConnection::Instance().SendOpenContainer(location);
}

bool MainWindow::IsOptionsVisible() const { return m_windows->optionsWindow && m_windows->optionsWindow->isVisible(); }
