/*
 * Ties the name of each target to its entry point in one static table and looks entries up by
 * name; Find returns null for an unknown one.
 */
#include "FuzzEntries.h"

#include "FuzzProcess.h"

#include <cstring>

namespace FuzzEntries {

void SetUp() { FuzzProcess::SetUp(); }

const Target *Targets()
{
    // The null entry must stay last, because Find stops only there when nothing matches.
    static const Target targets[] = {
        {"frames", &Frames},       {"dispatch", &Dispatch},   {"mapdescription", &MapDescription},
        {"itemtypes", &ItemTypes}, {"iteminfo", &ItemInfo},   {"conditions", &Conditions},
        {"sprites", &Sprites},     {"images", &Images},       {"spells", &Spells},
        {"monsters", &Monsters},   {"texts", &Texts},         {"options", &Options},
        {"language", &Language},   {"hotkeys", &Hotkeys},     {"lifecycle", &Lifecycle},
        {nullptr, nullptr},
    };
    return targets;
}

Entry Find(const char *name)
{
    for (const Target *t = Targets(); t->name; ++t) {
        if (std::strcmp(t->name, name) == 0)
            return t->run;
    }
    return nullptr;
}

} // namespace FuzzEntries
