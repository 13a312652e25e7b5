#pragma once
// The player trade window (window 12). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_exchange : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_exchange(QWidget *parent = nullptr);
    ~dlg_exchange() override;
};
