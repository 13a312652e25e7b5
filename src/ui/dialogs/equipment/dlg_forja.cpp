/*
 * Lets the player choose a recipe and an amount, forge at once or queue the work, and watch and
 * collect the station's jobs. Open takes over the whole state; filters rebuild the recipe list,
 * which selects a row, which sets the slider's range, which drives the details and the buttons.
 * Later records replace the queues and owned counts, and are dropped when they name another
 * station. Jobs are timed by the server's time carried on with a local clock, and Tick moves that
 * time and the animations. Buttons are checked again just before a request is sent.
 */
#include "ui/dialogs/equipment/dlg_forja.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SkillTable.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/ShowItemTooltipAt.h"
#include "ui/dialogs/equipment/EquipmentWindowParts.h"
#include "ui/dialogs/equipment/ForgeCategoryTable.h"
#include "ui/dialogs/equipment/ForgeNumbers.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using EquipmentWindowParts::DrawOutlined;
using EquipmentWindowParts::Text;

namespace {

// One kind for all item tooltips here; FillJobs follows a job's tooltip with the same kind its row
// opened it with.
constexpr int kTooltipKind = 1;
const QColor kRed(220, 30, 40);
const QColor kLight(230, 230, 230);
const QString kValueStyle = QStringLiteral("color: rgb(230,130,40);");
const QString kCaptionStyle = QStringLiteral("color: rgb(230,230,230);");

// The guard before texts, lists and painting; without both, lists stay unfilled and rows paint
// nothing.
bool Present() { return GameState::Current() && GameWindowHost::Current(); }

// No game state or an id beyond the table counts as level 0, which still meets a recipe that asks
// for 0.
std::uint32_t SkillLevel(std::uint8_t skillId)
{
    const GameState *state = GameState::Current();
    return state && skillId < state->skillValue.size() ? state->skillValue[skillId] : 0;
}

// An unknown skill gives an empty name; the level is still painted.
QString SkillName(std::uint8_t skillId)
{
    const auto skill = SkillTable::Find(skillId);
    return skill ? Text(skill->labelTextId) : QString();
}

// Null when the recipe has no product or the product no type; callers must test it.
const ItemType *ProductType(const ForgeItemType &recipe)
{
    return recipe.product ? recipe.product->GetType() : nullptr;
}

// The three pieces of a combo's background (images 1383, 1384, 1385).
QLabel *ComboBackground(QWidget *parent, const QRect &at)
{
    auto *label = new QLabel(parent);
    label->setGeometry(at);
    QImage picture(at.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const QImage *left = Skin::Image(1383);
    const QImage *right = Skin::Image(1385);
    // A missing end image counts as width 0 and the middle piece takes its room. With ends of 6
    // and 20 pixels a box 134 wide leaves 108 for the middle.
    const int l = left ? left->width() : 0, r = right ? right->width() : 0;
    Skin::DrawStretched(p, QRect(0, 0, l, at.height()), 1383);
    Skin::DrawStretched(p, QRect(l, 0, at.width() - l - r, at.height()), 1384);
    Skin::DrawStretched(p, QRect(at.width() - r, 0, r, at.height()), 1385);
    // Painting has to be finished before the image is turned into a pixmap.
    p.end();
    label->setPixmap(QPixmap::fromImage(picture));
    return label;
}

QComboBox *Combo(QWidget *parent, const char *name, const QRect &at)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setGeometry(at);
    // Neither a click nor Tab gives the combo the keyboard.
    combo->setFocusPolicy(Qt::NoFocus);
    combo->setStyleSheet(QStringLiteral("QComboBox { color: rgb(230,230,230); background: transparent; border: none; "
                                        "padding-left: 4px; } QComboBox QAbstractItemView { color: rgb(230,230,230); "
                                        "background: rgb(40,30,32); }"));
    combo->view()->verticalScrollBar()->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));
    combo->view()->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    return combo;
}

// A filter row: its caption, the combo over its background.
QWidget *FilterRow(QWidget *parent, const char *name, const char *caption, StrokeLabel *&label, const char *comboName,
                   QComboBox *&combo)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QLatin1String(name));
    row->setFixedSize(253, 34);
    label = FormParts::Stroke(row, caption, QRect(6, 6, 81, 16), kCaptionStyle, true);
    label->setFont(Skin::AppFont(QFont::Bold, 8));
    // Made before the combo, so that as the older sibling it lies beneath it; the combo's own
    // background is transparent.
    ComboBackground(row, QRect(109, 2, 134, 26));
    combo = Combo(row, comboName, QRect(110, 3, 132, 22));
    return row;
}

QTableWidget *Table(QWidget *parent, const char *name, int columnWidth, int rowHeight)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(QLatin1String(name));
    table->setColumnCount(1);
    table->setColumnWidth(0, columnWidth);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    // Rows added later take this height by default, so the filling code never sizes them.
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->setShowGrid(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; border: none; }"));
    table->verticalScrollBar()->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));
    table->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    return table;
}

StrokeLabel *Value(QWidget *parent, const char *name)
{
    // The empty rectangle is only a placeholder: the grid layout gives the label its place.
    StrokeLabel *label = FormParts::Stroke(parent, name, QRect(), kValueStyle, true);
    label->setFont(Skin::AppFont(QFont::Bold, 9));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumSize(71, 20);
    return label;
}

// Where the owned counts come from: the bags, or what the station sees.
QString CountsOrigin(bool stationCounts)
{
    return stationCounts ? QStringLiteral("%1 + %2").arg(Text(128), Text(7898)) : Text(128);
}

// a times b, or nothing when either is nothing or it does not fit.
std::optional<std::uint64_t> Times(std::optional<std::uint64_t> a, std::uint64_t b)
{
    return a ? ForgeNumbers::Product(*a, b) : std::nullopt;
}

} // namespace

// ---------------------------------------------------------------- rows

ForgeItemWidget::ForgeItemWidget(const ForgeItemTypePtr &r, QWidget *parent) : QWidget(parent), recipe(r) {}

// The row is still used after the signal, so the connected slot must not delete it.
// slot_row_pressed keeps to that: it changes the current row but does not rebuild the list.
void ForgeItemWidget::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit signal_pressed(this);
    QWidget::mousePressEvent(e);
}

bool ForgeItemWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        // A row without a recipe passes a null item, and the event counts as handled either way.
        ShowItemTooltipAt(e, kTooltipKind, recipe ? recipe->product : nullptr);
        return true;
    }
    return QWidget::event(e);
}

