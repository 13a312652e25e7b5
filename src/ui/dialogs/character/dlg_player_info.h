#pragma once
// The character sheet (window 42). Made on first show and deleted when hidden
// by the main window's window manager. What the rest of the client asks of it
// so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_player_info : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_player_info(QWidget *parent = nullptr);
    ~dlg_player_info() override;

    void UpdateInfo();
};
