#pragma once
// The option menu above the main window's menu button (window 40). Made on
// first show and deleted when hidden by the main window's window manager. What
// the rest of the client asks of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_option_menu : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_option_menu(QWidget *parent = nullptr);
    ~dlg_option_menu() override;

    // Builds its entries from the windows open now; on every show.
    void BuildEntries();
};
