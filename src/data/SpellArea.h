#pragma once
// The cells a spell hits around its target. Each byte of the pattern is a
// set of facing directions (1 north, 2 east, 4 south, 8 west): the cell is
// hit when the caster faces one of them. The pattern has height rows of
// width bytes; its centre is the target.

#include <QtGlobal>
#include <vector>

struct SpellArea
{
    quint8 width = 0;   // bytes per row
    quint8 height = 0;  // rows
    std::vector<quint8> pattern;

    quint8 At(int column, int row) const
    {
        if (column < 0 || row < 0 || column >= width || row >= height)
            return 0;
        return pattern[size_t(row) * width + size_t(column)];
    }
};
