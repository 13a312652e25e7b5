/*
 * Keeps one text view in step with whichever tab is current: the chat model adds, selects and
 * removes tabs and reports new lines, and this code chooses between appending to the view, drawing
 * it afresh and only colouring a caption. A new line for the current tab sets m_newLines and posts
 * one timer, whose flushChatUpdate compares the model's channel with m_shownType, m_shownName and
 * m_lastDrawn to find what is missing. A tab change runs ShowCurrentChannel, which draws at once
 * or, while the panel is hidden, sets m_staleView for the next flush. Typed text is filtered on
 * each edit and again on sending, then goes to the server or to RunClientCommand. Selecting a tab,
 * noting a line, flushing and sending do nothing unless both the window host and the game state
 * exist.
 */
#include "ui/dialogs/social/dlg_chat.h"

#include "base/GameTexts.h"
#include "core/ChatMessage.h"
#include "core/GameState.h"
#include "net/CrashReport.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/GameChannel.h"
#include "ui/dialogs/social/GameTab.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/ResizeButton.h"
#include "ui/widgets/Skin.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int kLockOffImage = 596;
constexpr int kLockOnImage = 597;
constexpr int kResizeImage = 599;
constexpr int kIgnoreImage = 937;
// Must equal the tab width in kTabStyle: paintEvent uses it to find where the current tab ends.
constexpr int kTabWidth = 100;
constexpr int kButtonSize = 17;

const QColor kReadCaption(131, 131, 131);
const QColor kUnreadCaption(195, 46, 46);

const char *const kTabStyle =
    "QTabWidget::pane { border: none; }"
    "QTabWidget::tab-bar { left: 5px; }"
    "QTabBar::tab { width: 100px; height: 26px; margin-left: 2px; font-weight: bold;"
    " border-image: url(:/aba_sem_foco.png); }"
    "QTabBar::tab:selected { color: rgb(255, 255, 255); border-image: url(:/aba_foco.png); }"
    "QTabBar QToolButton { background-color: rgb(56, 41, 43); border: none; }";

// Both are needed: RunClientCommand uses the host and the state without testing them and relies on
// this check in SendInputLine.
bool HasGameScreen() { return GameWindowHost::Current() && GameState::Current(); }

using GameTexts::Text;

// A small flat button with an icon, swapped for the pressed one while held.
QPushButton *IconButton(QPushButton *button, const char *name, const QString &off, const QString &on)
{
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    button->setIconSize(QSize(kButtonSize, kButtonSize));
    button->setIcon(QIcon(off));
    // An empty pressed path leaves the icon fixed, as for pb_ignore, whose picture is set
    // afterwards. The button is also the context object of both connections, so they end with it.
    if (!on.isEmpty()) {
        QObject::connect(button, &QPushButton::pressed, button, [button, on] { button->setIcon(QIcon(on)); });
        QObject::connect(button, &QPushButton::released, button, [button, off] { button->setIcon(QIcon(off)); });
    }
    return button;
}

// An id without an image gives an empty icon, so the button still works but shows nothing.
QIcon ArchiveIcon(int id)
{
    const QImage *image = Skin::Image(id);
    return image ? QIcon(QPixmap::fromImage(*image)) : QIcon();
}

// The line with each "<" that opens no tag (one not followed by an ASCII
// letter, "/", "!" or "?", as in "<3" or "2<5") written as "&lt;": HTML reads such
// a "<" as text, where the rich text reader would drop what follows it.
QString WithBareAnglesEscaped(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (int i = 0; i < line.size(); ++i) {
        // A "<" at the end of the line has a null next character, and one before a letter outside
        // Latin-1 gets 0 from toLatin1; neither opens a tag, so both are escaped. "a<b" stays as
        // it is, while "a<2" becomes "a&lt;2".
        const QChar next = i + 1 < line.size() ? line[i + 1] : QChar();
        const char c = next.toLatin1();
        const bool opensTag = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '!' || c == '?';
        if (line[i] == QLatin1Char('<') && !opensTag)
            out += QLatin1String("&lt;");
        else
            out += line[i];
    }
    return out;
}

// Control characters and everything from U+251C on (the client's fonts end
// there) never stay in the line, nor go out in it.
bool KeptInLine(QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x251C; }

} // namespace

