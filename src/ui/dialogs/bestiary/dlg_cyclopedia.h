#pragma once
// The bestiary window (window 7). Made on first show and deleted when hidden
// by the main window's window manager. What the rest of the client asks of it
// so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_cyclopedia : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_cyclopedia(QWidget *parent = nullptr);
    ~dlg_cyclopedia() override;
};
