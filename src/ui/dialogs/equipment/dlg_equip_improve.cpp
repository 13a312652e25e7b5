/*
 * Runs the item improvement window, from dropping a piece and a stone to the result of the
 * attempt. DropInto notes the bag's item in GameState::improveItem and passes the drop on; the
 * server's answers then come back through SetItem, SetChance and SetFailStack. Confirming sends
 * the request and blocks the button until SetItem or ShowResult enables it again. PlayFrames
 * processes events between pictures, so the window may be destroyed during an animation, and code
 * after it must first check its return value.
 */
#include "ui/dialogs/equipment/dlg_equip_improve.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "data/Container.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/ShowItemTooltipAt.h"
#include "ui/dialogs/equipment/EquipmentWindowParts.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <utility>

using EquipmentWindowParts::Text;

namespace {

constexpr int kTooltipKind = 9;
// A result text stays for 20 seconds, until Tick clears it.
constexpr std::int64_t kMessageMs = 20000;
constexpr int kArrowImage = 722;
const QColor kRed(220, 30, 40);
const QColor kGreen(100, 230, 120);

QString Style(const QColor &c) { return QStringLiteral("color: rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()); }

StrokeLabel *Caption(QWidget *parent, const char *name, const QRect &at)
{
    StrokeLabel *label = FormParts::Stroke(parent, name, at, QStringLiteral("color: rgb(230,230,230);"), true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

StrokeLabel *InfoLabel(QWidget *parent, const char *name, const QRect &at, const QString &style)
{
    StrokeLabel *label = FormParts::Stroke(parent, name, at, style, true);
    label->setFont(Skin::AppFont(QFont::Bold, 7));
    return label;
}

} // namespace

// ---------------------------------------------------------------- cells

improveItemWidget::improveItemWidget(QWidget *parent) : QWidget(parent), m_tooltip(kTooltipKind) {}

// Shows the given item object itself, such as the piece from the bag, so the tooltip tells its
// real attributes. Null empties the cell, and count stays as SetItemType left it.
void improveItemWidget::SetItem(const std::shared_ptr<Item> &shown)
{
    Show(shown);
}

// Makes an item of that type just for display, always with an amount of 1; the real number goes
// into count. A type or number of 0 empties the cell.
void improveItemWidget::SetItemType(std::uint32_t itemTypeId, std::int32_t n)
{
    const bool filled = itemTypeId != 0 && n != 0;
    count = filled ? n : 0;
    Show(filled ? CreateItem(itemTypeId, 1) : nullptr);
}

void improveItemWidget::Show(const std::shared_ptr<Item> &shown)
{
    // The exchange keeps the old item alive in before until the tooltip has compared the two.
    const std::shared_ptr<Item> before = std::exchange(item, shown);
    update();
    // A result or a chance under a pointer at rest: the tooltip tells what
    // the cell shows now, or goes with the piece or stone.
    m_tooltip.Follow(before, item);
}

void improveItemWidget::Tick(std::uint64_t elapsedUs)
{
    if (!item)
        return;
    const Item::TickResult result = item->TickInWindowFrame(elapsedUs);
    const ItemType *type = item->GetType();
    // Repaints only when the tick changed the item and its type has one of these two animation
    // modes, so cells with other items cost no painting.
    if (result != Item::Unchanged && type && (type->animationMode == 1 || type->animationMode == 2))
        update();
}

bool improveItemWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        m_tooltip.Show(e, item);
        // Reported as handled for an empty cell too, so QWidget's own tooltip handling does not
        // run.
        return true;
    }
    return QWidget::event(e);
}

// Drags here are a state in GameState rather than Qt's drag and drop, so the pointer entering the
// cell is what delivers the drop.
void improveItemWidget::enterEvent(QEvent *e)
{
    QWidget::enterEvent(e);
    GameState *state = GameState::Current();
    // A drop waiting for its amount or its question is not this cell's: the
    // pointer only crosses it on the way there.
    if (!state || !state->dragInProgress || state->dragAwaitsAnswer)
        return;
    auto *window = qobject_cast<dlg_equip_improve *>(this->window());
    // A cell that takes no drops, or one outside this window, ends the drag instead of leaving it
    // running.
    if (!acceptsDrops || !window)
        state->CancelItemDrag();
    else
        window->DropInto(dropSlot, false);
}

void improveItemWidget::paintEvent(QPaintEvent *)
{
    if (!item)
        return;
    const QPixmap picture = EquipmentWindowParts::ScaledPicture(item.get(), size());
    if (picture.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(3, 3, picture);
}

// ---------------------------------------------------------------- fail stack

wgtFailStack::wgtFailStack(QWidget *parent) : QWidget(parent) {}

// Width in pixels of a bar's fill, with two pixels of the width left out. For 50 of 200 in a width
// of 305 it is 0.25 x 303 = 75.75, cut to 75. A maximum of 0 or less gives an empty bar and avoids
// the division.
int wgtFailStack::Part(std::int32_t value, std::int32_t most, int w)
{
    if (most <= 0 || value <= 0)
        return 0;
    // A value past the maximum runs on to the bar's edge, where drawing
    // stops anyway: the server's values may be far past it.
    return int(std::min(float(value) / float(most) * float(w - 2), float(w)));
}

void wgtFailStack::paintEvent(QPaintEvent *)
{
    if (!shown)
        return;
    const int w = width(), h = height();
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const auto text = [&](const QRect &r, int flags, const QString &s) {
        EquipmentWindowParts::DrawOutlined(p, r, flags, 8, true, Qt::white, s, false);
    };
    text(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignTop, QString::number(current));
    if (bonus > 0) {
        // Added in 64 bits, since two large 32-bit values from the server could overflow.
        text(QRect(70, 0, w, h), Qt::AlignLeft | Qt::AlignTop, QString::number(std::int64_t(current) + bonus));
        Skin::DrawAt(p, QPoint(45, 2), kArrowImage);
    }
    text(QRect(0, 0, w - 2, h), Qt::AlignRight | Qt::AlignTop, QString::number(maximum));
    p.setPen(Qt::NoPen);
    p.fillRect(QRect(1, 15, w, 5), Qt::black);
    // The red bar covers current plus bonus and is painted first; the green one for current alone
    // then covers its left part. With current 20, bonus 10, maximum 100 and width 305, green fills
    // 60 pixels and red shows from there to 90.
    if (bonus > 0) {
        const std::int64_t sum = std::int64_t(bonus) + current;
        // Part takes 32-bit values, so the sum is capped before the cast instead of wrapping to a
        // negative number and an empty bar.
        p.fillRect(QRect(1, 15, Part(std::int32_t(std::min<std::int64_t>(sum, INT32_MAX)), maximum, w), 5),
                   QColor(200, 25, 25));
    }
    if (current > 0)
        p.fillRect(QRect(1, 15, Part(current, maximum, w), 5), QColor(61, 158, 25));
    // The frame pictures go over the fills, so they must be drawn after them.
    Skin::DrawStretched(p, QRect(2, 15, w - 4, 5), 163);
    Skin::DrawAt(p, QPoint(0, 15), 148);
    Skin::DrawAt(p, QPoint(w - 2, 15), 149);
    text(QRect(0, 25, w - 2, h - 25), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Progresso de Failstack"));
}

// ---------------------------------------------------------------- window

std::function<void()> &dlg_equip_improve::FramePause()
{
    // Returned by reference, so a caller can put another function in place of the 50 ms sleep.
    // With the default, the 24 pictures after a confirm take at least 1.2 seconds.
    static std::function<void()> pause = [] { QThread::msleep(50); };
    return pause;
}

dlg_equip_improve::dlg_equip_improve(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
}

dlg_equip_improve::~dlg_equip_improve() = default;

// Builds all child widgets in code. The object names are more than labels: the slots are connected
// through them at the end.
void dlg_equip_improve::SetupForm()
{
    setObjectName(QStringLiteral("dlg_equip_improve"));
    resize(639, 481);
    setMinimumSize(639, 451);
    setMaximumSize(639, 481);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(10, 30, 639, 451), 208);
    lbl_avatar = FormParts::Label(this, "lbl_avatar", QRect(0, 13, 138, 156), QString(), false);
    pb_move = FormParts::Mover(this, "pb_move", QRect(138, 37, 491, 57), this);
    lbl_npc_name = new QLabel(this);
    FormParts::StyleNameLabel(lbl_npc_name, QRect(148, 36, 463, 16));
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(613, 41, 11, 11));
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setGeometry(148, 53, 463, 45);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scrollArea->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
    scrollArea->viewport()->setAutoFillBackground(false);
    scrollArea->verticalScrollBar()->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));
    scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    scrollArea->setWidgetResizable(true);
    // Made without a parent because setWidget below hands its ownership to the scroll area.
    lbl_npc_dialog = FormParts::Label(nullptr, "lbl_npc_dialog", QRect(),
                                      QStringLiteral("color: white; background: transparent;"), false);
    lbl_npc_dialog->setWordWrap(true);
    lbl_npc_dialog->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_npc_dialog->setAutoFillBackground(false);
    scrollArea->setWidget(lbl_npc_dialog);
    lbl_item_name_1 = Caption(this, "lbl_item_name_1", QRect(200, 115, 261, 16));
    lbl_item_name_1->setFont(Skin::AppFont(QFont::Bold, 7));
    lbl_item_name_1->setStyleSheet(QStringLiteral("color: white;"));
    lbl_msg = Caption(this, "lbl_msg", QRect(175, 130, 300, 20));
    lbl_msg->setFont(Skin::AppFont(QFont::Normal, 7));
    lbl_effect = FormParts::Label(this, "lbl_effect", QRect(149, 124, 342, 335), QString(), false);
    // The effect label lies over the piece and material cells and is raised above them, so without
    // this it would take their tooltips and drops.
    lbl_effect->setAttribute(Qt::WA_TransparentForMouseEvents);

