#include "ui/dialogs/bestiary/dlg_trackerDrop.h"

#include "base/Clock.h"
#include "base/GameTexts.h"
#include "core/GameState.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/OutlinedText.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/Skin.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>
#include <map>

namespace {

constexpr int kTitleTextId = 7623;
constexpr int kTotalTextId = 357;
constexpr int kShowZeroTip = 7791;
constexpr int kClearAmountTip = 7775;
constexpr int kShowZeroImage = 1380;
constexpr int kHideZeroImage = 1381;
constexpr int kClearAmountImage = 1379;
constexpr int kDropLineHeight = 16;

enum MenuOption { CopyName = 0, StopTracking = 41, ClearRow = 42, ClearAll = 43 };

// Whole seconds since the drop; a drop from the future (the clock was set
// back) counts as new.
std::uint64_t AgeSeconds(const TrackLootInfo &drop, qint64 now)
{
    return now > qint64(drop.arrivedMs) ? std::uint64_t(now - qint64(drop.arrivedMs)) / 1000 : 0;
}

// A row without a picture, or that never dropped while those are hidden, is
// not drawn.
bool LeftOut(const DropTrackInfo &row, bool showZero)
{
    return !row.itemType || row.pixmap.isNull() || (row.itemType->DropTotal() == 0 && !showZero);
}

// What a paint would draw of the row: nothing for a row it leaves out, else
// the row and a line for each drop of the last minute while they are shown.
int DrawnHeight(const DropTrackInfo &row, qint64 now, bool counter, bool showZero)
{
    if (LeftOut(row, showZero))
        return 0;
    int height = TrackerList::kRowHeight;
    if (counter)
        for (const auto &drop : row.itemType->Drops())
            if (AgeSeconds(*drop, now) < GLTrackerDrop::kDropLifeSeconds)
                height += kDropLineHeight;
    return height;
}

} // namespace

// ------------------------------------------------------------ GLTrackerDrop

GLTrackerDrop::GLTrackerDrop(QWidget *parent) : TrackerList(parent) {}

void GLTrackerDrop::RebuildRows()
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    // What the screen shows until the next paint.
    std::map<std::uint32_t, int> placed;
    for (const auto &row : rows)
        placed[row->itemTypeId] = row->rowTop;
    rows.clear();
    ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    for (std::uint32_t id : types.GetTrackedDrops()) {
        ItemType *type = types.FindType(id);
        if (!type)
            continue;
        auto row = std::make_shared<DropTrackInfo>();
        row->itemTypeId = id;
        row->itemType = type;
        if (const QPixmap *picture = type->GetPixmap())
            row->pixmap = *picture;
        row->name = state->GetText(type->nameTextId);
        if (const auto found = placed.find(id); found != placed.end())
            row->rowTop = found->second;
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a->name < b->name; });
}

std::shared_ptr<DropTrackInfo> GLTrackerDrop::RowAt(int y) const
{
    std::shared_ptr<DropTrackInfo> found;
    for (const auto &row : rows)
        if (row->rowTop != DropTrackInfo::kUnplaced && row->rowTop <= y && y < row->rowTop + kRowHeight)
            found = row;
    return found;
}

void GLTrackerDrop::paintEvent(QPaintEvent *)
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    QPainter p(this);
    FillBackground(p);
    const QFont bold = Skin::AppFont(QFont::Bold, 8);
    const QFont plain = Skin::AppFont(QFont::Normal, 8);
    const QString totalLabel = state->GetText(kTotalTextId);
    const bool counter = state->settings.lootTrackerCounter;
    const bool showZero = state->settings.lootTrackerShowZero;
    const qint64 now = Clock::NowMs();

    // Rows scrolled away, below the last drawn or left out keep no place
    // from an earlier paint that a press over the drawn rows could find.
    for (const auto &row : rows)
        row->rowTop = DropTrackInfo::kUnplaced;
    int passed = 0, started = 0, y = 0;
    for (const auto &row : rows) {
        if (passed < firstRow || started > visibleRows) {
            ++passed;
            continue;
        }
        // A row left out takes no place: were it counted as drawn, rows
        // hidden before the one found would push that one out of the list.
        if (LeftOut(*row, showZero))
            continue;
        ItemType *type = row->itemType;
        ++started;
        ++passed;
        p.drawPixmap(QRect(0, y + 4, 32, 32), row->pixmap);
        row->rowTop = y;
        DrawOutlinedText(p, QRect(37, y + 2, 150, 20), Qt::AlignLeft, 8, QColor(230, 130, 40), row->name);
        int line = y + kRowHeight;
        bool recent = false;
        p.setFont(plain);
        p.setPen(Qt::white);
        auto &drops = type->EditDrops();
        for (auto it = drops.begin(); it != drops.end();) {
            const TrackLootInfo &drop = **it;
            const std::uint64_t age = AgeSeconds(drop, now);
            if (age >= kDropLifeSeconds) {
                it = drops.erase(it);
                continue;
            }
            if (age < kRecentSeconds)
                recent = true;
            if (counter) {
                p.drawText(QRect(2, line, 150, 20), Qt::AlignLeft,
                           QStringLiteral("[%1] x%2: %3")
                               .arg(age, 2, 10, QLatin1Char('0'))
                               .arg(drop.count)
                               .arg(QString::fromUtf8(drop.source)));
                line += kDropLineHeight;
            }
            ++it;
        }
        p.setFont(bold);
        p.setPen(recent ? QColor(Qt::white) : QColor(180, 180, 180));
        p.drawText(QRect(37, y + 17, 150, 20), Qt::AlignLeft,
                   QStringLiteral("%1 : %2").arg(totalLabel).arg(type->DropTotal()));
        y = line;
    }
    // Drop lines make rows taller than they are counted: the range goes at
    // least as far as the first row from which the rest fits the list, or
    // from which the last drawn row stands at the top when even that one
    // does not fit, so that scrolling reaches every row.
    int reach = 0;
    int used = 0;
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const int drawn = DrawnHeight(*rows[std::size_t(i)], now, counter, showZero);
        if (drawn > 0 && used > 0 && used + drawn > height())
            break;
        used += drawn;
        reach = i;
    }
    CountedRows(passed, reach);
}

