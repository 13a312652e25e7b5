#pragma once
// The server transfer window (window 53). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_transfer_server : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_transfer_server(QWidget *parent = nullptr);
    ~dlg_transfer_server() override;
};
