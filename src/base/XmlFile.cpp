/*
 * Reads and writes small XML documents, refusing input that the document parser could not take.
 * Read first measures the nesting with a streaming pass, then parses, and hands a file that fails
 * either step to KeepAside. Save strips characters from the serialised text before
 * WholeFile::Replace writes it as UTF-8.
 */
#include "base/XmlFile.h"

#include "base/WholeFile.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

namespace XmlFile {

namespace {

bool NestedTooDeep(const QByteArray &text)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    // Stops at the end or at the first error; the parser judges the rest.
    while (!reader.atEnd()) {
        // An element written as one empty tag still yields a start and an end token, so depth
        // stays balanced. With a limit of 32, the 32nd open level passes and the 33rd returns
        // true.
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxDepth)
            return true;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return false;
}

void KeepAside(const QString &path, const QString &why)
{
    const QString aside = path + QStringLiteral(".damaged");
    // QFile::rename does not overwrite, so an earlier set-aside copy has to go first; only the
    // latest one is kept.
    QFile::remove(aside);
    if (QFile::rename(path, aside))
        qWarning("%s %s; it is kept as %s and not read.", qPrintable(path), qPrintable(why), qPrintable(aside));
    else
        qWarning("%s %s; it is not read.", qPrintable(path), qPrintable(why));
}

} // namespace

bool Read(const QString &path, const QString &root, QDomDocument &document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray text = file.readAll();
    // Closed before KeepAside may rename it, because Windows refuses to rename a file that is
    // still open.
    file.close();
    if (text.isEmpty())
        return false;  // nothing in it to keep
    if (NestedTooDeep(text)) {
        KeepAside(path, QStringLiteral("is nested deeper than %1 levels").arg(kMaxDepth));
        return false;
    }
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, false, &error, &line, &column)) {
        KeepAside(path, QStringLiteral("is not well-formed XML (line %1, column %2: %3)")
                            .arg(line)
                            .arg(column)
                            .arg(error));
        return false;
    }
    // Another root name gives false but leaves the file in place, and document already holds the
    // parsed content by then.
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

bool Save(const QString &path, const QDomDocument &document)
{
    QString text = document.toString(1);
    text.remove(QStringLiteral("&#xd;"));
    // The reader refuses these two wherever they stand: one typed into a
    // name would have the whole file set aside at the next start.
    text.remove(QChar(0xFFFE));
    text.remove(QChar(0xFFFF));
    if (WholeFile::Replace(path, text.toUtf8()))
        return true;
    qWarning("%s could not be saved; the file there is left as it was.", qPrintable(path));
    return false;
}

} // namespace XmlFile
