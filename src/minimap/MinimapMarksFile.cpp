/*
 * Converts between a list of marks and its XML file. Read streams through the document, collects
 * entries in a list of its own and hands them over only when the whole document was good. Write
 * encodes everything in memory first and then replaces the file in one step. KeepAside moves a
 * file out of the way, so that a later Write does not replace it.
 */
#include "minimap/MinimapMarksFile.h"

#include "base/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtDebug>

namespace MinimapMarksFile {

namespace {

// A decimal attribute; missing or not a number gives 0.
qint64 Number(const QXmlStreamAttributes &attributes, const QString &name)
{
    bool ok = false;
    // Base 10 is fixed, so "0x10" counts as not a number, as does a value too large for 64 bits.
    const qint64 value = attributes.value(name).toLongLong(&ok, 10);
    return ok ? value : 0;
}

// The casts keep only the low bits: X "65537" becomes 1 and Type "256" becomes 0. The serial stays
// 0, since the file has none.
MinimapMarkEntry EntryOf(const QXmlStreamAttributes &a)
{
    MinimapMarkEntry mark;
    mark.id = uint16_t(Number(a, QStringLiteral("Id")));
    mark.type = uint8_t(Number(a, QStringLiteral("Type")));
    mark.position = Position(uint16_t(Number(a, QStringLiteral("X"))), uint16_t(Number(a, QStringLiteral("Y"))),
                             uint8_t(Number(a, QStringLiteral("Z"))));
    mark.description = a.value(QStringLiteral("Description")).toString();
    return mark;
}

} // namespace

QString PathFor(int areaId)
{
    if (areaId == 1)
        return QStringLiteral("data/korvalithe.mrk");
    // The cast makes a negative id print as a large number: -1 gives 4294967295.
    return QStringLiteral("data/korvalithe_%1.mrk").arg(uint32_t(areaId));
}

bool Read(const QString &path, std::vector<MinimapMarkEntry> &marks, bool *illFormed)
{
    marks.clear();
    if (illFormed)
        *illFormed = false;
    QFile file(path);
    // illFormed is still false here, so the caller can tell a file that did not open from a broken
    // one.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QXmlStreamReader xml(&file);
    xml.setNamespaceProcessing(false);
    // 1 at the root and 2 at its direct children, which become marks whatever their name; anything
    // nested deeper is passed over.
    int depth = 0;
    bool rootIsMarks = false;
    std::vector<MinimapMarkEntry> read;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1)
                rootIsMarks = xml.name() == QLatin1String("Marks");
            else if (depth == 2 && rootIsMarks)
                read.push_back(EntryOf(xml.attributes()));
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // A document cut off in the middle ends here too, and the marks read so far are thrown away,
    // leaving the caller's list empty.
    if (xml.hasError()) {
        qWarning().noquote() << "Erro ao carregar XML:" << xml.errorString() << "Linha:" << xml.lineNumber()
                             << "Coluna:" << xml.columnNumber();
        if (illFormed)
            *illFormed = true;
        return false;
    }
    if (!rootIsMarks)
        return false;
    marks = std::move(read);
    return true;
}

QByteArray Encode(const std::vector<MinimapMarkEntry> &marks)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Marks"));
    for (const MinimapMarkEntry &mark : marks) {
        xml.writeStartElement(QStringLiteral("Mark"));
        xml.writeAttribute(QStringLiteral("Id"), QString::number(mark.id));
        xml.writeAttribute(QStringLiteral("Type"), QString::number(mark.type));
        xml.writeAttribute(QStringLiteral("X"), QString::number(mark.position.x));
        xml.writeAttribute(QStringLiteral("Y"), QString::number(mark.position.y));
        xml.writeAttribute(QStringLiteral("Z"), QString::number(mark.position.z));
        // The writer escapes quotes and markup characters, so a player's text cannot break the
        // document.
        xml.writeAttribute(QStringLiteral("Description"), mark.description);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

bool KeepAside(const QString &path)
{
    const QString aside = path + QStringLiteral(".damaged");
    // QFile::rename does not overwrite, so an older copy must go first.
    QFile::remove(aside);
    return QFile::rename(path, aside);
}

bool Write(const QString &path, const std::vector<MinimapMarkEntry> &marks)
{
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray bytes = Encode(marks);
    return WholeFile::Replace(path, bytes);
}

} // namespace MinimapMarksFile
