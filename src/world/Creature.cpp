/*
 * Moves a creature through its animation states and keeps the tile it is registered on in step
 * with them. SetAnimation starts a state, AdvanceAnimation is called repeatedly to count its
 * frames and fall back to standing, and GetWalkOffset turns the same timer into a pixel slide.
 * Position and direction have to be set before a step starts, because the step's length and
 * drawing cell are worked out from them. Changes of place, direction or state raise the shared
 * placement revision. Each method that adds or removes effects ends by renewing the creature's
 * registration with the world, which holds the creatures whose effect items need ticking.
 */
#include "world/Creature.h"

#include "base/Clock.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "world/CreatureEffect.h"
#include "world/CreatureEffectItem.h"
#include "world/Direction.h"
#include "world/GameMap.h"
#include "world/GameText.h"
#include "world/PartyMember.h"
#include "world/Tile.h"
#include "world/WorldContext.h"

#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cmath>

// Ownership by a shared_ptr is what lets weak_from_this() answer later; without it SetAnimation
// could not put the creature on a tile, nor RefreshEffectRegistration enter it with the world.
std::shared_ptr<Creature> Creature::Create(uint32_t id) { return std::make_shared<Creature>(id); }

void Creature::SetPosition(const Position &p)
{
    // Setting the same position again leaves the revision alone, so look-ups kept by place stay
    // valid. The tile is not changed here; that happens in the next SetAnimation.
    if (p != m_position)
        Replaced();
    m_position = p;
}

void Creature::SetDirection(uint8_t d)
{
    if (d != m_direction)
        Replaced();
    m_direction = d;
}

Creature::Creature(uint32_t id) : m_id(id) {}

Creature::~Creature()
{
    // Removal goes by the raw pointer, since weak_from_this() no longer yields an owner during
    // destruction. The world itself may already be gone.
    if (WorldContext *world = WorldContext::Current())
        world->RemoveEffectCreature(this);
    if (m_nameImage)
        m_nameImage->Release();
    if (m_guildNameImage)
        m_guildNameImage->Release();
}

void Creature::RestartTimer()
{
    m_timerStartUs = Clock::SteadyUs();
    m_timerStarted = true;
}

qint64 Creature::GetAnimationElapsedMs() const
{
    if (!m_timerStarted)
        return 0;
    // Microseconds become whole milliseconds, and a negative difference reads as 0.
    return std::max<qint64>(0, (Clock::SteadyUs() - m_timerStartUs) / 1000);
}

Position Creature::GetDrawingCell() const
{
    // During a step m_position is already the destination. Walking west from x 101 to 100 gives
    // 101, the start; walking east from 100 to 101 gives 101 too, the destination.
    return m_state == 'W' ? Direction::DrawingCell(m_position, m_direction) : m_position;
}