void ForgeItemWidget::paintEvent(QPaintEvent *)
{
    if (!Present() || !recipe || !recipe->product)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (highlighted) {
        // The fade ends 50 pixels beyond the right edge, so the shade does not quite vanish inside
        // the row: at 245 pixels of width the edge still has an alpha of about 43 out of 255.
        QLinearGradient shade(0, 0, width() + 50, 0);
        shade.setColorAt(0, QColor(60, 60, 60, 255));
        shade.setColorAt(1, QColor(60, 60, 60, 0));
        p.fillRect(rect(), shade);
    }
    const QPixmap picture = EquipmentWindowParts::ScaledPicture(recipe->product.get(), QSize(48, 48),
                                                                 Qt::IgnoreAspectRatio);
    if (!picture.isNull())
        p.drawPixmap(1, 1, picture);
    DrawOutlined(p, QRect(52, 12, 175, 18), Qt::AlignLeft | Qt::AlignVCenter, 8, false, kLight,
                 EquipmentWindowParts::Name(recipe->product.get()), true);
    // The skill line alone turns red when the level is short, as with level 12 for a recipe that
    // asks for 15; missing gold or materials do not colour this row.
    const bool enough = SkillLevel(recipe->skillId) >= recipe->requiredSkillLevel;
    DrawOutlined(p, QRect(52, 28, 175, 18), Qt::AlignLeft | Qt::AlignVCenter, 7, true, enough ? kLight : kRed,
                 QStringLiteral("%1 %2 : %3").arg(SkillName(recipe->skillId), Text(213)).arg(recipe->requiredSkillLevel),
                 false);
}

ForgeItemNeededWidget::ForgeItemNeededWidget(QWidget *parent) : QWidget(parent) {}

// The item made here serves the picture, name and tooltip, and its count is capped at 65535. The
// uncapped need is kept beside it for the number and the red test: for 70000 the item holds 65535
// while the row shows 70000.
void ForgeItemNeededWidget::SetItem(std::uint32_t itemTypeId, std::uint64_t count, std::uint32_t owned)
{
    item = CreateItem(itemTypeId, quint16(std::min<std::uint64_t>(count, 0xFFFF)));
    needed = count;
    ownedCount = owned;
    update();
}

bool ForgeItemNeededWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        ShowItemTooltipAt(e, kTooltipKind, item);
        return true;
    }
    return QWidget::event(e);
}

void ForgeItemNeededWidget::paintEvent(QPaintEvent *)
{
    if (!Present() || !item)
        return;
    QPainter p(this);
    const QPixmap picture = EquipmentWindowParts::ScaledPicture(item.get(), QSize(32, 32), Qt::IgnoreAspectRatio);
    if (!picture.isNull())
        p.drawPixmap(1, 1, picture);
    const QColor white(250, 250, 250);
    DrawOutlined(p, QRect(40, 8, 165, 18), Qt::AlignLeft | Qt::AlignVCenter, 8, false, white,
                 EquipmentWindowParts::Name(item.get()), true);
    // Red when fewer are owned than the whole chosen amount needs, not just one piece.
    DrawOutlined(p, QRect(width() - 32, 8, 30, 18), Qt::AlignRight | Qt::AlignVCenter, 8, true,
                 ownedCount < needed ? kRed : white, QString::number(needed), true);
}

ForgeJobWidget::ForgeJobWidget(const ForgeJob &j, const ForgeItemTypePtr &r, std::uint64_t start, std::uint64_t n,
                               QWidget *parent)
    : QWidget(parent), job(j), recipe(r), queueStart(start), now(n)
{
    // Settled once for the life of the row. A job counts as running only if its state says so, it
    // is timed and its queue has a start time; otherwise StatusText shows it as waiting. A changed
    // state arrives through a new record, for which FillJobs makes new rows.
    running = job.state == ForgeJobRunning && job.timed && queueStart != 0;
    setFixedHeight(60);
}

// Called by Tick each frame. The repaint does not depend on the picture having changed, because
// the time text and the bar move with the clock.
void ForgeJobWidget::SetNow(std::uint64_t elapsedUs, std::uint64_t n)
{
    now = n;
    if (recipe && recipe->product)
        recipe->product->TickInWindowFrame(elapsedUs);
    update();
}

// Time worked so far, held between 0 and the duration. With a start of 1000 and a duration of
// 5000, a now of 900 gives 0, 3500 gives 2500 and 9000 gives 5000.
std::uint64_t ForgeJobWidget::Elapsed() const
{
    if (now <= queueStart)
        return 0;
    return std::min(now - queueStart, job.duration);
}

// Done is tested first, as a finished job needs no time. A running job shows the time left and a
// waiting one the time it has waited.
QString ForgeJobWidget::StatusText() const
{
    if (job.state == ForgeJobDone)
        return Text(7902);
    if (running) {
        // Cannot wrap below 0, since Elapsed never exceeds the duration. At 0 the text changes,
        // but the row does not turn into a done one until a record says so.
        const std::uint64_t left = job.duration - Elapsed();
        return QStringLiteral("%1 - %2").arg(Text(left ? 7906 : 7905), ForgeNumbers::FormatClock(left, true));
    }
    // A waiting time that starts after the carried-on server time counts as 0 instead of wrapping
    // to a huge number.
    const std::uint64_t waited = now > job.waitingSince ? now - job.waitingSince : 0;
    return QStringLiteral("%1 - %2").arg(Text(7904), ForgeNumbers::FormatClock(waited, false));
}

bool ForgeJobWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        ShowItemTooltipAt(e, kTooltipKind, recipe ? recipe->product : nullptr);
        return true;
    }
    return QWidget::event(e);
}