dlg_chat::dlg_chat(QWidget *parent) : QWidget(parent)
{
    SetupForm();
    // Without a frame the desktop offers no title bar or borders, so pb_move and pb_risize, which
    // have this widget as target, do the moving and resizing.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // Needed for the half-transparent fill of paintEvent to let what lies behind the panel show
    // through.
    setAttribute(Qt::WA_TranslucentBackground);
}

dlg_chat::~dlg_chat() = default;

// Object names are part of the wiring: connectSlotsByName matches them with the on_<name>_<signal>
// slots. Renaming a child without its slot still compiles, but the connection is gone.
void dlg_chat::SetupForm()
{
    setObjectName(QStringLiteral("dlg_chat"));
    resize(530, 200);
    setMinimumSize(350, 150);

    // Only the 26 pixel strip of the tab widget is ever shown. Its pages are GameTab objects that
    // carry a channel's type and name; the lines of all channels appear in the one te_chat.
    tabChat = new QTabWidget(this);
    tabChat->setObjectName(QStringLiteral("tabChat"));
    tabChat->setFixedHeight(26);
    tabChat->setFocusPolicy(Qt::NoFocus);
    tabChat->setUsesScrollButtons(true);
    tabChat->setMovable(true);
    tabChat->setStyleSheet(QLatin1String(kTabStyle));
    tabChat->setFont(Skin::PaintFont(tabChat->font()));
    // The tab strip and its arrows take no keyboard either: the panel comes
    // up active (the channel window hands it the keys), and Space, the
    // game's attack key, would scroll the tabs on every attack.
    tabChat->tabBar()->setFocusPolicy(Qt::NoFocus);
    for (QToolButton *arrow : tabChat->tabBar()->findChildren<QToolButton *>())
        arrow->setFocusPolicy(Qt::NoFocus);

    pb_clear = IconButton(new QPushButton(this), "pb_clear", QStringLiteral(":/imagens/Clean_off.png"),
                          QStringLiteral(":/imagens/Clean_on.png"));
    pb_open = IconButton(new QPushButton(this), "pb_open", QStringLiteral(":/chat_open_menu_off"),
                         QStringLiteral(":/chat_open_menu_on"));
    pb_ignore = IconButton(new QPushButton(this), "pb_ignore", QString(), QString());
    pb_ignore->setIcon(ArchiveIcon(kIgnoreImage));
    pb_close = IconButton(new QPushButton(this), "pb_close", QStringLiteral(":/imagens/Close_off.png"),
                          QStringLiteral(":/imagens/Close_on.png"));
    pb_move = new MoveButton(this);
    IconButton(pb_move, "pb_move", QStringLiteral(":/imagens/Move_off.png"), QStringLiteral(":/imagens/Move_on.png"));
    pb_move->target = this;
    pb_clear->setToolTip(PlainToolTip(Text(7794)));
    pb_open->setToolTip(PlainToolTip(Text(131)));
    pb_ignore->setToolTip(PlainToolTip(Text(3742)));
    pb_close->setToolTip(PlainToolTip(Text(7795)));
    pb_move->setToolTip(PlainToolTip(Text(7796)));

    te_chat = new QTextEdit(this);
    te_chat->setObjectName(QStringLiteral("te_chat"));
    te_chat->setReadOnly(true);
    te_chat->setAcceptRichText(false);
    te_chat->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A click into the view must not take the keyboard, or the game would stop getting its keys.
    te_chat->setFocusPolicy(Qt::NoFocus);
    te_chat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    te_chat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    te_chat->setStyleSheet(QStringLiteral(
        "QTextEdit { background: transparent; border: none; }"
        "QScrollBar:vertical { background: rgb(30, 24, 28); width: 10px; margin: 0px; }"
        "QScrollBar::handle:vertical { background: rgb(96, 76, 70); min-height: 16px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    te_chat->viewport()->setAutoFillBackground(false);
    QFont viewFont = te_chat->font();
    viewFont.setBold(true);
    te_chat->setFont(viewFont);
    // The document drops its oldest blocks beyond this count by itself, so text above a
    // scrolled-up reader can vanish; AppendNewMessages corrects the scroll place for that.
    te_chat->document()->setMaximumBlockCount(kMaxBlocks);

    pb_lock = new QPushButton(this);
    pb_lock->setObjectName(QStringLiteral("pb_lock"));
    pb_lock->setCheckable(true);
    pb_lock->setFixedSize(18, 17);
    pb_lock->setFocusPolicy(Qt::NoFocus);
    pb_lock->setFlat(true);
    pb_lock->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    pb_lock->setIconSize(QSize(18, 17));
    SetLockImage(kLockOffImage);

    le_text = new QLineEdit(this);
    le_text->setObjectName(QStringLiteral("le_text"));
    le_text->setMaxLength(200);
    QFont typed(QStringLiteral("MS Sans Serif"), 8, QFont::Bold);
    typed.setKerning(false);
    le_text->setFont(Skin::PaintFont(typed));
    le_text->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: transparent; border: none; }"));
    // Matches the initial m_inputState of 0; SetInputEnabled opens the line.
    le_text->setEnabled(false);

    pb_risize = new ResizeButton(this);
    pb_risize->setObjectName(QStringLiteral("pb_risize"));
    pb_risize->setFixedSize(8, 8);
    pb_risize->setFocusPolicy(Qt::NoFocus);
    pb_risize->setFlat(true);
    pb_risize->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    pb_risize->setIconSize(QSize(8, 8));
    pb_risize->setIcon(ArchiveIcon(kResizeImage));
    pb_risize->cursorShape = Qt::SizeFDiagCursor;
    pb_risize->target = this;

    // Uses every child pointer unchecked, so it comes after the last child is made. The resize
    // event of the resize() above is held back by Qt until the panel is shown.
    PlaceChildren();
    // Finds only children that already exist and are named, hence last.
    QMetaObject::connectSlotsByName(this);
}

// At the initial 530 by 200 the five buttons take 5 * 19 = 95 pixels, the tab strip gets 530 - 95
// - 6 = 429, and the buttons start at x = 432. The view is then 518 by 144 at (6, 29), and the
// input line is 486 wide at (28, 176). The lower bound of 0 keeps a small panel from giving
// negative sizes.
void dlg_chat::PlaceChildren()
{
    const int w = width(), h = height();
    const int buttons = 5 * (kButtonSize + 2);
    tabChat->setGeometry(0, 0, std::max(0, w - buttons - 6), 26);
    int x = w - buttons - 3;
    for (QPushButton *b : {pb_clear, pb_open, pb_ignore, pb_close, static_cast<QPushButton *>(pb_move)}) {
        b->move(x, 4);
        x += kButtonSize + 2;
    }
    te_chat->setGeometry(6, 29, std::max(0, w - 12), std::max(0, h - 29 - 27));
    pb_lock->move(6, h - 23);
    le_text->setGeometry(28, h - 24, std::max(0, w - 28 - 16), 20);
    pb_risize->move(w - 11, h - 11);
}

void dlg_chat::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlaceChildren();
}

