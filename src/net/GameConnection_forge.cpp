// Forge: a station's catalogue, its production queues and time factors,
// the progress of forging at once, and the forge and collect requests.
// Every group is checked against the bytes left before it is read; a queue
// message or a later part of the catalogue that fails a check reaches no
// window and ends its frame.
#include "net/GameConnection.h"

#include "net/ForgeWindows.h"

namespace {

constexpr std::uint8_t kForgeStart = 0x86;
constexpr std::uint8_t kForgeCollect = 0x87;

// Bits of the flags byte in ParseForgeData. The 0x40 and 0x80 bits announce extra parts of the
// message, while 0x01 is only handed to the window. A byte of 0xc1 has all three set.
constexpr std::uint8_t kRarityFilterFlag = 0x01;
constexpr std::uint8_t kTimeFactorsFlag = 0x40;
constexpr std::uint8_t kOwnedCountsFlag = 0x80;

// Least sizes on the wire.
constexpr std::uint32_t kCategoryBytes = 4;
// The 26 bytes of fixed fields plus 2 for an empty product record.
constexpr std::uint32_t kRecipeBytes = 28;
constexpr std::uint32_t kRecipeFieldsBytes = 26;  // after the product's record
constexpr std::uint32_t kPairBytes = 8;
// Index 1, start time 8 and job count 2; the jobs themselves are not included.
constexpr std::uint32_t kQueueBytes = 11;
// Id 8, state 1, recipe 4, amount 1, waiting time 8 and the timed flag 1. A timed job adds
// kJobTimingBytes, 39 bytes in all.
constexpr std::uint32_t kJobBytes = 23;
constexpr std::uint32_t kJobTimingBytes = 16;
// Counted after the station id, which ReadStation takes first: 1 + 2 + 4 + 4.
constexpr std::uint32_t kStationBytes = 11;
constexpr std::uint32_t kQueueDetailsBytes = 9;

// Taking n as 64 bits keeps the product from wrapping. It reports failure by its result, so
// callers can give up a message without an exception.
bool HasEntries(const BinaryData &m, std::uint64_t n, std::uint32_t size) { return n * size <= m.GetRemaining(); }

// Needs the connection because ReadItem is a member of it. The caller's check of 28 bytes per
// recipe is only a minimum, so the fixed fields and the materials are checked again here, after
// the product whose length varies.
ForgeItemTypePtr ReadRecipe(GameConnection &c, BinaryData &m)
{
    auto recipe = std::make_shared<ForgeItemType>();
    recipe->product = c.ReadItem(m);
    m.RequireRecords(1, kRecipeFieldsBytes);
    recipe->recipeId = m.ReadU32();
    recipe->categoryId = m.ReadU16();
    recipe->experience = m.ReadU32();
    recipe->skillId = m.ReadU8();
    recipe->requiredSkillLevel = m.ReadU8();
    recipe->time = m.ReadU8();
    recipe->gold = m.ReadU32();
    recipe->chance = m.ReadF32();
    recipe->maximumAmount = m.ReadU32();
    const std::uint8_t n = m.ReadU8();
    // The count is one byte, so a recipe has at most 255 materials, or 2040 bytes of them.
    m.RequireRecords(n, kPairBytes);
    recipe->materials.resize(n);
    for (ForgeItemType::Material &material : recipe->materials) {
        material.itemTypeId = m.ReadU32();
        material.count = m.ReadU32();
    }
    return recipe;
}

bool ReadCounts(BinaryData &m, ForgeCounts &counts)
{
    if (!m.CanRead(2))
        return false;
    const std::uint16_t n = m.ReadU16();
    if (!HasEntries(m, n, kPairBytes))
        return false;
    for (std::uint16_t i = 0; i < n; ++i) {
        // The type is read into a variable first because C++ does not fix the order in which
        // arguments are evaluated; two reads within the call could swap type and count.
        const std::uint32_t type = m.ReadU32();
        counts.insert(type, m.ReadU32());
    }
    return true;
}

// Returns false for a job that is cut short or contradicts itself. The job may be partly filled by
// then, so the result must be tested before it is used.
bool ReadJob(BinaryData &m, std::uint64_t queueStart, ForgeJob &job)
{
    if (!m.CanRead(kJobBytes))
        return false;
    job.id = m.ReadU64();
    job.state = m.ReadU8();
    job.recipeId = m.ReadU32();
    job.amount = m.ReadU8();
    job.waitingSince = m.ReadU64();
    const std::uint8_t timed = m.ReadU8();
    // A job needs a non-zero id, a state no higher than ForgeJobDone and a flag of exactly 0 or 1.
    if (job.id == 0 || job.state > ForgeJobDone || timed > 1)
        return false;
    job.timed = timed;
    if (job.timed) {
        if (!m.CanRead(kJobTimingBytes))
            return false;
        job.firstExtra = m.ReadU32();
        job.duration = m.ReadU64();
        job.secondExtra = m.ReadU32();
    }
    // A running job is accepted only with its own timing and a queue that has started. With a
    // start time of 0 a running job fails even if it is timed, while jobs in other states pass
    // either way.
    return job.state != ForgeJobRunning || (job.timed && queueStart != 0);
}

bool ReadJobQueues(BinaryData &m, ForgeJobQueues &queues)
{
    if (!m.CanRead(2))
        return false;
    const std::uint16_t n = m.ReadU16();
    if (!HasEntries(m, n, kQueueBytes))
        return false;
    queues.resize(n);
    for (ForgeJobQueue &queue : queues) {
        // HasEntries counted only the queue heads. Two queues pass it with 22 bytes, but a first
        // queue holding one untimed job already uses 34, so each head is checked again.
        if (!m.CanRead(kQueueBytes))
            return false;
        queue.index = m.ReadU8();
        queue.startTime = m.ReadU64();
        const std::uint16_t jobs = m.ReadU16();
        if (!HasEntries(m, jobs, kJobBytes))
            return false;
        queue.jobs.resize(jobs);
        for (ForgeJob &job : queue.jobs) {
            if (!ReadJob(m, queue.startTime, job))
                return false;
        }
    }
    return true;
}

// Server time, owned counts and the job queues of 0x99, 0x9a and 0x9b.
bool ReadQueueDetails(BinaryData &m, ForgeQueueInfo &info)
{
    if (!m.CanRead(kQueueDetailsBytes))
        return false;
    info.serverTime = m.ReadU64();
    const std::uint8_t counts = m.ReadU8();
    if (counts > 1)
        return false;
    // The flag says whether owned counts follow. They lie before the queues and must be read first
    // to reach them.
    info.stationCounts = counts;
    if (info.stationCounts && !ReadCounts(m, info.counts))
        return false;
    return ReadJobQueues(m, info.queues);
}

// The head of 0x99 (active, station, queue number), 0x9a (active, station)
// or 0x9b (station), then its details; the head and the details' fixed
// part must all be there.
bool ReadQueueRecord(BinaryData &m, ForgeQueueInfo &info, bool withActive, bool withQueueNumber)
{
    // With the 9 bytes of details, 0x99 needs 12 bytes, 0x9a needs 11 and 0x9b needs 10.
    const std::uint32_t head = 1 + (withActive ? 1 : 0) + (withQueueNumber ? 1 : 0);
    if (!m.CanRead(head + kQueueDetailsBytes))
        return false;
    if (withActive) {
        const std::uint8_t active = m.ReadU8();
        if (active > 1)
            return false;
        // Set only for messages that carry the byte; for 0x9b the field keeps its initial value.
        info.active = active;
    }
    info.stationId = m.ReadU8();
    if (withQueueNumber)
        info.queueNumber = m.ReadU8();
    return ReadQueueDetails(m, info);
}

// A station id of 0, or a message that ends here, means no station and counts as success with the
// other fields left alone. Only a station that was begun and cut short fails.
bool ReadStation(BinaryData &m, ForgeStationInfo &station)
{
    station.stationId = m.CanRead(1) ? m.ReadU8() : 0;
    if (station.stationId == 0)
        return true;
    if (!m.CanRead(kStationBytes))
        return false;
    station.queueCount = m.ReadU8();
    station.jobsPerQueue = m.ReadU16();
    station.firstValue = m.ReadU32();
    station.secondValue = m.ReadU32();
    // The server time follows queues of varying length, so its 8 bytes can be checked only after
    // they are read.
    if (!ReadJobQueues(m, station.queues) || !m.CanRead(8))
        return false;
    station.serverTime = m.ReadU64();
    return true;
}

// A queue message that failed a check: nothing more of its frame is read.
void Abandon(BinaryData &m) { m.SetPosition(m.GetLength()); }

} // namespace

