#pragma once
// The player's rich presence: one activity record ("Offline" until a world
// is entered) pushed to the presence service when a core exists. A core
// that could not be made because the service was not running (result 27)
// is tried again at most every 60 s from the main loop's presence slot; any
// other failure, or a core that later fails, is never tried again. Main
// thread only; the backend and clock are injectable for tests.

#include "platform/PresenceBackend.h"

#include <QtGlobal>

class RichPresence
{
public:
    static constexpr qint64 kRetryUs = 60000000;

    static RichPresence &Instance();

    explicit RichPresence(PresenceBackend &backend = PresenceBackend::Default());

    // Fills the activity (details "Offline", start time now) and creates the
    // core once; on success pushes the activity.
    void Start(quint64 applicationId, const QString &largeImage, qint64 nowSeconds);
    // The main loop's slot, at most once a second: runs the callbacks of an
    // existing core (a failure drops it), or retries a core that was missing
    // for want of a running service.
    void RunSlot(qint64 nowUs);
    // Replaces the details text (at most 127 characters) and pushes the
    // activity when a core exists.
    void SetDetails(const QString &details);

    bool HasCore() const { return m_core != nullptr; }
    int GetFirstResult() const { return m_firstResult; }
    const PresenceActivity &GetActivity() const { return m_activity; }
    void SetBackend(PresenceBackend &backend) { m_backend = &backend; }

private:
    void Create();

    PresenceBackend *m_backend;
    PresenceActivity m_activity;
    quint64 m_applicationId = 0;
    void *m_core = nullptr;
    int m_firstResult = -1;
    qint64 m_retryAtUs = 0;
};
