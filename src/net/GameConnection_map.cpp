// Map, tiles and items.
#include "net/GameConnection.h"

#include "core/Clock.h"
#include "core/GameScreenItem.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/PlayerTimerBar.h"
#include "core/TileItemHighLight.h"
#include "data/GemData.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "net/InvalidPacket.h"
#include "ui/main/MainWindow.h"
#include "ui/dialogs/houses/dlg_house.h"
#include "ui/dialogs/houses/dlg_house_manage.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"
#include "world/WorldContext.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint8_t kFullDescription = 0;
constexpr std::uint8_t kDerivedStep = 255;
constexpr int kGroundFloor = 7;
constexpr int kDeepestFloor = 14;
constexpr int kPreviewColumns = 31;
constexpr int kPreviewRows = 19;

// The floors a description covers around centre floor z, in wire order.
struct FloorList
{
    int first;
    int last;
    int step;

    template <typename F> void ForEach(F &&f) const
    {
        for (int z = first; step > 0 ? z <= last : z >= last; z += step)
            f(z);
    }
};

FloorList FloorsAround(int z)
{
    if (z <= kGroundFloor)
        return {kGroundFloor, 0, -1};
    return {std::max(z - 2, kGroundFloor), std::min(z + 2, kDeepestFloor), 1};
}

Position At(int x, int y, int z) { return Position(std::uint16_t(x), std::uint16_t(y), std::uint8_t(z)); }

// A value cut short by the end of the message reads as 0.
void ReadAttributes(BinaryData &m, Item &item, bool signedZero)
{
    const std::uint8_t n = m.ReadU8();
    for (std::uint8_t i = 0; i < n; ++i) {
        // Past the end there is no attribute left to give a value of 0.
        if (!m.CanRead(1))
            return;
        const std::uint8_t id = m.ReadU8();
        switch (id) {
        case 0:
            if (signedZero)
                item.SetAttributeI32(id, std::int32_t(m.ReadU32()));
            else
                item.SetAttributeU32(id, m.ReadU32());
            break;
        case 1:
        case 5:
        case 7:
        case 57:
        case 89:
            item.SetAttributeBytes(id, m.ReadString());
            break;
        case 6:
        case 71:
        case 72:
        case 73:
        case 99: {
            const std::uint64_t value = m.ReadU64();
            item.SetAttributeU64(id, value);
            if (id == 72)
                item.SetAttributeU64(105, std::uint64_t(Clock::NowMs()) + value);
            break;
        }
        case 61:
        case 62:
        case 63:
        case 64:
        case 65:
        case 66:
        case 67:
        case 68: {
            GemData gem;
            gem.first = m.ReadU32();
            const std::uint8_t keys = m.ReadU8();
            for (std::uint8_t k = 0; k < keys && m.CanRead(1); ++k) {
                const std::uint8_t key = m.ReadU8();
                gem.values[key] = m.ReadU32();
            }
            item.SetAttributeGem(id, gem);
            break;
        }
        case 101: {
            const std::uint32_t value = m.ReadU32();
            const std::uint32_t ms = m.ReadU32();
            item.SetAttributeU32(45, value);
            item.SetAttributeU64(101, std::uint64_t(Clock::NowMs()) + ms);
            break;
        }
        default:
            item.SetAttributeI32(id, std::int32_t(m.ReadU32()));
            break;
        }
    }
}

// The record after its type id.
std::shared_ptr<Item> ReadItemBody(BinaryData &m, std::uint16_t id, bool signedZero)
{
    const ItemType *type = ItemTypeDatabase::Instance().FindType(id);
    if (!type)
        throw InvalidItemIdPacket();
    const std::uint16_t count = type->stackable ? m.ReadU8() : 1;
    std::shared_ptr<Item> item = CreateItem(id, count);
    if (!item)
        throw InvalidItemIdPacket();
    if (type->typeCode == 'T')
        item->SetLookByte(m.ReadU8());
    ReadAttributes(m, *item, signedZero);
    return item;
}

void ResetWalk(PlayerSession &session)
{
    session.queuedStep = 0;
    session.walking = 0;
}

} // namespace

std::shared_ptr<Item> GameConnection::ReadItem(BinaryData &message)
{
    if (!message.CanRead(2))
        return {};
    const std::uint16_t id = message.ReadU16();
    if (id == 0)
        return {};
    return ReadItemBody(message, id, false);
}

