#pragma once
// Test support: writes an image archive (korvalithe.oi, by the fixture
// writer) of plain coloured images into a temporary folder and points the
// process-wide archive at it. Each image is filled with ColourOf(id) unless
// the test gives a picture.

#include "data/ImageArchive.h"
#include "fixtures/ImageArchiveWriter.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <map>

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
        std::map<int, QByteArray> encoded;
        for (auto it = images.cbegin(); it != images.cend(); ++it) {
            QBuffer buffer(&encoded[it.key()]);
            buffer.open(QIODevice::WriteOnly);
            it.value().save(&buffer, "PNG");
        }
        const QByteArray file = ImageArchiveWriter::Encode(encoded);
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
