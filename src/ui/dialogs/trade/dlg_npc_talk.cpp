/*
 * Fills the conversation window anew for each step the server sends. SetupForm builds the fixed
 * frame once, and SetConversation stores the step, builds a fresh content widget and swaps it into
 * the scroll area. Each answer line carries its number in its index, which on_answer_clicked
 * passes to the connection. The question and the answers come out of TextLine, so they wrap and
 * size alike. The close button and Escape both end in Close.
 */
#include "ui/dialogs/trade/dlg_npc_talk.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using FormParts::Pixmap;

namespace {

// Picture numbers for the window's background: the plain one, and the one used when
// FormParts::ShowNpc reports success.
constexpr int kPlainBackground = 563;
constexpr int kPortraitBackground = 379;
// Equals the scroll area's width of 450, so a line fills it exactly while no scroll bar is shown.
constexpr int kTextWidth = 450;

// The question gets its white by object name, so SetConversation must name that label
// questionLabel; the answers keep the blue.
const char *const kContentStyle =
    "QLabel { text-align: left; color: rgb(143,178,226); border: none; outline: none; margin: 0px; padding: 0px; }"
    "QLabel#questionLabel { color: rgb(255, 255, 255); }";

} // namespace

dlg_npc_talk::dlg_npc_talk(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

dlg_npc_talk::~dlg_npc_talk() = default;

void dlg_npc_talk::SetupForm()
{
    setObjectName(QStringLiteral("dlg_npc_talk"));
    setFixedSize(635, 440);

    lbl_fundo = new QLabel(this);
    lbl_fundo->setObjectName(QStringLiteral("lbl_fundo"));
    lbl_fundo->setGeometry(10, 0, 627, 461);
    lbl_fundo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_fundo->setPixmap(Pixmap(kPlainBackground));

    lbl_avatar = new QLabel(this);
    lbl_avatar->setObjectName(QStringLiteral("lbl_avatar"));
    lbl_avatar->setGeometry(0, 0, 139, 157);

    lbl_npc_name = new StrokeLabel(this);
    FormParts::StyleNameLabel(lbl_npc_name, QRect(170, 30, 441, 20));

    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setGeometry(170, 63, 450, 361);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The window lets the game keys through: an arrow or Page Down walks,
    // and with the keyboard the list would scroll away under the player as
    // well. The wheel and the scroll bar still scroll it.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scrollArea->viewport()->setAutoFillBackground(false);
    scrollArea->verticalScrollBar()->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));
    scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    scrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // A placeholder until the first SetConversation, which takes it out and puts a real step in
    // its place.
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 450, 361);
    scrollArea->setWidget(scrollAreaWidgetContents);
    // Has to follow setWidget, which turns the widget's background filling on; set earlier, the
    // content would cover the picture behind it.
    scrollAreaWidgetContents->setAutoFillBackground(false);

    pb_close = FormParts::CloseButton(this, "pb_close", QRect(612, 34, 11, 11));
    pb_move = FormParts::Mover(this, "pb_move", QRect(137, 30, 471, 21), this);

    lbl_fundo->lower();
    // Connects the on_<object>_<signal> slots by object name, so pb_close must exist by now. The
    // answers are connected in SetConversation instead.
    QMetaObject::connectSlotsByName(this);
}

// Makes one wrapped line. The width is fixed before SetTextFitHeight, because the height a wrapped
// text needs depends on it. Plain text format shows any tags in the text as they are written.
StrokeLabel *dlg_npc_talk::TextLine(QWidget *parent, const QString &text)
{
    auto *line = new StrokeLabel(parent);
    line->setTextFormat(Qt::PlainText);
    line->setFont(Skin::AppFont(QFont::Bold, 8));
    line->setAlignment(Qt::AlignJustify);
    line->setWordWrap(true);
    line->setFixedWidth(kTextWidth);
    line->SetTextFitHeight(text);
    return line;
}

