#pragma once
// The hotkey editor (window 22). Made on first show and deleted when hidden by
// the main window's window manager. What the rest of the client asks of it so
// far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_hotkey_config : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_hotkey_config(QWidget *parent = nullptr);
    ~dlg_hotkey_config() override;
};
