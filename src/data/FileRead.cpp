/*
 * Reads big-endian numbers and byte blocks through ReadRaw, which keeps the byte count and the
 * failure mark; ReadChunk goes past it and never sets the mark.
 */
#include "data/FileRead.h"

FileRead::FileRead(const QString &name) : QFile(name) {}

FileRead::~FileRead() = default;

bool FileRead::ReadRaw(char *dst, qint64 n)
{
    m_byteCount += quint32(n);
    // After one failure the file is not touched again until ClearFailed, so later fields read as
    // 0.
    if (m_failed || read(dst, n) != n) {
        m_failed = true;
        return false;
    }
    return true;
}

quint8 FileRead::ReadU8()
{
    char b = 0;
    return ReadRaw(&b, 1) ? quint8(b) : 0;
}

quint16 FileRead::ReadU16BE()
{
    uchar b[2];
    if (!ReadRaw(reinterpret_cast<char *>(b), 2))
        return 0;
    // High byte first: 0x01 0x2C gives 300.
    return quint16((b[0] << 8) | b[1]);
}

quint32 FileRead::ReadU32BE()
{
    uchar b[4];
    if (!ReadRaw(reinterpret_cast<char *>(b), 4))
        return 0;
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

QByteArray FileRead::ReadBytes(qint64 n)
{
    // Tested before the buffer is allocated, so a wrong length costs no memory; the last limit is
    // the largest int.
    if (n < 0 || n > Remaining() || n > 0x7fffffff) {
        m_failed = true;
        return QByteArray();
    }
    QByteArray data(int(n), Qt::Uninitialized);
    if (!ReadRaw(data.data(), n))
        return QByteArray();
    return data;
}

qint64 FileRead::ReadChunk(char *dst, qint64 max)
{
    const qint64 got = read(dst, max);
    if (got > 0)
        m_byteCount += quint32(got);
    return got;
}

qint64 FileRead::Remaining() const
{
    if (m_size < 0)
        m_size = size();
    const qint64 left = m_size - pos();
    return left > 0 ? left : 0;
}
