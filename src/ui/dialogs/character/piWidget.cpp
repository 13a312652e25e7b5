/*
 * Paints the rows of a character information list: a caption with a plain value, a percentage, a
 * pair of values, a stamina bar, a countdown or a set of emblems, besides title rows and a button
 * with its own tooltip. The base class keeps the caption's text id and the row height, and the
 * subclasses draw the rest in their paintEvent. Most rows show what they were constructed with,
 * while stamina and emblems are read from the player session at each paint. Custom tooltips are
 * sent to the window host.
 */
#include "ui/dialogs/character/piWidget.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/character/CharacterWindowParts.h"
#include "ui/widgets/OutlinedText.h"
#include "ui/widgets/Skin.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTimer>

namespace {

const QColor kCaption(228, 202, 187);
const QColor kValue(255, 255, 255);
const QColor kGain(30, 250, 30);
const QColor kLoss(250, 30, 30);
const QColor kFill(61, 158, 25);

constexpr int kBarImage = 163;
constexpr int kBarLeft = 148;
constexpr int kBarRight = 149;
constexpr std::uint32_t kValueTooltipText = 2950;
constexpr int kTooltipOwner = 1;
constexpr int kEmblemSize = 15;

// Checked first by each paintEvent here: without a window host and a game state a row stays blank.
bool CanPaint() { return GameWindowHost::Current() && GameState::Current(); }

void Prepare(QPainter &p)
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setFont(Skin::AppFont(QFont::Normal, 8));
}

// A bar of width x 5: the fill, the stretched middle and the two ends.
QImage Bar(int width, int fill, const QColor &colour)
{
    // At least 1 wide, because an image of no width is null and cannot be painted on. New image
    // memory is not initialised, hence the transparent fill that follows.
    QImage bar(std::max(width, 1), 5, QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    QPainter p(&bar);
    // The fill goes in first so that the frame is drawn over it. It starts at 1,1 and is 3 high,
    // leaving one pixel above and below; 0 or less draws none.
    if (fill > 0)
        p.fillRect(QRect(1, 1, fill, 3), colour);
    // The middle leaves 2 pixels at each side, where the two end pieces go.
    Skin::DrawStretched(p, QRect(2, 0, width - 4, 5), kBarImage);
    Skin::DrawAt(p, QPoint(0, 0), kBarLeft);
    Skin::DrawAt(p, QPoint(width - 2, 0), kBarRight);
    return bar;
}

// The event is cast without a check, so callers must have seen that its type is ToolTip.
void ShowTooltip(const QEvent *e, const QString &text)
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowTextTooltip(static_cast<const QHelpEvent *>(e)->globalPos(), kTooltipOwner, text);
}

} // namespace

using CharacterWindowParts::Text;

// ---------------------------------------------------------------- piWidget

piWidget::piWidget(std::uint32_t captionId, int rowHeight) : captionId(captionId), rowHeight(rowHeight) {}

// Looks the text up at each call. Subclasses with a Text of their own, which hides the shared
// function, still get their caption through this.
QString piWidget::Caption() const { return Text(captionId); }

// Also prepares the painter and leaves the value colour as its pen; callers draw their values
// straight afterwards and rely on that.
void piWidget::PaintCaption(QPainter &p) const
{
    Prepare(p);
    p.setPen(kCaption);
    p.drawText(QRect(5, 0, 200, height()), Qt::AlignLeft | Qt::AlignVCenter, Caption());
    p.setPen(kValue);
}

// ---------------------------------------------------------------- piWidgetInfo

piWidgetInfo::piWidgetInfo(std::uint32_t captionId, const QString &value, int extra)
    : piWidget(captionId, 20), value(value), extra(extra)
{
}

piWidgetInfo::piWidgetInfo(std::uint32_t captionId, int value, int extra)
    : piWidgetInfo(captionId, QString::number(value), extra)
{
}

// Takes effect on screen with the repaint that update() schedules.
void piWidgetInfo::SetValue(const QString &text, int extraNumber)
{
    value = text;
    extra = extraNumber;
    update();
}

void piWidgetInfo::paintEvent(QPaintEvent *)
{
    if (!CanPaint())
        return;
    QPainter p(this);
    PaintCaption(p);
    // Ends 30 pixels before the right edge, and the gain or loss starts 25 before it. In a row 300
    // wide the value ends at 270 and the extra begins at 275.
    p.drawText(QRect(170, 0, width() - 200, height()), Qt::AlignRight | Qt::AlignVCenter, value);
    if (extra == 0)
        return;
    const bool gain = extra > 0;
    p.setPen(gain ? kGain : kLoss);
    // Widened before the sign is turned, since the lowest int has no positive counterpart in 32
    // bits. An extra of -5 is drawn as "-5" in the loss colour.
    const qint64 size = gain ? qint64(extra) : -qint64(extra);
    p.drawText(QRect(width() - 25, 0, 30, height()), Qt::AlignLeft | Qt::AlignVCenter,
               QLatin1String(gain ? "+" : "-") + QString::number(size));
}

