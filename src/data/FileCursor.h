#pragma once
// Big-endian reads of a FileRead from its position to its end: for loaders
// that go through a whole file field by field. A file of a chunk or more is
// mapped into memory where the system allows it, so its bytes are read
// where they lie (data files do not change while they are read); otherwise
// through a buffer of its own, filled by large reads. A loader asks Need
// for the bytes of a record (or part of one) and then reads them without
// further checks.

#include <QtEndian>
#include <QtGlobal>
#include <vector>

class FileRead;

class FileCursor
{
public:
    enum class Access { MapWhenPossible, Read };
    explicit FileCursor(FileRead &file, Access access = Access::MapWhenPossible);
    ~FileCursor();
    FileCursor(const FileCursor &) = delete;
    FileCursor &operator=(const FileCursor &) = delete;

    // Makes the next n bytes readable; false when the file holds fewer.
    bool Need(quint64 n) { return quint64(m_end - m_next) >= n || Refill(n); }

    // The next bytes (as many as Need made readable), left unread: a loader
    // looks at a record's fixed part to learn how long the record is.
    const uchar *Peek() const { return m_next; }

    // The next n bytes (after Need(n)), for a loop that decodes them itself.
    const uchar *Take(size_t n)
    {
        const uchar *bytes = m_next;
        m_next += n;
        return bytes;
    }

    quint8 U8() { return *m_next++; }
    quint16 U16()
    {
        const quint16 v = qFromBigEndian<quint16>(m_next);
        m_next += 2;
        return v;
    }
    quint32 U32()
    {
        const quint32 v = qFromBigEndian<quint32>(m_next);
        m_next += 4;
        return v;
    }

private:
    static constexpr size_t kChunk = 1 << 16;
    bool Refill(quint64 n);

    FileRead &m_file;
    std::vector<uchar> m_buffer;
    const uchar *m_next = nullptr;
    const uchar *m_end = nullptr;
    uchar *m_map = nullptr;  // the whole rest of the file, when mapped
};
