/*
 * FillSpellTable lists the player's spells for the chosen tab and makes the first row current;
 * that change fills the details on the right and, through FillLevelTable, the list of levels. Both
 * lists are tables of one column whose cells hold widgets that paint themselves. Learning a level
 * only sends a request: learnedLevel and the skill points are read here but not changed. Refresh
 * rebuilds both lists from the current data and puts the chosen spell and the scroll position
 * back. The methods that fill or paint do nothing until there is both a window host and a
 * GameState.
 */
#include "ui/dialogs/character/dlg_skills.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/SpellTable.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/character/CharacterWindowParts.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "world/Creature.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>

using CharacterWindowParts::Text;

namespace {

constexpr int kBackground = 333;
constexpr int kLevelRowImage = 622;
constexpr int kSpellRowImage = 623;
constexpr int kSpellFrameImage = 624;
constexpr std::uint8_t kSkillsAction = 10;
// The five lowest bits, 1 + 2 + 4 + 8 + 16, one for each vocation the details loop over.
constexpr std::uint16_t kEveryVocation = 31;
const QColor kText(230, 230, 230);

// Guards the fill and paint methods, which can be called before the game state exists or after it
// has gone.
bool Ready() { return GameWindowHost::Current() && GameState::Current(); }

std::shared_ptr<Creature> Player() { return PlayerSession::Instance().GetLocalPlayer(); }

// Without a local player the bit is 0. Levels with an empty vocation mask still count as open
// then, but no spell passes the filter in FillSpellTable.
std::uint16_t PlayerBit()
{
    const std::shared_ptr<Creature> player = Player();
    return player ? SpellTable::VocationBit(player->GetVocation()) : 0;
}

// Counts the levels the given vocation can learn: level masks 0, 1 and 2 with bit 1 give 2,
// because a mask of 0 is open to everyone.
std::uint32_t OpenLevels(const SpellType &spell, std::uint16_t bit)
{
    std::uint32_t n = 0;
    for (const auto &level : spell.levels)
        n += dlg_skills::IsOpen(*level, bit) ? 1 : 0;
    return n;
}

QTableWidget *SpellList(QWidget *window, const char *name, const QRect &at, int columnWidth, int rowHeight)
{
    auto *table = new QTableWidget(0, 1, window);
    table->setObjectName(QLatin1String(name));
    table->setGeometry(at);
    table->setColumnWidth(0, columnWidth);
    // Rows cannot be set lower than the header's minimum, which depends on the style, so it is
    // lowered first to let the exact row height through.
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setCornerButtonEnabled(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; border: none; "
                                        "selection-background-color: transparent; }"
                                        "QTableWidget::item:selected { background: rgba(120,80,40,90); }")
                         + QLatin1String(Skin::VerticalScrollBarStyle()));
    return table;
}

} // namespace

// ---------------------------------------------------------------- rows

QWidgetSpell::QWidgetSpell(std::uint32_t spellId, const std::shared_ptr<SpellType> &spell, QWidget *parent)
    : QWidget(parent), spellId(spellId), spell(spell)
{
    // Matches the column width and row height that SetupForm gives tw_skills; change them together
    // or the row is cut off or leaves gaps.
    setFixedSize(235, 47);
}

QString QWidgetSpell::NameText() const
{
    const QString name = spell->nameTextId ? Text(spell->nameTextId) : QString();
    // A spell with no name text, or with an empty one, shows its id so the row can still be told
    // apart.
    return name.isEmpty() ? QString::number(spell->id) : name;
}

// Gives the character level needed for the next level to learn or, once all open levels are
// learned, for the last one. With 3 open levels, learnedLevel 1 reads entry 1, the second level,
// and learnedLevel 3 falls back to entry 2.
QString QWidgetSpell::LevelText() const
{
    const std::uint32_t n = OpenLevels(*spell, PlayerBit());
    // Has to return before n - 1 is formed, which would wrap around for an unsigned 0.
    if (n == 0)
        return QString();
    const std::uint32_t index = spell->learnedLevel < n ? spell->learnedLevel : n - 1;
    if (index >= spell->levels.size())
        return QString();
    return QStringLiteral("Level : %1").arg(spell->levels[index]->requiredLevel);
}

