/*
 * Builds one column of labels once and rewrites it for whatever content was armed last. The
 * setters store the content and its kind without touching a label; FillItem then hides every line,
 * branches on m_kind and shows the lines that apply. Hidden labels keep their old text, so the
 * code that fills them either replaces a label's text or clears it before appending. FillItem has
 * to run after a setter and before UpdateRemainingTime, because it resets m_endTime and decides
 * whether the time line is visible.
 */
#include "ui/widgets/dlg_tooltip_game.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Condition.h"
#include "data/ConditionTypeTable.h"
#include "data/EquipStat.h"
#include "data/Item.h"
#include "data/ItemAttTypeInfo.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "render/HudFormat.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/wgt_gems.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

// Caps the socket count an item reports, so gems are read from attributes 61 to 68 at most.
constexpr int kMaxGems = 8;
constexpr quint8 kFirstGemAttribute = 61;

const QColor kItemNameColour(206, 159, 64);

// A suffixTextId of 0 means the name gets no suffix.
struct Rarity
{
    QColor colour;
    quint32 suffixTextId;
};

// By rarity 0 to 5; anything above reads as 0.
const Rarity &RarityOf(quint32 rarity)
{
    static const Rarity table[] = {
        {QColor(150, 150, 150), 0},  {QColor(0, 180, 0), 3084},    {QColor(50, 100, 255), 3085},
        {QColor(140, 45, 205), 3086}, {QColor(250, 190, 0), 3087}, {QColor(185, 35, 35), 5579},
    };
    return table[rarity < 6 ? rarity : 0];
}


// Tier 4 gives "IV"; a tier outside 1 to 9 has no entry in the table and is written in digits, so
// 12 gives "12".
QString TierNumeral(quint8 tier)
{
    static const char *const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    return tier >= 1 && tier <= 9 ? QString::fromLatin1(numerals[tier - 1]) : QString::number(tier);
}

// Both strings go through a single arg call, which substitutes them in one pass: a "%1" inside a
// label or a player's name stays as it is and is not filled in by the value.
QString Pair(const QString &label, const QString &value) { return QStringLiteral("%1 : %2").arg(label, value); }
QString Pair(const QString &label, quint64 value) { return Pair(label, QString::number(value)); }

// The weight is on Qt 5's scale, where 50 is normal and 75 is bold.
QFont LabelFont(int weight)
{
    QFont font = QApplication::font();
    font.setWeight(weight);
    font.setPointSize(8);
    return font;
}

} // namespace

dlg_tooltip_game::dlg_tooltip_game(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                          // Shown beside the pointer, it lies where the pointer goes
                          // next: the press belongs to what lies under it.
                          | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("dlg_tooltip_game"));
    setWindowTitle(QStringLiteral("Form"));
    setAttribute(Qt::WA_NoSystemBackground);
    // Lets the half-transparent fill of paintEvent blend with what lies behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing it must not take activation from the main window, which hides
    // the tooltip when it loses it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(150, 256);
    setMinimumSize(150, 0);
    setMaximumSize(550, QWIDGETSIZE_MAX);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(3);
    layout->setContentsMargins(5, 5, 5, 5);
    // Creates one label and adds it to the layout, so the order of the calls below is the order of
    // the lines on screen. A null colour leaves the label without a style sheet.
    auto line = [&](StrokeLabel *&label, const char *name, const char *colour, bool wrap = false) {
        label = new StrokeLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(wrap);
        if (colour)
            label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
        label->setFont(LabelFont(50));
        layout->addWidget(label);
    };
    // The name's colour goes into its palette (it changes with the rarity),
    // so it carries no style sheet that would override it.
    line(lbl_name, "lbl_name", nullptr);
    lbl_name->setFont(LabelFont(75));
    // The layout owns the spacer; the pointer is kept so that FillItem can open or collapse the
    // gap below the name.
    nameSpacer = new QSpacerItem(6, 6, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout->addItem(nameSpacer);
    line(lbl_tipo, "lbl_tipo", "rgb(255, 255, 255)");
    line(lbl_classe, "lbl_classe", "rgb(99, 215, 203)");
    line(lbl_equip_level, "lbl_equip_level", "rgb(150, 150, 150)");
    line(lbl_nivel, "lbl_nivel", "rgb(129, 211, 84)");
    line(lbl_tier, "lbl_tier", "rgb(185, 35, 35)");
    line(lbl_locked, "lbl_locked", "rgb(205, 205, 205)");
    line(lbl_durabilidade, "lbl_durabilidade", "rgb(215, 152, 99)");
    line(lbl_attrib_principal, "lbl_attrib_principal", "rgb(255, 255, 255)");
    line(lbl_attrib_1, "lbl_attrib_1", "rgb(194, 143, 226)", true);
    line(lbl_points, "lbl_points", "rgb(20,115,245)", true);
    line(lbl_make_name, "lbl_make_name", "rgb(230, 230, 230)");
    line(lbl_create_time, "lbl_create_time", "rgb(230, 230, 230)");
    line(lbl_descricao, "lbl_descricao", "rgb(255, 255, 255)", true);
    lbl_descricao->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    line(lbl_tempo, "lbl_tempo", "rgb(200, 32, 32)");
    wgt_gems_info = new wgt_gems(this);
    wgt_gems_info->setObjectName(QStringLiteral("wgt_gems_info"));
    layout->addWidget(wgt_gems_info);
    QPalette palette = lbl_name->palette();
    palette.setBrush(QPalette::WindowText, kItemNameColour);
    lbl_name->setPalette(palette);
    // A box layout gives hidden widgets no room, so the tooltip is only as tall as the lines in
    // use.
    HideAll();
}