void dlg_npc_talk::SetConversation(uint32_t creatureId, const QString &newQuestion, const QStringList &newAnswers)
{
    // Without a window host or a game state the call changes nothing, and the step shown before
    // stays.
    const GameState *state = GameState::Current();
    if (!GameWindowHost::Current() || !state)
        return;
    npcId = creatureId;
    question = newQuestion;
    answers = newAnswers;

    // Name, background and portrait are cleared first, so an NPC that ShowNpc cannot show does not
    // keep the look of the one before.
    lbl_npc_name->setText(QString());
    lbl_fundo->setPixmap(Pixmap(kPlainBackground));
    lbl_avatar->setPixmap(QPixmap());
    if (FormParts::ShowNpc(npcId, lbl_npc_name, lbl_avatar))
        lbl_fundo->setPixmap(Pixmap(kPortraitBackground));

    // The old step goes once control is back in the event loop: its answer
    // may be what is being clicked now.
    if (QWidget *old = scrollArea->takeWidget())
        old->deleteLater();

    // Has no parent yet; setWidget below hands it to the scroll area, which then owns it.
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    content->setStyleSheet(QLatin1String(kContentStyle));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // 12 answers are set 10 apart, 13 or more 5 apart.
    layout->setSpacing(answers.size() >= kDenseAnswers ? kDenseSpacing : kSpacing);

    StrokeLabel *questionLabel = TextLine(content, question);
    questionLabel->setObjectName(QStringLiteral("questionLabel"));
    layout->addWidget(questionLabel);
    layout->addSpacerItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));

    for (int i = 0; i < answers.size(); ++i) {
        // Takes off one trailing line break, which would add an empty line under the answer:
        // "Yes\n" becomes "Yes".
        QString text = answers.at(i);
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        StrokeLabel *answer = TextLine(content, text);
        answer->setObjectName(QStringLiteral("answer"));
        answer->hasHoverColor = true;
        answer->hoverColor = QColor(105, 131, 166);
        // Counted from 1, as the number is sent: the third answer has i = 2 and sends 3.
        answer->index = i + 1;
        connect(answer, &StrokeLabel::clicked, this, &dlg_npc_talk::on_answer_clicked);
        answer->installEventFilter(this);
        layout->addWidget(answer);
    }
    layout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    content->adjustSize();
    // A step taller than the area brings the scroll bar, which takes its
    // width from the lines: they wrap again within what it leaves, so no
    // word ends under the bar.
    if (content->height() > scrollArea->height()) {
        // With a scroll bar 12 wide, for instance, the lines would get 450 - 12 = 438.
        const int room = kTextWidth - scrollArea->verticalScrollBar()->sizeHint().width();
        // The question and the answers are all children of content, so this search reaches each of
        // them.
        for (StrokeLabel *line : content->findChildren<StrokeLabel *>()) {
            line->setFixedWidth(room);
            line->SetTextFitHeight(line->text());
        }
        content->adjustSize();
    }
    // setWidget deletes at once a widget that is still in place. The old step was taken out above,
    // so its delayed deletion holds.
    scrollArea->setWidget(content);
    content->setAutoFillBackground(false);
    scrollAreaWidgetContents = content;
}

void dlg_npc_talk::on_answer_clicked(StrokeLabel *answer)
{
    if (answer)
        GameConnection::Instance().SendNpcAnswer(uint8_t(answer->index & 0xff));
}

void dlg_npc_talk::on_pb_close_clicked() { Close(); }

void dlg_npc_talk::Close()
{
    // The message goes before the window is closed, as hiding the window leads to its deletion.
    GameConnection::Instance().SendNpcTalkClose();
    CloseGameWindow(this, WindowId::NpcTalk);
}

bool dlg_npc_talk::eventFilter(QObject *watched, QEvent *e)
{
    // A double click is one choice: its first press answered, and the server
    // would take the second for its next step's answer, unseen.
    if (e->type() == QEvent::MouseButtonDblClick)
        return true;
    return QDialog::eventFilter(watched, e);
}

bool dlg_npc_talk::event(QEvent *e)
{
    // Caught before QDialog sees it: QDialog's own Escape handling would reject the dialog without
    // the message to the server.
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}
