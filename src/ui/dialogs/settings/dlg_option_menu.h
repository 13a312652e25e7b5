#pragma once
// The option menu (window 40): a small frameless popup above the main
// window's menu button listing sixteen game windows, each entry with its
// icon, name and the key label of its shortcut; a left click on an entry
// opens or closes that window, or asks the server for the data that opens
// it. Made on show and deleted when hidden by the window manager, and built
// afresh at every opening, so the key labels show the current bindings. The
// main window's event filter closes it on any press outside itself. Empty
// without a game state.

#include <QWidget>

class QVBoxLayout;

class dlg_option_menu : public QWidget
{
    Q_OBJECT

public:
    explicit dlg_option_menu(QWidget *parent = nullptr);
    ~dlg_option_menu() override;

    // Puts in the sixteen entries (in place of any it had) and fits the
    // menu to them; on every show, before the menu is placed.
    void BuildEntries();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QVBoxLayout *verticalLayout = nullptr;
};
