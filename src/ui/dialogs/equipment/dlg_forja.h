#pragma once
// The forge (window 14). Made on first show and deleted when hidden by the
// main window's window manager. What the rest of the client asks of it so far
// stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_forja : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_forja(QWidget *parent = nullptr);
    ~dlg_forja() override;

    // The per-frame animation and countdown step while it is visible.
    void Tick(int64_t elapsedUs);
};