// Drops the item and the condition but keeps the text and the title, which is what lets SetTitle
// follow SetText. It schedules no repaint itself.
void dlg_tooltip_game::SetKind(int kind)
{
    m_kind = kind;
    m_item.reset();
    m_condition.reset();
}

void dlg_tooltip_game::SetText(const QString &text)
{
    m_text = text;
    SetKind(TextKind);
    update();
}

// Has to come after SetText: called the other way round, SetText would put the kind back to
// TextKind and the caption would not be shown.
void dlg_tooltip_game::SetTitle(const QString &title)
{
    m_title = title;
    SetKind(CaptionKind);
    update();
}

// Sets the kind directly, since SetKind would reset the item just stored. SetCondition does the
// same for its condition.
void dlg_tooltip_game::SetItem(const std::shared_ptr<Item> &item)
{
    m_item = item;
    m_condition.reset();
    m_spellId = 0;
    m_kind = ItemKind;
    update();
}

void dlg_tooltip_game::SetCondition(const std::shared_ptr<Condition> &condition)
{
    m_condition = condition;
    m_item.reset();
    m_spellId = 0;
    m_kind = ConditionKind;
    update();
}

// The id and level are stored unchecked; FillSpellLines decides whether they lead to a spell and
// to a level record.
void dlg_tooltip_game::SetSpell(int32_t spellId, uint8_t level)
{
    m_spellId = spellId;
    m_spellLevel = level;
    m_item.reset();
    m_condition.reset();
    m_kind = SpellKind;
    update();
}

// Hides without clearing. A label filled with Append must therefore be cleared first, or lines of
// the previous content would come back with it.
void dlg_tooltip_game::HideAll()
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             lbl_name, lbl_tipo, lbl_classe, lbl_equip_level, lbl_nivel, lbl_tier, lbl_locked, lbl_durabilidade,
             lbl_attrib_principal, lbl_attrib_1, lbl_points, lbl_make_name, lbl_create_time, lbl_descricao,
             lbl_tempo, wgt_gems_info})
        w->hide();
}

void dlg_tooltip_game::Show(StrokeLabel *label, const QString &text)
{
    label->setText(text);
    label->show();
}

// Adds a line to the text already there and leaves visibility to the caller, which shows the label
// once all lines are in. On an empty label "a" gives "a"; a following "b" gives "a", a line break
// and "b".
void dlg_tooltip_game::Append(StrokeLabel *label, const QString &line)
{
    label->setText(label->text().isEmpty() ? line : label->text() + QLatin1Char('\n') + line);
}