void ForgeJobWidget::paintEvent(QPaintEvent *)
{
    if (!Present())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(74, 61, 57));
    p.setBrush(QColor(34, 28, 27));
    p.drawRect(rect().adjusted(1, 1, -1, -2));
    // 52 pixels of picture to the left and 8 of margin to the right; a row of 248 leaves 188 for
    // text and bar, and a narrower one than 60 leaves 0.
    const int w = width() > 60 ? width() - 60 : 0;
    const Item *product = recipe ? recipe->product.get() : nullptr;
    const QPixmap picture = EquipmentWindowParts::ScaledPicture(product, QSize(48, 48), Qt::IgnoreAspectRatio);
    if (!picture.isNull())
        p.drawPixmap(1, 6, picture);
    // A job whose recipe or product type is not known is named by its recipe id.
    const QString name = product && product->GetType() ? EquipmentWindowParts::Name(product)
                                                       : Text(7903).arg(job.recipeId);
    const QFont bold = Skin::AppFont(QFont::Bold, 8);
    // Shortened with the bold 8 font to the same width the title is then drawn in, so that a long
    // name ends in dots.
    const QString title =
        QFontMetrics(bold).elidedText(QStringLiteral("%1 x%2").arg(name).arg(job.amount), Qt::ElideRight, w);
    DrawOutlined(p, QRect(52, 10, w, 18), Qt::AlignLeft | Qt::AlignVCenter, 8, true, QColor(240, 233, 223), title,
                 false);
    DrawOutlined(p, QRect(52, 27, w, 16), Qt::AlignLeft | Qt::AlignVCenter, 7, true, QColor(184, 169, 159),
                 StatusText(), false);
    // A waiting job gets no bar.
    if (running || job.state == ForgeJobDone) {
        p.setPen(Qt::NoPen);
        p.fillRect(QRect(52, 46, w, 4), QColor(21, 18, 17));
        // Done or without a duration means full, which also keeps the division from a zero.
        // Otherwise 2500 of 5000 on a width of 188 fills 94 pixels.
        const double fraction = job.state == ForgeJobDone || job.duration == 0
                                    ? 1.0
                                    : double(Elapsed()) / double(job.duration);
        p.fillRect(QRect(52, 46, int(w * fraction), 4), QColor(151, 112, 98));
    }
}

// ---------------------------------------------------------------- window

dlg_forja::dlg_forja(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    setModal(true);
}

dlg_forja::~dlg_forja() = default;

