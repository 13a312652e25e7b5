#pragma once
// One level of a spell: what it needs, its cooldown, range and area.

#include <QtGlobal>

struct SpellLevel
{
    quint32 value1 = 0;
    quint32 extraDescriptionTextId = 0;  // appended on a new line in the tooltip; 0 none
    quint8 range = 0;                    // tiles
    quint16 requiredLevel = 0;
    quint16 requiredMana = 0;
    quint32 cooldown = 0;                // milliseconds; 100 or less is stored as 0
    quint32 secondTime = 0;              // milliseconds
    quint16 skillPointCost = 0;
    quint16 areaIndex = 0;               // 0..22 an area shape; 23 or more none
    quint8 value10 = 0;
    quint16 levelVocations = 0;          // 0: every vocation the spell allows
};
