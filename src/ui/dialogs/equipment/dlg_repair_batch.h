#pragma once
// The batch repair window (window 59). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_repair_batch : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_repair_batch(QWidget *parent = nullptr);
    ~dlg_repair_batch() override;
};
