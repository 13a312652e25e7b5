/*
 * Shows a number drawn as a noisy picture above ten digit buttons in shuffled places, and sends
 * the digit the player picks. Start sets the countdown, draws the number and deals the digits;
 * RestartCountdown renews the time alone. UpdateCountdown compares the steady clock with the
 * deadline and reports the seconds left, but takes no action at zero: that is up to its caller.
 * Both closing buttons run SubmitAnswer, so closing without a pick still sends an answer,
 * kNoAnswer.
 */
#include "ui/dialogs/login/dlg_check_human.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kSevenImage = 1102;
constexpr int kPictureWidth = 191;
constexpr int kPictureHeight = 35;
constexpr int kNumberSize = 50;

const char *const kNumberButtonStyle =
    "QPushButton { background-color: rgba(0, 0, 0, 150); color: rgb(255, 255, 255); border: none; }\n"
    "QPushButton:checked { background-color: rgb(230, 230, 230); color: rgb(0, 0, 0); }";

// The window's own generator, seeded once from the system's random device.
std::mt19937 &Engine()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// Both ends can come out: Uniform(0, 4) reaches the fifth pen style. lo must not exceed hi.
int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Engine()); }

// The polar method: a normal value of mean 0 and deviation 1.
double StandardNormal()
{
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (;;) {
        const double u = unit(Engine());
        const double v = unit(Engine());
        const double s = u * u + v * v;
        // Keeps points inside the unit circle, about 79 in 100. At 0 the division below would
        // fail, and above 1 the root would be taken of a negative number.
        if (s > 0.0 && s < 1.0)
            return u * std::sqrt(-2.0 * std::log(s) / s);
    }
}

QFont BoldAppFont(int pointSize)
{
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPointSize(pointSize);
    return f;
}

} // namespace

dlg_check_human::dlg_check_human(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    // Without a game state the texts set in SetupForm stay.
    if (const GameState *state = GameState::Current()) {
        lbl_title->setText(state->GetText(3252));
        pb_close_2->setText(state->GetText(2106));
    }
    // The digit buttons have no slot here; their state is read when the answer is sent.
    QMetaObject::connectSlotsByName(this);
}

dlg_check_human::~dlg_check_human() = default;

void dlg_check_human::SetupForm()
{
    setObjectName(QStringLiteral("dlg_check_human"));
    resize(210, 229);
    // Made in the form's order; the list keeps the name order.
    const struct { int index; int x; int y; } placed[] = {
        {0, 10, 114}, {1, 50, 114}, {2, 90, 114}, {3, 130, 114}, {4, 170, 114},
        {5, 10, 154}, {6, 50, 154}, {8, 130, 154}, {7, 90, 154}, {9, 170, 154},
    };
    for (const auto &at : placed) {
        auto *button = new QPushButton(this);
        // Numbered from one and padded to two places: index 0 is pbt_01, index 9 is pbt_10.
        button->setObjectName(QStringLiteral("pbt_%1").arg(at.index + 1, 2, 10, QLatin1Char('0')));
        button->setGeometry(at.x, at.y, 32, 32);
        button->setCheckable(true);
        // Picking one digit releases the one picked before, so Answer finds one checked button at
        // most.
        button->setAutoExclusive(true);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QLatin1String(kNumberButtonStyle));
        // Stored by index rather than by order of making, so the list runs along the upper row and
        // then the lower.
        buttons[std::size_t(at.index)] = button;
    }
    pb_close_2 = FormParts::GreyButton(this, "pb_close_2", QRect(110, 194, 90, 25), QStringLiteral("Fechar"));
    // The check opens with the keyboard: a Return or a blank meant for the
    // chat would answer it.
    pb_close_2->setAutoDefault(false);
    pb_close_2->setFocusPolicy(Qt::NoFocus);
    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(0, 0, 210, 22);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(194, 7, 11, 11));
    QFont bold = pb_close->font();
    bold.setBold(true);
    pb_close->setFont(bold);
    lbl_title = FormParts::Label(this, "lbl_title", QRect(0, 4, 210, 15), QStringLiteral("color: rgb(230, 230, 230);"),
                                 true);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(QStringLiteral("Validação"));
    pb_move = FormParts::Mover(this, "pb_move", QRect(1, 2, 210, 20), this);
    // The move strip spans the title row; the close button stays clickable on it.
    pb_close->raise();
    label = FormParts::Label(this, "label", QRect(11, 50, 191, 21), QStringLiteral("color: rgb(255, 255, 255);"), false);
    label->setFont(BoldAppFont(8));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(QStringLiteral("Selecione o numero "));
    lbl_time = FormParts::Label(this, "lbl_time", QRect(10, 30, 191, 21), QStringLiteral("color: rgb(255, 255, 255);"),
                                true);
    lbl_time->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    lbl_time->setText(QStringLiteral("00:00:00"));
    lbl_number = new QLabel(this);
    lbl_number->setObjectName(QStringLiteral("lbl_number"));
    lbl_number->setGeometry(10, 70, 191, 35);
    lbl_number->setAlignment(Qt::AlignCenter);
    lbl_number->setWordWrap(true);
}

int dlg_check_human::RandomNormalInt(int lo, int hi)
{
    if (lo == hi)
        return lo;
    // Centred on one half; what lies beyond two deviations is pulled to the ends, so v stays
    // within 0 and 1.
    const double v = std::clamp(0.5 + 0.25 * StandardNormal(), 0.0, 1.0);
    // The cast drops the fraction. For 3 and 5, v below 0.5 gives 3, from 0.5 up to 1 gives 4, and
    // only a v of exactly 1 gives 5, about 2 times in 100.
    return std::min(lo, hi) + int(v * double(hi - lo));
}

