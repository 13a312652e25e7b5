#pragma once
// The channel opening window (window 39). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_open_chat : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_open_chat(QWidget *parent = nullptr);
    ~dlg_open_chat() override;

    void FillChannelList();
    void FocusNameEdit();
};
