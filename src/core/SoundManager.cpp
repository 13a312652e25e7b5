/*
 * Plays named sounds through players made by a replaceable factory. Each entry carries a playing
 * mark that records the request, separate from whether its player is running. Play and Stop change
 * the mark, while the switches only decide, through Refresh and IsAudible, whether marked entries
 * are heard. Volumes are read from the public fields when a sound is played or ApplyVolumes is
 * called, so a changed volume field needs that call to reach existing players.
 */
#include "core/SoundManager.h"

#include <QCoreApplication>
#include <QDir>

SoundManager &SoundManager::Instance()
{
    // Never destroyed: the media players may only go while the application
    // object exists, so they are released when it goes. A process ended by
    // exit() from inside the event loop (the X server gone) keeps its
    // application object while the static destructors run after the media
    // framework's own have, and a player destroyed then touches freed state.
    static SoundManager *const manager = [] {
        // The routine runs when the application object is destroyed. Its call to Instance happens
        // long after this initializer has finished, so it does not re-enter it.
        qAddPostRoutine([] { Instance().ReleasePlayers(); });
        return new SoundManager;
    }();
    return *manager;
}

void SoundManager::ReleasePlayers()
{
    for (auto &entry : m_entries)
        entry.second->player.reset();
}

SoundManager::SoundManager() : m_factory(&MakeMediaSoundOutput)
{
    const struct
    {
        int32_t id;
        const char *name;
    } table[] = {{kLoginMusic, "music_001"}, {kWorldMusic, "music_002"}};
    for (const auto &row : table) {
        auto entry = std::make_unique<SoundEntry>();
        entry->category = SoundEntry::kMusic;
        entry->name = QString::fromLatin1(row.name);
        entry->loop = true;
        m_entries[row.id] = std::move(entry);
    }
}

void SoundManager::Play(int32_t id)
{
    const auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    SoundEntry &entry = *it->second;
    // Marked before the player and the switches are looked at, so a sound asked for while switched
    // off can be started later by Refresh.
    entry.playing = true;
    if (!entry.player) {
        const QString path =
            QDir::current().absoluteFilePath(QStringLiteral("sounds/") + entry.name + QStringLiteral(".mp3"));
        // When no player comes back the pointer stays empty, and the next Play tries the factory
        // again.
        entry.player = m_factory ? m_factory(path, entry.loop) : nullptr;
        if (!entry.player)
            return;
    }
    // Stopped first, so a sound that is already running goes through a fresh start. One that is
    // not audible stays stopped with its volume already set.
    entry.player->Stop();
    entry.player->SetVolume(VolumeOf(entry));
    if (IsAudible(entry))
        entry.player->Start();
}

void SoundManager::Stop(int32_t id)
{
    const auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    it->second->playing = false;
    if (it->second->player)
        it->second->player->Stop();
}

bool SoundManager::IsPlaying(int32_t id) const
{
    const auto it = m_entries.find(id);
    return it != m_entries.end() && it->second->playing;
}

void SoundManager::SetEnabled(bool on)
{
    if (on != enabled)
        enabled = on;
    // Runs even when the switch did not change, so a value written straight to the public field
    // also takes effect here. The -1 covers every category.
    Refresh(-1);
}

void SoundManager::SetMusicEnabled(bool on)
{
    if (on != musicEnabled)
        musicEnabled = on;
    Refresh(SoundEntry::kMusic);
}

void SoundManager::SetCategory1Enabled(bool on)
{
    if (on != effectsEnabled)
        effectsEnabled = on;
    Refresh(SoundEntry::kEffects);
}

void SoundManager::SetCategory2Enabled(bool on)
{
    if (on != ambientEnabled)
        ambientEnabled = on;
    Refresh(SoundEntry::kAmbient);
}

void SoundManager::ApplyVolumes()
{
    for (const auto &pair : m_entries) {
        // Entries without a player are skipped; Play gives them their volume when it makes one.
        if (pair.second->player)
            pair.second->player->SetVolume(VolumeOf(*pair.second));
    }
}

void SoundManager::SetOutputFactory(SoundOutputFactory factory) { m_factory = std::move(factory); }

bool SoundManager::IsAudible(const SoundEntry &entry) const
{
    if (!enabled)
        return false;
    switch (entry.category) {
    case SoundEntry::kMusic:
        return musicEnabled;
    case SoundEntry::kEffects:
        return effectsEnabled;
    case SoundEntry::kAmbient:
        return ambientEnabled;
    // An unknown category is never audible, though VolumeOf would give it the music volume.
    default:
        return false;
    }
}

int32_t SoundManager::VolumeOf(const SoundEntry &entry) const
{
    switch (entry.category) {
    case SoundEntry::kEffects:
        return effectsVolume;
    case SoundEntry::kAmbient:
        return ambientVolume;
    default:
        return musicVolume;
    }
}

void SoundManager::Refresh(int32_t category)
{
    for (const auto &pair : m_entries) {
        SoundEntry &entry = *pair.second;
        // Only marked entries that have a player are touched, so turning a switch on does not
        // start sounds nobody asked for. SetMusicEnabled passes 0, which leaves effects and
        // ambient entries alone.
        if (!entry.playing || !entry.player || (category >= 0 && entry.category != category))
            continue;
        if (IsAudible(entry))
            entry.player->Start();
        else
            entry.player->Stop();
    }
}
