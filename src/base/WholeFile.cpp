#include "base/WholeFile.h"

#include <QSaveFile>

namespace WholeFile {

bool Replace(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    const auto fail = [&] {
        if (error)
            *error = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    // The bytes reach the disk at the flush; a disk full then shows only
    // there (the commit would not see it).
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const bool failed = fail();
        file.cancelWriting();
        return failed;
    }
    return file.commit() || fail();
}

} // namespace WholeFile
