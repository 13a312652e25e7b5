/*
 * Plays a smith creature for the local test server and answers the requests of its service
 * windows. Takes decides from the opcode, and from whether the player is talking to the smith, if
 * a frame belongs here. Answer then reads the frame, changes the scene's state and returns the
 * messages to send, with the delays after which Wake should be called. Wake hands over forge
 * results that came due and moves the queues on through Advance, which works from the time passed
 * in and keeps no clock. Paid services go through Pay first, so a refusal leaves their state as it
 * was.
 */
#include "SmithScene.h"

#include "FieldReader.h"
#include "FieldWriter.h"
#include "WorldScene.h"

#include <algorithm>

namespace {

// A queued job runs this many times longer than its recipe's seconds, and the catalogue ends with
// the same number. Three swords queued: 5 s x 3 x 2 = 30 s.
constexpr std::uint32_t kQueueFactor = 2;
// Must equal the length of m_cells in the header: the cell checks in Answer compare against it and
// WasteContents sends it as the count ahead of the cells.
constexpr int kCells = 36;

using Out = FieldWriter;

} // namespace

// The player needs x of at least 2 and y of at least 3, or the cut to 16 bits wraps the smith to a
// high coordinate.
SmithScene::SmithScene(const Types &types, const Position &player, std::shared_ptr<Purse> purse, std::uint16_t level)
    : m_t(types), m_at(std::uint16_t(player.x - 2), std::uint16_t(player.y - 3), player.z), m_purse(std::move(purse)),
      m_level(level)
{
    // One socket starts filled and set, the other two empty, so the gem window has both kinds to
    // show before any drop.
    m_sockets[0] = {m_t.potion, 1};
}

// Appends its own message to out, ahead of whatever the caller adds: the new balance when paid,
// the refusal when not. A caller that gets false has to stop without adding its success message. A
// price of 0 succeeds silently.
bool SmithScene::Pay(std::uint64_t gold, QList<QByteArray> &out)
{
    if (!m_purse || gold == 0)
        return true;
    // Compared before subtracting because the balance is unsigned and would wrap. A balance equal
    // to the price is enough.
    if (m_purse->gold < gold) {
        out << WorldScene::ScreenLine(kNoGold);
        return false;
    }
    m_purse->gold -= gold;
    out << WorldScene::PlayerStats(m_level, *m_purse);
    return true;
}

QList<QByteArray> SmithScene::Enter() const
{
    if (!m_t.look)
        return {};
    Out smith;
    smith.U8(0x44).Pos(m_at).U32(kSmithId).U8('N').Str("Brann").U8(3).U16(220).U16(1).U8(100).U8(0).U8(0);
    smith.U16(m_t.look).U8(0);
    return {smith.bytes};
}

// Has to run before Answer, which does not look at the creature id of a 0xe0 frame again. The
// service requests at the end are taken whether or not a conversation is open.
bool SmithScene::Takes(std::uint8_t opcode, const QByteArray &frame)
{
    if (opcode == 0xe0) {
        FieldReader r(frame);
        // Assigned on a mismatch too: addressing another creature clears the flag, so its later
        // 0xe2 answers are not taken here. ok() is asked after the read, so a frame too short to
        // hold an id does not match.
        m_talking = r.Take(4) == kSmithId && r.ok();
        return m_talking;
    }
    if (opcode == 0xe2)
        return m_talking;
    switch (opcode) {
    case 0x54: case 0x55: case 0x56: case 0x57: case 0x58: case 0x5b: case 0x66: case 0x67:
    case 0x84: case 0x85: case 0x86: case 0x87: case 0xd8: case 0xe5: case 0xea:
        return true;
    default:
        return false;
    }
}

// The count byte must match the list, and the order is part of the protocol with Answer: the
// client sends back the position, counted from 1. "Set gems." is 4; "Goodbye." is 8 and falls into
// the default case there.
QByteArray SmithScene::Conversation() const
{
    Out o;
    o.U8(0xe1).U32(kSmithId).Str("Hammer and fire at your service. What shall it be?").U8(8);
    for (const char *a : {"Forge something.", "Improve a piece.", "Raise its rarity.", "Set gems.",
                          "Dismantle equipment.", "Repair an item.", "Repair all I wear.", "Goodbye.\n"})
        o.Str(a);
    return o.bytes;
}