void dlg_chat::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width(), h = height();
    // Source mode writes the alpha of 153 (60 percent) straight into the window instead of
    // blending it. The mode goes back to SourceOver before the border pieces, whose transparent
    // pixels would otherwise punch through the fill.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(3, 26, w - 6, h - 29), QColor(0, 0, 0, 153));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Skin::DrawStretched(p, QRect(0, 23, 3, 3), 580);
    // The top edge stays open under the current tab.
    const int current = tabChat->currentIndex();
    if (current >= 0) {
        const QTabBar *bar = tabChat->tabBar();
        // tabRect is in tab bar coordinates, so the left edge is mapped to the panel. With t = 7
        // and w = 530 the left piece covers x 3 to 17 and the right one 110 to 527, leaving the
        // gap under the tab. The gap moves with the current tab, which is why
        // on_tabChat_currentChanged calls update().
        const int t = bar->mapTo(this, bar->tabRect(current).topLeft()).x();
        Skin::DrawStretched(p, QRect(3, 23, t + 7, 3), 581);
        Skin::DrawStretched(p, QRect(t + kTabWidth + 3, 23, w - t - kTabWidth - 6, 3), 581);
    } else {
        Skin::DrawStretched(p, QRect(3, 23, w - 6, 3), 581);
    }
    Skin::DrawStretched(p, QRect(w - 3, 23, 3, 3), 582);
    Skin::DrawStretched(p, QRect(0, 26, 3, h - 29), 587);
    Skin::DrawStretched(p, QRect(w - 3, 26, 3, h - 29), 583);
    Skin::DrawAt(p, QPoint(0, h - 3), 586);
    Skin::DrawAt(p, QPoint(w - 3, h - 3), 584);
    Skin::DrawStretched(p, QRect(3, h - 3, w - 6, 3), 585);
}

