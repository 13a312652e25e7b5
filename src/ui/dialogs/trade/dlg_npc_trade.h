#pragma once
// The NPC trade window (window 38). Made on first show and deleted when hidden
// by the main window's window manager. What the rest of the client asks of it
// so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_npc_trade : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_npc_trade(QWidget *parent = nullptr);
    ~dlg_npc_trade() override;
};
