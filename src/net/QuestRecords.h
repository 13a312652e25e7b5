#pragma once
// The records the quest, missions-board and outfit messages build.

#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>
#include <memory>

// One mission of a quest in the quest log, as the quest details message
// sends it.
struct QuestLogMission
{
    QString name;
    QString text;  // may hold "%1", the value's place
    std::uint16_t level = 0;
    std::uint8_t completed = 0;
    std::uint8_t state = 0;  // 0: drawn in green
    std::uint32_t value = 0;
};

// One quest of the quest log; its missions arrive when it is first expanded.
struct QuestEntry
{
    std::uint32_t id = 0;
    QString name;
    std::uint16_t level = 0;
    std::uint8_t completed = 0;
    std::uint8_t secondFlag = 0;
    std::uint8_t expanded = 0;
    QList<QuestLogMission> missions;
};

// One row of the missions board.
struct QuestMission
{
    std::uint32_t id = 0;
    QString title;
    QString description;  // "%1" already holds the value
    std::uint32_t level = 0;
    std::uint8_t state = 0;  // 0..3
    std::uint32_t value = 0;
};

// One outfit the player may choose.
struct OutfitType
{
    std::uint32_t id = 0;
    std::uint32_t nameTextId = 0;
    std::uint32_t maleLook = 0;
    std::uint32_t femaleLook = 0;
    std::uint8_t vocation = 0;  // 0: any
    std::uint8_t usable = 0;
};

using OutfitMap = QMap<std::uint32_t, std::shared_ptr<OutfitType>>;
