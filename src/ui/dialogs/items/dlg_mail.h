#pragma once
// The mail-writing window (window 32). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_mail : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_mail(QWidget *parent = nullptr);
    ~dlg_mail() override;

    // Empties the mail grid; on every show.
    void ClearItems();
};