// Builds three columns: filters and recipes, the chosen recipe, the queues. The filter rows are
// hidden and the buttons off at first; Open decides what is shown.
void dlg_forja::SetupForm()
{
    setObjectName(QStringLiteral("dlg_forja"));
    setFixedSize(800, 500);

    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 794, 31), this);
    lbl_title = FormParts::Stroke(this, "lbl_title", QRect(0, 4, 790, 20), QStringLiteral("color: rgb(228,202,187);"),
                                  true);
    lbl_title->setAlignment(Qt::AlignCenter);
    // The title lies over the drag strip.
    lbl_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(780, 5, 11, 11));

    // Left: the filters over the recipes.
    auto *left = new QWidget(this);
    left->setGeometry(6, 34, 253, 460);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    wgt_filter_category = FilterRow(left, "wgt_filter_category", "lbl_filter_cateogry", lbl_filter_cateogry,
                                    "cbx_category", cbx_category);
    wgt_filter_vocation = FilterRow(left, "wgt_filter_vocation", "lbl_filter_vocation", lbl_filter_vocation,
                                    "cbx_vocation", cbx_vocation);
    wgt_filter_tier = FilterRow(left, "wgt_filter_tier", "lbl_filter_tier", lbl_filter_tier, "cbx_tier", cbx_tier);
    wgt_filter_rarity = FilterRow(left, "wgt_filter_rarity", "lbl_filter_rarity", lbl_filter_rarity, "cbx_rarity",
                                  cbx_rarity);
    twg_forge = Table(left, "twg_forge", 245, 52);
    twg_forge->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    twg_forge->setSelectionMode(QAbstractItemView::NoSelection);
    for (QWidget *w : {wgt_filter_category, wgt_filter_vocation, wgt_filter_tier, wgt_filter_rarity}) {
        leftColumn->addWidget(w);
        w->hide();
    }
    leftColumn->addWidget(twg_forge, 1);

    // Middle: the chosen recipe.
    auto *middle = new QWidget(this);
    middle->setGeometry(265, 34, 260, 460);
    auto *middleColumn = new QVBoxLayout(middle);
    middleColumn->setContentsMargins(0, 0, 0, 0);
    middleColumn->setSpacing(4);
    auto *values = new QGridLayout();
    values->setSpacing(2);
    // Makes its labels as children of the middle column, whatever column they end up in.
    const auto caption = [&](const char *name) {
        StrokeLabel *label = FormParts::Stroke(middle, name, QRect(), kCaptionStyle, true);
        label->setFont(Skin::AppFont(QFont::Bold, 8));
        label->setMinimumSize(55, 20);
        return label;
    };
    lbl_chance = caption("lbl_chance");
    lbl_gold = caption("lbl_gold");
    lbl_exp = caption("lbl_exp");
    lbl_time = caption("lbl_time");
    lbl_chance_value = Value(middle, "lbl_chance_value");
    lbl_gold_value = Value(middle, "lbl_gold_value");
    lbl_exp_value = Value(middle, "lbl_exp_value");
    lbl_time_value = Value(middle, "lbl_time_value");
    values->addWidget(lbl_chance, 0, 0);
    values->addWidget(lbl_chance_value, 0, 1);
    values->addWidget(lbl_gold, 1, 0);
    values->addWidget(lbl_gold_value, 1, 1);
    values->addWidget(lbl_exp, 2, 0);
    values->addWidget(lbl_exp_value, 2, 1);
    values->addWidget(lbl_time, 3, 0);
    values->addWidget(lbl_time_value, 3, 1);
    middleColumn->addLayout(values);
    auto *header = new QHBoxLayout();
    lbl_needed_item = caption("lbl_needed_item");
    lbl_origin = caption("lbl_origin");
    lbl_origin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(lbl_needed_item);
    header->addWidget(lbl_origin);
    middleColumn->addLayout(header);
    twg_needed = Table(middle, "twg_needed", 240, 34);
    twg_needed->setSelectionMode(QAbstractItemView::NoSelection);
    twg_needed->setFocusPolicy(Qt::NoFocus);
    middleColumn->addWidget(twg_needed, 1);
    auto *amountRow = new QHBoxLayout();
    lbl_amount_desc = caption("lbl_amount_desc");
    lbl_amount = FormParts::Stroke(middle, "lbl_amount", QRect(), QStringLiteral("color: white;"), true);
    lbl_amount->setMinimumWidth(50);
    lbl_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amountRow->addWidget(lbl_amount_desc);
    amountRow->addWidget(lbl_amount);
    middleColumn->addLayout(amountRow);
    hsb_amount = new QScrollBar(Qt::Horizontal, middle);
    hsb_amount->setObjectName(QStringLiteral("hsb_amount"));
    hsb_amount->setContextMenuPolicy(Qt::NoContextMenu);
    middleColumn->addWidget(hsb_amount);
    wgt_fila_selector = new QWidget(middle);
    wgt_fila_selector->setObjectName(QStringLiteral("wgt_fila_selector"));
    wgt_fila_selector->setFixedHeight(30);
    ComboBackground(wgt_fila_selector, QRect(0, 2, 254, 26));
    cbx_fila_selector = Combo(wgt_fila_selector, "cbx_fila_selector", QRect(1, 3, 252, 22));
    middleColumn->addWidget(wgt_fila_selector);
    auto *buttons = new QHBoxLayout();
    // This caption is fixed here, whereas pb_forjar and pb_collect get theirs through Text further
    // down.
    pb_add_job = FormParts::GreyButton(middle, "pb_add_job", QRect(), QString::fromUtf8("Adicionar à fila"));
    pb_forjar = FormParts::GreyButton(middle, "pb_forjar", QRect(), QString());
    for (GameBtn *b : {pb_add_job, pb_forjar}) {
        b->setMinimumSize(120, 25);
        buttons->addWidget(b);
    }
    middleColumn->addLayout(buttons);

    // Right: the production queues.
    auto *right = new QWidget(this);
    right->setGeometry(531, 34, 263, 460);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(4);
    auto *production = new QHBoxLayout();
    lbl_production_desc = caption("lbl_production_desc");
    // The helper put it under the middle column, but it belongs to the right one.
    lbl_production_desc->setParent(right);
    lbl_production_desc->setMinimumSize(80, 20);
    lbl_production_desc_2 = FormParts::Stroke(right, "lbl_production_desc_2", QRect(), kCaptionStyle, false);
    lbl_production_desc_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    production->addWidget(lbl_production_desc);
    production->addWidget(lbl_production_desc_2);
    rightColumn->addLayout(production);
    wgt_fila_producao = new QWidget(right);
    wgt_fila_producao->setObjectName(QStringLiteral("wgt_fila_producao"));
    wgt_fila_producao->setFixedHeight(30);
    ComboBackground(wgt_fila_producao, QRect(0, 2, 262, 26));
    cbx_fila_producao = Combo(wgt_fila_producao, "cbx_fila_producao", QRect(1, 3, 260, 22));
    rightColumn->addWidget(wgt_fila_producao);
    twg_line_jobs = Table(right, "twg_line_jobs", 248, 60);
    // Lets the only column fill the table's whole width.
    twg_line_jobs->horizontalHeader()->setStretchLastSection(true);
    twg_line_jobs->setSelectionMode(QAbstractItemView::NoSelection);
    twg_line_jobs->setFocusPolicy(Qt::NoFocus);
    rightColumn->addWidget(twg_line_jobs, 1);
    pb_collect = FormParts::GreyButton(right, "pb_collect", QRect(), QString());
    pb_collect->setFixedHeight(25);
    rightColumn->addWidget(pb_collect);
    // Return in the window is no press: only a click forges, queues or
    // collects. Nor Space: no button holds the keyboard, which one turned
    // off while it had it hands on to the next.
    for (GameBtn *b : {pb_add_job, pb_forjar, pb_collect}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }

    {
        const QSignalBlocker blocker(hsb_amount);
        hsb_amount->setRange(0, 0);
        hsb_amount->setEnabled(false);
    }
    lbl_amount->setText(QStringLiteral("0/0"));
    pb_collect->setEnabled(false);
    pb_forjar->setEnabled(false);
    pb_add_job->setEnabled(false);

    // Without a game state these captions and the three fixed filters stay empty.
    if (Present()) {
        lbl_title->setText(Text(2249));
        lbl_amount_desc->setText(Text(357));
        lbl_chance->setText(Text(2255) + QStringLiteral(" :"));
        lbl_gold->setText(Text(2256) + QStringLiteral(" :"));
        lbl_exp->setText(Text(2254) + QStringLiteral(" :"));
        lbl_time->setText(Text(2257) + QStringLiteral(" :"));
        lbl_needed_item->setText(Text(2250) + QStringLiteral(":"));
        pb_forjar->setText(Text(7893));
        lbl_origin->setText(Text(128));
        lbl_filter_cateogry->setText(Text(360));
        lbl_filter_vocation->setText(Text(346));
        lbl_filter_tier->setText(Text(6876));
        lbl_filter_rarity->setText(Text(7442));
        lbl_production_desc->setText(Text(7900));
        pb_collect->setText(Text(7901));
        const QSignalBlocker v(cbx_vocation), t(cbx_tier), r(cbx_rarity);
        // Each entry's data is a bit mask: entry i holds 1 << i, so the five give 1, 2, 4, 8 and
        // 16, and 31 is all of them together. FillRecipeTable takes 31 as no filter.
        cbx_vocation->addItem(Text(359), 31);
        for (int i = 0; i < 5; ++i)
            cbx_vocation->addItem(Text(264 + std::uint32_t(i)), 1 << i);
        // Data 0 stands for all tiers, otherwise it is the tier itself, 1 to 8.
        cbx_tier->addItem(Text(359), 0);
        for (int tier = 1; tier <= 8; ++tier)
            cbx_tier->addItem(QString::number(tier), tier);
        cbx_rarity->addItem(Text(359), 0);
        // The data is one more than the loop's number, since 0 already means all. That fills 1 to
        // 5, and the entry after the loop takes 6.
        for (int grade = 0; grade < 5; ++grade)
            cbx_rarity->addItem(Text(3083 + std::uint32_t(grade)), grade + 1);
        cbx_rarity->addItem(Text(5579), 6);
    }
    // Links slots by object name, so on_cbx_tier_currentIndexChanged depends on the combo being
    // called cbx_tier. Coming last, it also means that nothing done above could run a slot.
    QMetaObject::connectSlotsByName(this);
}

// ---------------------------------------------------------------- opening

