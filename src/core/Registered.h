#pragma once
// The one registered implementation of an interface that a lower folder
// declares for the windows to implement (core/GameStateWindows.h tells the
// pattern). An implementation registers itself when it is made and leaves
// when it goes, so the last one made is the one called: a test's recording
// fake, made after the main window, replaces the real one while it lives.
// Instance is null while none is registered, and callers then do nothing.
// User-interface thread only.

template <typename Interface>
class Registered
{
public:
    static Interface *Instance() { return s_instance; }

    Registered(const Registered &) = delete;
    Registered &operator=(const Registered &) = delete;

protected:
    Registered() { s_instance = static_cast<Interface *>(this); }
    ~Registered()
    {
        if (s_instance == static_cast<Interface *>(this))
            s_instance = nullptr;
    }

private:
    static inline Interface *s_instance = nullptr;
};
