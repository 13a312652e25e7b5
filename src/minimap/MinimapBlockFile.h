#pragma once
// The files of one block of an area's explored map, in the folder minimap/
// of the working folder: the block file, and the two older files it
// replaced (cells, and item lists), which are still read when no block file
// is there. File names hold only numbers: the block index, the floor and,
// outside area 1, the area id, all in unsigned decimal.
//
// The block file, little-endian, nothing after the last entry:
//   "MMB2", u8 version 2, u16 origin x, u16 origin y, u8 floor,
//   256 colour bytes, 256 flag bytes, 256 speed bytes (cell order),
//   u16 n (at most 256), then n entries {u16 cell, u16 count, count x u32
//   item type id}, one for each cell with items, in cell order.
// So a block without items is 780 bytes.
//
// No lock of its own and no state but the area id: made on the stack for
// one read or one write, on any thread. Writing goes through a save file
// without the direct-write fallback, so a failed or interrupted write
// leaves the old file as it was.

#include "minimap/MinimapBlock.h"
#include "minimap/MinimapBlockCopies.h"

#include <QByteArray>
#include <QString>

class MinimapBlockFile
{
public:
    enum Result {
        Loaded = 0,      // read from the block file, or no file at all (the default block)
        FromLegacy = 1,  // read from the older files: to be written as a block file
        Refused = 2,     // unreadable or malformed: nothing to insert
    };

    explicit MinimapBlockFile(int areaId) : m_areaId(areaId) {}

    // origin: x and y multiples of 16, floor at most 15. out starts as the
    // default block; on Refused it holds whatever was read.
    Result Read(const Position &origin, MinimapBlockContent &out) const;
    // True only when the file was committed; else error, when given, says
    // why. Refused, touching no file, when the floor is above 15, the index
    // not below 2^24 or the ranges do not cover the pool exactly once.
    bool Write(const MinimapBlockSnapshot &block, QString *error = nullptr) const;

    // Whether the block file or one of the older files is there.
    bool HasFile(const Position &origin) const;
    QString BlockPath(uint32_t index, uint8_t floor) const;
    QString LegacyCellsPath(uint32_t index, uint8_t floor) const;
    QString LegacyItemsPath(uint32_t index, uint8_t floor) const;

    // The block file's bytes; empty when Write would refuse the block.
    static QByteArray Encode(const MinimapBlockSnapshot &block);
    // Makes minimap/ when it is missing; false when it cannot be made.
    static bool EnsureFolder();

private:
    QString PathOf(const char *stem, uint32_t index, uint8_t floor) const;

    int m_areaId;
};
