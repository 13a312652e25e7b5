#pragma once
// The received mail window (window 31). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_mail_recive : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_mail_recive(QWidget *parent = nullptr);
    ~dlg_mail_recive() override;
};
