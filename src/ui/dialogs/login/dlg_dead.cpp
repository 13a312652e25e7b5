/*
 * Shows the death window, counts down to an automatic choice and sends the choice made to the
 * server. Show stores the text and an absolute deadline; UpdateCountdown, run once from there and
 * then by repeated outside calls, measures the time left and redraws message, revive button and
 * bar when the whole second changes. The three buttons and the timeout go through Close before
 * they use the connection. Whether deathText is empty decides both the wording and whether
 * reviving is enabled.
 */
#include "ui/dialogs/login/dlg_dead.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kBackgroundImage = 191;
constexpr int kBarFrameImage = 193;
constexpr int kBarFillImage = 194;
const char *const kWhite = "color: rgb(255, 255, 255);";

QString TwoDigits(std::int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

dlg_dead::dlg_dead(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    if (const GameState *state = GameState::Current()) {
        lbl_dead->setText(state->GetText(255));
        lbl_text1->setText(state->GetText(258));
        pb_return->setText(state->GetText(256));
        pb_revive->setText(state->GetText(257));
        pb_logout->setText(state->GetText(196));
    }
    // Ties on_pb_return_clicked and its siblings to the children by object name, so it must follow
    // SetupForm, and a button and its slot have to be renamed together.
    QMetaObject::connectSlotsByName(this);
}

dlg_dead::~dlg_dead() = default;

void dlg_dead::SetupForm()
{
    setObjectName(QStringLiteral("dlg_dead"));
    resize(575, 192);
    const QString white = QLatin1String(kWhite);
    lbl_dead = FormParts::Label(this, "lbl_dead", QRect(0, 9, 575, 24), white, false);
    QFont big = lbl_dead->font();
    big.setPointSize(15);
    lbl_dead->setFont(big);
    lbl_dead->setAlignment(Qt::AlignCenter);
    lbl_text1 = FormParts::Label(this, "lbl_text1", QRect(0, 42, 575, 16), white, false);
    lbl_text1->setAlignment(Qt::AlignCenter);
    lbl_text1->setWordWrap(true);
    lbl_text2 = FormParts::Label(this, "lbl_text2", QRect(0, 64, 575, 16), white, false);
    // The message is built here; the server's part in it is escaped.
    lbl_text2->setTextFormat(Qt::RichText);
    lbl_text2->setAlignment(Qt::AlignCenter);
    lbl_text2->setWordWrap(true);
    // Covers the whole window. Children made later stack above it, so the buttons below still get
    // their clicks; made after them, it would lie on top.
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 575, 192), this);
    lbl_bar = new QLabel(this);
    lbl_bar->setObjectName(QStringLiteral("lbl_bar"));
    lbl_bar->setGeometry(42, 101, kBarWidth, 10);
    lbl_bar->setFixedSize(kBarWidth, 10);
    // The struct holds references to the member pointers, so assigning b.button in the loop sets
    // pb_return, pb_revive and pb_logout themselves.
    const struct { GameBtn *&button; const char *name; int x; } buttons[] = {
        {pb_return, "pb_return", 54}, {pb_revive, "pb_revive", 229}, {pb_logout, "pb_logout", 404}};
    for (const auto &b : buttons) {
        b.button = FormParts::GreyButton(this, b.name, QRect(b.x, 127, 116, 41), QString());
        b.button->setFixedSize(116, 41);
        // A death choice is a click: Return, once a click gave the window
        // the keyboard, would take the first button, and Space, the attack
        // key a player fighting on as he dies still presses, the button
        // holding the keyboard.
        b.button->setAutoDefault(false);
        b.button->setFocusPolicy(Qt::NoFocus);
    }
}

int dlg_dead::BarWidth(std::int64_t remainingMs)
{
    // Multiplying first keeps the fraction: 450000 ms gives 450000 * 491 / 900000 = 245, where
    // dividing first would give 0 below 15 minutes. 1000000 ms gives 545, which the clamp cuts to
    // 491.
    const std::int64_t width = remainingMs * kBarWidth / kFullBarMs;
    return int(std::clamp<std::int64_t>(width, 0, kBarWidth));
}

