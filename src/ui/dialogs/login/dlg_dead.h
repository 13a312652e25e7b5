#pragma once
// The death screen (window 8). Made on first show and deleted when hidden by
// the main window's window manager. What the rest of the client asks of it so
// far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_dead : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_dead(QWidget *parent = nullptr);
    ~dlg_dead() override;

    // Starts the countdown (deadline now + countdownMs), shows the text, places and shows the window.
    void Show(uint32_t countdownMs, const QString &text);
    void SetText(const QString &text) { m_text = text; }
    QString GetText() const { return m_text; }
    int64_t GetDeadlineMs() const { return m_deadlineMs; }

private:
    QString m_text;
    int64_t m_deadlineMs = 0;
};
