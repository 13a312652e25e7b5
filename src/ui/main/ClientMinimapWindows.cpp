/*
 * Links minimap messages and the map's area changes to the three map windows, each looked up when
 * needed and skipped when absent.
 */
#include "ui/main/ClientMinimapWindows.h"

#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/minimap/dlg_show_map.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "world/GameMap.h"

#include <QTimer>

ClientMinimapWindows::ClientMinimapWindows(MainWindow &main) : m_main(main)
{
    GameMap::Instance().SetAreaChangeHandler([this](int oldAreaId) { InvalidateBigMapArea(oldAreaId); });
}

// The handler holds this object's address, so it must be cleared before the object goes, or the
// next area change would call into freed memory.
ClientMinimapWindows::~ClientMinimapWindows() { GameMap::Instance().SetAreaChangeHandler(nullptr); }

void ClientMinimapWindows::RefreshVisibleMinimap()
{
    dlg_minimap *minimap = m_main.Windows().minimapWindow;
    if (minimap && minimap->isVisible())
        minimap->RefreshView();
}

void ClientMinimapWindows::RebuildBigMap()
{
    if (dlg_big_minimap *bigMap = m_main.Windows().bigMinimapWindow)
        bigMap->RequestRebuild();
}

void ClientMinimapWindows::InvalidateBigMapArea(int areaId)
{
    if (dlg_big_minimap *bigMap = m_main.Windows().bigMinimapWindow)
        bigMap->InvalidateArea(areaId);
}

void ClientMinimapWindows::PostBigMapPlayerMoved()
{
    // Runs from the event loop after the current work, and looks the window up only then, since it
    // may have closed meanwhile. The main window is the timer's context.
    QTimer::singleShot(0, &m_main, [this] {
        if (dlg_big_minimap *bigMap = m_main.Windows().bigMinimapWindow)
            bigMap->OnPlayerMoved();
    });
}

void ClientMinimapWindows::ShowMapPiece(const std::vector<ShowMapTile> &tiles, std::uint8_t flag,
                                        const Position &centre)
{
    WindowManager &windows = m_main.Windows();
    // Shown without activation, filled, then activated.
    windows.ShowShowMap(true, false);
    if (windows.showMapWindow)
        windows.showMapWindow->SetMapPiece(tiles, flag, centre);
    windows.ShowShowMap(true, true);
}