void dlg_dead::Show(std::uint32_t countdownMs, const QString &text)
{
    deathText = text;
    // An end time rather than a counter: late or skipped updates cannot make the countdown drift.
    deadline = std::uint64_t(Clock::SteadyMs()) + countdownMs;
    // No second shown is ever -1, so the update that follows draws even if its second equals the
    // last one drawn.
    lastShownSecond = -1;
    UpdateCountdown();
    // A countdown that was over at once has closed the window already.
    if (closed)
        return;
    if (const GameWindowHost *host = GameWindowHost::Current()) {
        const QWidget *main = host->MainWidget();
        const QPoint origin = main->mapToGlobal(QPoint(0, 0));
        move(origin.x() + (main->width() - width()) / 2, origin.y() + 75);
    }
    update();
    show();
}

void dlg_dead::SetText(const QString &text)
{
    deathText = text;
    lastShownSecond = -1;
    update();
}

QString dlg_dead::MessageText() const { return lbl_text2->text(); }

void dlg_dead::UpdateCountdown()
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    // A deadline already past gives a negative value, which the test below treats like 0.
    const std::int64_t remaining = std::int64_t(deadline) - Clock::SteadyMs();
    if (remaining <= 0) {
        Close();
        GameConnection::Instance().SendDeathChoiceA();
        return;
    }
    const std::int64_t seconds = remaining / 1000;
    if (seconds == lastShownSecond)
        return;
    lastShownSecond = seconds;
    // 125400 ms left are 125 whole seconds, shown as 02:05. Minutes are not split into hours, so
    // one hour reads 60:00, and during the last second the text is 00:00.
    const QString time = QStringLiteral("%1:%2").arg(TwoDigits(seconds / 60), TwoDigits(seconds % 60));
    QString message;
    if (deathText.isEmpty()) {
        pb_revive->setEnabled(false);
        message = QStringLiteral("%1 <font size=\"4\" color=\"#60A9E8\"><b>%2</b></font> %3 %4")
                      .arg(state->GetText(259).toHtmlEscaped(), time, state->GetText(260).toHtmlEscaped(),
                           state->GetText(261).toHtmlEscaped());
    } else {
        pb_revive->setEnabled(true);
        // The four values go into one arg call, which fills the places in a single pass; a %2
        // inside the server's text is therefore left as it is.
        message = QStringLiteral("<font size=\"4\" color=\"#60A9E8\"><b>%1</b></font> %2 "
                                 "<font size=\"4\" color=\"#60A9E8\"><b>%3</b></font> %4")
                      .arg(deathText.toHtmlEscaped(), state->GetText(262).toHtmlEscaped(), time,
                           state->GetText(263).toHtmlEscaped());
    }
    lbl_text2->setText(message);

    QImage bar(kBarWidth, 10, QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    {
        // The painter has to end before the image is turned into a pixmap, hence the block. The
        // fill is cropped on its right, not scaled, so the bar shrinks towards the left.
        QPainter p(&bar);
        Skin::DrawAt(p, QPoint(0, 0), kBarFrameImage);
        if (const QImage *fill = Skin::Image(kBarFillImage))
            p.drawImage(QPoint(0, 0), *fill, QRect(0, 0, BarWidth(remaining), fill->height()));
    }
    lbl_bar->setPixmap(QPixmap::fromImage(bar));
    update();
}

void dlg_dead::Close()
{
    // Tells Show that the countdown ended inside its own first update, so that it does not show
    // the window again.
    closed = true;
    CloseGameWindow(this, WindowId::Dead);
}

void dlg_dead::on_pb_return_clicked()
{
    Close();
    GameConnection::Instance().SendDeathChoiceA();
}

void dlg_dead::on_pb_revive_clicked()
{
    Close();
    GameConnection::Instance().SendDeathChoiceB();
}

void dlg_dead::on_pb_logout_clicked()
{
    // Fetched before Close, so that nothing after it needs this window.
    GameWindowHost *main = GameWindowHost::Current();
    Close();
    // Leaving the game leaves the world: going offline does not touch the
    // connection, which would otherwise live on behind the login window.
    GameConnection::Instance().Disconnect();
    if (main)
        main->GoOffline();
}

void dlg_dead::paintEvent(QPaintEvent *e)
{
    {
        // Ends before the base class paints, as a widget takes one active painter at a time.
        QPainter p(this);
        Skin::DrawAt(p, QPoint(0, 0), kBackgroundImage);
    }
    QDialog::paintEvent(e);
}
