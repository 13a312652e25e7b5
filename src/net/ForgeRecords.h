#pragma once
// The records of the forge messages: a station's recipes, its production
// queues with their jobs, and the station itself. Times are milliseconds on
// the server's clock. The parsers guarantee what the comments say; a message
// that breaks it never reaches a window.

#include <QMap>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Item;

// One recipe of a station.
struct ForgeItemType
{
    struct Material
    {
        std::uint32_t itemTypeId = 0;
        std::uint32_t count = 0;  // per item made
    };

    std::shared_ptr<Item> product;  // null: the recipe cannot be forged
    std::uint32_t recipeId = 0;     // 0: the recipe cannot be forged
    std::uint16_t categoryId = 0;
    std::uint32_t experience = 0;   // per item
    std::uint8_t skillId = 0;
    std::uint8_t requiredSkillLevel = 0;
    std::uint8_t time = 0;          // per item, times a time factor gives seconds
    std::uint32_t gold = 0;         // per item
    float chance = 0;               // percent
    std::uint32_t maximumAmount = 0;
    std::vector<Material> materials;  // message order; a type may repeat
};

using ForgeItemTypePtr = std::shared_ptr<ForgeItemType>;
using ForgeRecipeMap = std::map<std::uint32_t, ForgeItemTypePtr>;  // by recipe id
using ForgeCounts = QMap<std::uint32_t, std::uint32_t>;             // item type id -> count

enum ForgeJobState : std::uint8_t { ForgeJobWaiting = 0, ForgeJobRunning = 1, ForgeJobDone = 2 };

// One order of a queue: its state is below 3, its id is not 0, and a
// running job is timed in a queue whose start time is not 0.
struct ForgeJob
{
    std::uint64_t id = 0;
    std::uint8_t state = ForgeJobWaiting;
    std::uint32_t recipeId = 0;
    std::uint8_t amount = 0;
    std::uint64_t waitingSince = 0;
    bool timed = false;
    std::uint32_t firstExtra = 0;  // the three only when timed
    std::uint64_t duration = 0;
    std::uint32_t secondExtra = 0;
};

struct ForgeJobQueue
{
    std::uint8_t index = 0;      // 0-based; the window numbers it index + 1
    std::uint64_t startTime = 0;  // of the running job; 0 when none runs
    std::vector<ForgeJob> jobs;
};

using ForgeJobQueues = std::vector<ForgeJobQueue>;

// The station part of the catalogue; what the message leaves out is 0, the
// two time factors 1.
struct ForgeStationInfo
{
    std::uint8_t stationId = 0;  // 0: no production queues
    std::uint8_t queueCount = 0;
    std::uint16_t jobsPerQueue = 0;
    std::uint32_t directTimeFactor = 1;
    std::uint32_t queueTimeFactor = 1;
    std::uint32_t firstValue = 0;
    std::uint32_t secondValue = 0;
    std::uint64_t serverTime = 0;
    ForgeJobQueues queues;
};

// The record of the queue messages 0x99, 0x9a and 0x9b.
struct ForgeQueueInfo
{
    bool active = false;         // 0x99 and 0x9a only
    std::uint8_t stationId = 0;
    std::uint8_t queueNumber = 0;  // 0x99 only: the queue to show
    std::uint64_t serverTime = 0;
    bool stationCounts = false;
    ForgeCounts counts;
    ForgeJobQueues queues;
};
