/*
 * Shows the worn equipment, the bags and the money, and turns mouse events on the slots into item
 * moves, container requests and tooltips. Refresh pulls the current items and bag mask from the
 * shared game state, hands them to the slots and repaints just those that changed; each slot then
 * draws itself in paintEvent. The window filters the events of its slots and passes what the
 * player does to ItemCellInput or the connection. It does not change a slot's item itself: new
 * content arrives with a later Refresh. The slot code is the index that ties the form table,
 * m_slots and the equipment list together, so their order must agree.
 */
#include "ui/dialogs/items/dlg_inventory.h"

#include "base/GameTexts.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Container.h"
#include "data/Item.h"
#include "data/ItemCellLook.h"
#include "data/ItemType.h"
#include "net/GameConnection.h"
#include "ui/dialogs/ShowItemTooltipAt.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QIcon>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

namespace {

// The money labels are narrow: a large figure takes a smaller font, then
// narrower glyphs, rather than losing its first digits at the label's left
// edge.
void FitMoneyText(QLabel *label, const QString &text)
{
    // Starts from the parent's font, not the label's own, which an earlier large figure may have
    // shrunk; a smaller figure thus gets the full size back.
    QFont font = label->parentWidget() ? label->parentWidget()->font() : label->font();
    const int room = label->contentsRect().width() - 1;
    const auto width = [&text](const QFont &f) { return QFontMetrics(f).horizontalAdvance(text); };
    ShrinkFontToWidth(font, room, width);
    // Tries 95, 90 and so on down to 50 percent, stopping at the first width that fits. A text
    // still too wide at 50 is shown anyway.
    for (int stretch = 95; stretch >= 50 && width(font) > room; stretch -= 5)
        font.setStretch(stretch);
    if (font != label->font())
        label->setFont(font);
    label->setText(text);
}

// Slot codes, equal to positions in kSlotForms: 2 is lbl_quiver, and 12 is lbl_bag_1, so codes 12
// to 16 are the bags.
constexpr uint8_t kQuiver = 2;
constexpr uint8_t kFirstBag = 12;
constexpr uint32_t kTitle = 128;
constexpr int kLockedBag = 726;

// Where a slot sits and what it shows while empty. The size serves as both width and height, and
// the name becomes the widget's object name.
struct SlotForm
{
    const char *name;
    int x, y, size, emptyPicture;
};

// In slot-code order: the twelve equipment slots, then bags 1..5.
constexpr SlotForm kSlotForms[dlg_inventory::kSlots] = {
    {"lbl_amulet", 8, 27, 48, 120},     {"lbl_helmet", 60, 27, 48, 116},   {"lbl_quiver", 112, 27, 48, 115},
    {"lbl_glover", 8, 79, 48, 123},     {"lbl_armor", 60, 79, 48, 117},    {"lbl_bracelet", 112, 79, 48, 124},
    {"lbl_left_ring", 8, 131, 48, 121}, {"lbl_legs", 60, 131, 48, 119},    {"lbl_rigth_ring", 112, 131, 48, 122},
    {"lbl_weapon", 8, 183, 48, 113},    {"lbl_boots", 60, 183, 48, 118},   {"lbl_shield", 112, 183, 48, 114},
    {"lbl_bag_1", 166, 43, 32, 112},    {"lbl_bag_2", 166, 78, 32, 112},   {"lbl_bag_3", 166, 113, 32, 112},
    {"lbl_bag_4", 166, 148, 32, 112},   {"lbl_bag_5", 166, 183, 32, 112},
};

const char *const kMoneyToolTipStyle =
    "QToolTip { color: rgb(255, 255, 255); background-color: rgba(27, 20, 20, 150); "
    "border: 1px solid rgb(90, 60, 55); }";

// Whether an item's durability ran out: it is shown veiled.
bool IsWornOut(const Item &item)
{
    // A type with durability 0 does not wear, so its items are not veiled although their attribute
    // may read 0 too.
    const ItemType *type = item.GetType();
    return type && type->durability != 0 && item.GetAttributeValue(AttrDurability) == 0;
}

} // namespace

// ---------------------------------------------------------------- slot

