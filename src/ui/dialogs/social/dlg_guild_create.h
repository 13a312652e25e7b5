#pragma once
// The guild creation window (window 19). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_guild_create : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_guild_create(QWidget *parent = nullptr);
    ~dlg_guild_create() override;
};