// ---------------------------------------------------------------- tabs

QFont dlg_chat::TabFont() const { return Skin::PaintFont(tabChat->font()); }

// The loop body runs before its test, so one more character goes after the first three. A
// 12-character name that is too wide is cut to 9, then to 8 plus "...", and loses further
// characters until it fits. A too wide name of four characters or fewer becomes just "...".
QString dlg_chat::ElidedCaption(const QString &name, const QFont &font)
{
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(name) <= kCaptionWidth)
        return name;
    const QString ellipsis = QStringLiteral("...");
    QString kept = name.left(std::max(0, int(name.size()) - 3));
    do {
        kept.chop(1);
    } while (!kept.isEmpty() && metrics.horizontalAdvance(kept + ellipsis) > kCaptionWidth);
    return kept + ellipsis;
}

GameTab *dlg_chat::CurrentTab() const { return qobject_cast<GameTab *>(tabChat->currentWidget()); }

// Tabs can be dragged into another order, so an index is looked up for each use and not kept.
// Returns -1 when no tab matches, which ColourCaption accepts.
int dlg_chat::FindTab(uint8_t type, const QString &name, bool anyName) const
{
    for (int i = 0; i < tabChat->count(); ++i) {
        const auto *tab = qobject_cast<const GameTab *>(tabChat->widget(i));
        if (tab && tab->type == type && (anyName || tab->name == name))
            return i;
    }
    return -1;
}

void dlg_chat::ColourCaption(int index, bool unread)
{
    if (index >= 0)
        tabChat->tabBar()->setTabTextColor(index, unread ? kUnreadCaption : kReadCaption);
}

void dlg_chat::AddChannelTab(uint8_t type, const QString &name)
{
    // The tab widget becomes the parent of the page, but removeTab does not delete it; the
    // removing methods do that themselves.
    auto *tab = new GameTab(type, name);
    // An "&" of the name is shown, not read as a shortcut mark (which would
    // also take Alt and the next letter from the game's own shortcuts).
    const int index = tabChat->addTab(tab, ElidedCaption(name, TabFont()).replace(QLatin1Char('&'), QLatin1String("&&")));
    // The tooltip carries the full name, since the caption may be cut.
    tabChat->setTabToolTip(index, PlainToolTip(name));
    ColourCaption(index, false);
    // A change of the current tab runs on_tabChat_currentChanged, which draws the channel.
    tabChat->setCurrentIndex(index);
}

void dlg_chat::RemoveChannelTab(uint8_t type, const QString &name)
{
    if (type == ChatModel::kDefaultChannel)
        return;
    // Tabs of a private channel share a type and differ by name, so only there must the name
    // match; for other types the first tab of the type goes.
    const int index = FindTab(type, name, type != ChatModel::kPrivateChannel);
    if (index < 0)
        return;
    QWidget *page = tabChat->widget(index);
    // May change the current tab or its index and so run on_tabChat_currentChanged before this
    // returns. The page is deleted only afterwards, and m_viewTab, a QPointer, becomes null if it
    // pointed to it.
    tabChat->removeTab(index);
    delete page;
}

void dlg_chat::RemoveAllTabs()
{
    {
        // Without the blocker each removal of the current tab would make the next one current and
        // draw its channel, only for that tab to go as well.
        const QSignalBlocker quiet(tabChat);
        while (tabChat->count() > 0) {
            QWidget *page = tabChat->widget(0);
            tabChat->removeTab(0);
            delete page;
        }
    }
    te_chat->clear();
    te_chat->document()->setMaximumBlockCount(kMaxBlocks);
    // With nothing drawn and no shown channel, the next flush takes the redraw path and not the
    // append path.
    m_lastDrawn.reset();
    m_hasShownChannel = false;
    m_newLines = false;
    update();
}

