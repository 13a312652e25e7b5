#pragma once
// Replacing a file as a whole: the bytes go to a temporary file beside it,
// which takes the file's place only once every byte is written (a save file
// without the direct-write fallback). A failed write, a full disk, a
// read-only folder or a process killed midway leave the old file byte for
// byte. Any thread.

class QByteArray;
class QString;

namespace WholeFile {

// True once the new file is in place; else error, when given, says why.
bool Replace(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace WholeFile
