#pragma once
// The house records the server sends: a house of the house list, the own
// house with its names, an entry of the enter list and a transfer. Names are
// composed from the text table when read; the kept fields are held but mean
// nothing to the client.

#include "base/Position.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>

struct houseInfo
{
    std::uint32_t id = 0;
    std::uint32_t nameTextId = 0;
    std::uint8_t number = 0;
    QString name;
    // Where the house's minimap mark goes, and the centre of its preview.
    Position markPosition;
    Position previewCentre;
    std::uint32_t town = 0;
    std::uint16_t size = 0;
    std::uint8_t floors = 0;
    std::uint32_t value = 0;
    std::uint32_t rent = 0;
    std::uint32_t occupancy = 0;
    QString owner;
    QSet<Position> tiles;

    // Only a free house without an owner can be bought or left.
    bool CanAct() const { return occupancy == 0 && owner.isEmpty(); }
};

using HouseInfoPtr = std::shared_ptr<const houseInfo>;
using HouseMap = QMap<std::uint32_t, HouseInfoPtr>;

struct HouseManageInfo
{
    std::uint32_t id = 0;
    // 1 lets the player edit the sub-owners.
    std::uint8_t access = 0;
    std::uint32_t nameTextId = 0;
    std::uint8_t number = 0;
    QString name;
    QString owner;
    Position markPosition;
    Position previewCentre;
    std::uint32_t town = 0;
    std::uint32_t rent = 0;
    std::uint16_t size = 0;
    std::uint8_t floors = 0;
    // System milliseconds since 1970 when the rent is due.
    qint64 rentDeadlineMs = 0;
    std::uint32_t itemsHeld = 0;
    std::uint32_t itemLimit = 0;
    std::uint32_t keptAfterLimit = 0;
    std::uint32_t points = 0;
    // Guests, sub-owners and the other roles, by name.
    QMap<QString, std::uint8_t> names;
    QSet<Position> tiles;
};

struct HouseEnterInfo
{
    std::uint32_t id = 0;
    std::uint32_t points = 0;
    std::uint32_t kept = 0;
    QString name;
    bool open = false;
};

struct HouseTransferInfo
{
    std::uint32_t kept = 0;
    std::uint32_t nameTextId = 0;
    std::uint8_t number = 0;
    QString name;
    std::uint32_t keptFourth = 0;
    bool editable = false;
    QString owner;
    QString receiver;
    std::uint32_t gold = 0;
    // The transfer has been accepted: nothing can be changed.
    bool pending = false;
};