void dlg_chat::SelectChannel(uint8_t type, const QString &name)
{
    if (!HasGameScreen())
        return;
    // An empty name means any name, so a caller can select by type alone.
    const int index = FindTab(type, name, name.isEmpty());
    if (index < 0)
        return;
    if (index != tabChat->currentIndex())
        tabChat->setCurrentIndex(index);  // the tab's own slot draws it
    else
        ShowCurrentChannel();
}

void dlg_chat::on_tabChat_currentChanged(int index)
{
    // An index of -1, sent when the last tab goes, is ignored here, and ShowCurrentChannel
    // likewise returns when there is no tab.
    ColourCaption(index, false);
    // A tab closed before the current one moves it along the row: its
    // channel stays in the view, where the reader scrolled it.
    const bool moved = m_viewTab && m_viewTab == CurrentTab() && !m_staleView;
    if (HasGameScreen() && !moved)
        ShowCurrentChannel();
    update();
}

void dlg_chat::NextTab()
{
    // The test also keeps the modulo from dividing by 0 when no tab is open.
    if (const int n = tabChat->count())
        tabChat->setCurrentIndex((tabChat->currentIndex() + 1) % n);
}

void dlg_chat::PreviousTab()
{
    // Adding n keeps the left side from going negative: from tab 0 of 4, (0 - 1 + 4) % 4 gives 3,
    // the last tab.
    if (const int n = tabChat->count())
        tabChat->setCurrentIndex((tabChat->currentIndex() - 1 + n) % n);
}

void dlg_chat::CloseCurrentChannel()
{
    if (const GameTab *tab = CurrentTab()) {
        // The tab goes with its channel.
        const uint8_t type = tab->type;
        // A copy, as a reference into the tab would dangle once CloseChannel leads to the tab's
        // removal.
        const QString name = tab->name;
        ChatModel::Instance().CloseChannel(type, name);
    }
}

// A type is listed once for each of its tabs, so it can occur more than once.
QVector<uint8_t> dlg_chat::OpenChannelTypes() const
{
    QVector<uint8_t> types;
    for (int i = 0; i < tabChat->count(); ++i) {
        const auto *tab = qobject_cast<const GameTab *>(tabChat->widget(i));
        if (tab && tab->type != 0 && tab->type != 2 && tab->type != 6 && tab->type != 8)
            types.push_back(tab->type);
    }
    return types;
}

// ---------------------------------------------------------------- lines

void dlg_chat::NotifyNewMessage(const std::shared_ptr<ChatMessage> &, uint8_t type, const QString &name)
{
    const GameTab *current = CurrentTab();
    if (!HasGameScreen() || !current)
        return;
    if (current->type == type && current->name == name) {
        // The player is looking at this channel, so it is not marked unread, even while the flush
        // is still pending.
        ColourCaption(tabChat->currentIndex(), false);
        m_newLines = true;
        ScheduleFlush();
        return;
    }
    ColourCaption(FindTab(type, name, false), true);
}

void dlg_chat::ScheduleFlush()
{
    // While hidden no timer is posted; m_newLines stays set and showEvent posts the flush. With
    // one already pending, later lines join it: lines at 0, 20 and 40 ms are drawn together at
    // about 50 ms.
    if (!isVisible() || m_flushPosted)
        return;
    m_flushPosted = true;
    QTimer::singleShot(kFlushDelayMs, this, &dlg_chat::flushChatUpdate);
}

void dlg_chat::closeEvent(QCloseEvent *event)
{
    // Closed by the desktop (Alt+F4): put away as the menu does, so a line
    // left open out of sight does not keep the keys from the game.
    if (event->spontaneous() && isVisible())
        if (GameWindowHost *host = GameWindowHost::Current())
            host->ShowChat(false);
    QWidget::closeEvent(event);
}

void dlg_chat::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Set without knowing whether lines came in meanwhile; if none did, AppendNewMessages finds
    // nothing after m_lastDrawn and clears the flag.
    m_newLines = true;
    ScheduleFlush();
}

void dlg_chat::flushChatUpdate()
{
    // Cleared before any return, or a flush that finds the panel hidden or no channel would block
    // all later ones.
    m_flushPosted = false;
    if (!m_newLines || !isVisible())
        return;
    const GameTab *tab = CurrentTab();
    if (!tab || !HasGameScreen())
        return;
    const auto channel = ChatModel::Instance().FindChannel(tab->type, tab->name);
    if (!channel)
        return;
    // A stale view may still hold another channel's text or an old state, so it is not appended
    // to.
    if (m_staleView)
        RedrawChannel(*channel);
    else
        AppendNewMessages(*channel);
}

