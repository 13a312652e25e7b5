/*
 * Reads a text file into a map from id to text. Load checks an uncompressed eight-byte header
 * (version, then record count, both big-endian), passes the rest to Inflate and splits the result
 * into lines. A record is five lines, the id and then four languages, of which one is kept. Both
 * header checks precede the first insert, so a refused file leaves the table unchanged.
 */
#include "data/TextTable.h"

#include <QFile>
#include <QList>
#include <QtEndian>
#include <zlib.h>

#include <algorithm>

namespace {

// A deflate stream expands at most about 1032 times.
constexpr quint64 kMaxRatio = 1032;

} // namespace

QByteArray TextTable::Inflate(const QByteArray &block)
{
    if (block.size() < 4)
        return {};
    const quint64 declared = qFromBigEndian<quint32>(block.constData());
    const quint64 input = quint64(block.size() - 4);
    // The output can never exceed what the input can expand to, whatever
    // the length field claims.
    const quint64 ceiling = std::min<quint64>(input * kMaxRatio + 64, quint64(INT32_MAX) - 16);

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return {};
    QByteArray out;
    // The declared length only sets the starting size, as the loop doubles a full buffer. The
    // extra byte keeps the size above zero when 0 is declared; doubling zero would never grow it.
    out.resize(int(std::min<quint64>({declared + 1, ceiling, quint64(1) << 20})));
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData() + 4));
    zs.avail_in = uInt(input);
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (zs.total_out >= uLong(out.size())) {
            if (quint64(out.size()) >= ceiling)
                break;
            out.resize(int(std::min<quint64>(ceiling, quint64(out.size()) * 2)));
        }
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + zs.total_out);
        zs.avail_out = uInt(out.size() - int(zs.total_out));
        rc = inflate(&zs, Z_NO_FLUSH);
    }
    const uLong produced = zs.total_out;
    inflateEnd(&zs);
    // Cut-off input ends the loop with Z_BUF_ERROR, so partial output is dropped.
    if (rc != Z_STREAM_END)
        return {};
    out.resize(int(produced));
    return out;
}

bool TextTable::Load(const QString &path, uint8_t language)
{
    const int column = language <= 3 ? language + 1 : 1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(8);
    if (head.size() < 8)
        return false;
    const quint32 version = qFromBigEndian<quint32>(head.constData());
    const quint64 count = qFromBigEndian<quint32>(head.constData() + 4);
    if (version < kMinVersion)
        return false;

    const QList<QByteArray> lines = Inflate(file.readAll()).split('\n');
    // An empty body still splits into one empty line; no record fits in it.
    const quint64 available = lines.size() == 1 && lines.front().isEmpty() ? 0 : quint64(lines.size());
    for (quint64 i = 0; i < count; ++i) {
        const quint64 first = 5 * i;
        if (first + 4 >= available)
            break;
        bool ok = false;
        uint32_t id = lines.at(int(first)).toUInt(&ok);
        // The record is not skipped: its text goes under id 0, replacing the one there.
        if (!ok)
            id = 0;
        m_texts.insert(id, QString::fromUtf8(lines.at(int(first) + column)));
    }
    return true;
}

QString TextTable::LanguageCode(uint8_t language)
{
    static const char *const codes[4] = {"BR", "US", "EN", "PL"};
    return QString::fromLatin1(codes[LanguageIndex(language)]);
}
