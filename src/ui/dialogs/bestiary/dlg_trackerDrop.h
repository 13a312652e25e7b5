#pragma once
// The loot tracker (window 52). Made on first show and deleted when hidden by
// the main window's window manager. What the rest of the client asks of it so
// far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_trackerDrop : public QDialog
{
    Q_OBJECT

public:
    dlg_trackerDrop(QWidget *parent, int alpha);
    ~dlg_trackerDrop() override;

    void SetOpacity(int alpha) { m_alpha = alpha; }
    int GetOpacity() const { return m_alpha; }
    void RequestRebuild();
    // Adds the frame time and repaints every 300 ms while visible.
    void Tick(int64_t elapsedUs);

private:
    int m_alpha;
};