void dlg_chat::ShowCurrentChannel()
{
    GameTab *tab = CurrentTab();
    const auto channel = tab ? ChatModel::Instance().FindChannel(tab->type, tab->name) : nullptr;
    if (!channel)
        return;
    // Recorded even when drawing is put off, so that on_tabChat_currentChanged can tell a moved
    // tab from a newly chosen one; m_staleView tells it whether the view is really drawn.
    m_viewTab = tab;
    if (isVisible()) {
        RedrawChannel(*channel);
        return;
    }
    // Drawn when the panel shows.
    m_staleView = true;
    m_newLines = true;
}

void dlg_chat::AppendNewMessages(const GameChannel &channel)
{
    if (!m_hasShownChannel || m_shownType != channel.GetType() || m_shownName != channel.GetName()) {
        RedrawChannel(channel);
        return;
    }
    const auto &lines = channel.Lines();
    size_t next = 0;
    if (m_lastDrawn) {
        const auto drawn = std::find(lines.begin(), lines.end(), m_lastDrawn);
        // The line limit took the last drawn line away.
        if (drawn == lines.end()) {
            RedrawChannel(channel);
            return;
        }
        next = size_t(drawn - lines.begin()) + 1;
    }
    if (next >= lines.size()) {
        m_newLines = false;
        return;
    }
    QScrollBar *bar = te_chat->verticalScrollBar();
    const int place = bar->value();
    const bool atBottom = place >= bar->maximum();
    // A reader scrolled up keeps the line at the top of the view, followed
    // by a cursor: the block limit takes the oldest lines away above it, and
    // the place moves up with them.
    const QAbstractTextDocumentLayout *layout = te_chat->document()->documentLayout();
    QTextCursor reading;
    int intoLine = 0;
    if (!atBottom) {
        reading = te_chat->cursorForPosition(QPoint(0, 0));
        reading.movePosition(QTextCursor::StartOfBlock);
        // Keeps how far the view is scrolled into its top line. With place 130 and that line's top
        // at 120 this is 10; if 30 pixels of old lines then vanish above, the top is 90 and the
        // place becomes 100.
        intoLine = place - int(layout->blockBoundingRect(reading.block()).top());
    }
    te_chat->setUpdatesEnabled(false);
    QTextCursor cursor(te_chat->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // An emptied document still has one empty block, and the first line goes into it; inserting a
    // block first would leave a blank line on top.
    bool first = !m_lastDrawn && te_chat->document()->isEmpty();
    for (; next < lines.size(); ++next) {
        if (!first)
            cursor.insertBlock();
        first = false;
        InsertMessage(cursor, *lines[next]);
        m_lastDrawn = lines[next];
    }
    cursor.endEditBlock();
    // Putting the view's cursor at the end can scroll the view, so the scroll bar is set after
    // this.
    te_chat->setTextCursor(cursor);
    te_chat->setUpdatesEnabled(true);
    m_newLines = false;
    ++m_draws.appends;
    // The reader's place stays; a reader at the bottom follows the lines.
    bar->setValue(atBottom ? bar->maximum() : int(layout->blockBoundingRect(reading.block()).top()) + intoLine);
}

void dlg_chat::RedrawChannel(const GameChannel &channel)
{
    if (!GameState::Current())
        return;
    te_chat->setUpdatesEnabled(false);
    te_chat->clear();
    te_chat->document()->setMaximumBlockCount(kMaxBlocks);
    QTextCursor cursor(te_chat->document());
    cursor.beginEditBlock();
    m_lastDrawn.reset();
    for (const auto &line : channel.Lines()) {
        // Null only before the first line, which uses the block left by clear(): three lines need
        // two insertBlock calls.
        if (m_lastDrawn)
            cursor.insertBlock();
        InsertMessage(cursor, *line);
        m_lastDrawn = line;
    }
    cursor.endEditBlock();
    te_chat->setTextCursor(cursor);
    te_chat->setUpdatesEnabled(true);
    // These record what the view now holds; AppendNewMessages appends only while they match the
    // channel it is given.
    m_shownType = channel.GetType();
    m_shownName = channel.GetName();
    m_hasShownChannel = true;
    m_newLines = false;
    m_staleView = false;
    ++m_draws.redraws;
    // A redraw ends at the newest line and so loses the reader's place, which is why appending is
    // preferred.
    te_chat->verticalScrollBar()->setValue(te_chat->verticalScrollBar()->maximum());
}

void dlg_chat::InsertMessage(QTextCursor &cursor, const ChatMessage &line) const
{
    const GameState *state = GameState::Current();
    const bool stamped = state && state->settings.timestamps;
    const QString colour = ChatModel::ColorName(line.colorId);
    // Only the lines the client built are rich text; what else a rich line
    // shows of the outside (sender, time) is escaped.
    const auto decorate = [&](const QString &text, bool escape) {
        const auto outside = [escape](const QString &s) { return escape ? s.toHtmlEscaped() : s; };
        QString shown = text;
        // Level 0 means no sender prefix. Sender "Bo", level 12, text "hi" and time "10:05" give
        // "10:05 : Bo [12] : hi" with timestamps on. The arg form with several strings fills all
        // places in one pass, so a "%1" inside a name or a message is shown as it is and not
        // replaced.
        if (line.level != 0)
            shown = QStringLiteral("%1 [%2] : %3").arg(outside(line.sender), QString::number(line.level), shown);
        if (stamped)
            shown = QStringLiteral("%1 : %2").arg(outside(line.time), shown);
        return shown;
    };
    if (line.richText) {
        // The line's own text is read as markup here, so richText may be set only for text built
        // as HTML; plain text belongs in the branch below.
        cursor.insertHtml(QStringLiteral("<font color=%1>%2</font>").arg(colour, decorate(line.text, true)));
        return;
    }
    QTextCharFormat format;
    format.setForeground(QBrush(QColor(colour)));
    cursor.insertText(decorate(line.text, false), format);
}

void dlg_chat::on_pb_clear_clicked()
{
    const GameTab *tab = CurrentTab();
    if (!tab)
        return;
    ChatModel::Instance().ClearChannel(tab->type, tab->name);
    te_chat->clear();
    te_chat->document()->setMaximumBlockCount(kMaxBlocks);
    m_lastDrawn.reset();
    // The empty view counts as this channel's up-to-date view, so the next line is appended, as
    // the first one, instead of causing a redraw.
    m_shownType = tab->type;
    m_shownName = tab->name;
    m_hasShownChannel = true;
    m_newLines = false;
    m_staleView = false;
}

// ---------------------------------------------------------------- buttons

void dlg_chat::on_pb_open_clicked()
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(WindowId::OpenChat, true, true);
}