void GameConnection::RouteForgeMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseForgeQueueState>(0x99, "ParseForgeQueueState");
    routes.Parse<&GameConnection::ParseForgeQueueIdle>(0x9a, "ParseForgeQueueIdle");
    routes.Parse<&GameConnection::ParseForgeQueueJobs>(0x9b, "ParseForgeQueueJobs");
    routes.Parse<&GameConnection::ParseForgeTimeFactors>(0xbf, "ParseForgeTimeFactors");
    routes.Parse<&GameConnection::ParseForgeData>(0xd0, "ParseForgeData");
    routes.Parse<&GameConnection::ParseForgeResult>(0xd1, "ParseForgeResult");
    routes.Parse<&GameConnection::ParseForgeProgress>(0xd2, "ParseForgeProgress");
}

// Categories and recipes are checked with RequireRecords; the optional parts after them report
// failure through a flag that leads to Abandon. Either way the window is opened only after the
// whole catalogue has been read.
void GameConnection::ParseForgeData(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t titleTextId = m.ReadU32();
    const std::uint8_t vocationSwitch = m.ReadU8();
    const std::uint8_t tierSwitch = m.ReadU8();
    const std::uint8_t flags = m.ReadU8();

    const std::uint16_t categoryCount = m.ReadU16OrThrow();
    m.RequireRecords(categoryCount, kCategoryBytes);
    std::vector<std::uint32_t> categories(categoryCount);
    for (std::uint32_t &category : categories)
        category = m.ReadU32();

    const std::uint16_t recipeCount = m.ReadU16OrThrow();
    m.RequireRecords(recipeCount, kRecipeBytes);
    ForgeRecipeMap recipes;
    for (std::uint16_t i = 0; i < recipeCount; ++i) {
        ForgeItemTypePtr recipe = ReadRecipe(*this, m);
        // If two recipes share an id, the later one replaces the earlier.
        recipes[recipe->recipeId] = std::move(recipe);
    }

    ForgeCounts counts;
    ForgeStationInfo station;
    // An absent part counts as read. Once a part fails, the following ones are skipped, since the
    // position no longer marks where they start.
    bool read = !(flags & kOwnedCountsFlag) || ReadCounts(m, counts);
    read = read && ReadStation(m, station);
    // Without the flag the factors keep the initial values of ForgeStationInfo, and the test below
    // applies to those as well.
    if (read && (flags & kTimeFactorsFlag)) {
        read = m.CanRead(8);
        if (read) {
            station.directTimeFactor = m.ReadU32();
            station.queueTimeFactor = m.ReadU32();
        }
    }
    // A station whose time factors would make every duration 0 is not opened.
    if (!read || station.directTimeFactor == 0 || (station.stationId != 0 && station.queueTimeFactor == 0)) {
        // The direct factor must be non-zero in every case, the queue factor only when there is a
        // station.
        Abandon(m);
        return;
    }
    // A null pointer tells the window that no counts were sent, which differs from a list sent
    // empty. The pointer refers to a local variable and is valid only during this call.
    if (ForgeWindows *windows = ForgeWindows::Instance())
        windows->OpenForge(titleTextId, vocationSwitch, tierSwitch, flags & kRarityFilterFlag, categories, recipes,
                           (flags & kOwnedCountsFlag) ? &counts : nullptr, station);
}

