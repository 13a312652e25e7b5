#pragma once
// The map messages' calls to the main window's step animation and to the
// house windows. The window manager owns it; it is registered while it exists.
// User-interface thread only.

#include "net/MapWindows.h"

class MainWindow;

class ClientMapWindows : public MapWindows
{
public:
    explicit ClientMapWindows(MainWindow &main);

    void StartWalkAnimation(std::uint8_t direction, int durationMs) override;
    void StopWalkAnimation() override;
    void RefreshHousePreviews() override;

private:
    MainWindow &m_main;
};
