#pragma once
// The one registered implementation of an interface that a lower folder
// declares for the windows to implement (see GameStateWindows.h for the
// pattern). Instance is null until an implementation registers and after it
// has gone, and callers then do nothing. An implementation registers itself
// when it is made and unregisters when it goes; a test's recording fake does
// the same and so replaces it while it lives. User-interface thread only.

template <typename Interface>
class Registered
{
public:
    static Interface *Instance() { return s_instance; }
    static void SetInstance(Interface *instance) { s_instance = instance; }
    // Forgets instance only while it is still the registered one, so that one
    // registered after it stays in place.
    static void Unregister(const Interface *instance)
    {
        if (s_instance == instance)
            s_instance = nullptr;
    }

private:
    static inline Interface *s_instance = nullptr;
};
