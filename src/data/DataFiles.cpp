/*
 * Builds data file paths and sends an open error to the installed reporter, or else to a message
 * box or the log.
 */
#include "data/DataFiles.h"

#include <QApplication>
#include <QMessageBox>
#include <QtDebug>

namespace {
std::function<void(const QString &)> &Reporter()
{
    // Created on first use, so a reporter can be set even during static initialisation.
    static std::function<void(const QString &)> reporter;
    return reporter;
}
} // namespace

namespace DataFiles {

QString DefaultFolder() { return QStringLiteral("gamedata"); }

QString Path(const QString &folder, const QString &fileName)
{
    return folder + QLatin1Char('/') + fileName;
}

void ReportOpenError(const QString &errorText)
{
    if (Reporter()) {
        Reporter()(errorText);
        return;
    }
    // A message box needs a QApplication; the cast also gives null for a plain QCoreApplication.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QStringLiteral("Error"), errorText, QMessageBox::Ok);
    else
        qWarning().noquote() << "Error:" << errorText;
}

void SetErrorReporter(std::function<void(const QString &)> reporter) { Reporter() = std::move(reporter); }

} // namespace DataFiles
