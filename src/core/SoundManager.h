#pragma once
// The client's sound player: a table of sounds, each in one of three
// categories (music, effects, ambient) with its own switch and volume
// (0..100), under a master switch. The options file reads and writes these
// values. A sound is audible while the master switch and its category's
// switch are on; a switch turned off silences the sounds it covers but
// keeps them marked playing, so turning it on again resumes them. Each
// sound gets its player on its first play; a missing file or audio device
// only leaves it silent. Made on first use and never destroyed, main thread
// only.

#include "platform/SoundOutput.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>

struct SoundEntry
{
    static constexpr int32_t kMusic = 0;
    static constexpr int32_t kEffects = 1;
    static constexpr int32_t kAmbient = 2;

    int32_t category = kMusic;
    QString name;          // file stem below sounds/
    bool playing = false;  // asked to play and not stopped
    bool loop = false;
    std::unique_ptr<SoundOutput> player;  // none until the first play
};

class SoundManager
{
public:
    static constexpr int32_t kLoginMusic = 1;
    static constexpr int32_t kWorldMusic = 2;

    static SoundManager &Instance();

    // Fills the table; no player is made until a sound plays.
    SoundManager();

    // Unknown ids are ignored.
    void Play(int32_t id);
    void Stop(int32_t id);
    bool IsPlaying(int32_t id) const;

    void SetEnabled(bool on);
    void SetMusicEnabled(bool on);
    void SetCategory1Enabled(bool on);  // effects
    void SetCategory2Enabled(bool on);  // ambient
    // Gives every existing player its category's volume.
    void ApplyVolumes();
    // Destroys every player (the playing marks stay); done before the
    // application object goes.
    void ReleasePlayers();

    // The players of sounds not yet played; the framework's media player
    // unless a test puts its own.
    void SetOutputFactory(SoundOutputFactory factory);

    bool enabled = true;
    bool musicEnabled = true;
    int32_t musicVolume = 10;
    bool effectsEnabled = true;
    int32_t effectsVolume = 30;
    bool ambientEnabled = true;
    int32_t ambientVolume = 30;

private:
    bool IsAudible(const SoundEntry &entry) const;
    int32_t VolumeOf(const SoundEntry &entry) const;
    // Starts or stops the playing entries of a category (-1: all) to match
    // the switches.
    void Refresh(int32_t category);

    std::map<int32_t, std::unique_ptr<SoundEntry>> m_entries;
    SoundOutputFactory m_factory;
};