std::shared_ptr<Item> GameConnection::ReadMapItem(BinaryData &message)
{
    const std::uint16_t id = message.ReadU16();
    if (id == 0)
        throw InvalidItemIdPacket();
    return ReadItemBody(message, id, true);
}

void GameConnection::ParseTileDescription(BinaryData &m, const Position &p)
{
    if (!m.CanRead(1))
        throw InvalidPacketCount();
    const std::uint8_t flag = m.ReadU8();
    GameMap &map = GameMap::Instance();
    if (flag == 0) {
        if (const std::shared_ptr<Tile> tile = map.GetTile(p, true)) {
            tile->ClearItems();
            tile->ClearCreatures();
        }
        return;
    }
    std::uint32_t duration = 0;
    std::uint64_t endMs = 0;
    if (flag == 2) {
        duration = m.ReadU32();
        endMs = std::uint64_t(Clock::NowMs()) + m.ReadU32();
    }
    if (!m.CanRead(1))
        throw InvalidPacketCount();
    const std::uint8_t count = m.ReadU8();
    if (count > m.GetRemaining() / 2)
        throw InvalidPacketCount();
    // Read all items before touching the tile: a bad record leaves it as it was.
    std::vector<std::shared_ptr<Item>> &items = m_tileItems;
    items.clear();
    for (std::uint8_t i = 0; i < count; ++i)
        items.push_back(ReadMapItem(m));

    const std::shared_ptr<Tile> tile = map.GetTile(p, true);
    if (tile) {
        tile->ClearItems();
        tile->ClearCreatures();
        if (flag == 2)
            tile->SetExpiry(endMs, duration);
        for (const std::shared_ptr<Item> &item : items)
            tile->AddItem(item, -1);
        if (const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1))
            minimap->UpdateFromTile(p, tile, false);
    }
    items.clear();

    std::uint32_t creatures = m.ReadU8();
    if (creatures == 255)
        creatures = m.CanRead(2) ? m.ReadU16() : 0;
    // The smallest record: id, kind, empty name, direction, speed, level,
    // health, two flags, outfit and effect count.
    constexpr std::uint32_t kSmallestCreature = 18;
    if (std::uint64_t(creatures) * kSmallestCreature > m.GetRemaining())
        throw InvalidPacketCount();
    for (std::uint32_t i = 0; i < creatures; ++i)
        ParseCreature(m, p);
}

