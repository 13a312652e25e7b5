#pragma once
// The battle-list sort order window (window 0). Made on first show and deleted
// when hidden by the main window's window manager. What the rest of the client
// asks of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_battle_order : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_battle_order(QWidget *parent = nullptr);
    ~dlg_battle_order() override;
};