void dlg_tooltip_game::FillItem()
{
    // The functions called below dereference GameState::Current() without testing it again, so
    // this check has to stay ahead of them.
    if (!GameState::Current())
        return;
    // Ends the countdown of the previous content; only an item with a running time sets it again.
    m_endTime = 0;
    HideAll();
    lbl_descricao->setWordWrap(true);
    lbl_attrib_1->clear();
    // Restores the gap that a text or caption tooltip collapses further down.
    nameSpacer->changeSize(6, 6, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Only an item paints its name in another colour.
    QPalette palette = lbl_name->palette();
    palette.setBrush(QPalette::WindowText, kItemNameColour);
    lbl_name->setPalette(palette);

    switch (m_kind) {
    case ItemKind:
        FillItemLines();
        break;
    case SpellKind:
        // An unknown spell leaves every line hidden.
        if (!FillSpellLines())
            return;
        break;
    case ConditionKind:
        FillConditionLines();
        break;
    case ExperienceKind:
        FillExperienceLines();
        break;
    // A caption tooltip is a text tooltip with the name line on top, hence the fall through to the
    // text case.
    case CaptionKind:
        Show(lbl_name, m_title);
        [[fallthrough]];
    case TextKind:
        Show(lbl_descricao, m_text);
        nameSpacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        break;
    default:
        break;
    }
    FitDescription();
}

// Fixes the description to one width by setting minimum and maximum alike. A text measuring 120
// pixels gets 125, one of 800 gets 500 and wraps. The text is measured as a single line, line
// breaks included.
void dlg_tooltip_game::FitDescription()
{
    // Longer descriptions wrap at 500 pixels.
    const QFont font = LabelFont(50);
    lbl_descricao->setFont(font);
    const int width = std::min(QFontMetrics(font).horizontalAdvance(lbl_descricao->text()) + 5, 500);
    lbl_descricao->setMinimumWidth(width);
    lbl_descricao->setMaximumWidth(width);
    // Resizing a spacer that is already in a layout takes effect only once the layout is
    // invalidated, so this also applies FillItem's changeSize.
    if (layout())
        layout()->invalidate();
    updateGeometry();
    update();
}

// Fills the lines of an item from its type and its own attributes. Without an item or a type
// nothing is shown. Several labels serve two sources, and as Show replaces the text, the later
// source wins.
void dlg_tooltip_game::FillItemLines()
{
    const Item *item = m_item.get();
    const ItemType *type = item ? item->GetType() : nullptr;
    if (!type)
        return;
    const GameState &state = *GameState::Current();
    auto text = [&state](quint32 id) { return state.GetText(id); };
    const bool equipment = type->IsEquipment();

    // Name: upgrade prefix, name, rarity suffix, in the rarity's colour.
    const quint32 upgrade = item->GetAttributeValue(AttrUpgrade);
    const Rarity &rarity = RarityOf(equipment ? item->GetAttributeValue(AttrRarity) : 0);
    QString name = text(type->nameTextId);
    // A type without a name shows its id instead, and then takes no upgrade prefix.
    if (name.isEmpty())
        name = QString::number(type->id);
    else if (equipment && upgrade > 1)
        name = QStringLiteral("[+%1] ").arg(upgrade - 1) + name;
    if (equipment && rarity.suffixTextId != 0)
        name += QLatin1Char(' ') + text(rarity.suffixTextId);
    // Replaces the default colour FillItem has just set; items that are not equipment keep that
    // default.
    QPalette palette = lbl_name->palette();
    palette.setBrush(QPalette::WindowText, equipment ? rarity.colour : kItemNameColour);
    lbl_name->setPalette(palette);
    Show(lbl_name, name);

    if (type->tier > 0) {
        QString tier = Pair(QStringLiteral("Tier"), TierNumeral(type->tier));
        if (item->GetAttributeValue(70) == 1)
            tier += QStringLiteral(" - ") + text(5619);
        Show(lbl_tier, tier);
    }
    if (const quint32 category = ItemCategoryTextId(type->typeCode))
        Show(lbl_tipo, text(category));
    // Bits 0 to 4 map to texts 264 to 268, so a mask of 5 (bits 0 and 2) lists texts 264 and 266.
    QStringList vocations;
    for (int bit = 0; bit < 5; ++bit)
        if (type->vocations & (1u << bit))
            vocations << text(quint32(264 + bit));
    Show(lbl_classe, vocations.join(QStringLiteral(", ")));
    if (const quint32 equipLevel = item->GetAttributeValue(8))
        Show(lbl_equip_level, Pair(text(307), equipLevel));

    // Level line: another type's name, overridden by the type's level.
    if (const quint32 levelType = item->GetAttributeValue(55)) {
        const ItemType *other = ItemTypeDatabase::Instance().FindType(levelType);
        const QString otherName = other ? text(other->nameTextId) : QString();
        Show(lbl_nivel, otherName.isEmpty() ? QString::number(levelType) : otherName);
    }
    if (type->requiredLevel > 0)
        Show(lbl_nivel, Pair(text(306), type->requiredLevel));

    // Cleared here because the lines below append to it and HideAll leaves the old text in place.
    lbl_points->clear();
    if (type->PointsValue() > 0)
        Append(lbl_points, QStringLiteral("%1 : %L2").arg(text(342)).arg(type->PointsValue()));

    // The note is the whole description when the type has none. Otherwise it replaces the first
    // "%s" of the type's text with a space on either side, and a type text without "%s" leaves the
    // note out.
    const QString note = QString::fromUtf8(item->GetAttributeBytes(AttrText));
    if (type->descriptionTextId != 0 || item->HasAttribute(AttrText)) {
        QString description = note;
        if (type->descriptionTextId != 0) {
            description = text(type->descriptionTextId);
            const int at = description.indexOf(QLatin1String("%s"));
            if (at >= 0)
                description = description.left(at) + QLatin1Char(' ') + note + QLatin1Char(' ') + description.mid(at + 2);
        }
        Show(lbl_descricao, description);
    }

    // Only the low byte counts: a value of 256 is cast to 0 and shows no line.
    if (item->HasAttribute(AttrOverlay) && quint8(item->GetAttributeValue(AttrOverlay)) != 0)
        Show(lbl_locked, text(5605));
    if (type->durability != 0)
        Show(lbl_durabilidade,
             QStringLiteral("%1 : %2/%3").arg(text(270)).arg(item->GetAttributeValue(AttrDurability)).arg(type->durability));
    // Shares its label with the durability, so a container that has both shows its capacity.
    if (type->IsContainer() && type->capacity > 0)
        Show(lbl_durabilidade, Pair(text(2537), type->capacity));

    // The time left is written once here. While the countdown is paused m_endTime stays 0, which
    // keeps UpdateRemainingTime from changing the text.
    if (const quint64 remaining = item->GetAttributeValue64(AttrRemainingTime)) {
        Show(lbl_tempo, FormatMilliseconds(remaining));
        if (item->GetAttributeValue(AttrCountdownPaused) != 1)
            m_endTime = item->GetAttributeValue64(105);
    }
    const QString creator = QString::fromUtf8(item->GetAttributeBytes(57));
    if (!creator.isEmpty())
        Show(lbl_make_name, Pair(text(4844), creator));

    // Attribute lines in slot order; the equip type's main one gets its own line.
    const quint8 main = EquipStatAttribute(item->GetEquipTypeChar());
    for (int id = 0; id < kItemAttributeTableSize; ++id) {
        const std::shared_ptr<ItemAttTypeInfo> info = GetItemAttTypeInfo(quint32(id));
        // The value is also 0 when there is no info or it is not listed, so the test below guards
        // the dereference of info as well.
        const quint32 value = info && info->listed ? item->GetAttributeValue(quint8(id)) : 0;
        if (value == 0)
            continue;
        const QString line = FormatAttributeLine(text(GetItemAttTextId(quint32(id))), *info, value);
        if (id == main)
            Show(lbl_attrib_principal, line);
        else
            Append(lbl_attrib_1, line);
    }
    if (type->baseValue32 != 0)
        Append(lbl_attrib_1, Pair(text(273), type->baseValue32));
    // Widened to 64 bits before adding, so a large attribute does not wrap around. An attribute of
    // 200 and a base of 1800 show as 2000ms, and a sum of 0 adds no line.
    if (const quint64 sum = quint64(item->GetAttributeValue(9)) + type->baseSpeed)
        Append(lbl_attrib_1, QStringLiteral("%1 : %2ms").arg(text(2138)).arg(sum));
    if (const quint64 sum = quint64(item->GetAttributeValue(14)) + type->baseValue33)
        Append(lbl_attrib_1, Pair(text(2140), sum));
    if (type->requiredMana != 0)
        Append(lbl_attrib_1, Pair(text(2141), type->requiredMana));
    // Append does not show the label, so it appears only if at least one line was added.
    if (!lbl_attrib_1->text().isEmpty())
        lbl_attrib_1->show();

    if (equipment && item->GetAttributeValue(91) > 0)
        Append(lbl_points, Pair(text(7537), item->GetAttributeValue(91)));
    if (const quint64 experience = item->GetAttributeValue64(73))
        Append(lbl_points, QStringLiteral("Exp : %1").arg(experience));
    if (!lbl_points->text().isEmpty())
        lbl_points->show();

    FillGems();
}

// Dereferences m_item without a test: it relies on being called at the end of FillItemLines, which
// has already returned when there is no item.
void dlg_tooltip_game::FillGems()
{
    const Item &item = *m_item;
    if (!item.HasAttribute(60))
        return;
    // Three sockets read attributes 61, 62 and 63. An empty socket, or a gem whose type is not in
    // the database, is left out, and the rest close up.
    const int sockets = int(std::min<quint32>(item.GetAttributeValue(60), kMaxGems));
    std::vector<gemData> kept;
    for (int i = 0; i < sockets; ++i) {
        const gemData *gem = item.GetAttributeGem(quint8(kFirstGemAttribute + i));
        if (gem && ItemTypeDatabase::Instance().FindType(gem->gemTypeId))
            kept.push_back(*gem);
    }
    if (kept.empty())
        return;
    // Must be computed before SetGems, since the move hands the list over to the strip.
    const int height = wgt_gems::HeightFor(kept);
    wgt_gems_info->resize(100, height);
    wgt_gems_info->setMinimumSize(100, height);
    wgt_gems_info->SetGems(std::move(kept));
    wgt_gems_info->show();
}

// Returns false when no spell is found, with no label touched. Otherwise the spell's own lines are
// filled first and those of its level record added if there is one.
bool dlg_tooltip_game::FillSpellLines()
{
    const std::shared_ptr<SpellType> spell = m_spellId > 0 ? SpellTable::Instance().FindSpell(quint32(m_spellId)) : nullptr;
    if (!spell)
        return false;
    const GameState &state = *GameState::Current();
    auto text = [&state](quint32 id) { return state.GetText(id); };
    // A level outside the records shows the spell's own lines alone.
    const SpellLevel *level = m_spellLevel >= 1 && m_spellLevel <= spell->levels.size()
        ? spell->levels[m_spellLevel - 1].get() : nullptr;

    Show(lbl_name, text(spell->nameTextId));
    const quint32 kindText = spell->kind == 'A' ? 333 : spell->kind == 'H' ? 334 : spell->kind == 'S' ? 335 : 0;
    Show(lbl_tipo, text(110) + QStringLiteral(" : ") + (kindText ? text(kindText) : QString()));
    Show(lbl_equip_level, Pair(text(213), m_spellLevel));
    QString description = spell->descriptionTextId ? text(spell->descriptionTextId) : QString();
    if (level) {
        Show(lbl_nivel, Pair(text(306), level->requiredLevel));
        if (level->range > 0 && spell->value5 != 1)
            Show(lbl_durabilidade, Pair(text(2536), level->range));
        Show(lbl_attrib_principal, Pair(text(2141), level->requiredMana));
        Show(lbl_attrib_1, QStringLiteral("%1 : %2ms\n%3 : %4ms")
                               .arg(text(2835)).arg(level->cooldown).arg(text(344)).arg(level->secondTime));
        // Goes below the spell's own description on a new line, or stands alone if that is empty.
        if (level->extraDescriptionTextId != 0) {
            if (!description.isEmpty())
                description += QLatin1Char('\n');
            description += text(level->extraDescriptionTextId);
        }
    }
    if (!description.isEmpty())
        Show(lbl_descricao, description);
    return true;
}

// Each text id of the condition itself takes precedence over that of its type; with neither, the
// id is 0. m_endTime stays 0 here, as UpdateRemainingTime asks the condition directly.
void dlg_tooltip_game::FillConditionLines()
{
    if (!m_condition)
        return;
    const GameState &state = *GameState::Current();
    const std::shared_ptr<ConditionType> type = ConditionTypeTable::Instance().FindType(m_condition->id);
    const quint32 nameId = m_condition->nameTextId ? m_condition->nameTextId : type ? type->nameTextId : 0;
    const quint32 descriptionId = m_condition->descriptionTextId ? m_condition->descriptionTextId
                                  : type                         ? type->descriptionTextId
                                                                 : 0;
    Show(lbl_name, state.GetText(nameId));
    Show(lbl_descricao, state.GetText(descriptionId));
    const quint32 remaining = m_condition->GetRemainingMs();
    if (remaining != 0 && m_condition->showsCountdown)
        Show(lbl_tempo, FormatMilliseconds(remaining));
}

void dlg_tooltip_game::FillExperienceLines()
{
    const GameState &state = *GameState::Current();
    PlayerSession &session = PlayerSession::Instance();
    const uint64_t needed = GetExperienceToNextLevel();
    const int64_t perHour = session.GetExperiencePerHour();
    Show(lbl_name, state.GetText(2950).arg(needed));
    Show(lbl_tipo, state.GetText(2951).arg(session.experience).arg(session.GetLevelPercent()));
    // Without a positive rate there is nothing to estimate, and the division below must not see a
    // 0.
    if (perHour <= 0)
        return;
    Show(lbl_nivel, state.GetText(2952).arg(perHour));
    // A far level at a slow pace would not fit the seconds.
    const double seconds = double(needed) / double(perHour) * 3600.0;
    const uint32_t whole = seconds >= double(std::numeric_limits<uint32_t>::max())
        ? std::numeric_limits<uint32_t>::max() : uint32_t(std::max(seconds, 0.0));
    Show(lbl_attrib_1, state.GetText(2953).arg(FormatSeconds(whole)));
}

// Only sets the text and never shows the label, so a time line that FillItem left hidden stays
// hidden. The pause attribute is read on each call: an item paused after filling keeps its last
// text.
void dlg_tooltip_game::UpdateRemainingTime()
{
    if (m_kind == ConditionKind && m_condition) {
        lbl_tempo->setText(FormatMilliseconds(m_condition->GetRemainingMs()));
    } else if (m_kind == ItemKind && m_endTime != 0 && m_item
               && m_item->GetAttributeValue(AttrCountdownPaused) != 1) {
        // The unsigned difference is read as signed, so a passed end turns negative: an end of
        // 1000 at time 1500 gives -500 and shows "0s".
        const int64_t rest = int64_t(m_endTime - uint64_t(Clock::NowMs()));
        lbl_tempo->setText(rest <= 0 ? QStringLiteral("0s") : FormatMilliseconds(uint64_t(rest)));
    }
}

// Takes off the largest unit first and leaves the remainder for the next. 7205000 is 2 hours, 0
// minutes, 5 seconds and 0 milliseconds, which gives "2h 5s 0ms"; 0 gives "0ms".
QString dlg_tooltip_game::FormatMilliseconds(uint64_t ms)
{
    const uint64_t days = ms / 86400000;
    ms %= 86400000;
    const uint64_t hours = ms / 3600000;
    ms %= 3600000;
    const uint64_t minutes = ms / 60000;
    ms %= 60000;
    const uint64_t seconds = ms / 1000;
    ms %= 1000;
    QString text;
    if (days)
        text += QStringLiteral("%1d ").arg(days);
    if (hours)
        text += QStringLiteral("%1h ").arg(hours);
    if (minutes)
        text += QStringLiteral("%1m ").arg(minutes);
    if (seconds)
        text += QStringLiteral("%1s ").arg(seconds);
    return (text + QStringLiteral("%1ms").arg(ms)).trimmed();
}

void dlg_tooltip_game::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(27, 20, 20, 153));
    painter.setPen(QPen(QColor(90, 60, 55), 2));
    painter.setBrush(Qt::NoBrush);
    const int w = width(), h = height();
    // The pen is 2 pixels wide and centred on the path, so a path 1 pixel inside the edge keeps
    // the whole stroke within the widget.
    const QPoint frame[] = {{1, 1}, {w - 1, 1}, {w - 1, h - 1}, {1, h - 1}};
    painter.drawPolygon(frame, 4);
    // Ended before the base class runs, as a widget can have only one active painter at a time.
    painter.end();
    QWidget::paintEvent(event);
}

QString FormatSeconds(uint32_t s)
{
    return HudFormat::FormatDuration(s);
}

// The codes follow no formula and are case-sensitive; 'C' and 'Z' share text 316. FillItemLines
// leaves the category line out when the result is 0.
uint32_t ItemCategoryTextId(char c)
{
    switch (c) {
    case '4': return 308;
    case '6': return 309;
    case '7': return 310;
    case '8': return 311;
    case '9': return 312;
    case 'A': return 313;
    case 'B': return 314;
    case '0': return 4303;
    case 'C': return 316;
    case 'D': return 440;
    case 'E': return 315;
    case 'F': return 317;
    case 'G': return 318;
    case 'H': return 319;
    case 'J': return 320;
    case 'L': return 321;
    case 'Z': return 316;
    case 'M': return 322;
    case 'N': return 323;
    case 'O': return 324;
    case 'P': return 325;
    case 'Q': return 326;
    case 'R': return 327;
    case 'S': return 328;
    case 'U': return 330;
    case 'W': return 329;
    default: return 0;
    }
}
