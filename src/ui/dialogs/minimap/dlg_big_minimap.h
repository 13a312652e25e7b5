#pragma once
// The big map (window 1). Made on first show and deleted when hidden by the
// main window's window manager. What the rest of the client asks of it so far
// stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_big_minimap : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_big_minimap(QWidget *parent = nullptr);
    ~dlg_big_minimap() override;

    void SetOptions(bool surface, bool showMarks, bool partyMembers, bool centralized);
    void GoToPlayer();
    void SetZoomLevel(int level) { m_zoom = level; }
    void CenterOnPlayer();
    // The scene of blocks, marks and members drawn anew; the blocks drawn of
    // an area dropped.
    void RebuildScene() {}
    void InvalidateArea(int areaId) { Q_UNUSED(areaId); }
    int GetZoomLevel() const { return m_zoom; }
    bool IsSurface() const { return m_surface; }
    bool IsShowMarks() const { return m_showMarks; }
    bool IsShowPartyMembers() const { return m_partyMembers; }
    bool IsCentralized() const { return m_centralized; }

private:
    int m_zoom = 2;
    bool m_surface = false;
    bool m_showMarks = false;
    bool m_partyMembers = false;
    bool m_centralized = false;
};
