#pragma once
// The game's one right-click menu, made once with the persistent windows.
// A user sets the mode and place, hands the menu its target through a
// builder, then shows it at the cursor. What the rest of the client asks of
// it so far stands below; its entries and what they do grow here.

#include "core/Position.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class Creature;
class PartyMember;

// The menu's entries as integers 0..46.
using CONTEXT_MENU_OPTION = int;

class dlg_menu_context : public QWidget
{
    Q_OBJECT

public:
    explicit dlg_menu_context(QWidget *parent = nullptr);
    ~dlg_menu_context() override;

    // A creature's menu; with clear, anything built before goes first.
    void BuildCreatureMenu(const std::shared_ptr<Creature> &creature, bool clear);
    // A party member's menu, from the party list.
    void BuildPartyMemberMenu(const std::shared_ptr<PartyMember> &member, bool clear);
    // A custom menu: the pressed entry comes back as signal_select.
    void SetOptions(const QList<CONTEXT_MENU_OPTION> &options);
    void ShowAt(int x, int y);
    const QList<CONTEXT_MENU_OPTION> &GetOptions() const { return m_options; }

    std::shared_ptr<Creature> GetCreature() const { return m_creature; }
    std::shared_ptr<PartyMember> GetPartyMember() const { return m_partyMember; }

    // 0 a map tile (the target position counts), 2 a container slot, 3 a
    // display only, 5 none.
    int mode = 5;
    Position targetPosition;
    // Repainted when the menu closes; every builder drops it.
    QPointer<QWidget> owner;

signals:
    void signal_select(CONTEXT_MENU_OPTION option);

private:
    QList<CONTEXT_MENU_OPTION> m_options;
    std::shared_ptr<Creature> m_creature;
    std::shared_ptr<PartyMember> m_partyMember;
};