void dlg_chat::on_pb_ignore_clicked()
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(WindowId::ChatIgnore, true, true);
}

void dlg_chat::on_pb_close_clicked() { CloseCurrentChannel(); }

// State 2 counts as open, so the lock closes the line from either open state.
void dlg_chat::on_pb_lock_clicked() { SetInputEnabled(m_inputState == 0 ? 1 : 0); }

// ---------------------------------------------------------------- input

void dlg_chat::SetLockImage(int imageId) { pb_lock->setIcon(ArchiveIcon(imageId)); }

// States 1 and 2 take the same path and both report 1 to the server; they differ only in what
// GetInputState returns. Closing discards any text not yet sent.
void dlg_chat::SetInputEnabled(int state)
{
    m_inputState = state;
    GameWindowHost *host = GameWindowHost::Current();
    // A click has already toggled the checkable button, and other callers have not; setting it
    // here makes it agree with the state in both cases.
    pb_lock->setChecked(state != 0);
    if (state != 0) {
        if (host)
            host->ReleaseAllKeys();
        SetLockImage(kLockOnImage);
        // Enabled before setFocus, since a disabled widget cannot take the focus.
        le_text->setEnabled(true);
        le_text->setFocus();
        activateWindow();
        GameConnection::Instance().SendChatInputState(1);
        return;
    }
    SetLockImage(kLockOffImage);
    le_text->setEnabled(false);
    le_text->clear();
    GameConnection::Instance().SendChatInputState(0);
    if (host)
        host->MainWidget()->activateWindow();
}

