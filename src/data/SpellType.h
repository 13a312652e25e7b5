#pragma once
// One spell of korvalithe.spe with its levels, and the learned level and
// cooldown the server reports for it. Main thread only.

#include "data/SpellLevel.h"

#include <QtGlobal>
#include <memory>
#include <vector>

struct SpellType
{
    quint32 id = 0;
    quint32 nameTextId = 0;
    quint32 descriptionTextId = 0;
    char kind = 'A';        // 'A' attack, 'H', 'S'; other bytes as they are
    quint16 value5 = 0;     // 1: the tooltip hides the range
    quint16 vocations = 0;  // bits 1, 2, 4, 8, 16
    quint16 subVocations = 0;  // the vocations its sub-vocation line names; 31 all
    quint32 imageId = 0;       // its picture and hotkey icon
    bool flag9 = false;
    bool mainVocation = false;  // of the main vocation, else of the sub-vocation
    bool flag11 = false;
    bool flag12 = false;

    quint8 learnedLevel = 0;       // 1-based; 0 none
    quint64 cooldownEndMs = 0;     // system milliseconds since 1970
    quint32 cooldownLength = 0;    // milliseconds
    quint32 usableLevels = 0;
    std::vector<std::shared_ptr<SpellLevel>> levels;
};
