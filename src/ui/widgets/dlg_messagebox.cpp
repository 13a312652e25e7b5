#include "ui/widgets/dlg_messagebox.h"

#include "core/GameState.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>

dlg_messagebox *g_messageBox = nullptr;
dlg_messagebox::WindowTracker dlg_messagebox::tracker;

void dlg_messagebox::SetWindowTracker(WindowTracker t)
{
    tracker = std::move(t);
}

namespace {
constexpr int kFormWidth = 483;
constexpr int kFormHeight = 190;
constexpr int kPageImage = 509;

const char *const ButtonStyle =
    "QPushButton{ color: rgb(230, 230, 230); border: none; outline: none; "
    "background-color: rgb(90, 90, 90); margin: 0px; padding: 0px; }\n"
    "QPushButton:pressed{ background-color: rgb(60, 60, 60); }";
} // namespace

dlg_messagebox::dlg_messagebox(QWidget *parent) : QDialog(parent)
{
    qRegisterMetaType<MESSAGEBOX_BUTTON>("MESSAGEBOX_BUTTON");
    SetupForm();
    if (const GameState *state = GameState::Current()) {
        pb_cancel->setText(state->GetText(112));
        pb_yes->setText(state->GetText(192));
        pb_no->setText(state->GetText(193));
    }
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
}

dlg_messagebox::~dlg_messagebox()
{
    Unregister();
    if (g_messageBox == this)
        g_messageBox = nullptr;
}

