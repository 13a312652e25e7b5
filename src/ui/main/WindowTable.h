#pragma once
// The fixed values of every floating window kind with a window id: its
// saved-record id (WindowNone for none), its two input properties and
// whether closing it sends the close request of the server-driven windows
// (for Forja and RepairBatch only when their Show method is told to notify).

#include "ui/dialogs/WindowId.h"

#include <array>
#include <cstdint>

struct WindowTableRow
{
    WindowId windowId;
    uint8_t optionId;
    bool releasesKeys;
    bool allowsGameKeys;
    bool closeRequest;
    const char *className;
};

namespace WindowTable {

constexpr int kWindowCount = 60;

// The row of that id; null for a number outside the table.
const WindowTableRow *Find(WindowId windowId);
const std::array<WindowTableRow, kWindowCount> &Rows();

} // namespace WindowTable
