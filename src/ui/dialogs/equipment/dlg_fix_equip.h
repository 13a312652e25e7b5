#pragma once
// The repair window of one item (window 13). Made on first show and deleted
// when hidden by the main window's window manager. What the rest of the client
// asks of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_fix_equip : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_fix_equip(QWidget *parent = nullptr);
    ~dlg_fix_equip() override;
};
