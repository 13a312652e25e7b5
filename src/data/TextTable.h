#pragma once
// Every text the client shows, looked up by number. The text file holds
// each text in four languages; a load reads one column and adds to or
// replaces what the table already holds (it is never emptied). An id that
// was never loaded gives an empty text.

#include <QMap>
#include <QString>
#include <cstdint>

class TextTable
{
public:
    static constexpr uint32_t kMinVersion = 149;

    // Reads the column of language (0..3; any other value reads language 0).
    // False when the file does not open or is older than kMinVersion; a
    // short or undecodable body loads the records it holds whole.
    bool Load(const QString &path, uint8_t language);

    QString Get(uint32_t id) const { return m_texts.value(id); }
    bool Contains(uint32_t id) const { return m_texts.contains(id); }
    int Size() const { return m_texts.size(); }

    // Two-letter code of a language for the device-change form; a language
    // outside 0..3 gives the code of language 0.
    static QString LanguageCode(uint8_t language);
    // The language as an index of a four-entry table: outside 0..3 gives 0.
    static int LanguageIndex(uint8_t language) { return language <= 3 ? language : 0; }

    // Inflates the framework's compressed byte-array form (4-byte big-endian
    // length, then a zlib stream). Empty on damaged data; never allocates
    // more than the stream can produce.
    static QByteArray Inflate(const QByteArray &block);

private:
    QMap<uint32_t, QString> m_texts;
};
