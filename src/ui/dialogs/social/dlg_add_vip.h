#pragma once
// The add or edit friend window (window 56). Made on first show and deleted
// when hidden by the main window's window manager. What the rest of the client
// asks of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_add_vip : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_add_vip(QWidget *parent = nullptr);
    ~dlg_add_vip() override;
};