    const struct
    {
        const char *cell, *label;
        QRect at;
    } places[5] = {{"wgt_item_1", "lbl_item_1", QRect(298, 164, 48, 48)},
                  {"wgt_item_2", "lbl_item_2", QRect(239, 348, 48, 48)},
                  {"wgt_item_3", "lbl_item_3", QRect(358, 348, 48, 48)},
                  {"wgt_item_4", "lbl_item_4", QRect(202, 234, 48, 48)},
                  {"wgt_item_5", "lbl_item_5", QRect(395, 234, 48, 48)}};
    for (int k = 0; k < 5; ++k) {
        wgt_materials[k] = new improveItemWidget(this);
        wgt_materials[k]->setObjectName(QLatin1String(places[k].cell));
        wgt_materials[k]->setGeometry(places[k].at);
        const QRect at = places[k].at;
        // The number overlaps the cell's lower edge: for the first cell, at y 164 and 48 high, it
        // starts at 208, four pixels above the bottom.
        lbl_materials[k] = Caption(this, places[k].label, QRect(at.x() + 1, at.y() + 44, 47, 15));
    }
    wgt_item = new improveItemWidget(this);
    wgt_item->setObjectName(QStringLiteral("wgt_item"));
    wgt_item->setGeometry(291, 257, 64, 64);
    wgt_item->acceptsDrops = 1;
    // Slot 0 is the piece and slot 1 the stone; DropInto sends this number as the target's index
    // and uses the same two for drops on the window.
    wgt_item->dropSlot = 0;
    wgt_stone = new improveItemWidget(this);
    wgt_stone->setObjectName(QStringLiteral("wgt_stone"));
    wgt_stone->setGeometry(57, 386, 64, 64);
    wgt_stone->acceptsDrops = 1;
    wgt_stone->dropSlot = 1;
    lbl_hammer_amount = Caption(this, "lbl_hammer_amount", QRect(66, 443, 47, 15));

