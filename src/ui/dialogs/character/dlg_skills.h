#pragma once
// The skills and spells window (window 49): the spells of the player's
// vocation in two tabs (main vocation, sub-vocation), the skill points, and
// for the chosen spell its details and one row per level open to the
// vocation, the next one with the level-up button. It reads the spell table
// and keeps no spell data of its own; a level-up changes nothing until the
// server's spell-level message refreshes it. Made on first show and deleted
// when hidden by the main window's window manager. User-interface thread only.

#include "ui/widgets/GameBtn.h"

#include <QDialog>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class MoveButton;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class StrokeLabel;
struct SpellLevel;
struct SpellType;

// A spell row of the list: picture, name, the level to learn next and
// how many of its open levels are learned.
class QWidgetSpell : public QWidget
{
    Q_OBJECT

public:
    QWidgetSpell(std::uint32_t spellId, const std::shared_ptr<SpellType> &spell, QWidget *parent = nullptr);

    std::uint32_t SpellId() const { return spellId; }
    const std::shared_ptr<SpellType> &Spell() const { return spell; }
    // The name, or the id when the spell's name is empty.
    QString NameText() const;
    // "Level : N" of the level to learn next (empty when no level is open)
    // and "learned/open".
    QString LevelText() const;
    QString CountText() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    std::uint32_t spellId;
    std::shared_ptr<SpellType> spell;
};

// A level row of the chosen spell: its number, costs and description.
class QWidgetSpellLevel : public QWidget
{
    Q_OBJECT

public:
    QWidgetSpellLevel(std::uint32_t spellId, std::uint32_t levelIndex, QWidget *parent = nullptr);

    std::uint32_t SpellId() const { return spellId; }
    std::uint32_t LevelIndex() const { return levelIndex; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    std::uint32_t spellId;
    std::uint32_t levelIndex;
};

// The button of a level row; the next level's sends the level-up request.
class QPushButtonSpellLevel : public GameBtn
{
    Q_OBJECT

public:
    explicit QPushButtonSpellLevel(QWidget *parent = nullptr);

private slots:
    void on_pb_close_clicked();
};

class dlg_skills : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_skills(QWidget *parent = nullptr);
    ~dlg_skills() override;

    // The points line and the spell list of the pressed tab, row 0 chosen.
    void FillSpellTable();
    // The level rows of one spell.
    void FillLevelTable(const std::shared_ptr<SpellType> &spell);
    // After a level change: the list again, the same spell chosen and the
    // level list where it was scrolled to.
    void Refresh();

    // A level open to a vocation bit: its mask is 0 or shares the bit.
    static bool IsOpen(const SpellLevel &level, std::uint16_t vocationBit);

protected:
    bool event(QEvent *e) override;

private slots:
    void on_tw_skills_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pb_vocation_clicked(bool checked);
    void on_pb_subvoc_clicked(bool checked);
    void on_pb_close_clicked();

private:
    void SetupForm();
    void SetPointsLine();

    QLabel *lbl_back = nullptr;
    StrokeLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *lbl_points = nullptr;
    GameBtn *pb_vocation = nullptr;
    GameBtn *pb_subvoc = nullptr;
    QTableWidget *tw_skills = nullptr;
    QLabel *lbl_image = nullptr;
    StrokeLabel *lbl_name = nullptr;
    StrokeLabel *lbl_type = nullptr;
    StrokeLabel *lbl_sub = nullptr;
    StrokeLabel *lbl_passive = nullptr;
    StrokeLabel *lbl_desc = nullptr;
    StrokeLabel *lbl_desc_val = nullptr;
    QTableWidget *tw_skills_level = nullptr;
};