QString QWidgetSpell::CountText() const
{
    // One level learned out of three open ones reads 1/3. The total depends on the player's
    // vocation, so it is worked out at each painting.
    return QStringLiteral("%1/%2").arg(spell->learnedLevel).arg(OpenLevels(*spell, PlayerBit()));
}

void QWidgetSpell::paintEvent(QPaintEvent *)
{
    if (!Ready() || !spell)
        return;
    QPainter p(this);
    Skin::DrawAt(p, QPoint(0, 0), kSpellRowImage);
    Skin::DrawAt(p, QPoint(4, 4), kSpellFrameImage);
    // Ids that do not fit an int are skipped, as the cast would make them negative. The picture is
    // scaled into 33 by 33 with its proportions kept: 99 by 66 becomes 33 by 22.
    if (const QImage *image = spell->imageId <= std::uint32_t(INT32_MAX) ? Skin::Image(int(spell->imageId)) : nullptr)
        p.drawImage(QPoint(7, 7), image->scaled(33, 33, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    p.setFont(Skin::AppFont(QFont::Normal, 8));
    p.setPen(QPen(kText, 1));
    p.drawText(QPoint(52, 18), NameText());
    p.drawText(QPoint(52, 37), LevelText());
    p.drawText(QPoint(208, 27), CountText());
}

// Keeps only the spell id and the index into its levels; the data is looked up at every painting,
// so the row holds no copy that could go stale.
QWidgetSpellLevel::QWidgetSpellLevel(std::uint32_t spellId, std::uint32_t levelIndex, QWidget *parent)
    : QWidget(parent), spellId(spellId), levelIndex(levelIndex)
{
    // The same 375 by 75 as the column and rows of tw_skills_level in SetupForm.
    setFixedSize(375, 75);
}

void QWidgetSpellLevel::paintEvent(QPaintEvent *)
{
    if (!Ready())
        return;
    QPainter p(this);
    Skin::DrawAt(p, QPoint(0, 0), kLevelRowImage);
    p.setFont(Skin::AppFont(QFont::Bold, 10));
    p.setPen(kText);
    // The index counts from 0 and the display from 1. It is widened to 64 bits before the
    // addition, so the sum cannot overflow.
    p.drawText(QPoint(2, 14), QStringLiteral("%1 : %2").arg(Text(213)).arg(qulonglong(levelIndex) + 1));
    const std::shared_ptr<SpellType> spell = SpellTable::Instance().FindSpell(spellId);
    // If the spell is gone or has fewer levels now, the row keeps just its heading.
    if (!spell || levelIndex >= spell->levels.size())
        return;
    const SpellLevel &level = *spell->levels[levelIndex];
    p.setFont(Skin::AppFont(QFont::Normal, 8));
    p.drawText(QPoint(2, 28), QStringLiteral("%1 : %2").arg(Text(342)).arg(level.skillPointCost));
    p.drawText(QPoint(2, 41), QStringLiteral("%1 : %2").arg(Text(306)).arg(level.requiredLevel));
    p.drawText(QPoint(2, 54), QStringLiteral("%1 : %2mp").arg(Text(343)).arg(level.requiredMana));
    p.drawText(QPoint(2, 67), QStringLiteral("%1 : %2ms").arg(Text(344)).arg(level.cooldown));
    p.drawText(QRect(107, 0, 175, 75), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               Text(level.extraDescriptionTextId));
}

QPushButtonSpellLevel::QPushButtonSpellLevel(QWidget *parent) : GameBtn(parent)
{
    // Connected by hand because the slot belongs to the button itself; the window's
    // connectSlotsByName looks only at the window's own slots.
    connect(this, &QPushButton::clicked, this, &QPushButtonSpellLevel::on_pb_close_clicked);
}

void QPushButtonSpellLevel::on_pb_close_clicked()
{
    // FillLevelTable stores both properties on the button. The level is an index from 0 and the
    // request wants a number from 1, so the first level goes out as 1. The number travels in one
    // byte, so it must not exceed 255.
    const std::uint32_t spell = property("spell").toUInt();
    const std::uint32_t level = property("level").toUInt();
    GameConnection::Instance().SendSpellLevelUp(spell, std::uint8_t(level + 1));
}

// ---------------------------------------------------------------- dlg_skills

dlg_skills::dlg_skills(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    CharacterWindowParts::RouteCloseKeys(this, kSkillsAction);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Opening the window leaves the keyboard focus with the window that had it. Qt shows tool tips
    // only in active windows by default, hence the attribute after this one.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Must follow SetupForm: the table, tab and close slots are matched by object name.
    QMetaObject::connectSlotsByName(this);
}

dlg_skills::~dlg_skills() = default;

void dlg_skills::SetupForm()
{
    setObjectName(QStringLiteral("dlg_skills"));
    setFixedSize(700, 475);
    lbl_back = FormParts::Picture(this, "lbl_back", QRect(0, 0, 700, 475), kBackground);
    const auto stroke = [this](const char *name, const QRect &at) {
        return CharacterWindowParts::Caption(this, name, at);
    };
    lbl_title = stroke("lbl_title", QRect(0, 7, 700, 16));
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(Text(135));
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 3, 700, 26), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(683, 7, 11, 11));
    lbl_points = stroke("lbl_points", QRect(12, 31, 258, 22));

    pb_vocation = FormParts::GreyButton(this, "pb_vocation", QRect(13, 58, 94, 20), Text(6719));
    pb_subvoc = FormParts::GreyButton(this, "pb_subvoc", QRect(115, 58, 94, 20), Text(4642));
    auto *tabs = new QButtonGroup(this);
    // Exactly one tab stays checked, and clicking the checked one does not release it.
    // FillSpellTable relies on this when it asks only pb_vocation which tab is open.
    tabs->setExclusive(true);
    for (GameBtn *tab : {pb_vocation, pb_subvoc}) {
        tab->setFont(Skin::AppFont(QFont::Bold, 8));
        tab->setCheckable(true);
        tab->setFocusPolicy(Qt::NoFocus);
        tabs->addButton(tab);
    }
    // Setting the state in code emits no clicked signal, so the lists stay empty until
    // FillSpellTable is called.
    pb_vocation->setChecked(true);

    tw_skills = SpellList(this, "tw_skills", QRect(16, 83, 249, 376), 235, 47);
    tw_skills->setSelectionMode(QAbstractItemView::SingleSelection);
    lbl_image = new QLabel(this);
    lbl_image->setObjectName(QStringLiteral("lbl_image"));
    lbl_image->setGeometry(283, 41, 50, 48);
    lbl_name = stroke("lbl_name", QRect(340, 42, 331, 16));
    lbl_type = stroke("lbl_type", QRect(340, 70, 121, 16));
    lbl_sub = stroke("lbl_sub", QRect(470, 70, 111, 16));
    lbl_passive = stroke("lbl_passive", QRect(588, 70, 81, 16));
    lbl_passive->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_desc = stroke("lbl_desc", QRect(283, 100, 391, 16));
    lbl_desc->setText(Text(345));
    lbl_desc_val = stroke("lbl_desc_val", QRect(285, 120, 389, 105));
    lbl_desc_val->setWordWrap(true);
    for (StrokeLabel *label : {lbl_points, lbl_name, lbl_desc})
        label->setFont(Skin::AppFont(QFont::Bold, 9));
    for (StrokeLabel *label : {lbl_type, lbl_sub, lbl_passive, lbl_desc_val})
        label->setFont(Skin::AppFont(QFont::Normal, 8));
    lbl_desc_val->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tw_skills_level = SpellList(this, "tw_skills_level", QRect(282, 240, 402, 225), 375, 75);
    // Level rows are only read; the buttons inside them do the work, so no row needs to be
    // selectable.
    tw_skills_level->setSelectionMode(QAbstractItemView::NoSelection);
}