// The length depends on the type: an empty place is the 16-bit zero alone, a stackable item has
// two bytes after its type, another item one. Zero is tested first so that an unset potion or
// coins type still reads as empty.
QByteArray SmithScene::Item(std::uint16_t type) const
{
    Out o;
    o.U16(type);
    if (type == 0)
        return o.bytes;
    if (type == m_t.potion || type == m_t.coins)
        o.U8(1);
    return o.U8(0).bytes;
}

// Seconds for one piece. The catalogue and the queued job's duration both take it from here, so
// the time shown and the time run agree.
std::uint8_t SmithScene::RecipeTime(std::uint32_t recipe) const { return recipe == 1 ? 5 : 3; }

// Writes the queues as they stand, so Advance has to be called with the same time beforehand.
QByteArray SmithScene::Catalogue(std::uint64_t now) const
{
    Out o;
    // Title, vocation filter on, tier and rarity off; owned counts and
    // time factors follow.
    o.U8(0xd0).U32(2249).U8(1).U8(0).U8(0xc0);
    o.U16(2).U32(10).U32(12);
    o.U16(2);
    // Swords: 100 gold and two potions a piece; shields: a potion a piece.
    o.Raw(Item(m_t.sword)).U32(1).U16(10).U32(120).U8(6).U8(0).U8(RecipeTime(1)).U32(100).F32(62.5f).U32(10);
    o.U8(1).U32(m_t.potion).U32(2);
    o.Raw(Item(m_t.shield)).U32(2).U16(12).U32(80).U8(6).U8(0).U8(RecipeTime(2)).U32(0).F32(90.0f).U32(5);
    o.U8(1).U32(m_t.potion).U32(1);
    o.Raw(Counts());
    o.U8(kStation).U8(2).U16(3).U32(0).U32(0);
    o.Raw(Queues()).U64(now).U32(1).U32(kQueueFactor);
    return o.bytes;
}

// Fixed amounts: forging does not lower them, and the purse is not consulted.
QByteArray SmithScene::Counts() const
{
    // What the station sees of the player's materials.
    return Out().U16(2).U32(m_t.potion).U32(30).U32(m_t.coins).U32(500).bytes;
}

// The start time belongs to the queue and not to a job: it is when the running job began, or 0
// when none runs. Waiting jobs have no start until Advance reaches them.
QByteArray SmithScene::Queues() const
{
    Out o;
    o.U16(2);
    for (std::uint8_t q = 0; q < 2; ++q) {
        const Queue &queue = m_queues[q];
        o.U8(q).U64(queue.start).U16(std::uint32_t(queue.jobs.size()));
        for (const Job &j : queue.jobs) {
            o.U64(j.id).U8(j.state).U32(j.recipe).U8(j.amount).U64(j.waitingSince).U8(1);
            o.U32(0).U64(j.duration).U32(0);
        }
    }
    return o.bytes;
}

QByteArray SmithScene::QueueRecord(std::uint8_t opcode, std::uint64_t now) const
{
    Out o;
    o.U8(opcode);
    // Message 0x9b has no byte here; the answer to a collect, 0x9a, carries an extra zero before
    // the same content.
    if (opcode != 0x9b)
        o.U8(0);
    o.U8(kStation).U64(now).U8(1).Raw(Counts()).Raw(Queues());
    return o.bytes;
}

// Catches up over any gap, finishing and starting jobs until one is still running or none waits.
// Jobs of 30000 and 6000 ms started at 1000, called at 40000: the first ends at 31000, the second
// runs from there to 37000, and both are done in one call. Finished jobs stay in the queue until
// collected.
bool SmithScene::Advance(std::uint64_t now)
{
    bool changed = false;
    for (Queue &queue : m_queues) {
        for (;;) {
            auto running = std::find_if(queue.jobs.begin(), queue.jobs.end(), [](const Job &j) { return j.state == 1; });
            if (running != queue.jobs.end()) {
                if (now < queue.start + running->duration)
                    break;
                running->state = 2;
                // The next job begins where this one ended, not at the time of the call, so late
                // wakes add no delay to the queue.
                queue.start += running->duration;
                changed = true;
            }
            auto waiting = std::find_if(queue.jobs.begin(), queue.jobs.end(), [](const Job &j) { return j.state == 0; });
            if (waiting == queue.jobs.end()) {
                queue.start = 0;
                break;
            }
            waiting->state = 1;
            // True when this pass finished no job, which means the queue was idle. Otherwise start
            // already holds the end of the job before and must be kept.
            if (running == queue.jobs.end())
                queue.start = now;
            changed = true;
        }
    }
    return changed;
}

