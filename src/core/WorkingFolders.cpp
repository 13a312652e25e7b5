/*
 * Tries both folders before combining the results, so a failure on data/ does not skip minimap/.
 */
#include "core/WorkingFolders.h"

#include <QDir>

namespace WorkingFolders {

bool Ensure()
{
    QDir here;
    const bool data = here.mkpath(QStringLiteral("data"));
    const bool minimap = here.mkpath(QStringLiteral("minimap"));
    return data && minimap;
}

} // namespace WorkingFolders