void Creature::SetAnimation(char state, uint8_t direction)
{
    // An attack does not interrupt a step; the request is dropped whole, with its direction.
    if (m_state == 'W' && state == 'A')
        return;
    uint8_t newDirection = direction;
    // At 0 percent health any requested state turns into 'D'. The turn to the south takes effect
    // only when a direction was passed, as 0 means keep the present one.
    if (m_healthPercent == 0) {
        state = 'D';
        newDirection = Direction::South;
    }
    if (direction != 0 && newDirection != m_direction) {
        Replaced();
        m_direction = newDirection;
    }

    // The slide follows the step it began with: a turn that comes while
    // the step is drawn changes only where the creature looks.
    if (state == 'W')
        m_stepDirection = m_direction;
    // Without a picture of the state asked for the state stays, except that
    // a step is over once the creature is asked to stand. Only a step it is
    // drawn in keeps it on the drawing cell: one left on the cell of a step
    // it does not take, or sliding on after its step, has its effects and
    // texts drawn a cell beside it.
    const ItemFrame *frame =
        m_outfitId != 0 && m_outfitType ? m_outfitType->FindFrame(state, m_direction, 0) : nullptr;
    const char drawn = frame ? state : (m_state == 'W' && state == 'S') ? 'S' : m_state;
    // Takes the direction passed in, not m_direction: with 0 the result is m_position itself.
    const Position cell =
        state == 'W' && drawn == 'W' ? Direction::DrawingCell(m_position, direction) : m_position;
    if (cell != m_tilePosition) {
        // A cell outside the window (east or south edge, floor 15) has no
        // tile to stand on; the creature then stays where it is registered.
        const std::shared_ptr<Creature> self = weak_from_this().lock();
        if (self) {
            if (const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(cell, true))
                tile->AddCreature(self);
        }
    }
    // Restarts the count even when no picture was found; the frame count, duration and timer then
    // stay as they were.
    m_frameNumber = 0;
    if (!frame) {
        if (drawn != m_state) {
            Replaced();
            m_state = drawn;
        }
        return;
    }
    switch (state) {
    case 'S':
        m_frameCount = 6;
        // Capped because the field is signed: a longer duration would turn negative.
        m_frameDuration = int32_t(std::min<uint32_t>(frame->duration, INT32_MAX));
        break;
    case 'W':
        m_frameCount = 4;
        // Reads the ground under m_position and the direction set above, so both must already
        // describe the step. It is 0 for a creature without speed.
        m_frameDuration = GetStepDuration();
        break;
    case 'A':
        m_frameCount = 12;
        m_frameDuration = int32_t(std::min<uint32_t>(frame->duration, INT32_MAX));
        // If twelve frames of this length outlast the attack time, this frame gets a twelfth of
        // it: 200 ms would make 2400 against the default 2000, so it becomes 166 ms. The 64-bit
        // product cannot overflow.
        if (12ull * uint64_t(frame->duration) > m_attackTime)
            m_frameDuration = int32_t(std::min<uint32_t>(m_attackTime / 12, INT32_MAX));
        break;
    case 'D':
        m_frameCount = 1;
        break;
    default:
        break;
    }
    RestartTimer();
    if (state != m_state)
        Replaced();
    m_state = state;
}

// Outside walking, frames are counted one per call once their duration has passed; a step instead
// derives its frame from the elapsed time. When the last frame or the step is over, the creature
// is set to stand and the answer is true, also when it was standing already.
bool Creature::AdvanceAnimation()
{
    // Dead is final here: only another call of SetAnimation leaves it.
    if (m_state == 'D')
        return false;
    const qint64 elapsed = GetAnimationElapsedMs();
    if (m_state != 'W') {
        if (elapsed < m_frameDuration)
            return false;
        ++m_frameNumber;
        RestartTimer();
        if (m_frameNumber < m_frameCount) {
            if (m_outfitType) {
                // Each frame may have its own duration; if the picture is missing, the previous
                // duration goes on.
                if (const ItemFrame *frame =
                        m_outfitType->FindFrame(m_state, m_direction, m_frameNumber))
                    m_frameDuration = int32_t(std::min<uint32_t>(frame->duration, INT32_MAX));
            }
            return false;
        }
    } else if (m_frameDuration > 0 && elapsed < m_frameDuration) {
        // Spreads four frames evenly over the step: 250 ms into 400 gives frame 2. As elapsed is
        // below the duration, the result stays within 0 to 3.
        m_frameNumber = uint8_t(int64_t(elapsed) * 4 / m_frameDuration);
        return false;
    }
    // Also reached at once by a step of duration 0. Standing moves the creature from the drawing
    // cell to the tile of its real position.
    SetAnimation('S', m_direction);
    return true;
}