void GameConnection::ParseForgeQueueState(const MessagePtr &message)
{
    ForgeQueueInfo info;
    // The three queue messages differ only in their heads, chosen by the last two arguments:
    // active byte, then queue number. On failure the partly filled info is discarded.
    if (!ReadQueueRecord(*message, info, true, true))
        return Abandon(*message);
    if (ForgeWindows *windows = ForgeWindows::Instance())
        windows->SetForgeQueueState(info);
}

void GameConnection::ParseForgeQueueIdle(const MessagePtr &message)
{
    ForgeQueueInfo info;
    if (!ReadQueueRecord(*message, info, true, false))
        return Abandon(*message);
    if (ForgeWindows *windows = ForgeWindows::Instance())
        windows->SetForgeQueueIdle(info);
}

// Has neither the active byte nor a queue number: the station id is its whole head.
void GameConnection::ParseForgeQueueJobs(const MessagePtr &message)
{
    ForgeQueueInfo info;
    if (!ReadQueueRecord(*message, info, false, false))
        return Abandon(*message);
    if (ForgeWindows *windows = ForgeWindows::Instance())
        windows->SetForgeQueueJobs(info);
}

void GameConnection::ParseForgeTimeFactors(const MessagePtr &message)
{
    BinaryData &m = *message;
    // One byte for the station and 4 for each factor. Checking them together keeps a missing
    // factor from being passed on as 0.
    if (!m.CanRead(9)) {
        Abandon(m);
        return;
    }
    const std::uint8_t stationId = m.ReadU8();
    const std::uint32_t direct = m.ReadU32();
    const std::uint32_t queue = m.ReadU32();
    if (ForgeWindows *windows = ForgeWindows::Instance())
        windows->SetForgeTimeFactors(stationId, direct, queue);
}

