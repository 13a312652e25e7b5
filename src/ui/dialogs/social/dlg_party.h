#pragma once
// The party list; made once and never destroyed. What the rest of the client
// asks of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_party : public QDialog
{
    Q_OBJECT

public:
    dlg_party(QWidget *parent, int alpha);
    ~dlg_party() override;

    // Coalesced refresh: remembers the rebuild wish, queues one update.
    void RequestUpdate(bool rebuild);
    bool IsRebuildPending() const { return m_rebuild; }

private:
    int m_alpha;
    bool m_rebuild = false;
};