void GameConnection::ParseMapDescription(const MessagePtr &message)
{
    GameState *state = WorldContext::State();
    if (!state)
        return;
    BinaryData &m = *message;
    std::uint8_t mode = m.ReadU8();
    const bool areaSent = mode == kFullDescription;
    const std::uint32_t areaId = areaSent ? m.ReadU32() : 0;
    const Position centre = m.ReadPosition();

    GameMap &map = GameMap::Instance();
    PlayerSession &session = PlayerSession::Instance();
    const Position old = map.GetCentre();
    const std::shared_ptr<Creature> player = session.GetLocalPlayer();
    map.SetCentre(centre);
    state->RemoveCreaturesOutOfRange(centre);
    if (state->playerTimerBar && state->playerTimerBar->IsOver())
        state->playerTimerBar.reset();

    const int x = centre.x, y = centre.y, z = centre.z;
    const int x0 = old.x, y0 = old.y, z0 = old.z;
    const FloorList floors = FloorsAround(z);

    auto describe = [&](int floor, int firstColumn, int lastColumn, int firstRow, int lastRow) {
        for (int cx = firstColumn; cx <= lastColumn; ++cx)
            for (int cy = firstRow; cy <= lastRow; ++cy)
                ParseTileDescription(m, At(cx, cy, floor));
    };
    auto describeLayer = [&](int floor) {
        describe(floor, x - GameMap::kWest, x - GameMap::kWest + GameMap::kColumns - 1, y - GameMap::kNorth,
                 y - GameMap::kNorth + GameMap::kRows - 1);
    };

    if (mode == kDerivedStep && z != z0) {
        if ((z <= kGroundFloor) != (z0 <= kGroundFloor))
            mode = kFullDescription;
        if (z > kGroundFloor) {
            if (z > z0 && z + 2 <= kDeepestFloor)
                describeLayer(z + 2);
            else if (z < z0 && z - 2 > kGroundFloor && z - 2 <= kDeepestFloor)
                describeLayer(z - 2);
        }
    }

    const int dx = std::abs(x - x0), dy = std::abs(y - y0);
    if (dx > 7 || dy > 7 || mode == kFullDescription) {
        // Only a description that names its area changes it; a derived one
        // (a floor change or a long jump) stays in the current area.
        if (areaSent)
            map.SetAreaId(int(areaId));
        floors.ForEach(describeLayer);
        if (player) {
            player->SetPosition(centre);
            player->Stand();
        }
        if (MainWindow *window = MainWindow::Instance())
            window->StopWalkAnimation();
        ResetWalk(session);
        RequestBattleListUpdate(true);
        return;
    }

    if (mode == kDerivedStep) {
        std::uint8_t d = kDerivedStep;
        if (y < y0)
            d = 1;
        else if (y > y0)
            d = 3;
        if (x > x0)
            d = d == 1 ? 8 : d == 3 ? 6 : 2;
        else if (x < x0)
            d = d == 1 ? 7 : d == 3 ? 5 : 4;
        mode = d;
    }

    const int firstColumn = x - GameMap::kWest, lastColumn = firstColumn + GameMap::kColumns - 1;
    const int firstRow = y - GameMap::kNorth, lastRow = firstRow + GameMap::kRows - 1;
    if (y < y0)
        floors.ForEach([&](int f) { describe(f, firstColumn, lastColumn, firstRow, firstRow + dy - 1); });
    else if (y > y0)
        floors.ForEach([&](int f) { describe(f, firstColumn, lastColumn, lastRow + 1 - dy, lastRow); });
    if (x > x0)
        floors.ForEach([&](int f) { describe(f, lastColumn + 1 - dx, lastColumn, firstRow, lastRow); });
    else if (x < x0)
        floors.ForEach([&](int f) { describe(f, firstColumn, firstColumn + dx - 1, firstRow, lastRow); });

    // The view stays on the tile the step began on until the step is drawn.
    MainWindow *window = MainWindow::Instance();
    if (window)
        window->StopWalkAnimation();
    if (!player)
        return;
    if (dx > 1 || dy > 1 || z != z0) {
        player->Stand();
        player->SetPosition(centre);
        std::uint8_t facing = 3;
        if (mode >= 1 && mode <= 4)
            facing = mode;
        else if (mode == 5 || mode == 7)
            facing = 4;
        else if (mode == 6 || mode == 8)
            facing = 2;
        player->SetDirection(facing);
        if (const std::shared_ptr<Tile> tile = map.GetTile(centre, true))
            tile->AddCreature(player);
        ResetWalk(session);
        if (window)
            window->StopWalkAnimation();
    } else if (dx == 1 || dy == 1) {
        player->SetPosition(centre);
        player->SetAnimation('W', mode);
        if (window)
            window->StartWalkAnimation(mode, player->GetFrameDuration());
        // A step the player queued meanwhile still follows.
        session.walking = 0;
    } else {
        player->SetPosition(centre);
        player->Stand();
        ResetWalk(session);
        if (window)
            window->StopWalkAnimation();
    }
    RequestBattleListUpdate(true);
}

void GameConnection::ParseTileAddItem(const MessagePtr &message)
{
    BinaryData &m = *message;
    const Position p = m.ReadPosition();
    const std::int32_t index = std::int32_t(m.ReadU32());
    const std::shared_ptr<Item> item = ReadMapItem(m);
    const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(p, true);
    if (tile && item)
        tile->AddItem(item, index);
}

void GameConnection::ParseTileUpdateItem(const MessagePtr &message)
{
    BinaryData &m = *message;
    const Position p = m.ReadPosition();
    const std::uint32_t oldType = m.ReadU32();
    const std::int32_t index = std::int32_t(m.ReadU32());
    const std::shared_ptr<Item> item = ReadMapItem(m);
    if (const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(p, true)) {
        tile->RemoveItem(oldType, index);
        if (item)
            tile->AddItem(item, index);
    }
}

void GameConnection::ParseTileItemHighlight(const MessagePtr &message)
{
    GameState *state = WorldContext::State();
    if (!state)
        return;
    BinaryData &m = *message;
    const Position p = m.ReadPosition();
    TileItemHighLight record;
    record.areaId = m.ReadU32();
    record.itemTypeId = m.ReadU32();
    const bool on = m.ReadU8() != 0;
    if (on) {
        state->tileHighlights.insert(p, std::make_shared<TileItemHighLight>(record));
        return;
    }
    const auto it = state->tileHighlights.find(p);
    if (it != state->tileHighlights.end() && it.value() && *it.value() == record)
        state->tileHighlights.erase(it);
}

