#include "base/WholeFile.h"

#include <QSaveFile>

namespace WholeFile {

bool Replace(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The bytes reach the disk at the flush; a disk full then shows only
    // there (the commit would not see it).
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace WholeFile