    wgt_info = new QWidget(this);
    wgt_info->setObjectName(QStringLiteral("wgt_info"));
    wgt_info->setGeometry(497, 143, 144, 111);
    const QString light = QStringLiteral("color: rgb(230,230,230);");
    const QString green = QStringLiteral("color: rgb(0,170,0);");
    lbl_item_level = InfoLabel(wgt_info, "lbl_item_level", QRect(0, 20, 70, 20), light);
    lbl_item_level_img = FormParts::Picture(wgt_info, "lbl_item_level_img", QRect(74, 17, 20, 20), kArrowImage);
    lbl_item_level_next = InfoLabel(wgt_info, "lbl_item_level_next", QRect(92, 20, 32, 20), green);
    lbl_item_improve = InfoLabel(wgt_info, "lbl_item_improve", QRect(0, 40, 70, 20), light);
    lbl_item_improve_img = FormParts::Picture(wgt_info, "lbl_item_improve_img", QRect(74, 37, 20, 20), kArrowImage);
    lbl_item_improve_next = InfoLabel(wgt_info, "lbl_item_improve_next", QRect(92, 40, 32, 20), green);
    lbl_chance = InfoLabel(wgt_info, "lbl_chance", QRect(0, 60, 91, 20), light);
    lbl_chance_perc = InfoLabel(wgt_info, "lbl_chance_perc", QRect(66, 60, 61, 20), light);
    for (StrokeLabel *label : {lbl_item_level_next, lbl_item_improve_next, lbl_chance_perc})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_item_level->setText(Text(213) + QStringLiteral(" :"));
    lbl_item_improve->setText(Text(333) + QStringLiteral(" :"));
    lbl_chance->setText(Text(2139) + QStringLiteral(" :"));
    // Stays hidden until SetItem has levels and a chance to show.
    wgt_info->hide();

