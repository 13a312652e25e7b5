#pragma once
// Appending to a log file the user's own data folder holds: the file is
// opened only when the path names a regular file or nothing (a symbolic
// link is never followed), made readable by its owner alone when it is
// created, and emptied first once it has grown past a size.

#include <QByteArray>
#include <QString>

namespace AppendFile {

// Appends bytes to path; a file larger than restartAbove bytes is emptied
// before. False when it could not be opened or written.
bool Append(const QString &path, const QByteArray &bytes, qint64 restartAbove);

} // namespace AppendFile
