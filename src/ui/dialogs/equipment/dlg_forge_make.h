#pragma once
// The forge progress window (window 15). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_forge_make : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_forge_make(QWidget *parent = nullptr);
    ~dlg_forge_make() override;

    // The per-frame animation and countdown step while it is visible.
    void Tick(int64_t elapsedUs);
};