void dlg_forja::Open(std::uint32_t title, std::uint8_t vocation, std::uint8_t tier, bool rarity,
                     const std::vector<std::uint32_t> &categoryIds, const ForgeRecipeMap &recipeMap,
                     const ForgeCounts *owned, const ForgeStationInfo &stationInfo)
{
    // The whole state is taken over before any list is filled, because the filling methods read
    // only these members. Opening again thus replaces everything from the station before.
    titleTextId = title;
    vocationSwitch = vocation;
    tierSwitch = tier;
    raritySwitch = rarity;
    categories = categoryIds;
    recipes = recipeMap;
    station = stationInfo;
    // A null map is not the same as an empty one: null means the item types' own counts are used,
    // while an empty map means that nothing is owned.
    stationCounts = owned != nullptr;
    counts = owned ? *owned : ForgeCounts();
    ResetClock(station.serverTime);
    // Cleared before the button is worked out, which reads it.
    collectPending = 0;
    UpdateCollectButton();

    // Held to the end of the method: clearing and refilling the two queue combos would otherwise
    // run FillJobs and UpdateButtons on half-filled lists. Both are called once at the end
    // instead.
    const QSignalBlocker selector(cbx_fila_selector), production(cbx_fila_producao);
    pb_forjar->setEnabled(false);
    pb_add_job->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{wgt_fila_selector, pb_add_job, wgt_fila_producao,
                                                       twg_line_jobs, pb_collect, lbl_production_desc})
        w->show();
    cbx_fila_selector->clear();
    cbx_fila_producao->clear();
    cbx_fila_selector->setEnabled(station.queueCount != 0);
    cbx_fila_producao->setEnabled(station.queueCount != 0);
    for (QWidget *w : {wgt_filter_category, wgt_filter_vocation, wgt_filter_tier, wgt_filter_rarity})
        w->hide();
    if (!Present())
        return;

    if (station.queueCount != 0) {
        for (int n = 1; n <= station.queueCount; ++n) {
            const QString entry = QStringLiteral("%1 - %2").arg(n).arg(Text(7894));
            cbx_fila_selector->addItem(entry, n);
            cbx_fila_producao->addItem(entry, n);
        }
        // Starts the list on the first queue that has jobs. A queue's index counts from 0 but the
        // combo's data from 1, so index 2 is looked up as 3. If all are empty, the first entry
        // stays chosen.
        for (const ForgeJobQueue &queue : station.queues) {
            const int at = cbx_fila_producao->findData(int(queue.index) + 1);
            if (!queue.jobs.empty() && at >= 0) {
                cbx_fila_producao->setCurrentIndex(at);
                break;
            }
        }
        lbl_production_desc->setText(Text(7900));
        lbl_production_desc_2->setText(QStringLiteral("%1 %2 - %3 %4")
                                           .arg(station.queueCount)
                                           .arg(Text(7894))
                                           .arg(station.jobsPerQueue)
                                           .arg(Text(7895)));
        lbl_production_desc_2->show();
    } else {
        lbl_production_desc->setText(Text(7899));
        lbl_production_desc_2->clear();
        lbl_production_desc_2->hide();
    }
    lbl_origin->setText(CountsOrigin(stationCounts));
    lbl_title->setText(Text(titleTextId));
    // With a single category there is nothing to choose between.
    wgt_filter_category->setVisible(categories.size() >= 2);
    wgt_filter_vocation->setVisible(vocationSwitch != 0);
    wgt_filter_tier->setVisible(tierSwitch != 0);
    wgt_filter_rarity->setVisible(raritySwitch);
    {
        const QSignalBlocker category(cbx_category);
        // Puts the category back to all. The other three filters keep the choice of an earlier
        // opening, which FillRecipeTable heeds only while their switch is on.
        cbx_category->clear();
        cbx_category->addItem(Text(359), 0);
        for (std::uint32_t id : categories) {
            const auto info = ForgeCategoryTable::Instance().Find(id);
            // A category without an entry in the table is listed by its number.
            cbx_category->addItem(info ? Text(info->textId) : QString::number(id), id);
        }
    }
    // Selects the first recipe too, so the amount is set before the buttons are worked out.
    FillRecipeTable();
    UpdateButtons();
    FillJobs();
}

// ---------------------------------------------------------------- recipes

void dlg_forja::FillRecipeTable()
{
    if (!Present())
        return;
    const int mask = cbx_vocation->currentData().toInt();
    const std::uint32_t category = cbx_category->currentData().toUInt();
    const int tier = cbx_tier->currentData().toInt();
    const int rarity = cbx_rarity->currentData().toInt();
    twg_forge->setRowCount(0);

    // A recipe with its product's required level, taken once so the sort need not look the type up
    // again.
    struct Kept
    {
        ForgeItemTypePtr recipe;
        std::uint32_t level;
    };
    std::vector<Kept> kept;
    for (const auto &[id, recipe] : recipes) {
        const ItemType *type = ProductType(*recipe);
        std::uint32_t level = 0;
        // Without a product type there is nothing to hold against vocation, tier and rarity, so
        // such a recipe passes them and sorts with level 0. The category filter still applies to
        // it.
        if (type) {
            // The mask is a single bit here, as 31 was ruled out just before.
            if (vocationSwitch && mask != 31 && !type->HasFlag(quint8(mask)))
                continue;
            if (tierSwitch && tier != 0 && type->tier != tier)
                continue;
            if (raritySwitch && rarity != 0 && type->tierClass != rarity)
                continue;
            level = type->requiredLevel;
        }
        if (category != 0 && recipe->categoryId != category)
            continue;
        kept.push_back({recipe, level});
    }
    // Lowest skill level first, then lowest item level; equal ones keep the order of the recipe
    // map. Skill and item levels of 10/50, 5/80 and 10/20 come out as 5/80, 10/20, 10/50.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) {
        if (a.recipe->requiredSkillLevel != b.recipe->requiredSkillLevel)
            return a.recipe->requiredSkillLevel < b.recipe->requiredSkillLevel;
        return a.level < b.level;
    });
    // Keeps the two setCurrentCell calls from running the selection slot. The one call at the end
    // does that work, and also resets the middle column when no recipe is left.
    const QSignalBlocker blocker(twg_forge);
    twg_forge->setRowCount(int(kept.size()));
    for (int row = 0; row < int(kept.size()); ++row) {
        // The widget alone is no table item: without this empty one currentItemChanged would have
        // nothing to report and a new choice would go unnoticed.
        twg_forge->setItem(row, 0, new QTableWidgetItem());
        auto *widget = new ForgeItemWidget(kept[size_t(row)].recipe);
        connect(widget, &ForgeItemWidget::signal_pressed, this, &dlg_forja::slot_row_pressed);
        twg_forge->setCellWidget(row, 0, widget);
    }
    twg_forge->setCurrentCell(-1, -1);
    if (!kept.empty())
        twg_forge->setCurrentCell(0, 0);
    SelectCurrentRecipe();
}

// Null when no row is current, which callers take as no recipe chosen.
ForgeItemWidget *dlg_forja::CurrentRecipeRow() const
{
    const int row = twg_forge->currentRow();
    return row >= 0 ? qobject_cast<ForgeItemWidget *>(twg_forge->cellWidget(row, 0)) : nullptr;
}

void dlg_forja::on_twg_forge_currentItemChanged(QTableWidgetItem *, QTableWidgetItem *) { SelectCurrentRecipe(); }