    lbl_gold = FormParts::Stroke(this, "lbl_gold", QRect(522, 399, 99, 20), QStringLiteral("color: white;"), true);
    lbl_gold->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pb_confirm = new GameBtn(this);
    pb_confirm->setObjectName(QStringLiteral("pb_confirm"));
    pb_confirm->setGeometry(504, 428, 117, 41);
    pb_confirm->setText(Text(111));
    // Disabled until SetItem names a piece.
    pb_confirm->setEnabled(false);
    wgt_failstack = new wgtFailStack(this);
    wgt_failstack->setObjectName(QStringLiteral("wgt_failstack"));
    wgt_failstack->setGeometry(173, 434, 305, 47);
    pb_failstack_info = new QPushButton(wgt_failstack);
    pb_failstack_info->setObjectName(QStringLiteral("pb_failstack_info"));
    pb_failstack_info->setGeometry(0, 22, 20, 20);
    pb_failstack_info->setFlat(true);
    pb_failstack_info->setFocusPolicy(Qt::NoFocus);
    pb_failstack_info->setStyleSheet(QLatin1String(FormParts::BorderlessStyle()));
    pb_failstack_info->setIcon(Skin::Icon(1274));
    lbl_background->lower();
    // Raised once the other children exist, so the animation plays over the cells.
    lbl_effect->raise();
    // Qt finds the on_..._clicked slots by object name, so this must run after the buttons are
    // made and named. Changing an object name without its slot silently cuts the connection.
    QMetaObject::connectSlotsByName(this);
}

QString dlg_equip_improve::ChanceText(double chance)
{
    if (chance >= 100.0)
        return QStringLiteral("100%");
    // The server's double may be anything: below 0 or not a number reads as
    // no chance rather than a garbled text (or a value no integer holds).
    if (!(chance > 0.0))
        chance = 0.0;
    // Both parts are cut off, not rounded, so 99.999 reads "99.99%" and nothing below 100 is shown
    // as certain. The hundredths are padded to two digits: 12.5 gives "12.50%".
    const double whole = std::trunc(chance);
    const double hundredths = std::trunc((chance - whole) * 100.0);
    return QStringLiteral("%1.%2%").arg(qint64(whole)).arg(qint64(hundredths), 2, 10, QLatin1Char('0'));
}

// Adds five percent of the value, rounded up to a whole number. The factor lies a hair under 0.05,
// so 100 gains 5 and shows 105, while 101 gains 5.05 rounded up to 6 and shows 107.
QString dlg_equip_improve::StatAfter(std::uint32_t v)
{
    const float value = float(v);
    return QString::number(double(value + std::ceil(value * 0.049999997f)), 'g', 6);
}

