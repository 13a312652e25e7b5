// The battle list of GameState: the creatures the local player sees on
// screen, in the chosen order, with the pinned ones first.
#include "core/GameState.h"

#include "core/PlayerSession.h"
#include "world/Creature.h"

#include <algorithm>
#include <cmath>

namespace {

// Straight-line distance over x and y only; the floor plays no part. Offsets of 3 and -4 give 5.
float DistanceTo(const Creature &player, const Creature &c)
{
    const float dx = float(int(c.GetPosition().x) - int(player.GetPosition().x));
    const float dy = float(int(c.GetPosition().y) - int(player.GetPosition().y));
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// Works in three steps: filter the table into candidates, sort them, then move the pinned ones to
// the front. Without a local player the list is empty, since both the screen test and the
// distances need one.
std::vector<std::shared_ptr<Creature>> GameState::BuildBattleList() const
{
    std::vector<std::shared_ptr<Creature>> result;
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    if (!player)
        return result;

    std::vector<std::shared_ptr<Creature>> candidates;
    for (const std::shared_ptr<Creature> &c : m_creatures) {
        if (!c || c->GetId() == player->GetId() || !c->IsPresent() || c->GetKind() == 'N'
            || c->GetHealthPercent() == 0 || !c->IsInteractive() || !player->IsOnScreen(c->GetPosition()))
            continue;
        candidates.push_back(c);
    }

    using Ptr = std::shared_ptr<Creature>;
    const Creature &p = *player;
    switch (settings.battleOrder) {
    case 1:
    case 2: {
        const bool ascending = settings.battleOrder == 1;
        // A creature that was never stamped has number 0, so it comes first in order 1 and last in
        // order 2. The comparison must stay strict, as std::sort requires; creatures that compare
        // equal come out in no fixed order.
        std::sort(candidates.begin(), candidates.end(), [&](const Ptr &a, const Ptr &b) {
            const uint32_t na = GetAppearanceNumber(*a), nb = GetAppearanceNumber(*b);
            return ascending ? na < nb : na > nb;
        });
        break;
    }
    case 3:
    case 4: {
        const bool ascending = settings.battleOrder == 3;
        std::sort(candidates.begin(), candidates.end(), [&](const Ptr &a, const Ptr &b) {
            const float da = DistanceTo(p, *a), db = DistanceTo(p, *b);
            return ascending ? da < db : da > db;
        });
        break;
    }
    case 5:
    case 6: {
        const bool ascending = settings.battleOrder == 5;
        std::sort(candidates.begin(), candidates.end(), [&](const Ptr &a, const Ptr &b) {
            return ascending ? a->GetHealthPercent() < b->GetHealthPercent()
                             : a->GetHealthPercent() > b->GetHealthPercent();
        });
        break;
    }
    case 7:
    case 8: {
        const bool ascending = settings.battleOrder == 7;
        std::sort(candidates.begin(), candidates.end(), [&](const Ptr &a, const Ptr &b) {
            // Compares by character code, so upper-case letters sort before lower-case ones: "Zed"
            // comes before "adam" in order 7.
            const int order = QString::compare(a->GetName(), b->GetName(), Qt::CaseSensitive);
            return ascending ? order < 0 : order > 0;
        });
        break;
    }
    // Any other setting leaves the candidates in the hash table's own order, which is arbitrary.
    default:
        break;
    }

    // Pinned creatures follow their slot order, not the battle order. With sorted candidates A, B,
    // C, D and pins C in slot 0 and A in slot 1, the result is C, A, B, D.
    for (uint32_t slot = 0; slot < 4; ++slot) {
        const uint32_t id = m_pinned[slot];
        if (id == 0)
            continue;
        const auto it = std::find_if(candidates.begin(), candidates.end(),
                                     [id](const Ptr &c) { return c->GetId() == id; });
        // A pin does not override the filter: a pinned creature that is off screen or has no
        // health left is skipped, and its slot stays set.
        if (it == candidates.end())
            continue;
        result.push_back(*it);
        // Taken out so that the final append does not list it twice; a second slot with the same
        // id then finds nothing.
        candidates.erase(it);
    }
    result.insert(result.end(), candidates.begin(), candidates.end());
    return result;
}
