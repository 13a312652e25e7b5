#pragma once
// The kill tracker (window 51). Made on first show and deleted when hidden by
// the main window's window manager. What the rest of the client asks of it so
// far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_tracker : public QDialog
{
    Q_OBJECT

public:
    dlg_tracker(QWidget *parent, int alpha);
    ~dlg_tracker() override;

    void SetOpacity(int alpha) { m_alpha = alpha; }
    int GetOpacity() const { return m_alpha; }
    // Coalesced refresh: sets the rebuild flag and queues one update.
    void RequestUpdate();

private:
    int m_alpha;
};
