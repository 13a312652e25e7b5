#pragma once
// The gem sockets window (window 16). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_gems : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_gems(QWidget *parent = nullptr);
    ~dlg_gems() override;
};
