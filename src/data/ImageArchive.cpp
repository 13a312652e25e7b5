/*
 * Finds an image through the archive's offset table, decodes it and caches it. Open must succeed
 * before GetImage can return anything, because the count it reads bounds the ids. The file stays
 * open between calls, and each uncached read seeks to its own place.
 */
#include "data/ImageArchive.h"

#include "data/DataFiles.h"
#include "data/FileRead.h"

#include <QImage>

ImageArchive &ImageArchive::Instance()
{
    static ImageArchive archive;
    return archive;
}

ImageArchive::ImageArchive(const QString &folder)
    : m_folder(folder.isEmpty() ? DataFiles::DefaultFolder() : folder)
{
}

ImageArchive::~ImageArchive() = default;

bool ImageArchive::Open()
{
    return m_open.Run([this] {
        if (ReadHeader())
            return true;
        // With a count of 0 GetImage refuses every id, even if the header was partly read.
        m_count = 0;
        return false;
    });
}

bool ImageArchive::ReadHeader()
{
    m_file = std::make_unique<FileRead>(DataFiles::Path(m_folder, QStringLiteral("korvalithe.oi")));
    FileRead &file = *m_file;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_fileSize = quint64(file.size());
    m_version = file.ReadU32BE();
    if (file.Failed() || m_version < DataFiles::kMinimumVersion)
        return false;
    m_count = file.ReadU32BE();
    return !file.Failed();
}

const QImage *ImageArchive::GetImage(int id)
{
    const auto cached = m_cache.find(id);
    if (cached != m_cache.end())
        return cached->second.get();
    if (id <= 0 || quint32(id) > m_count || !m_file || m_fileSize < 4)
        return nullptr;

    ++m_readCount;
    FileRead &file = *m_file;
    // A short read for an earlier image would otherwise make this one fail too.
    file.ClearFailed();
    // The table follows the version and the count: id 1 lies at byte 8, id 2 at byte 12.
    const quint64 entry = 4 * quint64(id) + 4;
    if (entry > m_fileSize - 4 || !file.seek(qint64(entry)))
        return nullptr;
    const quint64 offset = file.ReadU32BE();
    if (file.Failed() || offset > m_fileSize - 4 || !file.seek(qint64(offset)))
        return nullptr;
    const quint32 length = file.ReadU32BE();
    // Two 16-bit values are read only to move on to the image data, 8 bytes past the offset.
    file.ReadU16BE();
    file.ReadU16BE();
    if (file.Failed() || length == 0 || offset + 8 + length > m_fileSize)
        return nullptr;
    const QByteArray data = file.ReadBytes(length);
    if (file.Failed() || quint32(data.size()) != length)
        return nullptr;

    auto image = std::make_unique<QImage>();
    if (!image->loadFromData(data))
        return nullptr;
    const QImage *result = image.get();
    // The cache takes ownership; the QImage itself does not move, so the pointer stays valid.
    m_cache.emplace(id, std::move(image));
    return result;
}
