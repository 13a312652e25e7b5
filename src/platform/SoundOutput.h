#pragma once
// One player of one local sound file, optionally repeating it without end,
// at a volume of 0..100. The sound manager makes one per sound through a
// factory, so tests can put a recording player in its place. A file that is
// missing or cannot be decoded, a missing decoder or a machine without an
// audio device leaves the player silent: nothing is shown and nothing
// fails. Main thread only.

#include <QString>
#include <functional>
#include <memory>

class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    // Starts from where the last Stop left the player (the beginning).
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(int percent) = 0;
};

using SoundOutputFactory = std::function<std::unique_ptr<SoundOutput>(const QString &path, bool loop)>;

// The framework's media player with a one-file playlist.
std::unique_ptr<SoundOutput> MakeMediaSoundOutput(const QString &path, bool loop);
