#pragma once
// User-interface images by number from korvalithe.oi. Open reads only the
// header; each image is decoded the first time it is asked for and kept
// until exit. A failed image is not cached, so a later call tries again.
// Main thread only.

#include "data/OnceResult.h"

#include <QString>
#include <QtGlobal>
#include <map>
#include <memory>

class FileRead;
class QImage;

class ImageArchive
{
public:
    static ImageArchive &Instance();

    explicit ImageArchive(const QString &folder = QString());
    ~ImageArchive();
    ImageArchive(const ImageArchive &) = delete;
    ImageArchive &operator=(const ImageArchive &) = delete;

    void SetFolder(const QString &folder) { m_folder = folder; }

    // Opens the archive and reads its header, once (a later call returns the
    // first result). Without an archive every image is simply missing.
    bool Open();
    // The image, owned by the archive and valid until exit, or null.
    const QImage *GetImage(int id);

    quint32 GetVersion() const { return m_version; }
    quint32 GetImageCount() const { return m_count; }
    // Number of record reads attempted (a test sees that a failure is retried
    // and that a cached image costs none).
    int GetReadCount() const { return m_readCount; }

private:
    bool ReadHeader();

    QString m_folder;
    OnceResult m_open;
    std::unique_ptr<FileRead> m_file;
    quint64 m_fileSize = 0;
    quint32 m_version = 0;
    quint32 m_count = 0;
    int m_readCount = 0;
    std::map<int, std::unique_ptr<QImage>> m_cache;
};
