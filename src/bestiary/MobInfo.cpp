/*
 * Stores kill counts so that repeats cost nothing, and maps monster type numbers to text ids.
 */
#include "bestiary/MobInfo.h"

#include "base/GameTexts.h"
#include "bestiary/BestiaryWindows.h"

void MobInfo::SetKillCount(std::uint32_t kills)
{
    if (kills == killCount)
        return;
    killCount = kills;
    needsDetails = 1;
    if (BestiaryWindows *windows = BestiaryWindows::Instance())
        windows->RequestKillTrackerUpdate();
}

QString MobTypeName(std::uint8_t type)
{
    // Type 12 reads text 3964 and type 13 reads 3967, which steps over the two foreign texts.
    QString name;
    // Texts 3965 and 3966 belong to something else.
    if (type > 17 || !GameTexts::Find(type <= 12 ? 3952u + type : 3967u + (type - 13u), name))
        return QStringLiteral("Invalid");
    return name;
}
