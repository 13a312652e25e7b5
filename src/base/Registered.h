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
    // Cast when asked, not when registered: while this base is made or
    // destroyed, the object is no Interface yet or any more.
    static Interface *Instance() { return static_cast<Interface *>(s_instance); }

    Registered(const Registered &) = delete;
    Registered &operator=(const Registered &) = delete;

protected:
    Registered() { s_instance = this; }
    ~Registered()
    {
        if (s_instance == this)
            s_instance = nullptr;
    }

private:
    static inline Registered *s_instance = nullptr;
};
