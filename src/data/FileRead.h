#pragma once
// A game data file opened for reading, with big-endian number readers. Every
// read counts the bytes asked for; a read that the file cannot satisfy gives
// 0 and marks the file as short, so a loader reads a whole record and then
// asks Failed() once instead of testing every field.

#include <QFile>
#include <QtGlobal>

class FileRead : public QFile
{
public:
    explicit FileRead(const QString &name);
    ~FileRead() override;

    quint8 ReadU8();
    quint16 ReadU16BE();
    quint32 ReadU32BE();
    // Reads n bytes; a request beyond the end reads nothing and marks the file short.
    QByteArray ReadBytes(qint64 n);
    // Reads what there is, up to max bytes, into dst: the bulk read of
    // FileCursor. Returns the count read (0 at the end, -1 on an error).
    qint64 ReadChunk(char *dst, qint64 max);

    // Bytes between the read position and the end of the file (whose size is
    // taken once: data files do not change while they are read).
    qint64 Remaining() const;
    // True once a read came short.
    bool Failed() const { return m_failed; }
    // Starts a fresh sequence of reads, after a seek to a checked position.
    void ClearFailed() { m_failed = false; }
    quint32 ByteCount() const { return m_byteCount; }

private:
    bool ReadRaw(char *dst, qint64 n);

    mutable qint64 m_size = -1;
    quint32 m_byteCount = 0;
    bool m_failed = false;
};