// Milliseconds for one step: ground speed times 1000 over the creature's speed, doubled for
// diagonals. Ground 150 at speed 200 takes 750 ms, or 1500 diagonally. A cell without a tile
// counts as ground 100, and the zero check guards the division.
int Creature::GetStepDuration() const
{
    const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(m_position, false);
    const uint32_t groundSpeed = tile ? tile->GetGroundSpeed() : 100;
    if (m_speed == 0)
        return 0;
    const uint32_t t = groundSpeed * 1000u / m_speed;
    return int(Direction::IsDiagonal(m_direction) ? 2 * t : t);
}

// Pixel offset from the drawing cell, with 64 pixels to a cell. Heading east or south the creature
// is drawn from its destination, so the offset runs from -64 to 0; heading west or north it is
// drawn from its start and runs from 0 to -64. Halfway, both are at -32.
std::pair<int, int> Creature::GetWalkOffset() const
{
    if (m_state != 'W' || m_healthPercent == 0 || m_frameDuration <= 0)
        return {0, 0};
    // Capped so that a late AdvanceAnimation cannot carry the picture past its destination.
    const qint64 elapsed = std::min<qint64>(GetAnimationElapsedMs(), m_frameDuration);
    const int k = int(std::lround(double(elapsed) * 64.0 / double(m_frameDuration)));
    int dx = 0;
    int dy = 0;
    if (Direction::HeadsEast(m_stepDirection))
        dx = k - 64;
    else if (Direction::HeadsWest(m_stepDirection))
        dx = -k;
    if (Direction::HeadsNorth(m_stepDirection))
        dy = -k;
    else if (Direction::HeadsSouth(m_stepDirection))
        dy = k - 64;
    return {dx, dy};
}

bool Creature::IsOnScreen(const Position &p) const
{
    // A field of 21 by 13 cells on the same floor: at x 100, the cells 90 to 110 count.
    return p.z == m_position.z && std::abs(int(p.x) - int(m_position.x)) <= 10
        && std::abs(int(p.y) - int(m_position.y)) <= 6;
}

bool Creature::IsInteractive() const { return m_kind != 'M' || (m_targetable && m_blocking); }

void Creature::SetPartyShield(uint8_t v)
{
    // Stored first, because IsPartyMember reads the new value: going from 3 to 0 resets the shared
    // experience state, going from 3 to 4 does not.
    m_partyShield = v;
    if (IsPartyMember())
        return;
    if (const WorldContext *world = WorldContext::Current())
        if (const auto member = world->FindPartyMember(m_id))
            member->SetSharedExpState(0);
}

bool Creature::IsSharedExpActive() const
{
    const WorldContext *world = WorldContext::Current();
    return world && IsSharedExpActive(*world);
}

bool Creature::IsSharedExpActive(const WorldContext &world) const
{
    if (!IsPartyMember())
        return false;
    const auto member = world.FindPartyMember(m_id);
    return member && member->IsSharedExpActive();
}

void Creature::SetOutfitType(uint32_t id)
{
    if (id == m_outfitId)
        return;
    m_outfitId = id;
    m_outfitType = ItemTypeDatabase::Instance().FindType(id);
    // The cached pictures belong to the old outfit. The type may be null for an unknown id, which
    // SetAnimation treats as having no picture.
    m_outfitImages.clear();
}

void Creature::SetColours(const std::array<uint8_t, 6> &colours)
{
    if (colours == m_colours)
        return;
    m_colours = colours;
    m_outfitImages.clear();
}

void Creature::SetBlinking(bool v)
{
    m_blinking = v;
    if (v) {
        m_blinkPhase = 1;
        m_blinkTimeMs = uint64_t(Clock::NowMs());
    }
}

// Judges by one sprite of the first standing frame facing south: invisible means that no pixel is
// fully opaque, so even alpha 254 everywhere counts. A type without that frame is invisible too,
// while a missing type, image or sprite answers false.
bool Creature::IsOutfitInvisible() const
{
    const ItemType *type = ItemTypeDatabase::Instance().FindType(m_outfitId);
    if (!type)
        return false;
    const ItemFrame *frame = type->FindFrame('S', Direction::South, 0);
    if (!frame)
        return true;
    const ItemImage *image = frame->FindImage(1, 1, 0);
    if (!image)
        return false;
    const QPixmap *sprite = SpriteStore::Instance().GetPixmap(image->spriteId);
    if (!sprite)
        return false;
    // With this format each scan line can be read as an array of QRgb.
    const QImage pixels = sprite->toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(line[x]) == 255)
                return false;
        }
    }
    return true;
}