void dlg_equip_improve::SetNpc(std::uint32_t creatureId, std::uint32_t imageId, const QString &text)
{
    lbl_npc_dialog->setText(text);
    FormParts::ShowNpcOrImage(creatureId, imageId, lbl_npc_name, lbl_avatar);
}

void dlg_equip_improve::SetItem(std::uint32_t itemTypeId, std::uint8_t nextLevel, std::uint32_t price, double chance,
                                const std::vector<ImproveMaterial> &needed)
{
    // Done before the game state is tested, so the button comes back even when the rest is
    // skipped.
    pb_confirm->setEnabled(true);
    lbl_msg->clear();
    const GameState *state = GameState::Current();
    if (!state)
        return;
    // Kept as a member because UpdateMaterials reads it, both below and whenever the player's
    // items change later.
    materials = needed;
    // Shown from the type alone at first; when DropInto has noted the real piece, that one
    // replaces it below and also fills the name, levels and stat.
    wgt_item->SetItemType(itemTypeId, 1);
    if (const std::shared_ptr<Item> &real = state->improveItem) {
        wgt_item->SetItem(real);
        lbl_item_name_1->setText(EquipmentWindowParts::Name(real.get()));
        // The server sends the level to be reached, so the present one is one less: a nextLevel of
        // 5 reads 4, with 5 beside it.
        lbl_item_level->setText(QStringLiteral("%1 : %2").arg(Text(213)).arg(int(nextLevel) - 1));
        lbl_item_level_next->setText(QString::number(nextLevel));
        // Which attribute holds the stat depends on the kind of equipment, so the piece's type
        // character chooses it.
        const std::uint32_t v = real->GetAttributeValue(EquipmentWindowParts::StatAttribute(real->GetEquipTypeChar()));
        lbl_item_improve->setText(QStringLiteral("Atk : %1").arg(v));
        lbl_item_improve_next->setText(StatAfter(v));
    }
    lbl_gold->setText(QStringLiteral("%L1").arg(price));
    UpdateMaterials();
    // A stone count from an earlier piece would be wrong here; SetChance fills it again.
    lbl_hammer_amount->clear();
    lbl_chance_perc->setText(ChanceText(chance));
    wgt_info->show();
}

void dlg_equip_improve::SetFailStack(std::int32_t current, std::int32_t bonus, std::int32_t maximum, bool shown)
{
    wgt_failstack->current = current;
    wgt_failstack->bonus = bonus;
    wgt_failstack->maximum = maximum;
    // Set together with the numbers, because the widget paints nothing at all while this is false.
    wgt_failstack->shown = shown;
    wgt_failstack->update();
}

// A count of 0 clears both the number and the stone's cell, whatever the type. ShowResult uses
// that to return to an empty stone and "0.00%".
void dlg_equip_improve::SetChance(std::uint32_t stoneTypeId, std::uint32_t stoneCount, double chance)
{
    lbl_hammer_amount->setText(stoneCount ? QString::number(stoneCount) : QString());
    wgt_stone->SetItemType(stoneTypeId, std::int32_t(stoneCount));
    lbl_chance_perc->setText(ChanceText(chance));
}

void dlg_equip_improve::UpdateMaterials()
{
    for (int k = 0; k < 5; ++k) {
        // The list may hold fewer than five materials; the cells past its end get a default entry,
        // so nothing stays from a longer list before it.
        const ImproveMaterial m = size_t(k) < materials.size() ? materials[size_t(k)] : ImproveMaterial();
        wgt_materials[k]->SetItemType(m.itemTypeId, m.count);
        StrokeLabel *label = lbl_materials[k];
        if (m.count <= 0) {
            label->hide();
            continue;
        }
        const ItemType *type = ItemTypeDatabase::Instance().FindType(m.itemTypeId);
        // An unknown type counts as none owned, and a negative count is raised to 0 before the
        // unsigned cast, which would otherwise make it huge.
        const std::uint32_t owned = type ? std::uint32_t(std::max<qint32>(type->OwnedCount(), 0)) : 0;
        // Red when more are needed than owned: 10 needed with 9 owned is red, with 10 owned it is
        // not.
        label->setStyleSheet(Style(std::uint32_t(m.count) > owned ? kRed : QColor(250, 250, 250)));
        label->setText(QString::number(m.count));
        label->show();
    }
}

