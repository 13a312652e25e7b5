#pragma once
// The guild window (window 18). Made on first show and deleted when hidden by
// the main window's window manager. What the rest of the client asks of it so
// far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_guild : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_guild(QWidget *parent = nullptr);
    ~dlg_guild() override;
};