// The mask holds one bit per vocation. A mask of 6 is open to bits 2 and 4 and closed to bit 1; a
// mask of 0 is open to all, even to the bit 0 of a missing player.
bool dlg_skills::IsOpen(const SpellLevel &level, std::uint16_t vocationBit)
{
    return level.levelVocations == 0 || (level.levelVocations & vocationBit) != 0;
}

void dlg_skills::SetPointsLine()
{
    lbl_points->setText(QStringLiteral("%1 : %2").arg(Text(332)).arg(PlayerSession::Instance().skillPoints));
}

// Rebuilds the list for the checked tab and starts again at its first row. To keep the user's
// choice, call Refresh instead.
void dlg_skills::FillSpellTable()
{
    if (!Ready())
        return;
    SetPointsLine();
    // Clearing the current row signals a null item, which the slot ignores. The old details
    // therefore stay until a new row is chosen or the end of this method clears them.
    tw_skills->setCurrentItem(nullptr);
    tw_skills->setRowCount(0);
    const std::uint16_t bit = PlayerBit();
    const bool mainTab = pb_vocation->isChecked();
    for (const std::shared_ptr<SpellType> &spell : PlayerSession::Instance().GetVocationSpells(SpellTable::Instance())) {
        // A spell must be meant for the player's vocation and belong to the open tab: main
        // vocation spells on pb_vocation, the others on pb_subvoc.
        if ((spell->vocations & bit) == 0 || spell->mainVocation != mainTab)
            continue;
        const int row = tw_skills->rowCount();
        tw_skills->insertRow(row);
        // The cell needs an item as well as its widget. Without one, currentItemChanged would
        // carry null, the slot would return and the details would never be filled.
        tw_skills->setItem(row, 0, new QTableWidgetItem);
        // The table takes ownership of the row widget, so setRowCount(0) also disposes of it. The
        // row shares the spell with the session's list instead of copying it.
        tw_skills->setCellWidget(row, 0, new QWidgetSpell(spell->id, spell));
    }
    if (tw_skills->rowCount() > 0) {
        // Fires on_tw_skills_currentItemChanged, which fills the details and the level list, so
        // nothing more is left to do here.
        tw_skills->setCurrentCell(0, 0);
        return;
    }
    // No spell of the old tab's left showing.
    tw_skills_level->setRowCount(0);
    for (StrokeLabel *label : {lbl_name, lbl_type, lbl_sub, lbl_desc_val, lbl_passive})
        label->clear();
    lbl_image->clear();
}

