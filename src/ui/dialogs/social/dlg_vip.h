#pragma once
// The friend list (window 55). Made on first show and deleted when hidden by
// the main window's window manager. What the rest of the client asks of it so
// far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_vip : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_vip(QWidget *parent = nullptr);
    ~dlg_vip() override;

    // Rebuilds the rows from the game state's friend list; on every show.
    void Rebuild();
};