// Delays from now to the end of each running job, at most one per queue. The comparison keeps the
// unsigned difference from wrapping, and the 10 ms on top let the wake land after the end. Start
// 1000, duration 6000, now 3000 gives 4010.
QList<int> SmithScene::NextFinish(std::uint64_t now) const
{
    QList<int> wakes;
    for (const Queue &queue : m_queues) {
        for (const Job &j : queue.jobs) {
            if (j.state == 1)
                wakes << int(queue.start + j.duration > now ? queue.start + j.duration - now : 0) + 10;
        }
    }
    return wakes;
}

// A call with nothing due returns an empty reply, so repeated wakes do no harm. Results leave from
// the front of the list, and the loop stops at the first one not yet due.
SmithScene::Reply SmithScene::Wake(std::uint64_t now)
{
    Reply reply;
    while (!m_results.isEmpty() && m_results.front().first <= now)
        reply.messages << m_results.takeFirst().second;
    if (Advance(now)) {
        reply.messages << QueueRecord(0x9b, now);
        reply.wakeAfterMs = NextFinish(now);
    }
    return reply;
}

QByteArray SmithScene::ImproveItem(std::uint32_t type) const
{
    return Out()
        .U8(0x75)
        .U32(type)
        .U8(3)
        .U32(1500)
        .F64(40.0)
        .U32(2)
        .U32(1)
        .U32(10)
        .U32(2)
        .U8(0)
        .U32(m_t.potion)
        .U32(2)
        .U8(0)
        .U32(m_t.coins)
        .U32(50)
        .bytes;
}

QByteArray SmithScene::RepairBatch(const char *question, std::uint32_t count, std::uint64_t gold)
{
    return Out().U8(0xbe).U32(kRepairBatchId).U32(0).Str(question).U32(count).U64(gold).bytes;
}

QByteArray SmithScene::RarityItems() const
{
    Out o;
    o.U8(0xbb).Raw(Item(m_rarity[0])).Raw(Item(m_rarity[1])).U32(42).U32(48);
    o.U32(2).U32(m_t.potion).U32(5).U32(m_t.coins).U32(200);  // item type, needed count
    return o.bytes;
}

// With no piece in the window the message ends after the empty item, and the sockets keep their
// contents unsent. A socket holding a set gem has two more numbers than the others.
QByteArray SmithScene::Gems() const
{
    Out o;
    o.U8(0xbc).Raw(Item(m_gemItem));
    if (!m_gemItem)
        return o.bytes;
    o.U8(2).U8(0).U8(3);
    for (const Socket &s : m_sockets) {
        o.Raw(Item(s.gem)).U8(s.gem ? s.set : 0);
        if (s.gem && s.set)
            o.U32(500).U32(2);
    }
    return o.bytes;
}

QByteArray SmithScene::WasteContents() const
{
    Out o;
    o.U8(0xbd).U8(1).U32(kCells);
    std::uint32_t pieces = 0;
    for (std::uint16_t cell : m_cells) {
        o.Raw(Item(cell));
        pieces += cell ? 1 : 0;
    }
    if (pieces == 0)
        return o.U32(0).U64(0).bytes;
    // The yield grows with the filled cells: three pieces give 6 potions, 15 coins and a last
    // number of 750. An empty grid is answered above with no materials at all.
    return o.U32(2).U32(m_t.potion).U32(2 * pieces).U32(m_t.coins).U32(5 * pieces).U64(250ull * pieces).bytes;
}

