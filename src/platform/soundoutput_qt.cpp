#include "platform/SoundOutput.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QMediaPlaylist>
#include <QUrl>

namespace {

class MediaSoundOutput : public SoundOutput
{
public:
    MediaSoundOutput(const QString &path, bool loop)
    {
        // A repeating playlist retries a failing file at once and without
        // end (every try logs its failure), so the first error silences
        // this player for good, and a missing file is never tried.
        m_failed = !QFileInfo(path).isFile();
        QObject::connect(&m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), &m_player,
                         [this](QMediaPlayer::Error e) {
                             if (e == QMediaPlayer::NoError)
                                 return;
                             m_failed = true;
                             // The player moves on to the playlist's next
                             // entry after this signal: a repeating list
                             // would give it the same file again.
                             m_playlist.setPlaybackMode(QMediaPlaylist::CurrentItemOnce);
                             m_player.stop();
                         });
        if (m_failed)
            return;
        m_playlist.addMedia(QUrl::fromLocalFile(path));
        m_playlist.setPlaybackMode(loop ? QMediaPlaylist::Loop : QMediaPlaylist::CurrentItemOnce);
        m_playlist.setCurrentIndex(0);
        m_player.setPlaylist(&m_playlist);
    }
    ~MediaSoundOutput() override { m_player.setPlaylist(nullptr); }

    // The player reports a missing file, decoder or device by its error
    // signal only; staying silent is the whole of the handling.
    void Start() override
    {
        if (!m_failed)
            m_player.play();
    }
    void Stop() override { m_player.stop(); }
    void SetVolume(int percent) override { m_player.setVolume(percent); }

private:
    QMediaPlaylist m_playlist;
    QMediaPlayer m_player;
    bool m_failed = false;
};

} // namespace

std::unique_ptr<SoundOutput> MakeMediaSoundOutput(const QString &path, bool loop)
{
    return std::make_unique<MediaSoundOutput>(path, loop);
}
