#include "platform/SoundOutput.h"

#include <QMediaPlayer>
#include <QMediaPlaylist>
#include <QUrl>

namespace {

class MediaSoundOutput : public SoundOutput
{
public:
    MediaSoundOutput(const QString &path, bool loop)
    {
        m_playlist.addMedia(QUrl::fromLocalFile(path));
        m_playlist.setPlaybackMode(loop ? QMediaPlaylist::Loop : QMediaPlaylist::CurrentItemOnce);
        m_playlist.setCurrentIndex(0);
        m_player.setPlaylist(&m_playlist);
    }
    ~MediaSoundOutput() override { m_player.setPlaylist(nullptr); }

    // The player reports a missing file, decoder or device by its error
    // signal only; staying silent is the whole of the handling.
    void Start() override { m_player.play(); }
    void Stop() override { m_player.stop(); }
    void SetVolume(int percent) override { m_player.setVolume(percent); }

private:
    QMediaPlaylist m_playlist;
    QMediaPlayer m_player;
};

} // namespace

std::unique_ptr<SoundOutput> MakeMediaSoundOutput(const QString &path, bool loop)
{
    return std::make_unique<MediaSoundOutput>(path, loop);
}
