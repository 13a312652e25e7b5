#pragma once
// The party list: the other members of the local player's party, in creature
// id order, one row each with the member's look, name, skull and shield and
// its health bar. The member under the pointer and the attack target are
// marked; a right click opens the member's menu, which a rebuild that no
// longer lists that member closes. The records are the game state's; the
// list holds them until its next rebuild, so a member removed meanwhile
// stays drawable.

#include "ui/widgets/CreatureListPainter.h"
#include "ui/widgets/CreatureListWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

class GameState;
class PartyMember;

class GLParty : public CreatureListPainter
{
    Q_OBJECT

public:
    GLParty(QWidget *parent, int alpha);
    ~GLParty() override;

    // Every member in the party (shield 3..8) but the local player, by id.
    void RebuildMembers();
    const std::vector<std::shared_ptr<PartyMember>> &GetMembers() const { return m_members; }
    uint32_t GetHoveredMember() const { return m_hovered; }

protected:
    bool PrepareWalk() override;
    std::size_t RecordCount() const override { return m_members.size(); }
    bool IsListed(std::size_t) const override { return true; }
    void FillRow(std::size_t index, Row &row) override;

    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::vector<std::shared_ptr<PartyMember>> m_members;
    uint32_t m_hovered = 0;
    // Where the pointer rests over the list, while it does.
    bool m_pointerInside = false;
    int m_pointerY = 0;
    uint32_t m_attackTarget = 0;  // read once per paint
};

class dlg_party : public CreatureListWindow
{
    Q_OBJECT

public:
    dlg_party(QWidget *parent, int alpha);
    ~dlg_party() override;

    GLParty *Painter() const { return m_painter; }

public slots:
    void processPartyUpdate();

protected:
    void Rebuild() override;

private:
    GLParty *m_painter;
};