// The row owns child and takes it along; a null child is fine.
piWidgetInfoBtn::~piWidgetInfoBtn() { delete child; }

// ---------------------------------------------------------------- piWidgetPerc

piWidgetPerc::piWidgetPerc(std::uint32_t captionId, std::uint32_t valueLow, std::uint32_t valueHigh,
                           std::uint8_t percent, std::uint16_t level, std::uint16_t bonus)
    : piWidget(captionId, 34), value(std::uint64_t(valueHigh) << 32 | valueLow), percent(percent), level(level),
      bonus(bonus)
{
}

// Made for a bar 4 narrower than the row, leaving one pixel free at each end. At width 300 the bar
// is 296: 100 percent fills 294 pixels and 50 percent 147. Fractions are dropped, and a percent
// above 100 is not capped.
int piWidgetPerc::FillWidth(std::uint8_t percent, int width) { return int(percent) * (width - 6) / 100; }

QString piWidgetPerc::TooltipText() const
{
    // The number is the full 64-bit value joined from the two halves given to the constructor.
    return Caption() + QStringLiteral(" : ") + Text(kValueTooltipText).replace(QLatin1String("%1"), QString::number(value));
}

void piWidgetPerc::paintEvent(QPaintEvent *)
{
    if (!CanPaint())
        return;
    QPainter p(this);
    Prepare(p);
    const int w = width();
    const int h = height();
    DrawOutlinedText(p, QRect(5, 5, 200, h), Qt::AlignLeft, 8, kCaption, Caption());
    DrawOutlinedText(p, QRect(200, 5, w - 230, h), Qt::AlignRight, 8, kValue, QString::number(level));
    if (bonus != 0)
        DrawOutlinedText(p, QRect(w - 25, 5, 30, h), Qt::AlignLeft, 8, kGain,
                                       QLatin1Char('+') + QString::number(bonus));
    p.drawImage(QPoint(2, 20), Bar(w - 4, FillWidth(percent, w), kFill));
    // Drawn after the bar so that the percentage stands on top of it.
    DrawOutlinedText(p, QRect(0, 15, w, h), Qt::AlignHCenter, 8, kCaption,
                                   QString::number(percent) + QLatin1Char('%'));
}

// A tooltip request is answered here and goes no further; other events take the normal way.
bool piWidgetPerc::event(QEvent *e)
{
    if (e->type() != QEvent::ToolTip)
        return piWidget::event(e);
    ShowTooltip(e, TooltipText());
    return true;
}

// ---------------------------------------------------------------- piWidgetTittle

piWidgetTittle::piWidgetTittle(std::uint32_t captionId) : piWidget(captionId, 38) {}

void piWidgetTittle::paintEvent(QPaintEvent *)
{
    if (!CanPaint())
        return;
    QPainter p(this);
    Prepare(p);
    DrawOutlinedText(p, QRect(15, 0, 275, height()), Qt::AlignLeft | Qt::AlignVCenter, 11, kValue,
                                   Caption());
}

// ---------------------------------------------------------------- piWidgetTable2

piWidgetTable2::piWidgetTable2(std::uint32_t captionId, const QString &first, const QString &second)
    : piWidget(captionId, 20), first(first), second(second)
{
}

void piWidgetTable2::paintEvent(QPaintEvent *)
{
    if (!CanPaint())
        return;
    QPainter p(this);
    PaintCaption(p);
    // The columns are fixed, with right edges at 210 and 270 whatever the row's width, so the
    // values of several such rows line up.
    p.drawText(QRect(160, 0, 50, height()), Qt::AlignRight | Qt::AlignVCenter, first);
    p.drawText(QRect(220, 0, 50, height()), Qt::AlignRight | Qt::AlignVCenter, second);
}

// ---------------------------------------------------------------- piWidgetStamina

piWidgetStamina::piWidgetStamina(std::uint32_t captionId) : piWidget(captionId, 20) {}

// Splits by 60 and pads both parts to two digits: 1505 gives "25:05".
QString piWidgetStamina::Text(std::uint16_t stamina)
{
    return QStringLiteral("%1:%2").arg(stamina / 60, 2, 10, QLatin1Char('0')).arg(stamina % 60, 2, 10, QLatin1Char('0'));
}

// 3480 and above, "58:00" in the text, has the normal fill, 600 to 3479 is orange, and below 600
// is red.
QColor piWidgetStamina::FillColour(std::uint16_t stamina)
{
    if (stamina >= 3480)
        return kFill;
    if (stamina < 600)
        return QColor(230, 50, 50);
    return QColor(192, 96, 0);
}

// The factor is 138 / 3600: 3600 fills 138 pixels, the inside of the 140 wide bar, and 1800 fills
// 69. Larger values are not capped here; the bar's image cuts off what runs past it.
int piWidgetStamina::FillWidth(std::uint16_t stamina) { return int(float(stamina) * 0.038333334f); }

