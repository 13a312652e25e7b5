#pragma once
// The skills and spells window (window 49). Made on first show and deleted
// when hidden by the main window's window manager. What the rest of the client
// asks of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_skills : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_skills(QWidget *parent = nullptr);
    ~dlg_skills() override;

    void FillSpellTable();
};