void GameConnection::ParseForgeProgress(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t itemTypeId = m.ReadU32();
    const std::uint32_t count = m.ReadU32();
    const std::uint32_t seconds = m.ReadU32();
    if (ForgeWindows *windows = ForgeWindows::Instance())
        windows->StartForgeProgress(itemTypeId, count, seconds);
}

void GameConnection::ParseForgeResult(const MessagePtr &message)
{
    const std::uint8_t result = message->ReadU8();
    if (ForgeWindows *windows = ForgeWindows::Instance())
        windows->AddForgeResult(result);
}

// Returns false and sends nothing when the arguments cannot form a request, so the caller can tell
// whether one went out.
bool GameConnection::SendForgeStart(std::uint32_t recipeId, std::uint32_t productTypeId, std::uint32_t amount,
                                    std::uint8_t mode, std::uint8_t queueNumber)
{
    const bool queued = mode == kForgeAddToQueue;
    // Only the two known modes pass. Queue number 0 is refused for queueing but ignored for
    // kForgeNow, which does not send it.
    if ((mode != kForgeNow && !queued) || (queued && queueNumber == 0) || recipeId == 0 || amount == 0)
        return false;
    BinaryData m;
    m.WriteU8(kForgeStart);
    m.WriteU8(mode);
    // The queue number is present only in the queued form, making it 15 bytes instead of 14. The
    // mode byte before it tells the two forms apart.
    if (queued)
        m.WriteU8(queueNumber);
    m.WriteU32(recipeId);
    m.WriteU32(productTypeId);
    m.WriteU32(amount);
    Send(m);
    return true;
}

bool GameConnection::SendForgeCollect(std::uint8_t stationId)
{
    // Station 0 stands for no station, as in ReadStation, so there is nothing to collect from.
    if (stationId == 0)
        return false;
    BinaryData m;
    m.WriteU8(kForgeCollect);
    m.WriteU8(stationId);
    Send(m);
    return true;
}