void dlg_skills::on_tw_skills_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    if (!Ready() || !current)
        return;
    // The spell is taken from the row's widget, not from a row number in the session's list,
    // because the filter makes the two differ.
    const auto *row = qobject_cast<QWidgetSpell *>(tw_skills->cellWidget(current->row(), 0));
    if (!row || !row->Spell())
        return;
    const SpellType &spell = *row->Spell();
    FillLevelTable(row->Spell());
    lbl_name->setText(row->NameText());
    if (spell.imageId <= std::uint32_t(INT32_MAX)) {
        const QPixmap picture = FormParts::Pixmap(int(spell.imageId));
        if (!picture.isNull())
            lbl_image->setPixmap(picture);
    }
    lbl_desc_val->setText(Text(spell.descriptionTextId));
    QString type = Text(110) + QStringLiteral(" : ");
    // The kind is a letter; for one not listed the heading is shown with nothing after it.
    switch (spell.kind) {
    case 'A': type += Text(333); break;
    case 'H': type += Text(334); break;
    case 'S': type += Text(335); break;
    default: break;
    }
    lbl_type->setText(type);
    QString sub = Text(336) + QStringLiteral(" : ");
    // A mask with all five bits shows a dash instead of five names. Otherwise every set bit adds
    // its name: mask 5 has bits 0 and 2 and adds texts 264 and 266.
    if (spell.subVocations == kEveryVocation) {
        sub += QLatin1Char('-');
    } else {
        for (std::uint32_t i = 0; i < 5; ++i)
            if (spell.subVocations & (1u << i))
                sub += Text(264 + i) + QLatin1Char(' ');
    }
    lbl_sub->setText(sub);
    lbl_passive->setText(spell.mainVocation ? QString() : Text(4642));
}