// Parts that are zero are left out, except the seconds: 90061 gives "1d 1h 1m 1s", 3605 gives "1h
// 5s", 86400 gives "1d 0s" and 0 gives "0s".
QString dlg_check_human::FormatDuration(std::uint32_t seconds)
{
    const std::uint32_t days = seconds / 86400;
    const std::uint32_t hours = seconds % 86400 / 3600;
    const std::uint32_t minutes = seconds % 3600 / 60;
    const std::uint32_t secs = seconds % 60;
    QString text;
    if (days != 0)
        text += QStringLiteral("%1d").arg(days);
    if (hours != 0)
        text += QStringLiteral(" %1h").arg(hours);
    if (minutes != 0)
        text += QStringLiteral(" %1m").arg(minutes);
    text += QStringLiteral(" %1s").arg(secs);
    // Takes off the leading blank that is left when there are no days.
    return text.trimmed();
}

void dlg_check_human::Start(std::uint16_t checkNumber, std::uint32_t limitMs)
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    RestartCountdown(limitMs);
    // Must be set before DrawNumber, which reads it.
    number = checkNumber;
    label->setText(state->GetText(3253));
    lbl_number->setPixmap(QPixmap::fromImage(DrawNumber()));

    // Each digit is dealt once: a dealt one leaves the list, so the next draw picks among nine,
    // then eight. There must be at least as many digits as buttons.
    std::vector<int> digits = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (QPushButton *button : buttons) {
        const auto at = digits.begin() + Uniform(0, int(digits.size()) - 1);
        button->setFont(BoldAppFont(12));
        button->setText(QString::number(*at));
        // Ends the life of the iterator, so the text is taken from it first.
        digits.erase(at);
    }
}

QImage dlg_check_human::DrawNumber() const
{
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&picture);
    // A new QImage holds undefined pixels. Source mode overwrites them instead of blending with
    // them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(picture.rect(), Qt::white);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing, false);

    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
    for (int lines = RandomNormalInt(3, 5); lines > 0; --lines) {
        p.setPen(QPen(QBrush(QColor(100, 100, 100)), 1.0, styles[Uniform(0, 4)], Qt::SquareCap, Qt::BevelJoin));
        p.drawLine(QPointF(0, Uniform(0, kPictureHeight)), QPointF(191.0, Uniform(0, kPictureHeight)));
    }
    for (int dots = RandomNormalInt(200, 400); dots > 0; --dots) {
        p.setPen(QColor(Uniform(50, 250), Uniform(50, 250), Uniform(50, 250)));
        // Uniform can give 191 or 35, one past the last column or row; the painter clips such a
        // point.
        p.drawPoint(Uniform(0, kPictureWidth), Uniform(0, kPictureHeight));
    }

    QImage digit(kNumberSize, kNumberSize, QImage::Format_ARGB32_Premultiplied);
    // Clear all around the digit, so the lines and dots stay visible beside it.
    digit.fill(Qt::transparent);
    {
        // The block ends this painter before the digit is drawn into the picture.
        QPainter d(&digit);
        d.setRenderHint(QPainter::Antialiasing);
        d.setFont(BoldAppFont(16));
        d.setPen(Qt::black);
        const QPointF centre = QRectF(digit.rect()).center();
        // Moves the origin to the centre (25, 25), turns by -20 to 20 degrees and moves back;
        // without the moves the digit would swing around the corner.
        d.translate(centre);
        d.rotate(20 - Uniform(0, 40));
        d.translate(-centre);
        if (number == 7)
            Skin::DrawAt(d, QPoint(10, 5), kSevenImage);
        else
            d.drawText(QPointF(10.0, 20.0), QString::number(number));
    }
    // The left edge falls between 20 and 140, so the 50 wide image ends at 190 at the furthest,
    // within the picture's 191.
    p.drawImage(20 + Uniform(0, 120), 10, digit);
    return picture;
}

void dlg_check_human::RestartCountdown(std::uint32_t ms)
{
    // Added in 64 bits, so a large limit does not wrap.
    deadline = std::uint64_t(Clock::SteadyMs()) + ms;
    // No remaining time is negative, so the next update always writes the label, even when the
    // seconds are the same as before.
    lastShownSeconds = -1;
    UpdateCountdown();
}

std::int64_t dlg_check_human::UpdateCountdown()
{
    // Whole seconds, rounded down: with 1999 ms left it gives 1, with 999 ms already 0. Past the
    // deadline it stays at 0.
    const std::int64_t remaining = std::max<std::int64_t>((std::int64_t(deadline) - Clock::SteadyMs()) / 1000, 0);
    // Frequent calls touch the label only when the second changes.
    if (remaining != lastShownSeconds) {
        lastShownSeconds = remaining;
        lbl_time->setText(FormatDuration(std::uint32_t(std::min<std::int64_t>(remaining, UINT32_MAX))));
    }
    return remaining;
}

QString dlg_check_human::TimeText() const { return lbl_time->text(); }

int dlg_check_human::Answer() const
{
    for (const QPushButton *button : buttons)
        if (button->isChecked())
            return button->text().toInt();
    return kNoAnswer;
}

void dlg_check_human::SubmitAnswer()
{
    GameConnection::Instance().SendHumanCheckAnswer(std::uint16_t(Answer()));
    accept();
}

void dlg_check_human::on_pb_close_clicked() { SubmitAnswer(); }

void dlg_check_human::on_pb_close_2_clicked() { SubmitAnswer(); }

void dlg_check_human::paintEvent(QPaintEvent *e)
{
    {
        // This painter must be finished before the base class paints, as a widget takes one
        // painter at a time.
        QPainter p(this);
        FormParts::PaintSheet(p, size(), QColor(0, 0, 0, 153));
    }
    QDialog::paintEvent(e);
}
