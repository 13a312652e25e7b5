#pragma once
// The image viewer (window 48). Made on first show and deleted when hidden by
// the main window's window manager. What the rest of the client asks of it so
// far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_show_image : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_show_image(QWidget *parent = nullptr);
    ~dlg_show_image() override;
};
