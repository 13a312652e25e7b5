#pragma once
// The equipment improvement window (window 11). Made on first show and deleted
// when hidden by the main window's window manager. What the rest of the client
// asks of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_equip_improve : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_equip_improve(QWidget *parent = nullptr);
    ~dlg_equip_improve() override;

    // The per-frame animation and countdown step while it is visible.
    void Tick(int64_t elapsedUs);
};
