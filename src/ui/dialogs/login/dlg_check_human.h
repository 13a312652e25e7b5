#pragma once
// The human check (window 6). Made on first show and deleted when hidden by
// the main window's window manager. What the rest of the client asks of it so
// far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_check_human : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_check_human(QWidget *parent = nullptr);
    ~dlg_check_human() override;

    // A new check: the picture of number, the digits shuffled onto the
    // buttons, and a deadline of now + limitMs.
    void Start(uint16_t number, uint32_t limitMs);
    // Deadline := now + ms.
    void RestartCountdown(uint32_t ms);
    uint16_t GetNumber() const { return m_number; }
    int64_t GetDeadlineMs() const { return m_deadlineMs; }

private:
    uint16_t m_number = 0;
    int64_t m_deadlineMs = 0;
};