inventoryItemWidget::inventoryItemWidget(QWidget *parent) : QLabel(parent) {}

inventoryItemWidget::~inventoryItemWidget() = default;

// Compares the pointers, not the contents: an item changed in place counts as the same, and
// Refresh learns of such changes from the item's tick. The result tells the caller to repaint, as
// nothing is scheduled here.
bool inventoryItemWidget::TakeItem(const std::shared_ptr<Item> &item)
{
    if (item == m_item)
        return false;
    m_item = item;
    return true;
}

// Like TakeItem, reports a change and leaves the repaint to the caller.
bool inventoryItemWidget::SetSlotEnabled(bool enabled)
{
    const uint8_t value = enabled ? 1 : 0;
    if (value == m_enabled)
        return false;
    m_enabled = value;
    return true;
}

// Schedules its own repaint, unlike the two setters above. Values outside 0 to 255 are clamped, so
// 300 equals 255.
void inventoryItemWidget::SetOpacity(int alpha)
{
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == m_opacity)
        return;
    m_opacity = alpha;
    update();
}

ItemLocation inventoryItemWidget::Place() const
{
    ItemLocation place;
    place.kind = ItemLocation::EquipmentSlot;
    // All bags share place 12 and differ by index: code 14 gives place 12, index 2, while armor,
    // code 4, gives place 4, index 0. Item type and count are left for the caller to fill.
    place.place = IsBagSlot() ? kFirstBag : m_slotCode;
    place.index = IsBagSlot() ? uint8_t(m_slotCode - kFirstBag) : 0;
    return place;
}

void inventoryItemWidget::paintEvent(QPaintEvent *)
{
    ++m_paints;
    QPainter p(this);
    // Source mode replaces the pixels, alpha included, so the slot gets exactly m_opacity instead
    // of a blend with the background behind it. The layers above need normal blending again.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), QColor(54, 38, 42, m_opacity));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_slotCode == kUnassigned)
        return;
    // Checked before the item, so a disabled bag would hide its content; Refresh avoids that by
    // enabling every bag slot that holds an item.
    if (IsBagSlot() && !m_enabled) {
        Skin::DrawStretched(p, rect(), kLockedBag);
        return;
    }
    if (!m_item) {
        if (m_emptyPicture != 0)
            Skin::DrawStretched(p, rect(), m_emptyPicture);
        return;
    }

    const GameState *state = GameState::Current();
    // Without a game state the three marks are shown by default.
    const bool rarityShown = !state || state->settings.itemRarity;
    const bool levelShown = !state || state->settings.itemLevel;
    const bool tierShown = !state || state->settings.itemTier;
    const ItemType *type = m_item->GetType();
    const bool wornOut = IsWornOut(*m_item);

    const quint32 rarity = m_item->GetAttributeValue(AttrRarity);
    // Rarity outside 1 to 5 gets neither tint nor frame. A worn-out item keeps the frame but loses
    // the tint.
    if (rarityShown && rarity >= 1 && rarity <= 5) {
        const QColor colour = ItemRarityColor(rarity);
        if (!wornOut) {
            QColor fill = colour;
            fill.setAlpha(51);
            // A QRect made from two points includes both, so 0 to 47 covers the full 48 pixels of
            // an equipment slot. Alpha 51 is a fifth of full strength.
            p.fillRect(QRect(QPoint(0, 0), QPoint(47, 47)), fill);
        }
        p.setPen(colour);
        p.drawLine(0, 0, 0, 47);
        p.drawLine(0, 0, 47, 0);
        p.drawLine(0, 47, 47, 47);
        p.drawLine(47, 0, 47, 47);
    }
    if (const QPixmap *picture = m_item->GetPixmap()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scaled to the slot, so the same picture fills 48 pixels in equipment and 32 in a bag
        // slot.
        p.drawPixmap(rect(), *picture);
    }
    // The veil goes over the picture but under the level, marks and tier, which stay readable.
    if (wornOut)
        p.fillRect(rect(), QColor(0, 0, 0, 170));
    const quint32 upgrade = m_item->GetAttributeValue(AttrUpgrade);
    // The stored value is one above the level shown: 5 is drawn as +4, and 0 or 1 draws nothing.
    if (levelShown && upgrade > 1) {
        p.setFont(Skin::AppFont(75, 7));
        p.setPen(QColor(250, 250, 250));
        p.drawText(QRect(23, 35, 22, 12), Qt::AlignRight, QStringLiteral("+%1").arg(upgrade - 1));
    }
    if (type && type->overlay)
        Skin::DrawAt(p, QPoint(0, 0), 108);
    if (m_item->IsLockMarked())
        Skin::DrawAt(p, QPoint(0, 0), 1174);
    if (tierShown && type && type->tier >= 1 && type->tier <= 9) {
        p.setFont(Skin::AppFont(75, 6));
        p.setPen(QColor(250, 250, 250));
        p.drawText(QRect(24, 2, 22, 12), Qt::AlignRight, ItemTierNumeral(type->tier));
    }
}