void dlg_chat::on_le_text_textChanged(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    // Read before setText, which moves the caret to the end. For "ab", a symbol from the dropped
    // range and "cd", with the caret after the symbol at 3, two kept characters lie before it, so
    // the caret returns to 2.
    const int cursor = le_text->cursorPosition();
    int keptBeforeCursor = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (KeptInLine(c)) {
            kept += c;
            if (i < cursor)
                ++keptBeforeCursor;
        }
    }
    // setText emits textChanged again, but on that second run everything is kept, so it ends here.
    // Equal text is not set again, which would disturb the caret.
    if (kept.size() != text.size()) {
        // The caret stays where the player was typing, not at the end.
        le_text->setText(kept);
        le_text->setCursorPosition(keptBeforeCursor);
    }
}

void dlg_chat::SendInputLine()
{
    const GameTab *tab = CurrentTab();
    if (!HasGameScreen() || !tab)
        return;
    const QString typed = le_text->text();
    // The loot channel takes no typed lines, not even client commands.
    if (tab->type == ChatModel::kLootChannel || typed.isEmpty()) {
        le_text->clear();
        return;
    }
    // Markup the player typed is not sent; entities arrive decoded. A line
    // of markup alone sends nothing. What the line itself would not keep (a
    // line break of "<br>", a control character or a symbol of "&#...;")
    // does not go out either.
    QString plain;
    // "<b>hi</b>" comes out as "hi" and "i <3 u" as typed, while "a<br>b" gives a line break that
    // KeptInLine drops, leaving "ab".
    for (const QChar c : QTextDocumentFragment::fromHtml(WithBareAnglesEscaped(typed)).toPlainText()) {
        if (KeptInLine(c))
            plain += c;
    }
    // Used for the prefix test and for commands, so both ignore case; an ordinary line is sent
    // with its case kept.
    const QString lower = plain.toLower();
    le_text->clear();
    if (plain.isEmpty())
        return;
    if (!lower.startsWith(QLatin1String("\\c")) && !lower.startsWith(QLatin1String("/c"))) {
        // The server sends the line back into the channel.
        GameConnection::Instance().SendSay(tab->type, plain, tab->name);
        return;
    }
    RunClientCommand(lower);
}

// Needs the host and the game state to exist, and a line already lowercased that begins with the
// two-character prefix.
void dlg_chat::RunClientCommand(const QString &lower)
{
    GameWindowHost *host = GameWindowHost::Current();
    GameState *state = GameState::Current();
    // Drops the prefix. The trim in the next test lets "/cgoto map" and "/c goto map" both match.
    const QString rest = lower.mid(2);
    if (rest.trimmed() == QLatin1String("goto map")) {
        // The next pick on the map or the minimap sends the goto command.
        host->ArmGotoMapPick();
        state->SetCursorMode(2);
        return;
    }
    if (rest.left(3).trimmed() == QLatin1String("pdb")) {
        // The address follows the first comma: "/cpdb,4096" looks up 4096. Without a comma the
        // command ends with no answer.
        const int comma = lower.indexOf(QLatin1Char(','));
        if (comma < 0)
            return;
        bool ok = false;
        // Decimal digits only; anything else, such as "0x10" or a value beyond 64 bits, is looked
        // up as 0.
        quint64 address = lower.mid(comma + 1).trimmed().toULongLong(&ok, 10);
        if (!ok)
            address = 0;
        QString text = FormatCodeAddress(std::uintptr_t(address));
        if (text.isEmpty())
            text = QStringLiteral("nao encontrado [%1]").arg(address);
        auto line = std::make_shared<ChatMessage>();
        line->channelType = ChatModel::kCommandChannel;
        line->colorId = 4;
        line->sender = QStringLiteral("Server");
        line->text = text;
        // The answer is put into the command channel locally; nothing goes to the server.
        ChatModel::Instance().AddToChannel(line);
        return;
    }
    // Taken by the client and left without effect: it is never the server's.
    if (rest.left(11).trimmed() == QLatin1String("force error"))
        return;
    // Any other command goes out lowercased and with its prefix, in the command channel whichever
    // tab is current.
    GameConnection::Instance().SendSay(ChatModel::kCommandChannel, lower, QString());
}
