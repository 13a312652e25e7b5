#pragma once
// Holds a spin lock for a step too short to sleep on (a reference count, a
// queue index); a holder that was preempted gets the processor back.

#include <atomic>
#include <thread>

class SpinGuard
{
public:
    explicit SpinGuard(std::atomic_flag &flag) : m_flag(flag)
    {
        for (int tries = 0; m_flag.test_and_set(std::memory_order_acquire); ++tries)
            if (tries >= 64)
                std::this_thread::yield();
    }
    ~SpinGuard() { m_flag.clear(std::memory_order_release); }
    SpinGuard(const SpinGuard &) = delete;
    SpinGuard &operator=(const SpinGuard &) = delete;

private:
    std::atomic_flag &m_flag;
};
