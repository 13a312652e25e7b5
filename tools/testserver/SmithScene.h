#pragma once
// The smith the local test server puts beside a player in the world: a
// creature of kind 'N' whose answers open the forge and every equipment
// service. The forge has two recipes, two categories and two queues of
// three jobs on the server's clock: forging at once reports one result a
// second, queued jobs run one after another and wait to be collected.
// Improvement, rarity upgrade, gems, dismantling and repair answer each
// drop and confirmation with what their windows show. Forging swords and
// repairs are paid from the player's purse, when the scene has one. Lives
// on the server thread; the worker calls Wake when a delay Answer asked for
// has passed.

#include "Purse.h"
#include "base/Position.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <cstdint>
#include <memory>
#include <vector>

class SmithScene
{
public:
    struct Types
    {
        std::uint16_t look = 0;  // the smith's outfit; 0: no smith
        std::uint16_t sword = 0;
        std::uint16_t shield = 0;
        std::uint16_t potion = 0;  // stackable: the material and the gem
        std::uint16_t coins = 0;   // stackable: the improvement stone
    };
    struct Reply
    {
        QList<QByteArray> messages;
        QList<int> wakeAfterMs;  // when to call Wake
    };

    static constexpr std::uint32_t kSmithId = 0x40000043;
    static constexpr std::uint8_t kStation = 3;
    static constexpr std::uint32_t kRepairBatchId = 77;
    // Said when the rarity upgrade is confirmed with no piece in it.
    static constexpr std::uint32_t kNothingToUpgradeText = 2236;
    // The gold a forged sword, a repair and the batch repair cost.
    static constexpr std::uint64_t kSwordPrice = 100;
    static constexpr std::uint64_t kRepairPrice = 1500;
    static constexpr std::uint64_t kRepairAllPrice = 4500;
    // Said when the purse cannot pay.
    static constexpr const char *kNoGold = "You do not have enough gold.";

    SmithScene(const Types &types, const Position &player, std::shared_ptr<Purse> purse = nullptr,
               std::uint16_t level = 1);

    QList<QByteArray> Enter() const;
    // True for a request the smith answers: talking to it, answers while
    // talking to it, and its services' requests. Talking to another
    // creature ends its conversation.
    bool Takes(std::uint8_t opcode, const QByteArray &frame);
    Reply Answer(std::uint8_t opcode, const QByteArray &frame, std::uint64_t nowMs);
    // What has come due by now: forge results and finished queue jobs, with
    // a wake for the end of each job that started in their place.
    Reply Wake(std::uint64_t nowMs);

private:
    struct Job
    {
        std::uint64_t id;
        std::uint32_t recipe;
        std::uint8_t amount;
        std::uint8_t state;  // 0 waiting, 1 running, 2 done
        std::uint64_t waitingSince;
        std::uint64_t duration;
    };
    struct Queue
    {
        std::uint64_t start = 0;
        std::vector<Job> jobs;
    };

    QByteArray Conversation() const;
    QByteArray Catalogue(std::uint64_t now) const;
    QByteArray QueueRecord(std::uint8_t opcode, std::uint64_t now) const;
    QByteArray Counts() const;
    QByteArray Queues() const;
    QByteArray ImproveItem(std::uint32_t type) const;
    QByteArray RarityItems() const;
    // The batch repair (message 0xbe) of count pieces for gold.
    static QByteArray RepairBatch(const char *question, std::uint32_t count, std::uint64_t gold);
    QByteArray Gems() const;
    QByteArray WasteContents() const;
    QByteArray Item(std::uint16_t type) const;
    std::uint8_t RecipeTime(std::uint32_t recipe) const;
    // Runs the queues up to now; true when a job changed state.
    bool Advance(std::uint64_t now);
    QList<int> NextFinish(std::uint64_t now) const;
    // Takes gold from the purse and tells the new balance, or says it
    // cannot; true when paid (always without a purse).
    bool Pay(std::uint64_t gold, QList<QByteArray> &out);

    Types m_t;
    Position m_at;
    std::shared_ptr<Purse> m_purse;
    std::uint16_t m_level;
    std::uint64_t m_repairDue = 0;  // of the piece in the repair window
    bool m_wornMended = false;
    bool m_talking = false;
    Queue m_queues[2];
    std::uint64_t m_nextJob = 1;
    QList<QPair<std::uint64_t, QByteArray>> m_results;  // due time, message
    int m_improveResult = 0;
    std::uint16_t m_rarity[2] = {0, 0};
    std::uint16_t m_gemItem = 0;
    struct Socket
    {
        std::uint16_t gem = 0;
        std::uint8_t set = 0;
    };
    Socket m_sockets[3];
    std::uint16_t m_cells[36] = {};
};