void GLTrackerDrop::mousePressEvent(QMouseEvent *e)
{
    selectedRow = RowAt(e->pos().y());
    GameWindowHost *host = GameWindowHost::Current();
    dlg_menu_context *menu = host ? host->contextMenu : nullptr;
    if (e->button() != Qt::RightButton || !selectedRow || !menu)
        return;
    // The shared menu answers only this list while its row menu is open.
    menu->ShowOptions(this, &GLTrackerDrop::slot_selected, {ClearRow, ClearAll, StopTracking, CopyName},
                      e->globalPos().x(), e->globalPos().y());
}

void GLTrackerDrop::slot_selected(int option)
{
    const GameState *state = GameState::Current();
    if (!selectedRow || !state)
        return;
    ItemType *type = selectedRow->itemType;
    switch (option) {
    case CopyName:
        if (type)
            QApplication::clipboard()->setText(state->GetText(type->nameTextId));
        break;
    case ClearRow:
        if (type) {
            type->ClearTrackedDrops();
        }
        RebuildRows();
        break;
    case ClearAll: ItemTypeDatabase::Instance().ClearTrackedDropCounts(); break;
    case StopTracking:
        GameConnection::Instance().SendSetLootTrack(2, selectedRow->itemTypeId);
        return;  // the row stays selected until the server answers
    default: break;
    }
    selectedRow.reset();
}

// ---------------------------------------------------------- dlg_trackerDrop

dlg_trackerDrop::dlg_trackerDrop(QWidget *parent, int alpha) : TrackerWindow(parent, alpha, "dlg_trackerDrop")
{
    const GameState *state = GameState::Current();
    widget_list = new GLTrackerDrop(this);

    widget_btns = new QWidget(this);
    widget_btns->setObjectName(QStringLiteral("widget_btns"));
    widget_btns->setMinimumHeight(17);
    widget_btns->setMaximumHeight(20);
    auto *horizontalLayout_2 = new QHBoxLayout(widget_btns);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(4);
    horizontalLayout_2->setContentsMargins(4, 0, 4, 0);
    horizontalLayout_2->addItem(new QSpacerItem(147, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pb_show_zero = new QPushButton(widget_btns);
    pb_show_zero->setObjectName(QStringLiteral("pb_show_zero"));
    pb_show_zero->setFixedSize(17, 17);
    pb_show_zero->setCheckable(true);
    pb_show_zero->setFlat(true);
    pb_show_zero->setStyleSheet(QLatin1String(FormParts::BorderlessStyle()));
    pb_show_zero->setFocusPolicy(Qt::NoFocus);
    pb_clear_amount = new QPushButton(widget_btns);
    pb_clear_amount->setObjectName(QStringLiteral("pb_clear_amount"));
    pb_clear_amount->setFixedSize(17, 17);
    pb_clear_amount->setStyleSheet(QLatin1String(FormParts::BorderlessStyle()));
    pb_clear_amount->setFocusPolicy(Qt::NoFocus);
    horizontalLayout_2->addWidget(pb_show_zero);
    horizontalLayout_2->addWidget(pb_clear_amount);

    BuildForm(widget_list, widget_btns, GameTexts::Text(kTitleTextId));
    if (state) {
        pb_clear_amount->setToolTip(PlainToolTip(state->GetText(kClearAmountTip)));
        pb_clear_amount->setIcon(Skin::Icon(kClearAmountImage));
        pb_clear_amount->setIconSize(QSize(17, 17));
    }
    UpdateShowZeroButton();

    connect(pb_show_zero, &QPushButton::clicked, this, &dlg_trackerDrop::on_pb_show_zero_clicked);
    connect(pb_clear_amount, &QPushButton::clicked, this, &dlg_trackerDrop::on_pb_clear_amount_clicked);
    ItemTypeDatabase::Instance().SetDropsChangedListener([this] { RequestRepaint(); });
}

dlg_trackerDrop::~dlg_trackerDrop() { ItemTypeDatabase::Instance().SetDropsChangedListener({}); }

void dlg_trackerDrop::Tick(int64_t elapsedUs)
{
    const GameState *state = GameState::Current();
    if (!isVisible() || !state || !state->settings.lootTrackerCounter || elapsedUs <= 0)
        return;
    tickElapsed += std::uint64_t(elapsedUs);
    if (tickElapsed < kTickUs)
        return;
    tickElapsed = 0;
    RequestRepaint();
}

void dlg_trackerDrop::UpdateShowZeroButton()
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    pb_show_zero->setIcon(Skin::Icon(state->settings.lootTrackerShowZero ? kShowZeroImage : kHideZeroImage));
    pb_show_zero->setIconSize(QSize(17, 17));
    pb_show_zero->setToolTip(PlainToolTip(state->GetText(kShowZeroTip)));
}

void dlg_trackerDrop::on_pb_show_zero_clicked(bool checked)
{
    if (GameState *state = GameState::Current())
        state->settings.lootTrackerShowZero = checked;
    UpdateShowZeroButton();
    RequestRepaint();
}

void dlg_trackerDrop::on_pb_clear_amount_clicked() { ItemTypeDatabase::Instance().ClearTrackedDropCounts(); }