// ---------------------------------------------------------------- window

dlg_inventory::dlg_inventory(QWidget *parent, int alpha) : QWidget(parent), m_alpha(std::clamp(alpha, 0, 255))
{
    SetupUi();
}

dlg_inventory::~dlg_inventory() = default;

void dlg_inventory::SetupUi()
{
    setObjectName(QStringLiteral("dlg_inventory"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Without this attribute the alpha of the background and the slots would not let the desktop
    // or game behind show through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Qt otherwise shows tooltips only in the active window, and a tool window is often not the
    // active one.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setMinimumSize(206, 254);
    setMaximumSize(300, 350);
    resize(206, 254);

    lbl_background = new QLabel(this);
    lbl_background->setObjectName(QStringLiteral("lbl_background"));
    lbl_background->setGeometry(0, 0, 206, 256);
    lbl_background->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (const QImage *picture = Skin::Image(111))
        lbl_background->setPixmap(QPixmap::fromImage(*picture));
    // The label must exist by now, since ApplyBackground writes to it.
    ApplyBackground();

    for (int code = 0; code < kSlots; ++code) {
        const SlotForm &form = kSlotForms[code];
        auto *slot = new inventoryItemWidget(this);
        slot->setObjectName(QLatin1String(form.name));
        slot->setGeometry(form.x, form.y, form.size, form.size);
        slot->SetSlotCode(uint8_t(code));
        slot->SetEmptyPicture(form.emptyPicture);
        slot->SetOpacity(m_alpha);
        // The slots have no mouse handling of their own here; presses, drops and tooltips are
        // dealt with in eventFilter.
        slot->installEventFilter(this);
        m_slots[size_t(code)] = slot;
    }

    lbl_title = new StrokeLabel(this);
    lbl_title->setObjectName(QStringLiteral("lbl_title"));
    lbl_title->setGeometry(0, 4, 206, 16);
    lbl_title->setFont(Skin::AppFont(75, 8));
    lbl_title->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    lbl_title->setAlignment(Qt::AlignCenter);
    if (const GameState *state = GameState::Current())
        lbl_title->setText(state->GetText(kTitle));

    const QString moneyStyle = QStringLiteral("QLabel { color: rgb(230, 230, 230); }\n") +
                               QLatin1String(kMoneyToolTipStyle);
    lbl_gold = new QLabel(this);
    lbl_gold->setObjectName(QStringLiteral("lbl_gold"));
    lbl_gold->setGeometry(29, 233, 96, 16);
    lbl_crystal = new QLabel(this);
    lbl_crystal->setObjectName(QStringLiteral("lbl_crystal"));
    lbl_crystal->setGeometry(131, 231, 61, 20);
    for (QLabel *label : {lbl_gold, lbl_crystal}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(moneyStyle);
        // A placeholder until UpdateMoney first runs, which happens only while the window is
        // visible.
        label->setText(QStringLiteral("0"));
    }

    // Created after the title, so this transparent button lies above it and takes the presses that
    // move the window. pb_close comes later still and lies above both, which keeps its clicks its
    // own.
    pb_move = new MoveButton(this);
    pb_move->setObjectName(QStringLiteral("pb_move"));
    pb_move->setGeometry(3, 3, 200, 21);
    pb_move->target = this;
    pb_move->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: transparent; color: transparent; border: none; outline: none; "
        "margin: 0px; padding: 0px; }"));

    pb_close = new QPushButton(this);
    pb_close->setObjectName(QStringLiteral("pb_close"));
    pb_close->setGeometry(188, 7, 11, 11);
    pb_close->setFocusPolicy(Qt::NoFocus);
    pb_close->setIcon(QIcon(QStringLiteral(":/imagens/close_icon.png")));
    pb_close->setIconSize(QSize(11, 11));
    pb_close->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; margin: 0px; }"));

    // Has to come last: it connects on_pb_close_clicked by looking for a child named pb_close.
    QMetaObject::connectSlotsByName(this);
}

