/*
 * Writes through QSaveFile, which swaps the new file in only on commit, so a failed write leaves
 * the old contents in place.
 */
#include "core/WholeFile.h"

#include <QSaveFile>

namespace WholeFile {

bool Replace(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace WholeFile
