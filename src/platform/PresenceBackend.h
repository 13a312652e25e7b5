#pragma once
// The rich-presence service of the player's chat client, reduced to the
// three calls the client makes: create a core, push an activity, run the
// service's callbacks. Result 0 is success and 27 means the chat client is
// not running; nothing else is relied on. The shipped backend always
// answers 27, so the client retries cheaply and runs without presence.

#include <QString>
#include <QtGlobal>

struct PresenceActivity
{
    int type = 0;  // 0 playing
    QString details;
    QString largeImage;
    QString largeText;
    qint64 startSeconds = 0;  // seconds since 1970
    qint64 endSeconds = 0;
};

class PresenceBackend
{
public:
    static constexpr int kOk = 0;
    static constexpr int kNotRunning = 27;
    static constexpr quint64 kNotRequired = 1;  // creation flag: the chat client is optional

    virtual ~PresenceBackend() = default;
    // Fills core (null on failure) and answers the result code.
    virtual int CreateCore(quint64 applicationId, quint64 flags, void **core) = 0;
    virtual void UpdateActivity(void *core, const PresenceActivity &activity) = 0;
    virtual int RunCallbacks(void *core) = 0;

    // The backend of this platform: no chat client is ever running.
    static PresenceBackend &Default();
};