// Shows the open levels in order with the state of each. With learnedLevel 2, entries 0 and 1 get
// a disabled button with text 347, entry 2 gets the one that can be pressed, and later entries get
// none, so levels are learned one after another.
void dlg_skills::FillLevelTable(const std::shared_ptr<SpellType> &spell)
{
    if (!Ready() || !spell)
        return;
    tw_skills_level->setCurrentItem(nullptr);
    tw_skills_level->setRowCount(0);
    const std::uint16_t bit = PlayerBit();
    const std::shared_ptr<Creature> player = Player();
    // Without a player the level counts as 0, so only levels that require nothing can be offered.
    const std::uint16_t playerLevel = player ? player->GetLevel() : 0;
    const std::uint16_t points = PlayerSession::Instance().skillPoints;
    for (std::uint32_t i = 0; i < spell->levels.size(); ++i) {
        const SpellLevel &level = *spell->levels[i];
        // Closed levels are left out of the table, but i goes on counting through the full list.
        // The row number can thus be smaller than the level index, which is why widget and button
        // are given i.
        if (!IsOpen(level, bit))
            continue;
        auto *widget = new QWidgetSpellLevel(spell->id, i);
        if (i <= spell->learnedLevel) {
            // A child of the row widget, so it goes away with the row when the table is rebuilt.
            auto *button = new QPushButtonSpellLevel(widget);
            button->setObjectName(QStringLiteral("pb_level"));
            button->setGeometry(288, 23, 80, 29);
            button->setFont(Skin::AppFont(QFont::Bold, 8));
            button->setStyleSheet(QLatin1String(FormParts::GreyButtonStyle()));
            button->setProperty("spell", spell->id);
            button->setProperty("level", i);
            // Return in the window is no press: only a click learns a level.
            button->setAutoDefault(false);
            if (i < spell->learnedLevel) {
                button->setText(Text(347));
                button->setEnabled(false);
            } else {
                button->setText(Text(348));
                // Both conditions must hold: a level that needs 20 and costs 3 points stays
                // disabled for a player of level 25 with 2 points.
                button->setEnabled(level.requiredLevel <= playerLevel && level.skillPointCost <= points);
            }
        }
        const int row = tw_skills_level->rowCount();
        tw_skills_level->insertRow(row);
        tw_skills_level->setItem(row, 0, new QTableWidgetItem);
        tw_skills_level->setCellWidget(row, 0, widget);
    }
}

// Used to bring changed points or levels on screen without losing the user's place. It remembers
// the choice by spell id, since rows may shift when the list is rebuilt.
void dlg_skills::Refresh()
{
    if (!Ready())
        return;
    SetPointsLine();
    // Read before the rebuild, which empties the level list and loses its position.
    const int scroll = tw_skills_level->verticalScrollBar()->value();
    std::uint32_t chosen = 0;
    // Kept apart from the id so that a spell with id 0 is not mistaken for having no choice.
    bool hadChoice = false;
    if (const QTableWidgetItem *current = tw_skills->currentItem())
        if (const auto *row = qobject_cast<QWidgetSpell *>(tw_skills->cellWidget(current->row(), 0))) {
            chosen = row->SpellId();
            hadChoice = true;
        }
    // This makes the first row current. The loop below then moves to the remembered spell; if that
    // is no longer listed, the first row stays chosen.
    FillSpellTable();
    for (int r = 0; hadChoice && r < tw_skills->rowCount(); ++r) {
        const auto *row = qobject_cast<QWidgetSpell *>(tw_skills->cellWidget(r, 0));
        if (row && row->SpellId() == chosen) {
            tw_skills->setCurrentCell(r, 0);
            break;
        }
    }
    // Done last because each change of the current spell above fills the level list again. The
    // scroll bar limits a value that is too large to its range.
    tw_skills_level->verticalScrollBar()->setValue(scroll);
}

void dlg_skills::on_pb_vocation_clicked(bool checked)
{
    // Clicking the tab that is already open also arrives here with checked true, and refills the
    // list from its first row.
    if (checked)
        FillSpellTable();
}

void dlg_skills::on_pb_subvoc_clicked(bool checked)
{
    if (checked)
        FillSpellTable();
}

void dlg_skills::on_pb_close_clicked()
{
    // Hidden directly first, so the window also closes when there is no host to tell.
    hide();
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(WindowId::Skills, false, true);
}

bool dlg_skills::event(QEvent *e)
{
    // Escape and the shortcut for kSkillsAction both act like the close button. They are caught
    // before QDialog, whose own handling of Escape would not tell the host.
    if (FormParts::IsEscape(e) || CharacterWindowParts::IsShortcut(e, kSkillsAction)) {
        on_pb_close_clicked();
        return true;
    }
    return QDialog::event(e);
}