void dlg_inventory::ApplyBackground()
{
    lbl_background->setStyleSheet(QStringLiteral("background-color: rgba(54, 38, 42, %1);").arg(m_alpha));
}

void dlg_inventory::SetOpacity(int alpha)
{
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    ApplyBackground();
    // The slots paint their own background, so they need the same alpha as the label to match it.
    for (inventoryItemWidget *slot : m_slots)
        slot->SetOpacity(alpha);
}

// For changes Refresh does not compare, such as the settings that paintEvent reads. A hidden
// window needs nothing, as showing it paints it anew.
void dlg_inventory::RepaintSlots()
{
    if (!isVisible())
        return;
    for (inventoryItemWidget *slot : m_slots)
        slot->update();
}

void dlg_inventory::Refresh(int64_t elapsedUs)
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    // A hidden window still takes items and ticks them, so it is up to date when shown; only the
    // money and the repaints are skipped.
    const bool visible = isVisible();
    if (visible)
        UpdateMoney();
    // One bit per bag, the lowest for the first: a mask of 5 enables slot codes 12 and 14.
    const uint8_t bagMask = PlayerSession::Instance().bagMask;
    // A negative time counts as 0; cast directly to unsigned it would become an enormous span.
    const quint64 elapsed = quint64(std::max<int64_t>(elapsedUs, 0));
    for (int code = 0; code < kSlots; ++code) {
        inventoryItemWidget *slot = m_slots[size_t(code)];
        const std::shared_ptr<Item> &item = state->equipment[size_t(code)];
        bool repaint = slot->TakeItem(item);
        // A worn bag is usable whatever the mask says.
        const bool enabled = code < kFirstBag || item || (bagMask & (1u << (code - kFirstBag))) != 0;
        // The call stands before the "or" on purpose: the other way round, a slot already due for
        // repaint would skip it and keep the old flag.
        repaint = slot->SetSlotEnabled(enabled) || repaint;
        // Runs for every item on every pass, even when a repaint is already due, because the tick
        // also advances the item's time.
        if (item && item->TickInWindowFrame(elapsed) != Item::Unchanged)
            repaint = true;
        if (repaint && visible)
            slot->update();
    }
    // After the loop, so that the tooltip is compared with the items the slots have just received.
    FollowTooltip();
}

void dlg_inventory::FollowTooltip()
{
    // Passes both the item the tooltip was opened for and the one its slot holds now.
    // m_tooltipSlot is used as an index unchecked, so it must remain a valid slot code.
    FollowItemTooltip(m_tooltipItem, m_slots[size_t(m_tooltipSlot)]->GetItem(), m_tooltipAnchor, 2);
}

void dlg_inventory::UpdateMoney()
{
    const PlayerSession &session = PlayerSession::Instance();
    const uint64_t gold = session.gold;
    const uint64_t crystals = session.crystals;
    const uint64_t unverified = session.unverifiedCrystals;
    // m_moneyShown makes the first call go through even when all amounts equal the initial
    // members; otherwise the tooltip would stay empty for a player without money.
    if (m_moneyShown && gold == m_gold && crystals == m_crystals && unverified == m_unverified)
        return;
    // The game's own grouping, whatever the system's locale; from now on
    // every window's numbers ("%L1") are grouped the same way.
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(locale);
    // Both counts may be near 2^64: their sum stays at the largest value.
    const uint64_t shown = crystals > UINT64_MAX - unverified ? UINT64_MAX : crystals + unverified;
    // With this locale 1234567 reads 1.234.567.
    FitMoneyText(lbl_gold, locale.toString(qulonglong(gold)));
    FitMoneyText(lbl_crystal, locale.toString(qulonglong(shown)));
    // The tooltip gives the sum first and the unverified part in brackets. Passing all four texts
    // in one call keeps a percent sign inside one of them from being taken for a placeholder.
    lbl_crystal->setToolTip(QStringLiteral("%1 : %2 - %3 [%4]")
                                .arg(GameTexts::Text(2414), locale.toString(qulonglong(shown)), GameTexts::Text(2416),
                                     locale.toString(qulonglong(unverified))));
    m_gold = gold;
    m_crystals = crystals;
    m_unverified = unverified;
    m_moneyShown = 1;
    ++m_moneyUpdates;
}