// Sets slider, details and buttons for the current row. Everything is switched off first, so that
// each early return leaves nothing to press.
void dlg_forja::SelectCurrentRecipe()
{
    {
        const QSignalBlocker blocker(hsb_amount);
        hsb_amount->setRange(0, 0);
        hsb_amount->setEnabled(false);
    }
    lbl_amount->setText(QStringLiteral("0/0"));
    pb_forjar->setEnabled(false);
    pb_add_job->setEnabled(false);
    if (!Present())
        return;
    ForgeItemWidget *row = CurrentRecipeRow();
    if (!row || !row->recipe) {
        UpdateRecipeDetails();
        return;
    }
    const std::uint32_t most = MaxCraftable(*row->recipe);
    // The slider works in int, so a larger count is cut to 2147483647.
    const int top = int(std::min<std::uint32_t>(most, std::numeric_limits<int>::max()));
    {
        const QSignalBlocker blocker(hsb_amount);
        // When 7 can be made the range is 1 to 7 and starts at 1; when none can, it is 0 to 0 and
        // the slider is off.
        hsb_amount->setRange(most ? 1 : 0, top);
        hsb_amount->setValue(hsb_amount->minimum());
        hsb_amount->setEnabled(most != 0);
    }
    // Written here because the blocked slider does not run its own slot.
    lbl_amount->setText(QStringLiteral("%1/%2").arg(hsb_amount->value()).arg(hsb_amount->maximum()));
    UpdateRecipeDetails();
    UpdateButtons();
    // The old highlight goes before the new one is set, so one row at most is shaded. The rows
    // hold only a flag, hence the repaint of the viewport.
    ClearRecipeHighlight();
    row->highlighted = 1;
    twg_forge->viewport()->update();
}

// Making the row current runs SelectCurrentRecipe through currentItemChanged. A press on the row
// that is already current skips that, so the chosen amount stays.
void dlg_forja::slot_row_pressed(ForgeItemWidget *row)
{
    ClearRecipeHighlight();
    row->highlighted = 1;
    for (int r = 0; r < twg_forge->rowCount(); ++r) {
        if (twg_forge->cellWidget(r, 0) == row && r != twg_forge->currentRow())
            twg_forge->setCurrentCell(r, 0);
    }
    twg_forge->viewport()->update();
}

void dlg_forja::ClearRecipeHighlight()
{
    for (int r = 0; r < twg_forge->rowCount(); ++r) {
        if (auto *row = qobject_cast<ForgeItemWidget *>(twg_forge->cellWidget(r, 0)))
            row->highlighted = 0;
    }
}

// Runs for the player's drag and for UpdateMeans alike; the maximum is not touched.
void dlg_forja::on_hsb_amount_valueChanged(int value)
{
    lbl_amount->setText(QStringLiteral("%1/%2").arg(value).arg(hsb_amount->maximum()));
    UpdateRecipeDetails();
    UpdateButtons();
}

// A change in any filter rebuilds the list, which brings the choice back to the first row and its
// lowest amount.
void dlg_forja::on_cbx_category_currentIndexChanged(int) { FillRecipeTable(); }
void dlg_forja::on_cbx_vocation_currentIndexChanged(int) { FillRecipeTable(); }
void dlg_forja::on_cbx_tier_currentIndexChanged(int) { FillRecipeTable(); }
void dlg_forja::on_cbx_rarity_currentIndexChanged(int) { FillRecipeTable(); }

// Reads one source or the other, never both: with station counts, a type missing from the map is 0
// even if the item type itself counts some. A negative count from the type becomes 0.
std::uint32_t dlg_forja::OwnedCount(std::uint32_t itemTypeId) const
{
    if (stationCounts)
        return counts.value(itemTypeId, 0);
    const ItemType *type = ItemTypeDatabase::Instance().FindType(itemTypeId);
    return type ? std::uint32_t(std::max<qint32>(type->OwnedCount(), 0)) : 0;
}

// Gathers skill level, gold and owned counts at the moment of the call, so the result may differ
// between two calls. Without a game state it is 0, which keeps both forging buttons off.
std::uint32_t dlg_forja::MaxCraftable(const ForgeItemType &recipe) const
{
    if (!Present())
        return 0;
    ForgeNumbers::Means means;
    means.skillLevel = SkillLevel(recipe.skillId);
    means.gold = PlayerSession::Instance().gold;
    // Passing OwnedCount keeps the limit and the numbers in the material rows on the same source.
    means.owned = [this](std::uint32_t type) { return OwnedCount(type); };
    return ForgeNumbers::MaxCraftable(recipe, means);
}

// Shows the totals for the chosen amount and rebuilds the material rows, which are replaced rather
// than updated.
void dlg_forja::UpdateRecipeDetails()
{
    twg_needed->setRowCount(0);
    const ForgeItemWidget *row = CurrentRecipeRow();
    if (!row || !row->recipe)
        return;
    const ForgeItemType &recipe = *row->recipe;
    // The slider stands at 0 when nothing can be made; the needs of one piece are shown then. For
    // a material of 3 each, an amount of 4 asks for 12 and an amount of 0 for 3.
    const std::uint64_t a = std::uint64_t(std::max(hsb_amount->value(), 1));
    lbl_chance_value->setText(QString::number(double(recipe.chance), 'f', 2) + QLatin1Char('%'));
    lbl_exp_value->setText(ForgeNumbers::FormatCount(ForgeNumbers::Product(recipe.experience, a)));
    twg_needed->setRowCount(int(recipe.materials.size()));
    for (int i = 0; i < int(recipe.materials.size()); ++i) {
        const ForgeItemType::Material &material = recipe.materials[size_t(i)];
        auto *needed = new ForgeItemNeededWidget();
        needed->SetItem(material.itemTypeId, std::uint64_t(material.count) * a, OwnedCount(material.itemTypeId));
        twg_needed->setItem(i, 0, new QTableWidgetItem());
        twg_needed->setCellWidget(i, 0, needed);
    }
    const std::optional<std::uint64_t> cost = ForgeNumbers::Product(recipe.gold, a);
    lbl_gold_value->setText(ForgeNumbers::FormatCount(cost));
    // A total that does not fit 64 bits has no value and counts as beyond the player's gold.
    const bool affordable = cost && PlayerSession::Instance().gold >= *cost;
    lbl_gold_value->setStyleSheet(affordable ? kValueStyle : QStringLiteral("color: rgb(220,30,40);"));
    const std::uint64_t t = std::uint64_t(recipe.time) * a;
    // The same work at two speeds: a time of 30 for 4 pieces is 120, and a factor of 2 makes it
    // 240. Station factors come with Open and SetTimeFactors.
    const auto direct = Times(t, station.directTimeFactor);
    const auto queued = Times(t, station.queueTimeFactor);
    // The label follows the queue combo: with a queue chosen it shows the queued time, and with
    // the combo empty the direct one. The tooltips below give both regardless.
    lbl_time_value->setText(ForgeNumbers::FormatDuration(cbx_fila_selector->currentData().toInt() > 0 ? queued
                                                                                                      : direct));
    // Escaped because a tooltip that looks like markup would be shown as rich text.
    pb_forjar->setToolTip(ForgeNumbers::FormatDuration(direct).toHtmlEscaped());
    pb_add_job->setToolTip(ForgeNumbers::FormatDuration(queued).toHtmlEscaped());
}

