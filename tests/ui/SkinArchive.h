#pragma once
// Test support: writes an image archive (korvalithe.oi) of plain coloured
// images into a temporary folder and points the process-wide archive at it.
// Each image is filled with ColourOf(id) unless the test gives a picture.

#include "data/ImageArchive.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

namespace SkinArchive {

// A colour of its own for every id below 65536.
inline QColor ColourOf(int id)
{
    return QColor((id >> 8) & 0xFF, id & 0xFF, 0xA0);
}

inline QImage Solid(int id, QSize size)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(ColourOf(id));
    return img;
}

class Builder
{
public:
    Builder &Add(int id, const QImage &img)
    {
        images[id] = img;
        return *this;
    }
    Builder &AddSolid(int id, QSize size) { return Add(id, Solid(id, size)); }
    Builder &AddRange(int first, int last, QSize size)
    {
        for (int id = first; id <= last; ++id)
            AddSolid(id, size);
        return *this;
    }

    // Writes gamedata/korvalithe.oi under dir and opens the shared archive on it.
    bool InstallInto(const QString &dir)
    {
        const int count = images.isEmpty() ? 0 : images.lastKey();
        QByteArray records;
        QVector<quint32> offsets(count + 1, 0);
        const quint32 base = 8 + 4 * quint32(count);
        for (auto it = images.cbegin(); it != images.cend(); ++it) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            it.value().save(&buffer, "PNG");
            offsets[it.key()] = base + quint32(records.size());
            QDataStream rec(&records, QIODevice::Append);
            rec.setByteOrder(QDataStream::BigEndian);
            rec << quint32(png.size()) << quint16(0) << quint16(0);
            records.append(png);
        }
        QByteArray file;
        QDataStream out(&file, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::BigEndian);
        out << quint32(149) << quint32(count);
        for (int id = 1; id <= count; ++id)
            out << offsets[id];
        file.append(records);

        QDir(dir).mkpath(QStringLiteral("gamedata"));
        QFile f(dir + QStringLiteral("/gamedata/korvalithe.oi"));
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
            return false;
        f.close();
        ImageArchive::Instance().SetFolder(dir + QStringLiteral("/gamedata"));
        return ImageArchive::Instance().Open();
    }

private:
    QMap<int, QImage> images;
};

} // namespace SkinArchive
