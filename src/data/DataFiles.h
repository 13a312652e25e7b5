#pragma once
// Conventions shared by the game data readers: where the files lie, the
// oldest accepted format version, and how an unopenable file is reported.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace DataFiles {

constexpr quint32 kMinimumVersion = 149;

// The folder the client reads its data from, relative to the working folder.
QString DefaultFolder();
// folder + "/" + fileName.
QString Path(const QString &folder, const QString &fileName);

// Shows the critical "Error" box with the file system's error text. Without a
// widget application (tools, tests) the text goes to the warning log.
void ReportOpenError(const QString &errorText);
// Replaces the report (tests record it instead of showing a modal box);
// an empty function restores the box.
void SetErrorReporter(std::function<void(const QString &)> reporter);

} // namespace DataFiles
