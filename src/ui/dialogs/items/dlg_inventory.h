#pragma once
// The equipment window (window 29). Made on first show and deleted when hidden
// by the main window's window manager. What the rest of the client asks of it
// so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_inventory : public QDialog
{
    Q_OBJECT

public:
    dlg_inventory(QWidget *parent, int alpha);
    ~dlg_inventory() override;

    void SetOpacity(int alpha) { m_alpha = alpha; }
    int GetOpacity() const { return m_alpha; }
    void RepaintSlots();
    // Brings the equipment and bag slots up to date; every frame while it exists.
    void Refresh(int64_t elapsedUs);

private:
    int m_alpha;
};
