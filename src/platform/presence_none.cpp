/*
 * Supplies a default presence backend that does nothing: creating a core yields null and
 * kNotRunning, running callbacks yields kNotRunning, and activity updates are dropped.
 */
#include "platform/PresenceBackend.h"

namespace {

class NoPresence : public PresenceBackend
{
public:
    int CreateCore(quint64, quint64, void **core) override
    {
        *core = nullptr;
        return kNotRunning;
    }
    void UpdateActivity(void *, const PresenceActivity &) override {}
    int RunCallbacks(void *) override { return kNotRunning; }
};

} // namespace

PresenceBackend &PresenceBackend::Default()
{
    static NoPresence backend;
    return backend;
}
