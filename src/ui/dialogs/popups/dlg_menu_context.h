#pragma once
// The game's one right-click menu, made once with the persistent windows.
// Built-in menus: a user sets the mode and place, hands the menu a creature,
// an item or a party member through a builder, then shows it at the cursor;
// a pressed entry carries itself out (a request, a local change or a
// window). Custom menus: a user connects signal_select, gives a plain list
// of options and gets the pressed one back. Entry names are plain text.
// User-interface thread only.

#include "base/Position.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <utility>

class Creature;
class Item;
class PartyMember;
class QListWidget;
class QListWidgetItem;

// The menu's entries as integers 0..46; custom menus pass their own.
using CONTEXT_MENU_OPTION = int;

enum : int {
    MenuCopyName = 0,
    MenuUse = 1,
    MenuUseWith = 2,
    MenuInspect = 3,
    MenuItemOption4 = 4,
    MenuTalk = 5,
    MenuAttack = 6,
    MenuStopAttack = 7,
    MenuFollow = 8,
    MenuStopFollow = 9,
    MenuPrivateChat = 10,
    MenuAddFriend = 11,
    MenuOption12 = 12,
    MenuTrade = 13,
    MenuCreatureOption14 = 14,
    MenuReport = 15,
    MenuPartyFirst = 16,  // 16..24: party actions 100..108
    MenuPartyLast = 24,
    MenuSetMark = 25,
    MenuClearMark = 26,
    MenuPin = 27,
    MenuUnpin = 28,
    MenuMapOption29 = 29,
    MenuMapOption30 = 30,
    MenuMapOption31 = 31,
    MenuHouseDoor = 32,
    MenuGems = 33,
    MenuHouseDoor34 = 34,
    MenuItemOption35 = 35,
    MenuItemOption36 = 36,
    MenuItemOption37 = 37,
    MenuIgnoreLoot = 38,
    MenuUnignoreLoot = 39,
    MenuTrackLoot = 40,
    MenuUntrackLoot = 41,
    MenuResetDrops = 42,
    MenuDropTracker43 = 43,
    MenuTrackMonster = 44,
    MenuUntrackMonster = 45,
    MenuItemOption46 = 46,
};

class dlg_menu_context : public QWidget
{
    Q_OBJECT

public:
    // The entry's option and its sub-value (a mark or a pin slot).
    static constexpr int OptionRole = Qt::UserRole;
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit dlg_menu_context(QWidget *parent = nullptr);
    ~dlg_menu_context() override;

    // Drops the targets and the owner and deletes every entry.
    void Clear();
    // A creature's menu; with clear, anything built before goes first.
    void BuildCreatureMenu(const std::shared_ptr<Creature> &creature, bool clear);
    // An item's menu; its entries depend on mode, set before.
    void BuildItemMenu(const std::shared_ptr<Item> &item, bool clear);
    // A party member's menu, from the party list.
    void BuildPartyMemberMenu(const std::shared_ptr<PartyMember> &member, bool clear);
    // A custom menu: the options in order, without targets; the pressed one
    // comes back as signal_select.
    void SetOptions(const QList<CONTEXT_MENU_OPTION> &options);
    void AddOption(CONTEXT_MENU_OPTION option, int value = -1);
    // Sized to its entries and shown at (x, y), kept inside the screen's
    // right and bottom edges.
    void ShowAt(int x, int y);
    // A custom menu answering receiver alone: every earlier receiver of
    // signal_select dropped, answer (a member slot of receiver or a functor)
    // connected, the options set, shown at (x, y).
    template <typename Receiver, typename AnswerFn>
    void ShowOptions(const Receiver *receiver, AnswerFn answer, const QList<CONTEXT_MENU_OPTION> &options, int x,
                     int y);
    // Drops every receiver of signal_select.
    void DisconnectAll();
    // Repaints the owner, then hides.
    void Close();

    static QString OptionText(int option);

    std::shared_ptr<Creature> GetCreature() const { return m_creature; }
    std::shared_ptr<Item> GetItem() const { return m_item; }
    std::shared_ptr<PartyMember> GetPartyMember() const { return m_partyMember; }
    // The options of the entries, in order.
    QList<CONTEXT_MENU_OPTION> GetOptions() const;
    QListWidget *List() const { return listWidget; }

    // 0 a map tile (the target position counts), 2 a container slot, 3 a
    // display only, 5 none.
    int mode = 5;
    Position targetPosition;
    uint8_t containerIndex = 0;
    uint8_t slot = 0;
    // Repainted when the menu closes; every builder drops it.
    QPointer<QWidget> owner;

signals:
    void signal_select(CONTEXT_MENU_OPTION option);

protected:
    void paintEvent(QPaintEvent *e) override;

private slots:
    void on_listWidget_itemClicked(QListWidgetItem *item);
    void on_listWidget_itemPressed(QListWidgetItem *item);

private:
    void SetupForm();
    void DeleteEntries();
    // A builder's start: with clear every entry goes; either way the menu
    // answers no custom user any more.
    void StartEntries(bool clear);
    // Each carries out its share of the options; true when it took it.
    bool PressItemOption(int option);
    bool PressTargetOption(int option, int value, uint32_t id, const QString &name, bool player);
    bool PressGeneralOption(int option);
    void SetMark(const std::shared_ptr<PartyMember> &member, int mark);
    void AddFreeMarks();
    void AddPartyEntries(uint8_t shield, uint8_t localShield, bool inParty, bool marked);

    QListWidget *listWidget = nullptr;
    std::shared_ptr<Item> m_item;
    std::shared_ptr<Creature> m_creature;
    std::shared_ptr<PartyMember> m_partyMember;
};

template <typename Receiver, typename AnswerFn>
void dlg_menu_context::ShowOptions(const Receiver *receiver, AnswerFn answer, const QList<CONTEXT_MENU_OPTION> &options,
                                   int x, int y)
{
    DisconnectAll();
    connect(this, &dlg_menu_context::signal_select, receiver, std::move(answer));
    SetOptions(options);
    ShowAt(x, y);
}
