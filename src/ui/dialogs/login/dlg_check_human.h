#pragma once
// The human check (window 6). Made on first show and deleted when hidden by
// the main window's window manager. What the rest of the client asks of it so
// far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_check_human : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_check_human(QWidget *parent = nullptr);
    ~dlg_check_human() override;
};
