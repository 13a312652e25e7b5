#pragma once
// The battle list; made once and never destroyed. What the rest of the client
// asks of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_battle_ogl : public QDialog
{
    Q_OBJECT

public:
    dlg_battle_ogl(QWidget *parent, int alpha);
    ~dlg_battle_ogl() override;

    void SetFollow(bool follow) { m_follow = follow; }
    bool GetFollow() const { return m_follow; }
    // Coalesced refresh: remembers the rebuild wish, queues one update.
    void RequestUpdate(bool rebuild);
    bool IsRebuildPending() const { return m_rebuild; }
    void SetFilterPlayer(bool on) { m_filters[0] = on; }
    void SetFilterMonster(bool on) { m_filters[1] = on; }
    void SetFilterGuild(bool on) { m_filters[2] = on; }
    void SetFilterPvp(bool on) { m_filters[3] = on; }
    void SetFilterParty(bool on) { m_filters[4] = on; }
    void SetFilterSummon(bool on) { m_filters[5] = on; }
    // Players, monsters, guild, pvp, party, summons.
    bool GetFilter(int index) const { return index >= 0 && index < 6 && m_filters[index]; }

private:
    int m_alpha;
    bool m_follow = false;
    bool m_rebuild = false;
    bool m_filters[6] = {true, true, true, true, true, true};
};
