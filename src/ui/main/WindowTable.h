#pragma once
// The fixed values of every floating window kind with a window id (0..59):
// its saved-record id (20 none), its two input properties and whether
// closing it sends the close request of the server-driven windows (for
// 14 and 59 only when their Show method is told to notify).

#include <array>
#include <cstdint>

struct WindowTableRow
{
    uint8_t windowId;
    uint8_t optionId;
    bool releasesKeys;
    bool allowsGameKeys;
    bool closeRequest;
    const char *className;
};

namespace WindowTable {

constexpr int kWindowCount = 60;
constexpr uint8_t kMessageBox = 57;
constexpr uint8_t kMarkEditor = 58;

// The row of that id; null outside 0..59.
const WindowTableRow *Find(uint8_t windowId);
const std::array<WindowTableRow, kWindowCount> &Rows();

} // namespace WindowTable
