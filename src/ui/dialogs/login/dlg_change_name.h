#pragma once
// The character rename window (window 3). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_change_name : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_change_name(QWidget *parent = nullptr);
    ~dlg_change_name() override;
};