void piWidgetStamina::paintEvent(QPaintEvent *)
{
    if (!CanPaint())
        return;
    // Read at each paint, so a new value shows with the next repaint.
    const std::uint16_t stamina = PlayerSession::Instance().stamina;
    QPainter p(this);
    PaintCaption(p);
    p.drawText(QRect(170, 0, width() - 200, height()), Qt::AlignRight | Qt::AlignVCenter, Text(stamina));
    p.drawImage(QPoint(92, 9), Bar(140, FillWidth(stamina), FillColour(stamina)));
}

// ---------------------------------------------------------------- piWidgetTimer

piWidgetTimer::piWidgetTimer(std::uint32_t captionId, std::uint64_t endMs)
    : piWidget(captionId, 20), endMs(endMs), timer(new QTimer(this))
{
    // The timer only asks for a repaint each second. The remaining time is worked out from the
    // clock while painting, so late ticks add no error. As a child of the row, the timer ends with
    // it.
    connect(timer, &QTimer::timeout, this, &piWidgetTimer::slot_timer_timeout);
    timer->start(1000);
}

QString piWidgetTimer::Text(std::uint64_t endMs, std::int64_t nowMs)
{
    // No end, an end already reached or a negative clock gives a dash. The sign is tested before
    // the cast, which would turn a negative time into a huge one.
    if (endMs == 0 || nowMs < 0 || endMs <= std::uint64_t(nowMs))
        return QStringLiteral("-");
    // Whole seconds, rounded down, so the last second before the dash reads "00:00:00". With 93784
    // seconds left, one day is split off and 7384 remain: "1d 02:03:04".
    std::uint64_t r = (endMs - std::uint64_t(nowMs)) / 1000;
    QString text;
    constexpr std::uint64_t kDay = 86400;
    if (r >= kDay) {
        text = QStringLiteral("%1d ").arg(r / kDay);
        r %= kDay;
    }
    const auto two = [](std::uint64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return text + two(r / 3600) + QLatin1Char(':') + two(r / 60 % 60) + QLatin1Char(':') + two(r % 60);
}

QString piWidgetTimer::Text() const { return Text(endMs, Clock::NowMs()); }

void piWidgetTimer::paintEvent(QPaintEvent *)
{
    if (!CanPaint())
        return;
    QPainter p(this);
    PaintCaption(p);
    p.drawText(QRect(200, 0, width() - 230, height()), Qt::AlignRight | Qt::AlignVCenter, Text());
}

void piWidgetTimer::slot_timer_timeout() { update(); }

// ---------------------------------------------------------------- piWidgetEmblems

piWidgetEmblems::piWidgetEmblems(std::uint32_t captionId) : piWidget(captionId, 20) {}

std::uint32_t piWidgetEmblems::Bit(int slot) { return 1u << slot; }

// Slot 5 lies outside the run of the others: slots 0 to 4 use 828 to 832. TooltipTextId makes the
// same exception.
int piWidgetEmblems::Image(int slot) { return slot == 5 ? 1172 : 828 + slot; }

std::uint32_t piWidgetEmblems::TooltipTextId(int slot) { return slot == 5 ? 5458 : 2807 + std::uint32_t(slot); }

// Must use the same places as paintEvent. Slot 2, for example, covers x 215 to 229 and y 2 to 16.
// The 5 pixels between emblems and slots whose flag is not set give -1.
int piWidgetEmblems::SlotAt(const QPoint &at, std::uint32_t flags)
{
    for (int slot = 0; slot < kSlots; ++slot)
        if ((flags & Bit(slot)) && QRect(175 + 20 * slot, 2, kEmblemSize, kEmblemSize).contains(at))
            return slot;
    return -1;
}

void piWidgetEmblems::paintEvent(QPaintEvent *)
{
    if (!CanPaint())
        return;
    const std::uint32_t flags = PlayerSession::Instance().emblemFlags;
    QPainter p(this);
    PaintCaption(p);
    // Each slot keeps its place, so an unset one leaves a gap and the others do not move up.
    for (int slot = 0; slot < kSlots; ++slot)
        if (flags & Bit(slot))
            Skin::DrawAt(p, QPoint(175 + 20 * slot, 2), Image(slot));
}

bool piWidgetEmblems::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip && CanPaint()) {
        const int slot = SlotAt(static_cast<QHelpEvent *>(e)->pos(), PlayerSession::Instance().emblemFlags);
        if (slot >= 0) {
            ShowTooltip(e, Text(TooltipTextId(slot)));
            return true;
        }
    }
    // A tooltip request that hits no emblem ends up here as well, with all other events.
    return piWidget::event(e);
}

// ---------------------------------------------------------------- piQPushButton

piQPushButton::piQPushButton(const QString &caption, const QString &tooltipText)
    : QPushButton(caption), tooltipText(tooltipText)
{
}

// Unlike in the rows above, the tooltip event still goes on to QPushButton after the text is
// shown.
bool piQPushButton::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip)
        ShowTooltip(e, tooltipText);
    return QPushButton::event(e);
}
