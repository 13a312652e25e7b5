#pragma once
// The bug report window (window 2). Made on first show and deleted when hidden
// by the main window's window manager. What the rest of the client asks of it
// so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_bug_repot : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_bug_repot(QWidget *parent = nullptr);
    ~dlg_bug_repot() override;

    // Fills the reported player's name.
    void Open(const QString &reportedName) { m_reported = reportedName; }
    QString GetReportedName() const { return m_reported; }

private:
    QString m_reported;
};
