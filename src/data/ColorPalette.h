#pragma once
// The fixed palette of 251 colours that minimap cells, outfit colours and
// the colour pickers are painted from, addressed by an 8-bit index. Built in
// code on first use; read-only afterwards, so any thread may read it.

#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

class ColorPalette
{
public:
    static constexpr int kSize = 251;

    struct Entry
    {
        QColor color;
        QString name;
        uint8_t named = 0;
    };

    static const ColorPalette &Instance();

    // Colour of the entry named by the low 8 bits of index; 251..255 give
    // entry 0 (black).
    QColor GetColor(int index) const;
    const std::vector<Entry> &Entries() const { return m_entries; }

private:
    ColorPalette();
    std::vector<Entry> m_entries;
};
