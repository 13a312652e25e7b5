#pragma once
// The tutorials window (window 54). Made on first show and deleted when hidden
// by the main window's window manager. What the rest of the client asks of it
// so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_tutorial : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_tutorial(QWidget *parent = nullptr);
    ~dlg_tutorial() override;

    void SelectTutorial(int32_t tutorialId) { m_tutorialId = tutorialId; }
    int32_t GetSelectedTutorial() const { return m_tutorialId; }

private:
    int32_t m_tutorialId = 0;
};