// Shows the pictures from first to last, one per pause. It returns false when the window was
// destroyed meanwhile; the caller must then leave without touching a member.
bool dlg_equip_improve::PlayFrames(int first, int last)
{
    const QPointer<dlg_equip_improve> self(this);
    for (int id = first; id <= last; ++id) {
        // A missing picture leaves the one before it on screen for another step.
        if (const QImage *image = Skin::Image(id))
            lbl_effect->setPixmap(QPixmap::fromImage(*image));
        // Lets the label repaint, but also runs other waiting events, such as clicks and timers,
        // which may close or delete this window. The QPointer turns null in that case.
        QApplication::processEvents();
        if (!self)
            return false;
        FramePause()();
        // Tested again because the pause is a replaceable function and may run code that deletes
        // the window.
        if (!self)
            return false;
    }
    lbl_effect->clear();
    return true;
}

void dlg_equip_improve::on_pb_confirm_clicked()
{
    // Enter in event() and a click both lead here, so the test for a piece and an enabled button
    // covers both.
    if (!wgt_item->item || !pb_confirm->isEnabled())
        return;
    lbl_msg->clear();
    GameConnection::Instance().SendEquipImproveConfirm();
    // Must come before PlayFrames: that processes events, and a second click during the animation
    // would send the request again.
    pb_confirm->setEnabled(false);
    // The return value is not needed, since no member is used afterwards.
    PlayFrames(732, 755);
}

// Empties what the cells show but not the materials list; a caller that wants the numbers to stay
// away must clear that too, as ShowResult does.
void dlg_equip_improve::ClearCells()
{
    wgt_item->SetItem(nullptr);
    for (int k = 0; k < 5; ++k) {
        wgt_materials[k]->SetItem(nullptr);
        lbl_materials[k]->clear();
    }
    wgt_stone->SetItem(nullptr);
    lbl_hammer_amount->clear();
}

void dlg_equip_improve::ShowResult(std::uint8_t result)
{
    // Enabled before the code is looked at, so an unknown result also ends the wait begun by the
    // confirm.
    pb_confirm->setEnabled(true);
    if (!GameState::Current())
        return;
    switch (result) {
    case 0:
        // False means the window no longer exists, so nothing below may run.
        if (!PlayFrames(756, 761))
            return;
        // The piece is gone: a later count message shows no materials.
        materials.clear();
        ClearCells();
        ShowMessage(kGreen, Text(2231));
        wgt_info->hide();
        break;
    case 1:
        if (!PlayFrames(762, 767))
            return;
        ShowMessage(kRed, Text(2232));
        lbl_hammer_amount->clear();
        // Empties the stone's cell and sets the chance text to "0.00%"; the piece and its
        // materials stay for another try.
        SetChance(0, 0, 0.0);
        break;
    case 2:
    // These two results differ only in their text, and neither plays an animation.
    case 3: ShowMessage(kRed, Text(result == 2 ? 2233 : 2234)); break;
    case 4:
        ShowMessage(kRed, Text(2235));
        lbl_hammer_amount->clear();
        break;
    default: break;
    }
    // Reached by every code, known or not, unless the window was destroyed during an animation:
    // the stone's cell is empty after each result.
    wgt_stone->SetItem(nullptr);
}

void dlg_equip_improve::ShowMessage(const QColor &colour, const QString &text)
{
    lbl_msg->setStyleSheet(Style(colour));
    lbl_msg->setText(text);
    // A newer message replaces the deadline, so it gets its full time even if an older one was
    // about to end.
    messageDeadline = Clock::NowMs() + kMessageMs;
}

