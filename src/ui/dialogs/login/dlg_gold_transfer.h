#pragma once
// The gold transfer window (window 17). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_gold_transfer : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_gold_transfer(QWidget *parent = nullptr);
    ~dlg_gold_transfer() override;
};
