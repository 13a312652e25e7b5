#include "ui/main/ClientMinimapWindows.h"

#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientMinimapWindows::ClientMinimapWindows(MainWindow &main) : m_main(main) {}

void ClientMinimapWindows::RefreshVisibleMinimap()
{
    dlg_minimap *minimap = m_main.Windows().minimapWindow;
    if (minimap && minimap->isVisible())
        minimap->RefreshView();
}

void ClientMinimapWindows::RebuildBigMap()
{
    if (dlg_big_minimap *bigMap = m_main.Windows().bigMinimapWindow) {
        bigMap->RebuildScene();
        bigMap->update();
    }
}

void ClientMinimapWindows::InvalidateBigMapArea(int areaId)
{
    if (dlg_big_minimap *bigMap = m_main.Windows().bigMinimapWindow)
        bigMap->InvalidateArea(areaId);
}
