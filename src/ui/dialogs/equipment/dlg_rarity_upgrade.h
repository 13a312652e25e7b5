#pragma once
// The rarity upgrade window (window 45). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_rarity_upgrade : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_rarity_upgrade(QWidget *parent = nullptr);
    ~dlg_rarity_upgrade() override;
};
