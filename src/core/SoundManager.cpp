#include "core/SoundManager.h"

SoundManager &SoundManager::Instance()
{
    static SoundManager manager;
    return manager;
}