void Creature::AddEffect(const std::shared_ptr<CreatureEffect> &effect)
{
    if (!effect)
        return;
    // A flagged effect displaces a flagged one with the same id; a one-shot displaces a one-shot
    // of the same origin and item types. The two sorts never displace each other, even with equal
    // ids.
    const auto replaced = std::find_if(m_effects.begin(), m_effects.end(),
                                       [&](const std::shared_ptr<CreatureEffect> &e) {
                                           return effect->replace ? e->replace && e->id == effect->id
                                                                  : !e->replace && e->origin == effect->origin
                                                   && e->HasSameItemTypes(*effect);
                                       });
    if (replaced != m_effects.end())
        m_effects.erase(replaced);
    m_effects.push_back(effect);
    RefreshEffectRegistration();
}

void Creature::RemoveEffect(uint32_t id)
{
    const auto it = std::find_if(m_effects.begin(), m_effects.end(),
                                 [id](const std::shared_ptr<CreatureEffect> &e) { return e->id == id; });
    if (it != m_effects.end())
        m_effects.erase(it);
    RefreshEffectRegistration();
}

void Creature::RemoveFlaggedEffects()
{
    m_effects.erase(std::remove_if(m_effects.begin(), m_effects.end(),
                                   [](const std::shared_ptr<CreatureEffect> &e) { return e->replace != 0; }),
                    m_effects.end());
    RefreshEffectRegistration();
}

void Creature::ClearEffects()
{
    m_effects.clear();
    RefreshEffectRegistration();
}

// Ticks the items of all effects, drops finished one-shots and tells whether a remaining effect
// still needs ticking. It leaves the registration with the world untouched.
bool Creature::UpdateEffects(uint64_t elapsedUs)
{
    const ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    bool animated = false;
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        bool stillTicking = false;
        bool cycleEnded = false;
        for (const std::shared_ptr<CreatureEffectItem> &part : (*it)->items) {
            Item *item = part ? part->item.get() : nullptr;
            if (!item || !types.FindType(item->GetTypeId()))
                continue;
            if (item->Tick(elapsedUs) == Item::CycleEnded)
                cycleEnded = true;
            if (item->NeedsTick())
                stillTicking = true;
        }
        // The erased effect is skipped before its stillTicking can count, so an effect that has
        // just ended does not keep the answer true.
        if (!(*it)->replace && cycleEnded) {
            it = m_effects.erase(it);
            continue;
        }
        if (stillTicking)
            animated = true;
        ++it;
    }
    return animated;
}

bool Creature::HasAnimatedEffectItems() const
{
    for (const std::shared_ptr<CreatureEffect> &effect : m_effects) {
        for (const std::shared_ptr<CreatureEffectItem> &part : effect->items) {
            if (part && part->item && part->item->NeedsTick())
                return true;
        }
    }
    return false;
}

void Creature::RefreshEffectRegistration()
{
    WorldContext *world = WorldContext::Current();
    if (!world)
        return;
    if (HasAnimatedEffectItems()) {
        if (const std::shared_ptr<Creature> self = weak_from_this().lock())
            world->AddEffectCreature(self);
    } else
        world->RemoveEffectCreature(this);
}

uint8_t Creature::TakeTextSlot()
{
    const uint8_t slot = m_textSlot;
    // Runs 0, 1, 2, 3, 4 and then 0 again.
    m_textSlot = m_textSlot >= 4 ? 0 : uint8_t(m_textSlot + 1);
    return slot;
}