void dlg_inventory::ToggleContainer(const inventoryItemWidget &slot) const
{
    const uint8_t code = slot.GetSlotCode();
    const GameState *state = GameState::Current();
    // Only the quiver and the bag slots can hold a container that opens; a right click elsewhere
    // does nothing.
    if (!state || (code != kQuiver && !slot.IsBagSlot()))
        return;
    const ItemLocation place = slot.Place();
    const std::shared_ptr<Container> container = state->GetSlotContainer(place.place, place.index);
    if (!container)
        return;
    // The server's numbering differs from the slot codes: the quiver is 0 and the bags are 1 to 5,
    // so code 14, index 2, is sent as 3.
    const uint8_t location = code == kQuiver ? 0 : uint8_t(place.index + 1);
    // Only a request goes out; the container's open state is not changed here.
    if (container->IsOpen())
        GameConnection::Instance().SendCloseContainer(location);
    else
        GameConnection::Instance().SendOpenContainer(location);
}

bool dlg_inventory::eventFilter(QObject *watched, QEvent *event)
{
    auto *slot = qobject_cast<inventoryItemWidget *>(watched);
    GameState *state = GameState::Current();
    // Events of other objects, and all events while there is no game state, get the default
    // handling.
    if (!slot || !state)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (ItemCellInput::IsChoosingUseTarget()) {
                // A press here only leaves the choice of a target.
                ItemCellInput::CancelUseWith();
            } else if (const std::shared_ptr<Item> &item = slot->GetItem()) {
                // A press on an empty slot starts nothing. The source names type and count besides
                // the place, so the move says which item was taken.
                ItemLocation source = slot->Place();
                source.itemType = int32_t(item->GetTypeId());
                source.count = int32_t(item->GetCount());
                ItemCellInput::PressItem(source);
            }
        } else if (mouse->button() == Qt::RightButton) {
            ToggleContainer(*slot);
        }
        break;
    }
    // While a button is held Qt sends the mouse to the pressed widget, so another slot gets Enter
    // once it is released, which is when a dragged item lands. Plain hovering calls Drop as well.
    case QEvent::Enter:
        // The server decides, also for a locked bag slot.
        ItemCellInput::Drop(slot->Place());
        break;
    case QEvent::ToolTip:
        if (ShowItemTooltipAt(event, 2, slot->GetItem())) {
            // Remembers item, slot and position of a tooltip that was really shown, for
            // FollowTooltip to use on each later Refresh.
            const auto at = std::find(m_slots.begin(), m_slots.end(), slot);
            m_tooltipItem = at != m_slots.end() ? slot->GetItem() : nullptr;
            m_tooltipSlot = int(at - m_slots.begin());
            m_tooltipAnchor = static_cast<const QHelpEvent *>(event)->globalPos();
        }
        break;
    default:
        break;
    }
    // No case consumes the event, so the slot still receives it afterwards.
    return QWidget::eventFilter(watched, event);
}

void dlg_inventory::leaveEvent(QEvent *event)
{
    // A drag from the equipment may come back; one from elsewhere is dropped.
    GameState *state = GameState::Current();
    if (state && state->dragInProgress && state->dragSource.kind != ItemLocation::EquipmentSlot)
        state->dragInProgress = false;
    QWidget::leaveEvent(event);
}

// Only hides the window; the slots and their items stay, and Refresh keeps them current.
void dlg_inventory::on_pb_close_clicked() { hide(); }