// Takes the combo's number, counted from 1, against an index counted from 0. Null means no record
// of that queue, which UpdateButtons and FillJobs treat as an empty one.
const ForgeJobQueue *dlg_forja::FindQueue(int q) const
{
    for (const ForgeJobQueue &queue : station.queues) {
        if (int(queue.index) + 1 == q)
            return &queue;
    }
    return nullptr;
}

// The single rule for both forging buttons: an amount within what can be made now, and for
// queueing also a free place.
void dlg_forja::UpdateButtons()
{
    pb_forjar->setEnabled(false);
    pb_add_job->setEnabled(false);
    const ForgeItemWidget *row = CurrentRecipeRow();
    if (!row || !row->recipe)
        return;
    const int v = hsb_amount->value();
    pb_forjar->setEnabled(v > 0 && std::uint32_t(v) <= MaxCraftable(*row->recipe));
    const int q = cbx_fila_selector->currentData().toInt();
    // Leaves queueing off, while forging at once keeps the state just set.
    if (q < 1 || q > station.queueCount || station.jobsPerQueue == 0)
        return;
    const ForgeJobQueue *queue = FindQueue(q);
    // With 5 jobs allowed, a queue of 4 takes one more and a queue of 5 none.
    pb_add_job->setEnabled(pb_forjar->isEnabled() && (queue ? queue->jobs.size() : 0) < station.jobsPerQueue);
}

// Returns false when nothing was sent. The buttons are worked out anew first, as gold, skills or
// items may have changed since they were last set, and their state then decides.
bool dlg_forja::SendForgeRequest(std::uint8_t mode)
{
    UpdateButtons();
    if ((mode == GameConnection::kForgeNow && !pb_forjar->isEnabled())
        || (mode == GameConnection::kForgeAddToQueue && !pb_add_job->isEnabled())
        || (mode != GameConnection::kForgeNow && mode != GameConnection::kForgeAddToQueue))
        return false;
    const ForgeItemWidget *row = CurrentRecipeRow();
    const ForgeItemType *recipe = row ? row->recipe.get() : nullptr;
    const ItemType *type = recipe ? ProductType(*recipe) : nullptr;
    const int amount = hsb_amount->value();
    // Product type and recipe must both have an id, since the request names them by it.
    if (!type || recipe->recipeId == 0 || type->id == 0 || amount <= 0)
        return false;
    // Queue numbers count from 1, so 0 goes with forging at once.
    const std::uint8_t queue =
        mode == GameConnection::kForgeAddToQueue ? std::uint8_t(cbx_fila_selector->currentData().toInt()) : 0;
    return GameConnection::Instance().SendForgeStart(recipe->recipeId, type->id, std::uint32_t(amount), mode, queue);
}

void dlg_forja::on_pb_forjar_clicked()
{
    // The window stays open when the request was refused here, so the player can choose again.
    if (!SendForgeRequest(GameConnection::kForgeNow))
        return;
    // The station answers with the progress window.
    if (GameWindowHost *windows = GameWindowHost::Current())
        windows->ShowForja(false, false, false);
}

void dlg_forja::on_pb_add_job_clicked() { SendForgeRequest(GameConnection::kForgeAddToQueue); }

void dlg_forja::on_pb_close_clicked() { Close(); }

// The close button and Escape meet here. With no window host left the dialog can only hide itself.
void dlg_forja::Close()
{
    if (GameWindowHost *windows = GameWindowHost::Current())
        windows->ShowForja(false, true, true);
    else
        hide();
}

bool dlg_forja::event(QEvent *e)
{
    // Caught before QDialog, whose own handling would reject the dialog and go past Close.
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}

void dlg_forja::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The fill replaces the pixels instead of blending with them; the frame over it needs ordinary
    // blending again.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), QColor(54, 38, 42));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Skin::PaintFrame(p, rect());
}

// ---------------------------------------------------------------- queues

void dlg_forja::ResetClock(std::uint64_t serverTime)
{
    station.serverTime = serverTime;
    clockStartMs = Clock::SteadyMs();
}

// The last server time plus the local milliseconds since: 50000 received 1500 ms ago gives 51500.
// A clock not yet started, or one that seems to run back, adds nothing.
std::uint64_t dlg_forja::ServerNow() const
{
    const std::int64_t since = clockStartMs < 0 ? 0 : std::max<std::int64_t>(Clock::SteadyMs() - clockStartMs, 0);
    return station.serverTime + std::uint64_t(since);
}

// Takes queues, time and counts from one record. The counts must be in place before UpdateMeans,
// which works out the craftable amount from them, and the clock before FillJobs, which times the
// rows by it. Recipes and queue limits stay as Open set them.
void dlg_forja::RefreshQueue(const ForgeQueueInfo &info)
{
    if (info.stationId != station.stationId)
        return;
    station.queues = info.queues;
    ResetClock(info.serverTime);
    stationCounts = info.stationCounts;
    counts = info.counts;
    // The caption names the source of the counts this record brought.
    if (Present())
        lbl_origin->setText(CountsOrigin(stationCounts));
    UpdateMeans();
    FillJobs();
}

// Works the limits out again without losing the player's amount. It is read first because
// SelectCurrentRecipe sets the slider back to its minimum: an amount of 8 returns as 8, or as 5 if
// only 5 can now be made.
void dlg_forja::UpdateMeans()
{
    const int amount = hsb_amount->value();
    SelectCurrentRecipe();
    // The slider keeps the amount inside its new range; a change runs the
    // ordinary amount handling.
    hsb_amount->setValue(amount);
}

