#pragma once
// The battle list: the creatures around the local player, one row each with
// the standing look, the name (a pinned player's slot number before it), the
// summon, monster, skull and party icons and the health bar. A left click
// attacks (and follows, with the follow switch or Shift), a Control or right
// click opens the creature's menu, and a spell or item waiting for a target
// goes to the row's creature. Six filters choose which players and monsters
// are shown; the order popup chooses the order the game state builds the
// list in.
//
// The list is built by the game state only on a refresh with rebuild; every
// paint shows the current values of the creatures it holds, and the filters
// act at paint time, so turning one repaints without a rebuild.

#include "ui/widgets/CreatureListPainter.h"
#include "ui/widgets/CreatureListWindow.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Creature;
class GameState;
class QPushButton;

class GLBattle : public CreatureListPainter
{
    Q_OBJECT

public:
    // The painter's show flags.
    enum ShowFlag { ShowPlayer, ShowPvp, ShowParty, ShowGuild, ShowMonster, ShowSummon, ShowFlagCount };

    GLBattle(QWidget *parent, int alpha);
    ~GLBattle() override;

    void SetShowFlag(ShowFlag flag, bool on);
    bool GetShowFlag(ShowFlag flag) const { return m_show[flag]; }
    // Whether the flags show c, the local player being localPlayer (null for none).
    bool IsShown(const Creature &c, const Creature *localPlayer) const;

    // Takes the list the game state built; the rows painted from the last
    // one stay until the next paint.
    void SetCreatures(std::vector<std::shared_ptr<Creature>> creatures);
    // Whether the list holds the creature of that id.
    bool Holds(uint32_t id) const;
    const std::vector<std::shared_ptr<Creature>> &GetCreatures() const { return m_creatures; }

protected:
    bool PrepareWalk() override;
    std::size_t RecordCount() const override { return m_creatures.size(); }
    bool IsListed(std::size_t index) const override;
    void FillRow(std::size_t index, Row &row) override;

    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // The second press of a double click: taken with the first when it is on
    // the same row, so it does not undo the attack the first one started.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void LeftClick(GameState &state, const std::shared_ptr<Creature> &c, Qt::KeyboardModifiers mods,
                   const QPoint &globalPos);
    static void OpenMenu(const std::shared_ptr<Creature> &c, const QPoint &globalPos);

    std::array<bool, ShowFlagCount> m_show{};
    std::vector<std::shared_ptr<Creature>> m_creatures;
    // Read once per paint.
    const GameState *m_state = nullptr;
    std::shared_ptr<Creature> m_localPlayer;
    // Where the pointer rests over the list, while it does.
    bool m_pointerInside = false;
    int m_pointerY = 0;
    // Whether the last press was on the list since the pointer came over
    // it, and the creature of its row (0 for none).
    bool m_pressedHere = false;
    uint32_t m_pressedId = 0;
};

class dlg_battle_ogl : public CreatureListWindow
{
    Q_OBJECT

public:
    dlg_battle_ogl(QWidget *parent, int alpha);
    ~dlg_battle_ogl() override;

    // Each sets its button (checked state, picture, tool tip) and the
    // painter's flag; the main window calls all six with the settings.
    void SetFilterPlayer(bool on);
    void SetFilterMonster(bool on);
    void SetFilterGuild(bool on);
    void SetFilterPvp(bool on);
    void SetFilterParty(bool on);
    void SetFilterSummon(bool on);
    // Players, monsters, guild, pvp, party, summons.
    bool GetFilter(int index) const;
    void SetFollow(bool follow);
    bool GetFollow() const;

    GLBattle *Painter() const { return m_painter; }

public slots:
    void processBattleUpdate();

protected:
    void Rebuild() override;

private slots:
    void on_pb_filter_player_clicked(bool checked);
    void on_pb_filter_monster_clicked(bool checked);
    void on_pb_filter_guild_clicked(bool checked);
    void on_pb_filter_pvp_clicked(bool checked);
    void on_pb_filter_party_clicked(bool checked);
    void on_pb_filter_summon_clicked(bool checked);
    void on_pb_follow_clicked(bool checked);
    void on_pb_order_clicked();

private:
    // One filter button: its setting's index, its painter flag, its looks.
    struct Filter;
    static const Filter kFilters[6];
    void SetFilter(int index, bool on);
    void FilterClicked(int index, bool checked);
    QWidget *MakeButtonRow();

    GLBattle *m_painter;
    std::array<QPushButton *, 6> m_filterButtons{};
    QPushButton *pb_follow = nullptr;
    QPushButton *pb_order = nullptr;
};