void GameConnection::ParseTileGroupItems(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t origin = m.ReadU8();
    GameState *state = WorldContext::State();
    if (!state)
        return;
    const std::uint8_t n = m.ReadU8();
    const bool visible = state->IsEffectVisible(origin);
    GameMap &map = GameMap::Instance();
    for (std::uint8_t i = 0; i < n; ++i) {
        const std::uint16_t type = m.ReadU16();
        const Position p = m.ReadPosition();
        if (!visible)
            continue;
        if (const std::shared_ptr<Tile> tile = map.GetTile(p, false))
            tile->AddGroupItem(type, origin);
    }
}

void GameConnection::ParseScreenItem(const MessagePtr &message)
{
    GameState *state = WorldContext::State();
    if (!state)
        return;
    BinaryData &m = *message;
    const std::uint8_t n = m.ReadU8();
    for (std::uint8_t i = 0; i < n; ++i) {
        const std::uint32_t type = m.ReadU32();
        const std::uint32_t count = m.ReadU32();
        state->screenItems.push_back(std::make_shared<GameScreenItem>(
            CreateItem(type, 1), count, std::uint64_t(Clock::NowMs() + GameScreenItem::kShowMs)));
    }
}

void GameConnection::ParseAreaPreview(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(1);
    const Position p = m.ReadPosition();
    for (int i = 0; i < kPreviewColumns; ++i) {
        for (int j = 0; j < kPreviewRows; ++j) {
            const Position at = At(int(p.x) - 16 + i, int(p.y) - 10 + j, p.z);
            // A stand-alone tile: the visible map never sees it.
            const auto tile = std::make_shared<Tile>(at);
            const std::uint8_t k = m.ReadU8();
            for (std::uint8_t n = 0; n < k; ++n)
                tile->AddItem(CreateItem(m.ReadU32(), 1), -1);
            if (minimap)
                minimap->UpdateFromTile(at, tile, true);
        }
    }
    if (dlg_house *house = dlg_house::Current())
        house->RefreshPreview();
    if (dlg_house_manage *manage = dlg_house_manage::Current())
        manage->DrawPreview(manage->GetCurrentHouse());
}

void GameConnection::RouteMapMessages(MessageRoutes &routes)
{
    routes.Inline(0x2c, "tile countdown", [](GameConnection &, const MessagePtr &message) {
        BinaryData &m = *message;
        const Position p = m.ReadPosition();
        const std::uint32_t duration = m.ReadU32();
        const std::uint32_t remaining = m.ReadU32();
        if (const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(p, false))
            tile->SetExpiry(std::uint64_t(Clock::NowMs()) + remaining, duration);
    });
    routes.Parse<&GameConnection::ParseTileItemHighlight>(0x2d, "ParseTileItemHighlight");
    routes.Inline(0x30, "ParseMapDescription", [](GameConnection &c, const MessagePtr &message) {
        BinaryData &m = *message;
        if (m.GetLength() > m.GetCapacity() || m.GetPosition() > m.GetLength() || !m.CanRead(4)) {
            m.SetPosition(m.GetLength());
            return;
        }
        const std::uint32_t n = m.ReadU32();
        if (n == 0) {
            c.ParseMapDescription(message);
            return;
        }
        if (n > m.GetRemaining()) {
            m.SetPosition(m.GetLength());
            return;
        }
        const MessagePtr inflated = BinaryData::CopyRange(&m, m.GetPosition(), n);
        if (!inflated->Decompress()) {
            m.SetPosition(m.GetLength());
            return;
        }
        const std::uint32_t behind = m.GetPosition() + n;
        c.ParseMapDescription(inflated);
        m.SetPosition(behind);
    });
    routes.Parse<&GameConnection::ParseTileAddItem>(0x70, "ParseTileAddItem");
    routes.Inline(0x71, "remove a tile item", [](GameConnection &, const MessagePtr &message) {
        BinaryData &m = *message;
        const Position p = m.ReadPosition();
        const std::uint32_t type = m.ReadU32();
        const std::int32_t index = std::int32_t(m.ReadU32());
        if (!ItemTypeDatabase::Instance().FindType(type))
            return;
        if (const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(p, false))
            tile->RemoveItem(type, index);
    });
    routes.Parse<&GameConnection::ParseTileUpdateItem>(0x72, "ParseTileUpdateItem");
    routes.Parse<&GameConnection::ParseTileGroupItems>(0x90, "ParseTileGroupItems");
    routes.Parse<&GameConnection::ParseScreenItem>(0x93, "ParseScreenItem");
    routes.Parse<&GameConnection::ParseAreaPreview>(0x96, "ParseAreaPreview");
}