void dlg_equip_improve::Tick(int64_t elapsedUs)
{
    // A negative time would become an enormous one in the unsigned cast, so it counts as 0.
    const std::uint64_t elapsed = std::uint64_t(std::max<int64_t>(elapsedUs, 0));
    // The item is the bag's own, which its bag window advances too.
    const ItemWindowFrame frame;
    wgt_item->Tick(elapsed);
    for (improveItemWidget *cell : wgt_materials)
        cell->Tick(elapsed);
    wgt_stone->Tick(elapsed);
    // A deadline of 0 means that no message is waiting to be cleared.
    if (messageDeadline != 0 && Clock::NowMs() > messageDeadline) {
        lbl_msg->clear();
        messageDeadline = 0;
    }
}

void dlg_equip_improve::on_pb_close_clicked()
{
    // Lets go of the bag's item before the window is closed; hideEvent does the same for closings
    // that do not come through here.
    if (GameState *state = GameState::Current())
        state->improveItem.reset();
    CloseGameWindow(this, WindowId::EquipImprove);
}

void dlg_equip_improve::on_pb_failstack_info_clicked()
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowTextTooltip(pb_failstack_info->mapToGlobal(QPoint(0, 0)), 1, Text(7542));
}

bool dlg_equip_improve::event(QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Escape)
            on_pb_close_clicked();
        else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && pb_confirm->isEnabled())
            on_pb_confirm_clicked();
        // Every key press ends here, so QDialog's own handling, where Escape rejects the dialog
        // and Enter presses a default button, never runs. Escape closes through the window manager
        // instead.
        return true;
    }
    return QDialog::event(e);
}

// Takes the running drag as a drop. With window true the slot argument is ignored and the kind of
// item decides the target; with false the cell's own slot is used.
void dlg_equip_improve::DropInto(std::uint8_t slot, bool window)
{
    GameState *state = GameState::Current();
    if (!state || !state->dragInProgress || state->dragAwaitsAnswer)
        return;
    const ItemLocation &source = state->dragSource;
    // The window takes drags from the five bags, a cell from any container.
    const bool fromBag = source.place >= 1 && source.place <= 5;
    if (source.kind != ItemLocation::ContainerSlot || (window && !fromBag)) {
        // A source that cannot be used ends the drag here, so it does not go on after the pointer
        // has entered the window.
        state->CancelItemDrag();
        return;
    }
    const ItemType *type = ItemTypeDatabase::Instance().FindType(quint32(source.itemType));
    const bool equipment = type && type->IsEquipment();
    if (!window || equipment) {
        if (const auto container = state->GetContainer(source.place)) {
            const auto item = container->GetItem(quint8(source.slot));
            // The bag may have changed since the drag began, so the item is noted only if the slot
            // still holds the dragged type. Otherwise improveItem keeps its earlier value.
            if (item && item->GetTypeId() == quint32(source.itemType))
                state->improveItem = item;
        }
    }
    ItemLocation target;
    target.kind = ItemLocation::Improve;
    // On the window itself, equipment goes to the piece's slot 0 and anything else, including an
    // unknown type, to the stone's slot 1.
    target.index = window ? (equipment ? 0 : 1) : slot;
    ItemCellInput::Drop(target);
}

void dlg_equip_improve::enterEvent(QEvent *e)
{
    QDialog::enterEvent(e);
    // Entering the window anywhere delivers a bag item, so the player need not hit a cell.
    DropInto(0, true);
}

void dlg_equip_improve::leaveEvent(QEvent *e)
{
    QDialog::leaveEvent(e);
    // Lowers the flag on every leave, so an item carried out of the window is no longer being
    // dragged.
    if (GameState *state = GameState::Current())
        state->dragInProgress = false;
}

// A spontaneous hide comes from the window system, for instance when the window is minimised, and
// keeps the piece and any open question. Only a hide by the program itself gives them up.
void dlg_equip_improve::hideEvent(QHideEvent *e)
{
    // An amount still being chosen for a drop into the window would go out
    // for a window that is gone.
    if (!e->spontaneous()) {
        ItemCellInput::DropWindowGone(ItemLocation::Improve);
        // The piece dropped in is this window's: however it closes (the
        // server ending the talk, the world left), the next would show it
        // for whatever the server names there.
        if (GameState *state = GameState::Current())
            state->improveItem.reset();
    }
    QDialog::hideEvent(e);
}
