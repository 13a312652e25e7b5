/*
 * Reads, starts and saves XML documents with a known root element. Create gives a document with
 * its declaration and root, the caller fills it, and Save writes it whole or keeps the old file.
 */
#include "core/XmlFile.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>

namespace XmlFile {

bool Read(const QString &path, const QString &root, QDomDocument &document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || !document.setContent(&file))
        return false;
    // A well-formed file with another root also fails, but document has been filled by then;
    // callers must go by the result.
    return document.documentElement().tagName() == root;
}

QDomDocument Create(const QString &root)
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    document.appendChild(document.createElement(root));
    return document;
}

namespace {

bool Replace(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Without this, QSaveFile could write straight into the target where no temporary file can be
    // made, and a failure would damage it.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

bool Save(const QString &path, const QDomDocument &document)
{
    QString text = document.toString(1);
    // Drops the carriage returns that the serializer wrote as character references; line feeds
    // stay.
    text.remove(QStringLiteral("&#xd;"));
    if (Replace(path, text.toUtf8()))
        return true;
    qWarning("%s could not be saved; the file there is left as it was.", qPrintable(path));
    return false;
}

} // namespace XmlFile