// Turns the list to the queue the record names if it is active, then takes the record over.
void dlg_forja::SetQueueState(const ForgeQueueInfo &info)
{
    if (info.stationId != station.stationId)
        return;
    if (info.active) {
        // The queues held are still the old ones here; unblocked, the change would fill the list
        // from them before RefreshQueue fills it again.
        const QSignalBlocker blocker(cbx_fila_producao);
        const int at = cbx_fila_producao->findData(int(info.queueNumber));
        if (at >= 0)
            cbx_fila_producao->setCurrentIndex(at);
    }
    RefreshQueue(info);
}

// Besides Open, the only place that ends a pending collection. It must do so before RefreshQueue,
// which works out the collect button on its way.
void dlg_forja::SetQueueIdle(const ForgeQueueInfo &info)
{
    if (info.stationId != station.stationId)
        return;
    collectPending = 0;
    RefreshQueue(info);
}

void dlg_forja::SetQueueJobs(const ForgeQueueInfo &info) { RefreshQueue(info); }

// Takes both factors or neither. A zero is refused, except for the queue factor of station 0.
void dlg_forja::SetTimeFactors(std::uint8_t stationId, std::uint32_t direct, std::uint32_t queue)
{
    if (stationId != station.stationId || direct == 0 || (stationId != 0 && queue == 0))
        return;
    station.directTimeFactor = direct;
    station.queueTimeFactor = queue;
    UpdateRecipeDetails();
}

// Rebuilds the rows of the queue chosen in the combo from the last record; a queue that is empty
// or not found leaves the list empty.
void dlg_forja::FillJobs()
{
    UpdateCollectButton();
    // A record refills the list under a resting pointer: the item tooltip
    // shown there tells of the job lying there afterwards.
    std::weak_ptr<Item> told = JobProductUnderPointer();
    // Deletes the old rows, so the product under the pointer had to be asked for before. It is
    // held weakly and may be gone afterwards.
    twg_line_jobs->setRowCount(0);
    const int q = cbx_fila_producao->currentData().toInt();
    const ForgeJobQueue *queue = q < 1 ? nullptr : FindQueue(q);
    if (queue && !queue->jobs.empty()) {
        // One moment for all rows, so their times agree.
        const std::uint64_t now = ServerNow();
        twg_line_jobs->setRowCount(int(queue->jobs.size()));
        for (int i = 0; i < int(queue->jobs.size()); ++i) {
            const ForgeJob &job = queue->jobs[size_t(i)];
            // A job may name a recipe that is not in the list; its row then gets none and shows
            // the id.
            const auto recipe = recipes.find(job.recipeId);
            twg_line_jobs->setItem(i, 0, new QTableWidgetItem());
            twg_line_jobs->setCellWidget(i, 0,
                                         new ForgeJobWidget(job, recipe == recipes.end() ? nullptr : recipe->second,
                                                            queue->startTime, now));
        }
    }
    // The second look finds what lies under the pointer after the refill, which may be another job
    // or nothing.
    FollowItemTooltip(told, JobProductUnderPointer(), QCursor::pos(), kTooltipKind);
}

// Null when the pointer is off the list or below its last row: rowAt gives -1 there, for which
// there is no cell widget.
std::shared_ptr<Item> dlg_forja::JobProductUnderPointer() const
{
    const QWidget *viewport = twg_line_jobs->viewport();
    const QPoint at = viewport->mapFromGlobal(QCursor::pos());
    if (!viewport->rect().contains(at))
        return nullptr;
    const auto *row = qobject_cast<ForgeJobWidget *>(twg_line_jobs->cellWidget(twg_line_jobs->rowAt(at.y()), 0));
    return row && row->recipe ? row->recipe->product : nullptr;
}

// Looks through all queues, not only the one shown, so a job done in a hidden queue can be
// collected too. Station 0 and a collection still pending keep the button off.
void dlg_forja::UpdateCollectButton()
{
    bool done = false;
    for (const ForgeJobQueue &queue : station.queues) {
        for (const ForgeJob &job : queue.jobs)
            done = done || job.state == ForgeJobDone;
    }
    pb_collect->setEnabled(done && !collectPending && station.stationId != 0);
}

void dlg_forja::on_pb_collect_clicked()
{
    // Checked again at the click, as on_pb_forjar_clicked does through SendForgeRequest.
    UpdateCollectButton();
    if (!pb_collect->isEnabled())
        return;
    // Set before sending, so the button is off at once and a second click sends nothing until
    // SetQueueIdle or Open clears it.
    collectPending = 1;
    UpdateCollectButton();
    GameConnection::Instance().SendForgeCollect(station.stationId);
}

void dlg_forja::on_cbx_fila_producao_currentIndexChanged(int) { FillJobs(); }

// Another queue may be full or have room, and the time shown switches between queued and direct.
void dlg_forja::on_cbx_fila_selector_currentIndexChanged(int)
{
    UpdateButtons();
    UpdateRecipeDetails();
}

// Steps the products in all three lists and moves the job times on. A list is repainted only if
// one of its pictures changed, except for the job rows, which repaint each time.
void dlg_forja::Tick(int64_t elapsedUs)
{
    const quint64 elapsed = quint64(std::max<int64_t>(elapsedUs, 0));
    // A recipe's product is on its own row and on each of its job rows.
    const ItemWindowFrame frame;
    // Runs while the frame object above is alive, as do the job rows further down: it lasts to the
    // end of the method and must be made before the first loop.
    const auto advance = [elapsed](const std::shared_ptr<Item> &item) {
        return item && item->TickInWindowFrame(elapsed) != Item::Unchanged;
    };
    bool changed = false;
    // The step stands before the "or" on purpose: the other way round, the first change would cut
    // the test short and leave the later rows unstepped.
    for (int r = 0; r < twg_forge->rowCount(); ++r) {
        if (auto *row = qobject_cast<ForgeItemWidget *>(twg_forge->cellWidget(r, 0)))
            changed = advance(row->recipe ? row->recipe->product : nullptr) || changed;
    }
    if (changed)
        twg_forge->viewport()->update();
    // Starts over, so the material list is not repainted for a change among the recipes.
    changed = false;
    for (int r = 0; r < twg_needed->rowCount(); ++r) {
        if (auto *row = qobject_cast<ForgeItemNeededWidget *>(twg_needed->cellWidget(r, 0)))
            changed = advance(row->item) || changed;
    }
    if (changed)
        twg_needed->viewport()->update();
    // Read once for all job rows, which then step their own product and repaint.
    const std::uint64_t now = ServerNow();
    for (int r = 0; r < twg_line_jobs->rowCount(); ++r) {
        if (auto *row = qobject_cast<ForgeJobWidget *>(twg_line_jobs->cellWidget(r, 0)))
            row->SetNow(elapsed, now);
    }
}
