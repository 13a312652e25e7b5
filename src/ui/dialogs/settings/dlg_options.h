#pragma once
// The options dialog (window 41). Made on first show and deleted when hidden
// by the main window's window manager. What the rest of the client asks of it
// so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_options : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_options(QWidget *parent = nullptr);
    ~dlg_options() override;

    // Fills the shortcut table from the bindings of the options file; on every show.
    void FillShortcutTable();
};
