/*
 * Keeps one activity record and pushes it through the backend whenever a core exists. Start fills
 * the record and makes the first attempt at a core; RunSlot then either services that core or,
 * depending on what Start got back, calls Create again. Changes made without a core stay in the
 * record, so a later Create pushes the current text.
 */
#include "core/RichPresence.h"

namespace {
constexpr int kDetailsLimit = 127;
}

RichPresence &RichPresence::Instance()
{
    static RichPresence presence;
    return presence;
}

RichPresence::RichPresence(PresenceBackend &backend) : m_backend(&backend) {}

void RichPresence::Start(quint64 applicationId, const QString &largeImage, qint64 nowSeconds)
{
    m_applicationId = applicationId;
    m_activity = PresenceActivity();
    m_activity.details = QStringLiteral("Offline");
    m_activity.largeImage = largeImage;
    m_activity.largeText = QStringLiteral("Korvalithe");
    m_activity.startSeconds = nowSeconds;
    m_core = nullptr;
    void *core = nullptr;
    m_firstResult = m_backend->CreateCore(m_applicationId, PresenceBackend::kNotRequired, &core);
    if (m_firstResult == PresenceBackend::kOk && core) {
        m_core = core;
        m_backend->UpdateActivity(m_core, m_activity);
    }
}

void RichPresence::Create()
{
    void *core = nullptr;
    const int result = m_backend->CreateCore(m_applicationId, PresenceBackend::kNotRequired, &core);
    if (result == PresenceBackend::kOk && core) {
        m_core = core;
        m_backend->UpdateActivity(m_core, m_activity);
    }
}

void RichPresence::RunSlot(qint64 nowUs)
{
    if (m_core) {
        // A failing core is dropped, not destroyed: the service owns it.
        if (m_backend->RunCallbacks(m_core) != PresenceBackend::kOk)
            m_core = nullptr;
        return;
    }
    // This tests the result Start got, which Create does not change. m_retryAtUs begins at 0, so
    // the first retry need not wait.
    if (m_firstResult == PresenceBackend::kNotRunning && nowUs >= m_retryAtUs) {
        Create();
        // Set whether or not Create succeeded: a try at 5,000,000 us allows the next at
        // 65,000,000.
        m_retryAtUs = nowUs + kRetryUs;
    }
}

void RichPresence::SetDetails(const QString &details)
{
    // The limit counts QString's UTF-16 units, not encoded bytes.
    m_activity.details = details.left(kDetailsLimit);
    if (m_core)
        m_backend->UpdateActivity(m_core, m_activity);
}