void dlg_messagebox::SetupForm()
{
    setObjectName(QStringLiteral("dlg_messagebox"));
    resize(kFormWidth, kFormHeight);
    setWindowTitle(QStringLiteral("Form"));

    auto *vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(11);
    vertical->setContentsMargins(12, 9, 12, 9);

    auto makeLabel = [this](const char *name, int points) {
        auto *l = new StrokeLabel(this);
        l->setObjectName(QLatin1String(name));
        QFont f = l->font();
        f.setPointSize(points);
        f.setWeight(QFont::Bold);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
        l->setText(QStringLiteral("TextLabel"));
        return l;
    };
    lbl_title = makeLabel("lbl_title", 11);
    lbl_title->setMinimumHeight(20);
    lbl_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    vertical->addWidget(lbl_title);

    lbl_message = makeLabel("lbl_message", 9);
    lbl_message->setMinimumHeight(110);
    lbl_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_message->setWordWrap(true);
    vertical->addWidget(lbl_message);

    auto *horizontal = new QHBoxLayout();
    horizontal->setObjectName(QStringLiteral("horizontalLayout"));
    horizontal->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto makeButton = [this, horizontal](const char *name, const char *caption) {
        auto *b = new GameBtn(this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(90, 25);
        QFont f = b->font();
        f.setWeight(QFont::Bold);
        b->setFont(f);
        b->setStyleSheet(QLatin1String(ButtonStyle));
        b->setText(QLatin1String(caption));
        // Return answers the button holding the focus (event), never one
        // the framework made the box's default.
        b->setAutoDefault(false);
        horizontal->addWidget(b);
        return b;
    };
    pb_ok = makeButton("pb_ok", "OK");
    pb_cancel = makeButton("pb_cancel", "Cancel");
    pb_yes = makeButton("pb_yes", "Yes");
    pb_no = makeButton("pb_no", "No");
    vertical->addLayout(horizontal);

    QMetaObject::connectSlotsByName(this);
}

void dlg_messagebox::ShowMessage(const QString &title, const QString &text, int mask, int focus)
{
    if (!GameState::Current())
        return;
    lbl_title->setText(title);
    lbl_message->setText(text);
    const struct {
        GameBtn *button;
        MESSAGEBOX_BUTTON value;
    } buttons[] = {{pb_ok, MESSAGEBOX_BUTTON::OK},
                   {pb_cancel, MESSAGEBOX_BUTTON::CANCEL},
                   {pb_yes, MESSAGEBOX_BUTTON::YES},
                   {pb_no, MESSAGEBOX_BUTTON::NO}};
    bool focused = false;
    for (const auto &b : buttons) {
        const int v = int(b.value);
        b.button->setVisible((mask & v) != 0);
        if (focus == v && (mask & v) != 0) {
            b.button->setFocus(Qt::OtherFocusReason);
            focused = true;
        }
    }
    // Focus 0 names no button: a question takes the keys itself, so neither
    // Return nor Space answers one the framework would have focused; a
    // notice, whose OK decides nothing, is closed by them as before.
    if (!focused) {
        if (mask == int(MESSAGEBOX_BUTTON::OK))
            pb_ok->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
    }
    FitToText();
    if (tracker)
        tracker(this, WindowId, true, true, false);
    show();
}

void dlg_messagebox::FitToText()
{
    // A long text (a server's notice) makes the box as tall as its lines
    // need at the box's own width, as far as the screen allows, so no line
    // is cut off; a short one gives the box its own height back.
    QLayout *form = layout();
    const int least = std::max(kFormHeight, form->totalMinimumSize().height());
    int height = std::max(least, form->hasHeightForWidth() ? form->totalHeightForWidth(kFormWidth) : 0);
    if (const QScreen *shownOn = screen())
        height = std::min(height, std::max(least, shownOn->availableGeometry().height()));
    stretchPage = height > least;
    resize(kFormWidth, height);
}

void dlg_messagebox::DisconnectAll()
{
    StopFollowingAsker();
    disconnect(this, &dlg_messagebox::signal_close, nullptr, nullptr);
    disconnect(this, &dlg_messagebox::signal_takenAway, nullptr, nullptr);
}

void dlg_messagebox::FollowAsker(const QObject *asker)
{
    StopFollowingAsker();
    if (asker)
        m_askerGone = connect(asker, &QObject::destroyed, this, &dlg_messagebox::AskerGone);
}

void dlg_messagebox::StopFollowingAsker()
{
    disconnect(m_askerGone);
    m_askerGone = QMetaObject::Connection();
}

void dlg_messagebox::AskerGone()
{
    m_askerGone = QMetaObject::Connection();
    if (!isVisible())
        return;
    // Its answer would reach nobody, and the question names a thing the
    // player can no longer see.
    DisconnectAll();
    hide();
}

void dlg_messagebox::TakeOver()
{
    emit signal_takenAway();
    DisconnectAll();
}

void dlg_messagebox::Notify(const QString &title, const QString &text, int mask, int focus)
{
    if (!g_messageBox)
        return;
    g_messageBox->TakeOver();
    g_messageBox->ShowMessage(title, text, mask, focus);
}

void dlg_messagebox::Release()
{
    if (g_messageBox)
        g_messageBox->DisconnectAll();
}

void dlg_messagebox::Answer(MESSAGEBOX_BUTTON value)
{
    if (!GameState::Current())
        return;
    Unregister();
    hide();
    emit signal_close(value);
}

void dlg_messagebox::Unregister()
{
    if (tracker)
        tracker(this, WindowId, false, false, true);
}

void dlg_messagebox::on_pb_ok_clicked() { Answer(MESSAGEBOX_BUTTON::OK); }
void dlg_messagebox::on_pb_cancel_clicked() { Answer(MESSAGEBOX_BUTTON::CANCEL); }
void dlg_messagebox::on_pb_yes_clicked() { Answer(MESSAGEBOX_BUTTON::YES); }
void dlg_messagebox::on_pb_no_clicked() { Answer(MESSAGEBOX_BUTTON::NO); }

bool dlg_messagebox::AnswerEscape()
{
    // the buttons ShowMessage chose, whether or not the box is on screen yet
    if (pb_no->isVisibleTo(this))
        on_pb_no_clicked();
    else if (pb_cancel->isVisibleTo(this))
        on_pb_cancel_clicked();
    else
        return false;
    return true;
}

bool dlg_messagebox::event(QEvent *e)
{
    if (FormParts::IsEscape(e)) {
        AnswerEscape();
        return true;
    }
    // The desktop closing the box (Alt+F4) is the player's Escape: a box
    // hidden unanswered would leave its asker waiting for good.
    if (e->type() == QEvent::Close && e->spontaneous()) {
        if (!AnswerEscape())
            e->ignore();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto *button = qobject_cast<GameBtn *>(focusWidget()); button && button->isVisible())
                button->click();
            return true;
        }
    }
    return QDialog::event(e);
}

void dlg_messagebox::paintEvent(QPaintEvent *e)
{
    {
        QPainter p(this);
        // Grown for a long text, the page grows with the box.
        if (stretchPage)
            Skin::DrawStretched(p, rect(), kPageImage);
        else
            Skin::DrawAt(p, QPoint(0, 0), kPageImage);
    }
    QDialog::paintEvent(e);
}

void dlg_messagebox::hideEvent(QHideEvent *e)
{
    Unregister();
    // Answered or put away: no question is left to take away, and the
    // next box must not tell it.
    disconnect(this, &dlg_messagebox::signal_takenAway, nullptr, nullptr);
    StopFollowingAsker();
    QDialog::hideEvent(e);
}
