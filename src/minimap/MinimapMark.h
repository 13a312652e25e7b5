#pragma once
// Map marks: an icon kind (0..22) and an optional text pinned to one map
// cell. MinimapMarkEntry is a mark as the store keeps and hands it out; the
// serial is the store's own number for it (never read from a caller or a
// file). MinimapMark is the record of the server's mark message.
// MinimapMarkChange tells what one add or removal did.

#include "base/Position.h"

#include <QString>
#include <cstdint>

struct MinimapMarkEntry
{
    Position position;
    QString description;
    uint8_t type = 0;
    uint16_t id = 0;       // the server's id; 0 for the player's marks
    uint64_t serial = 0;

    // The serial is not compared.
    bool operator==(const MinimapMarkEntry &o) const
    {
        return position == o.position && description == o.description && type == o.type && id == o.id;
    }
    bool operator!=(const MinimapMarkEntry &o) const { return !(*this == o); }
};

struct MinimapMark
{
    QString description;
    Position position;
    uint16_t id = 0;
    uint8_t type = 0;
};

struct MinimapMarkChange
{
    enum Code : uint32_t { Added = 0, Updated = 1, Removed = 2, Unchanged = 3, NothingDone = 4 };

    uint32_t code = NothingDone;
    bool hasA = false;
    MinimapMarkEntry a;  // the mark before an update, or the mark removed
    bool hasB = false;
    MinimapMarkEntry b;  // the mark stored by an add or update; the one that stays when unchanged
    bool hasC = false;
    MinimapMarkEntry c;  // another mark that stood on the target cell and made room
};