// Each case reads its fields in frame order, and reads it makes no use of skip bytes. A break
// before a message is added leaves the request unanswered, as happens to malformed ones.
SmithScene::Reply SmithScene::Answer(std::uint8_t opcode, const QByteArray &frame, std::uint64_t now)
{
    FieldReader r(frame);
    Reply reply;
    switch (opcode) {
    case 0xe0: reply.messages << Conversation(); break;
    case 0xe2: {
        const std::uint32_t answer = r.Take(4);
        switch (answer) {
        // Catalogue is const and cannot move the queues itself, so they are brought up to now
        // first.
        case 1: Advance(now); reply.messages << Catalogue(now); break;
        case 2: reply.messages << Out().U8(0xe6).U32(kSmithId).Str("Bring me a piece and a stone.").bytes; break;
        case 3: reply.messages << Out().U8(0xd7).bytes; break;
        case 4: reply.messages << Out().U8(0xd8).bytes; break;
        case 5: reply.messages << Out().U8(0xbd).U8(0).bytes << WasteContents(); break;
        case 6: reply.messages << Out().U8(0xe5).U32(kSmithId).Str("Show me what is broken.").bytes; break;
        case 7:
            reply.messages << (m_wornMended ? RepairBatch("Everything you wear is mended.", 0, 0)
                                            : RepairBatch("Repair everything you wear?", 3, kRepairAllPrice));
            break;
        default: m_talking = false; reply.messages << Out().U8(0xe0).bytes; break;
        }
        break;
    }
    case 0x86: {  // forge now or add to a queue
        const std::uint8_t mode = std::uint8_t(r.Take(1));
        // The queue byte is in the frame for mode 1 and absent otherwise; reading it regardless
        // would shift the fields after it.
        const std::uint8_t queue = mode == 1 ? std::uint8_t(r.Take(1)) : 0;
        const std::uint32_t recipe = r.Take(4), type = r.Take(4), amount = r.Take(4);
        // The amount is kept in one byte of Job, hence 255. The limit also bounds the number of
        // results an instant order schedules.
        if (!r.ok() || amount == 0 || amount > 255 || (recipe != 1 && recipe != 2))
            break;
        const bool queued = mode == 1;
        // Queues are numbered from 1 in this request but from 0 in m_queues and in the message
        // Queues writes. Finished jobs that were not collected count towards the three.
        if (queued && (queue < 1 || queue > 2 || m_queues[queue - 1].jobs.size() >= 3))
            break;
        // Charged after the checks, so an order they turn down costs nothing. Recipe 1 has a
        // price, three swords being 300 gold; recipe 2 passes 0.
        if (!Pay(recipe == 1 ? kSwordPrice * amount : 0, reply.messages))
            break;
        if (!queued) {
            reply.messages << Out().U8(0xd2).U32(type).U32(amount).U32(1).bytes;
            for (std::uint32_t k = 1; k <= amount; ++k) {
                // An instant order ignores the recipe's time. Three pieces ordered at 5000 report
                // at 6000, 7000 and 8000 with result bytes 1, 1 and 2, each with its own wake.
                m_results << qMakePair(now + 1000 * k, Out().U8(0xd1).U8(k % 3 == 0 ? 2 : 1).bytes);
                reply.wakeAfterMs << int(1000 * k);
            }
        } else {
            // Settles the queue before the new job joins. Without this, a job that had ended
            // earlier would hand its past end time to the new one, which would then start before
            // it was ordered. The second call starts the job if the queue is idle, so the record
            // sent shows it running.
            Advance(now);
            m_queues[queue - 1].jobs.push_back(
                {m_nextJob++, recipe, std::uint8_t(amount), 0, now, 1000ull * RecipeTime(recipe) * amount * kQueueFactor});
            Advance(now);
            reply.messages << QueueRecord(0x9b, now);
            reply.wakeAfterMs = NextFinish(now);
        }
        break;
    }
    case 0x87: {  // collect
        if (std::uint8_t(r.Take(1)) != kStation || !r.ok())
            break;
        // Brings in jobs that ended since the last wake, so they are collected as well. The
        // removal keeps the order of the rest, which is the order Advance starts them in.
        Advance(now);
        for (Queue &queue : m_queues)
            queue.jobs.erase(std::remove_if(queue.jobs.begin(), queue.jobs.end(), [](const Job &j) { return j.state == 2; }),
                             queue.jobs.end());
        reply.messages << QueueRecord(0x9a, now);
        break;
    }
    case 0x84: {  // a drop into the improvement window
        const std::uint32_t type = r.Take(4);
        r.Take(3);
        const std::uint8_t index = std::uint8_t(r.Take(1));
        if (!r.ok())
            break;
        // Index 0 is the piece and gets the full window; any other index is the stone and gets the
        // shorter message.
        if (index == 0)
            reply.messages << ImproveItem(type);
        else
            reply.messages << Out().U8(0x77).U32(type).U8(1).F64(65.0).U32(2).U32(3).U32(10).bytes;
        break;
    }
    // Results go round through 0 to 4, so five confirmations show each of them once.
    case 0x85: reply.messages << Out().U8(0x76).U8(std::uint8_t(m_improveResult++ % 5)).bytes; break;
    case 0x54:
    case 0x55: {  // a drop into the rarity upgrade window
        const std::uint32_t type = r.Take(4);
        r.Take(2);
        const std::uint8_t slot = std::uint8_t(r.Take(1));
        if (r.ok() && slot <= 1) {
            m_rarity[slot] = std::uint16_t(type);
            reply.messages << RarityItems();
        }
        break;
    }
    case 0x56:  // the upgrade, of the piece dropped first
        // The piece alone is required; the second slot may be empty. Success clears both.
        if (!m_rarity[0]) {
            reply.messages << Out().U8(0x3a).U8(1).U32(kNothingToUpgradeText).bytes;
            break;
        }
        m_rarity[0] = m_rarity[1] = 0;
        reply.messages << Out().U8(0x3a).U8(1).U32(2231).bytes;
        break;
    case 0x57: {  // a drop into the gem window
        const std::uint32_t type = r.Take(4);
        r.Take(2);
        const std::uint8_t slot = std::uint8_t(r.Take(1));
        if (!r.ok())
            break;
        // Slot 0 is the piece, 1 to 3 are the sockets. A drop on a filled socket changes nothing,
        // but the window is still sent again. A new gem lies unset until 0x58 sets every filled
        // socket.
        if (slot == 0)
            m_gemItem = std::uint16_t(type);
        else if (slot <= 3 && !m_sockets[slot - 1].gem)
            m_sockets[slot - 1] = {std::uint16_t(type), 0};
        reply.messages << Gems();
        break;
    }
    case 0x58:
        for (Socket &s : m_sockets)
            s.set = s.gem ? 1 : 0;
        reply.messages << Gems();
        break;
    case 0x5b: {
        // Counted from 0 here, while the drop above counts sockets from 1.
        const std::uint32_t index = r.Take(4);
        if (r.ok() && index < 3)
            m_sockets[index] = {};
        reply.messages << Gems();
        break;
    }
    case 0xd8: {  // dismantling
        const std::uint8_t sub = std::uint8_t(r.Take(1));
        if (sub == 2) {
            const std::uint32_t type = r.Take(4);
            r.Take(2);
            const std::uint8_t cell = std::uint8_t(r.Take(1));
            if (r.ok() && cell < kCells)
                m_cells[cell] = std::uint16_t(type);
        } else if (sub == 3) {
            const std::uint8_t cell = std::uint8_t(r.Take(1));
            if (r.ok() && cell < kCells)
                m_cells[cell] = 0;
        } else if (sub == 4 || sub == 6) {
            // Subs 4 and 6 both empty the whole grid.
            std::fill(std::begin(m_cells), std::end(m_cells), std::uint16_t(0));
        } else if (sub == 5) {
            for (std::uint16_t type : {m_t.sword, m_t.shield}) {
                // Searched anew for each type, so the shield lands behind the sword. With no free
                // cell left the type is skipped.
                auto *free = std::find(std::begin(m_cells), std::end(m_cells), std::uint16_t(0));
                if (free != std::end(m_cells))
                    *free = type;
            }
        }
        reply.messages << WasteContents();
        break;
    }
    case 0x66:
    case 0x67: {  // a drop into the repair window
        const std::uint32_t type = r.Take(4);
        if (r.ok()) {
            m_repairDue = kRepairPrice;
            reply.messages << Out().U8(0xb4).U32(type).U32(37).U32(std::uint32_t(kRepairPrice)).bytes;
        }
        break;
    }
    case 0xe5:  // the repair
        // With no drop before it the amount due is 0 and the repair goes through free. A refusal
        // keeps the amount, so the player can confirm again once there is gold; success clears it,
        // so confirming twice charges once.
        if (!Pay(m_repairDue, reply.messages))
            break;
        m_repairDue = 0;
        reply.messages << Out().U8(0xb5).bytes;
        break;
    case 0xea:  // the batch repaired: nothing left to repair
        // Once mended, the price is not asked again and the same closing message is repeated.
        if (!m_wornMended && !Pay(kRepairAllPrice, reply.messages))
            break;
        m_wornMended = true;
        reply.messages << RepairBatch("Everything you wear is mended.", 0, 0);
        break;
    default: break;
    }
    return reply;
}
