#pragma once
// The colours and numerals every item cell draws its extras with.

#include <QColor>
#include <QString>
#include <QtGlobal>

// The frame colour of rarity 1..5 (grey for 0); rarity must be 0..5.
QColor ItemRarityColor(quint32 rarity);
// "I" to "IX" for tier 1..9; tier must be 1..9.
QString ItemTierNumeral(quint8 tier);
