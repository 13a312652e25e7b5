#pragma once
// The one floating tooltip of the game: what the mouse rests on (an item, a
// spell, a condition, the experience bar, a text with an optional caption).
// The main window arms it with one setter, fills it once per new content,
// places and shows it, and refreshes its time line every frame. Made once,
// hidden, with the main window as parent. Every line is plain text: names,
// notes and map marks come from the server and other players.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class Condition;
class Item;
class QSpacerItem;
class StrokeLabel;
class wgt_gems;

class dlg_tooltip_game : public QWidget
{
    Q_OBJECT

public:
    // Kinds of content.
    enum Kind { ItemKind = 1, SpellKind = 2, ConditionKind = 3, ExperienceKind = 4, TextKind = 5, CaptionKind = 6 };

    explicit dlg_tooltip_game(QWidget *parent = nullptr);

    // Sets the kind alone (the experience bar; a text before SetText).
    void SetKind(int kind);
    void SetText(const QString &text);
    // After SetText: the text gets a caption above it.
    void SetTitle(const QString &title);
    void SetItem(const std::shared_ptr<Item> &item);
    void SetCondition(const std::shared_ptr<Condition> &condition);
    void SetSpell(int32_t spellId, uint8_t level);

    int GetKind() const { return m_kind; }
    QString GetTitle() const { return m_title; }
    QString GetText() const { return m_text; }
    std::shared_ptr<Item> GetItem() const { return m_item; }
    std::shared_ptr<Condition> GetCondition() const { return m_condition; }
    uint64_t GetEndTime() const { return m_endTime; }

    // Rebuilds every line for the current content; nothing without a game state.
    void FillItem();
    // Called every frame while the content stays: counts an item's time down
    // and rewrites a condition's rest.
    void UpdateRemainingTime();

    // "1d 1h 1m 1s 1ms": the units that are not 0, and always the milliseconds.
    static QString FormatMilliseconds(uint64_t ms);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void HideAll();
    void Show(StrokeLabel *label, const QString &text);
    void Append(StrokeLabel *label, const QString &line);
    void FillItemLines();
    bool FillSpellLines();
    void FillConditionLines();
    void FillExperienceLines();
    void FillGems();
    void FitDescription();

    StrokeLabel *lbl_name = nullptr;
    QSpacerItem *nameSpacer = nullptr;
    StrokeLabel *lbl_tipo = nullptr;
    StrokeLabel *lbl_classe = nullptr;
    StrokeLabel *lbl_equip_level = nullptr;
    StrokeLabel *lbl_nivel = nullptr;
    StrokeLabel *lbl_tier = nullptr;
    StrokeLabel *lbl_locked = nullptr;
    StrokeLabel *lbl_durabilidade = nullptr;
    StrokeLabel *lbl_attrib_principal = nullptr;
    StrokeLabel *lbl_attrib_1 = nullptr;
    StrokeLabel *lbl_points = nullptr;
    StrokeLabel *lbl_make_name = nullptr;
    StrokeLabel *lbl_create_time = nullptr;
    StrokeLabel *lbl_descricao = nullptr;
    StrokeLabel *lbl_tempo = nullptr;
    wgt_gems *wgt_gems_info = nullptr;

    QString m_title;
    QString m_text;
    std::shared_ptr<Item> m_item;
    std::shared_ptr<Condition> m_condition;
    int32_t m_spellId = 0;
    uint8_t m_spellLevel = 0;
    int m_kind = 0;
    uint64_t m_endTime = 0;  // system milliseconds since 1970; 0 no live countdown
};

// "1d 1h 1m 1s": the units that are not 0, and always the seconds.
QString FormatSeconds(uint32_t seconds);
// The category text of an item type char; 0 for a char without one.
uint32_t ItemCategoryTextId(char typeChar);
