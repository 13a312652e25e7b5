#pragma once
// The enter house window (window 24). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_house_enter : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_house_enter(QWidget *parent = nullptr);
    ~dlg_house_enter() override;
};
