#pragma once
// The one floating tooltip of the game: what the mouse rests on (an item, a
// spell, a condition, the experience bar, a text with an optional caption).
// The main window arms it with one setter, then fills, places and shows it
// once per frame. Made once, hidden, with the main window as parent. What
// each kind shows in detail comes with its content; here a caption and a
// text line.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class Condition;
class Item;
class QLabel;

class dlg_tooltip_game : public QWidget
{
    Q_OBJECT

public:
    // Kinds of content.
    enum Kind { ItemKind = 1, SpellKind = 2, ConditionKind = 3, ExperienceKind = 4, TextKind = 5, CaptionKind = 6 };

    explicit dlg_tooltip_game(QWidget *parent = nullptr);

    void SetKind(int kind) { m_kind = kind; }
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

    // Puts what it was armed with into its lines and fits its size.
    void FillItem();
    // The frames after FillItem refresh only the time that is left.
    void UpdateRemainingTime() {}

private:
    QLabel *lbl_name = nullptr;
    QLabel *lbl_text = nullptr;
    QString m_title;
    QString m_text;
    std::shared_ptr<Item> m_item;
    std::shared_ptr<Condition> m_condition;
    int32_t m_spellId = 0;
    uint8_t m_spellLevel = 0;
    int m_kind = 0;
};
