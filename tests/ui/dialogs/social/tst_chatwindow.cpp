// The chat window on the sample data set: tab captions, unread marks, the
// coalesced drawing of new lines through the real event loop, the reader's
// scroll place, how lines are formatted and which are rich text, the input
// line and its requests, the client commands and the typing filter.
#include "ChatFixture.h"
#include "TypedText.h"

#include "net/CrashReport.h"
#include "ui/dialogs/social/GameChannel.h"
#include "ui/dialogs/social/GameTab.h"
#include "ui/widgets/Skin.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QtTest>

namespace {

// The hex of a say request, as the recorder shows it.
QString Say(quint8 type, const QString &text, const QString &channel)
{
    // The layout is 51, the type, then the text and the channel name, each behind its length in
    // two bytes, low byte first. Say(8, "psst", "Mira") gives 5108, 0400 70737374, 0400 4d697261,
    // written without gaps.
    QByteArray bytes;
    bytes.append(char(0x51)).append(char(type));
    for (const QString &s : {text, channel}) {
        // The length counts UTF-8 bytes and not characters: "Olá" would be sent with a length of
        // 4.
        const QByteArray utf8 = s.toUtf8();
        bytes.append(char(utf8.size() & 0xff)).append(char(utf8.size() >> 8)).append(utf8);
    }
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

// The cases run against one visible window and let the event loop do the drawing. Checks on drawn
// text therefore wait with QTRY_COMPARE, while checks on state that changes at once use QCOMPARE.
class tst_ChatWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void longCaptionsAreShortenedWithTheWholeNameAsToolTip_data();
    void longCaptionsAreShortenedWithTheWholeNameAsToolTip();
    void aTabWithUnreadLinesIsRedUntilSelected();
    void linesArrivingTogetherAreAppendedInOneFlush();
    void theReadersPlaceStaysAndTheBottomFollows();
    void aHiddenWindowDrawsNothingAndCatchesUpWhenShown();
    void lineFormats_data();
    void lineFormats();
    void onlyTheClientsOwnLinesAreRichText();
    void inputLineOpensAndClosesWithItsRequest();
    void typedLinesAndClientCommands_data();
    void typedLinesAndClientCommands();
    void typingDropsControlsAndCharactersFromU251C_data();
    void typingDropsControlsAndCharactersFromU251C();
    void aDroppedCharacterLeavesTheCaretWhereThePlayerTypes_data();
    void aDroppedCharacterLeavesTheCaretWhereThePlayerTypes();
    void tabsStepAroundAndCloseWithTheirChannel();

private:
    // One text view serves all tabs and shows the lines of the current channel, so a case has to
    // select a channel before it reads that channel's lines here.
    QTextEdit *View() const { return f->chat->findChild<QTextEdit *>(QStringLiteral("te_chat")); }
    QTabWidget *Tabs() const { return f->chat->findChild<QTabWidget *>(QStringLiteral("tabChat")); }
    QLineEdit *Input() const { return f->chat->findChild<QLineEdit *>(QStringLiteral("le_text")); }
    // Looked up afresh on each call, so no case holds on to a channel from before a reset.
    std::shared_ptr<GameChannel> Default() const { return ChatModel::Instance().FindChannel(0, QString()); }
    // Adds lines to the default channel and waits for the flush.
    void AddAndFlush(int n, const QString &prefix = QStringLiteral("line"));

    std::unique_ptr<ChatFixture> f;
};

void tst_ChatWindow::initTestCase()
{
    f = std::make_unique<ChatFixture>();
    // The window has to be visible, because a hidden one draws no lines and every wait for a flush
    // would time out.
    f->chat->show();
}

void tst_ChatWindow::cleanupTestCase() { f.reset(); }

// Shows the window again in case the previous one left it hidden, and turns off the time stamps
// that lineFormats() switches on, since other cases compare the drawn text exactly.
void tst_ChatWindow::init()
{
    f->chat->show();
    f->state->settings.timestamps = false;
    f->Reset();
}

// Expects all n lines to arrive in a single append, however many there are. It needs n above 0, a
// visible window and the default channel as the current tab; otherwise the count never moves and
// the wait runs out.
void tst_ChatWindow::AddAndFlush(int n, const QString &prefix)
{
    const int appends = f->chat->GetDrawCounts().appends;
    for (int i = 0; i < n; ++i)
        Default()->AddMessage(ChatFixture::Line(0, QStringLiteral("%1 %2").arg(prefix).arg(i)));
    QTRY_COMPARE(f->chat->GetDrawCounts().appends, appends + 1);
}

// The rows cover a name that fits, names that do not, and names holding characters that a tab
// caption or a tool tip would interpret instead of showing.
void tst_ChatWindow::longCaptionsAreShortenedWithTheWholeNameAsToolTip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a short name") << "Mira";
    QTest::newRow("a long name") << "Bartholomew of the Northern Marches";
    QTest::newRow("a name just too wide") << "Abcdefghijklmn";
    QTest::newRow("markup in a name") << "<b>Jester</b> &amp;";
    QTest::newRow("an ampersand") << "Lobo & Corvo";
}

void tst_ChatWindow::longCaptionsAreShortenedWithTheWholeNameAsToolTip()
{
    QFETCH(QString, name);
    ChatModel::Instance().OpenChannel(8, name);
    QTabWidget *tabs = Tabs();
    // Opening a channel makes its tab the current one, so this is the index of the new tab.
    const int index = tabs->currentIndex();
    // Shown with every "&" as it stands: the bar takes a lone one for a
    // shortcut mark, and "&&" for one "&".
    const QString text = tabs->tabText(index);
    // A lone "&" would vanish from the caption and underline the next character. "Lobo & Corvo"
    // therefore has to be stored as "Lobo && Corvo", which the next step turns back into what the
    // player sees.
    QVERIFY(QKeySequence::mnemonic(text).isEmpty());
    const QString caption = QString(text).replace(QLatin1String("&&"), QLatin1String("&"));
    // Measured in the font that Skin::PaintFont() makes from the tabs' font. Another font would
    // give other widths and send a name into the wrong branch.
    const QFontMetrics metrics(Skin::PaintFont(tabs->font()));
    if (metrics.horizontalAdvance(name) <= dlg_chat::kCaptionWidth) {
        QCOMPARE(caption, name);
    } else {
        QVERIFY(caption.endsWith(QLatin1String("...")));
        QVERIFY(metrics.horizontalAdvance(caption) <= dlg_chat::kCaptionWidth);
        QVERIFY(name.startsWith(caption.chopped(3)));
        // At least four characters give way to the three dots, so a shortened caption is always
        // shorter than the name. Of the 14 letters of "Abcdefghijklmn" at most 10 remain, which
        // makes 13 with the dots.
        QVERIFY(caption.size() - 3 <= name.size() - 4);
    }
    // A tool tip can be read as rich text, so the name has to be escaped there: parsed as HTML, it
    // must give back "<b>Jester</b> &amp;" letter for letter.
    QCOMPARE(QTextDocumentFragment::fromHtml(tabs->tabToolTip(index)).toPlainText(), name);
    // Only the caption is shortened. The tab keeps the whole name, which private channels are
    // found and closed by.
    QCOMPARE(qobject_cast<GameTab *>(tabs->currentWidget())->name, name);
}

void tst_ChatWindow::aTabWithUnreadLinesIsRedUntilSelected()
{
    ChatModel &model = ChatModel::Instance();
    model.OpenChannel(3, QString());
    f->chat->SelectChannel(0, QString());
    QTabBar *bar = Tabs()->tabBar();
    // The index of the channel just opened: 0 is the default channel and 1 is "World".
    const int help = 2;
    QCOMPARE(bar->tabTextColor(help), QColor(131, 131, 131));
    model.FindChannel(3, QString())->AddMessage(ChatFixture::Line(3, QStringLiteral("unseen")));
    // The mark is set as soon as the line is added, without waiting for a flush, and the line
    // itself stays out of the view of the current channel.
    QCOMPARE(bar->tabTextColor(help), QColor(195, 46, 46));
    QVERIFY(!View()->toPlainText().contains(QLatin1String("unseen")));
    // Selecting the tab clears the mark and draws its lines at once, so the checks after it need
    // no waiting.
    Tabs()->setCurrentIndex(help);
    QCOMPARE(bar->tabTextColor(help), QColor(131, 131, 131));
    QCOMPARE(View()->toPlainText(), QStringLiteral("unseen"));
}

void tst_ChatWindow::linesArrivingTogetherAreAppendedInOneFlush()
{
    const dlg_chat::DrawCounts before = f->chat->GetDrawCounts();
    for (int i = 0; i < 20; ++i)
        Default()->AddMessage(ChatFixture::Line(0, QStringLiteral("a%1").arg(i)));
    // Nothing is drawn line by line.
    QCOMPARE(f->chat->GetDrawCounts().appends, before.appends);
    // An empty document still has one block, so a count of 1 means that nothing is drawn yet. The
    // first line then fills that block, and 20 lines make 20 blocks, not 21.
    QCOMPARE(View()->document()->blockCount(), 1);
    QTRY_COMPARE(f->chat->GetDrawCounts().appends, before.appends + 1);
    QCOMPARE(View()->document()->blockCount(), 20);
    // Kept for comparison after the second flush: it equals the first block then only if that
    // block is still the same one, not a new one with the same text.
    const QTextBlock first = View()->document()->firstBlock();
    for (int i = 0; i < 10; ++i)
        Default()->AddMessage(ChatFixture::Line(0, QStringLiteral("b%1").arg(i)));
    QTRY_COMPARE(f->chat->GetDrawCounts().appends, before.appends + 2);
    // Appended behind the drawn lines, which stay as they were.
    QCOMPARE(f->chat->GetDrawCounts().redraws, before.redraws);
    QCOMPARE(View()->document()->blockCount(), 30);
    QCOMPARE(View()->document()->firstBlock(), first);
    QCOMPARE(View()->document()->lastBlock().text(), QStringLiteral("b9"));
}

void tst_ChatWindow::theReadersPlaceStaysAndTheBottomFollows()
{
    // Made low enough for 120 lines to overflow the view. The check of the maximum below guards
    // this: without a scroll range, every later check of the scroll place would prove nothing.
    f->chat->resize(530, 200);
    AddAndFlush(120);
    QScrollBar *bar = View()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    // Scrolled up, the reader keeps the place.
    bar->setValue(10);
    // The new lines lengthen the range below the reader, so the value 10 still points at the same
    // lines.
    AddAndFlush(5, QStringLiteral("more"));
    QCOMPARE(bar->value(), 10);
    // At the bottom, the view follows.
    bar->setValue(bar->maximum());
    // Remembered to show that the range really grew. Otherwise a view that did not move at all
    // would also count as being at the bottom.
    const int bottom = bar->maximum();
    AddAndFlush(5, QStringLiteral("last"));
    QVERIFY(bar->maximum() > bottom);
    QCOMPARE(bar->value(), bar->maximum());
}

void tst_ChatWindow::aHiddenWindowDrawsNothingAndCatchesUpWhenShown()
{
    AddAndFlush(3);
    f->chat->hide();
    const dlg_chat::DrawCounts hidden = f->chat->GetDrawCounts();
    for (int i = 0; i < 5; ++i)
        Default()->AddMessage(ChatFixture::Line(0, QStringLiteral("while hidden %1").arg(i)));
    // Gives a flush that was scheduled in spite of the hidden window the chance to run, so that
    // the unchanged count means something.
    QCoreApplication::processEvents();
    QCOMPARE(f->chat->GetDrawCounts().appends, hidden.appends);
    QCOMPARE(View()->document()->blockCount(), 3);
    // Shown, the new lines are appended behind the drawn ones.
    f->chat->show();
    // The three drawn lines are still in the channel, so the five new ones can be appended behind
    // them, which makes 8 blocks and no redraw.
    QTRY_COMPARE(f->chat->GetDrawCounts().appends, hidden.appends + 1);
    QCOMPARE(f->chat->GetDrawCounts().redraws, hidden.redraws);
    QCOMPARE(View()->document()->blockCount(), 8);

    // With the last drawn line dropped by the line limit, the channel is
    // drawn afresh: once.
    f->chat->hide();
    // The channel keeps 300 lines, so 301 new ones push out all 8 drawn lines and also "flood 0".
    // Nothing drawn is left to append behind, and the lines from "flood 1" to "flood 300" are
    // drawn anew.
    for (int i = 0; i < 301; ++i)
        Default()->AddMessage(ChatFixture::Line(0, QStringLiteral("flood %1").arg(i)));
    f->chat->show();
    QTRY_COMPARE(f->chat->GetDrawCounts().redraws, hidden.redraws + 1);
    // A redraw does not count as an append: the only append since the window was first hidden is
    // the one made for the five lines.
    QCOMPARE(f->chat->GetDrawCounts().appends, hidden.appends + 1);
    QCOMPARE(View()->document()->blockCount(), dlg_chat::kMaxBlocks);
    QCOMPARE(View()->document()->firstBlock().text(), QStringLiteral("flood 1"));
    QCOMPARE(View()->document()->lastBlock().text(), QStringLiteral("flood 300"));
}

// Level 0 leaves out the sender altogether, not just the bracketed number. The time stamp depends
// only on the setting and comes first in both forms.
void tst_ChatWindow::lineFormats_data()
{
    QTest::addColumn<quint16>("level");
    QTest::addColumn<bool>("stamped");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no level shows the text alone") << quint16(0) << false << "Mira" << "hi";
    QTest::newRow("a level shows the sender") << quint16(12) << false << "Mira" << "Mira [12] : hi";
    QTest::newRow("the time comes first") << quint16(12) << true << "Mira" << "12:34 : Mira [12] : hi";
    QTest::newRow("the time before a text alone") << quint16(0) << true << "Mira" << "12:34 : hi";
    // If the sender were filled into a pattern before the other values, its "%2" would be taken
    // for a place still to fill. The row expects it to come out as typed.
    QTest::newRow("a sender's places stay as typed") << quint16(7) << false << "%2 %3" << "%2 %3 [7] : hi";
}

void tst_ChatWindow::lineFormats()
{
    QFETCH(quint16, level);
    QFETCH(bool, stamped);
    QFETCH(QString, sender);
    QFETCH(QString, shown);
    f->state->settings.timestamps = stamped;
    auto line = ChatFixture::Line(0, QStringLiteral("hi"), sender, level);
    // Set by hand so that the expected text does not depend on the time of the run.
    line->time = QStringLiteral("12:34");
    Default()->AddMessage(line);
    QTRY_COMPARE(View()->toPlainText(), shown);
}

// The richText flag decides, not the look of the text. Without it, markup in sender or text is
// shown letter by letter; with it, the font tag is obeyed and disappears from the text.
void tst_ChatWindow::onlyTheClientsOwnLinesAreRichText()
{
    const QString markup = QStringLiteral("<font color=red>not red</font> <img src=':/x.png'> <a href='x'>no</a>");
    Default()->AddMessage(ChatFixture::Line(0, markup, QStringLiteral("<b>Jester</b>"), 5, 5));
    auto loot = ChatFixture::Line(0, QStringLiteral("Rat: <font style='color: rgb(50,100,255)'>sword</font>"));
    loot->richText = true;
    loot->colorId = 8;
    Default()->AddMessage(loot);
    QTRY_COMPARE(View()->document()->blockCount(), 2);
    const QTextBlock typed = View()->document()->firstBlock();
    QCOMPARE(typed.text(), QStringLiteral("<b>Jester</b> [5] : ") + markup);
    // Colour id 5 is "#fa2828", which is 250, 40, 40. The tag asking for red must not have changed
    // it.
    QCOMPARE(typed.begin().fragment().charFormat().foreground().color(), QColor(250, 40, 40));
    const QTextBlock built = typed.next();
    QCOMPARE(built.text(), QStringLiteral("Rat: sword"));
    QTextCursor at(built);
    // A cursor reports the format of the character before it. In "Rat: sword" position 7 lies
    // behind the "w", inside the coloured word, and position 2 behind the "a", which keeps the
    // line's own colour, id 8.
    at.setPosition(built.position() + 7);
    QCOMPARE(at.charFormat().foreground().color(), QColor(50, 100, 255));
    at.setPosition(built.position() + 2);
    QCOMPARE(at.charFormat().foreground().color(), QColor(255, 255, 255));
}

void tst_ChatWindow::inputLineOpensAndClosesWithItsRequest()
{
    auto *lock = f->chat->findChild<QPushButton *>(QStringLiteral("pb_lock"));
    // Starts from a closed line whatever the state before, and the request this may send is taken
    // out of the recorder.
    f->chat->SetInputEnabled(0);
    f->requests->Take();
    QVERIFY(!Input()->isEnabled());
    QTest::mouseClick(lock, Qt::LeftButton);
    QCOMPARE(f->chat->GetInputState(), 1);
    QVERIFY(Input()->isEnabled());
    QCOMPARE(f->requests->Take(), QStringList{"5001"});
    // Closing the line throws away what was typed, so the text is empty afterwards and not kept
    // for the next opening.
    Input()->setText(QStringLiteral("half typed"));
    QTest::mouseClick(lock, Qt::LeftButton);
    QCOMPARE(f->chat->GetInputState(), 0);
    QVERIFY(!Input()->isEnabled());
    QVERIFY(Input()->text().isEmpty());
    QCOMPARE(f->requests->Take(), QStringList{"5000"});
    // State 2 is kept as a state of its own, but its request is the same "5001" as for state 1:
    // the request tells open from closed and nothing more.
    f->chat->SetInputEnabled(2);
    QCOMPARE(f->chat->GetInputState(), 2);
    QCOMPARE(f->requests->Take(), QStringList{"5001"});
    f->chat->SetInputEnabled(0);
    f->requests->Take();
}

// The tab column is the channel type to type into. The effect is "goto" for the map mode, "pdb"
// and a number for an answer to that address, or empty when the client shows nothing.
void tst_ChatWindow::typedLinesAndClientCommands_data()
{
    QTest::addColumn<quint8>("tab");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("effect");
    QTest::newRow("a line in the default channel") << quint8(0) << "Hello there" << QStringList{Say(0, "Hello there", "Default")}
                                                   << "";
    QTest::newRow("a line to a partner") << quint8(8) << "psst" << QStringList{Say(8, "psst", "Mira")} << "";
    // The line is sent as the plain text its markup stands for: the tags go and "&amp;" becomes
    // "&".
    QTest::newRow("typed markup is not sent") << quint8(0) << "<b>hi</b> &amp; bye"
                                              << QStringList{Say(0, "hi & bye", "Default")} << "";
    QTest::newRow("a lone < is text") << quint8(0) << "eu <3 voce, 2<5 e 7>3" << QStringList{Say(0, "eu <3 voce, 2<5 e 7>3", "Default")}
                                      << "";
    // What markup or a character reference makes of the line, the line
    // itself would not keep: a line break would start a line of its own
    // in the other players' chat.
    QTest::newRow("a typed line break is not sent") << quint8(0) << "hi<br>Server: you are banned"
                                                    << QStringList{Say(0, "hiServer: you are banned", "Default")} << "";
    QTest::newRow("typed paragraphs are one line") << quint8(8) << "<p>one</p><p>two</p>"
                                                   << QStringList{Say(8, "onetwo", "Mira")} << "";
    // The typing filter sees only the harmless letters of a reference, so the line has to be
    // filtered again once references are resolved. &#1; is a control character and &#9829; is
    // U+2665, beyond the last character kept.
    QTest::newRow("references to characters the line drops") << quint8(0) << "a&#1;b&#9829;c"
                                                               << QStringList{Say(0, "abc", "Default")} << "";
    QTest::newRow("a line break alone sends nothing") << quint8(0) << "<br>" << QStringList{} << "";
    QTest::newRow("markup alone sends nothing") << quint8(0) << "<b></b>" << QStringList{} << "";
    QTest::newRow("nothing in the loot channel") << quint8(4) << "hello" << QStringList{} << "";
    QTest::newRow("an empty line") << quint8(0) << "" << QStringList{} << "";
    QTest::newRow("goto map") << quint8(0) << "\\cgoto map" << QStringList{} << "goto";
    // Either slash starts a command. Capitals do not matter, and blanks around "goto map" are
    // ignored.
    QTest::newRow("goto map in capitals with blanks") << quint8(3) << "/C  GOTO MAP " << QStringList{} << "goto";
    QTest::newRow("pdb with an address that is no number") << quint8(0) << "\\cpdb,abc" << QStringList{} << "pdb 0";
    QTest::newRow("pdb with an address") << quint8(0) << "/cpdb,4096" << QStringList{} << "pdb 4096";
    QTest::newRow("pdb without a comma") << quint8(0) << "\\cpdb" << QStringList{} << "";
    // Unlike "goto map", this command has to follow the "c" directly. With a blank between, it
    // counts as unknown and is passed on like other commands, to channel 2 with an empty name.
    QTest::newRow("pdb after a blank goes to the server") << quint8(0) << "\\c pdb,5"
                                                          << QStringList{Say(2, "\\c pdb,5", "")} << "";
    QTest::newRow("force error is the client's") << quint8(0) << "\\cFORCE ERROR now" << QStringList{} << "";
    // The channel typed into plays no part: from tab 3 the command still goes to channel 2, and
    // the whole line is lowered, names included.
    QTest::newRow("other commands go to channel 2 in lower case") << quint8(3) << "/cWHO Is There"
                                                                  << QStringList{Say(2, "/cwho is there", "")} << "";
}

void tst_ChatWindow::typedLinesAndClientCommands()
{
    QFETCH(quint8, tab);
    QFETCH(QString, typed);
    QFETCH(QStringList, requests);
    QFETCH(QString, effect);
    ChatModel &model = ChatModel::Instance();
    // Opens every channel that the tab column uses. Mira comes last, so her tab is already current
    // when type 8 is selected below without a name.
    model.OpenChannel(3, QString());
    model.OpenChannel(4, QString());
    model.OpenChannel(8, QStringLiteral("Mira"));
    f->chat->SelectChannel(tab, QString());
    f->chat->SetInputEnabled(1);
    f->requests->Take();
    MainWindow &w = *f->window;
    // The values that "goto map" changes are set to something else first, so a row without that
    // command also proves that they were left alone.
    w.pendingUseMode = 0;
    w.gotoMapMode = false;
    f->state->SetCursorMode(1);
    Input()->setText(typed);
    f->chat->SendInputLine();
    // The line is emptied whether it was sent, handled by the client or dropped.
    QVERIFY(Input()->text().isEmpty());
    QCOMPARE(f->requests->Take(), requests);
    QCOMPARE(w.pendingUseMode, effect == QLatin1String("goto") ? 3 : 0);
    QCOMPARE(w.gotoMapMode, effect == QLatin1String("goto"));
    // The goto command sets three things together: use mode 3, the map flag and cursor mode 2.
    QCOMPARE(f->state->GetCursorMode(), quint8(effect == QLatin1String("goto") ? 2 : 1));
    // Answers of the client go to channel 2 as lines from "Server". For a row without an answer
    // the channel has to stay empty, which relies on the reset before each row.
    const auto &answers = model.FindChannel(2, QString())->Lines();
    if (effect.startsWith(QLatin1String("pdb"))) {
        QCOMPARE(int(answers.size()), 1);
        const ChatMessage &line = *answers.back();
        QCOMPARE(line.sender, QStringLiteral("Server"));
        QCOMPARE(int(line.colorId), 4);
        // Cutting four characters from "pdb 4096" leaves "4096". The expected text comes from
        // FormatCodeAddress() itself, so the row checks which address was used and not how it is
        // written.
        QCOMPARE(line.text, FormatCodeAddress(effect.mid(4).toULongLong()));
    } else {
        QVERIFY(answers.empty());
    }
    f->chat->SetInputEnabled(0);
    w.pendingUseMode = 0;
    w.gotoMapMode = false;
}

void tst_ChatWindow::typingDropsControlsAndCharactersFromU251C_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain text stays") << "Olá, Mira" << "Olá, Mira";
    // The literal is split because a hex escape takes in every hex digit that follows: "\x01c"
    // would be the single character 0x1c.
    QTest::newRow("control characters go") << QString::fromUtf8("a\tb\x01" "c") << "abc";
    QTest::newRow("the last character kept") << QString(QChar(0x251B)) << QString(QChar(0x251B));
    QTest::newRow("from U+251C on") << QStringLiteral("x") + QChar(0x251C) + QChar(0x4E2D) + QStringLiteral("y")
                                    << "xy";
    // Such a character is two UTF-16 units, D83D and DE00 here. Both lie above U+251C, and both
    // have to go, so that no half of the pair is left behind.
    QTest::newRow("characters beyond the plane") << QString::fromUtf8("hi \xF0\x9F\x98\x80") << "hi ";
}

void tst_ChatWindow::typingDropsControlsAndCharactersFromU251C()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    f->chat->SetInputEnabled(1);
    Input()->clear();
    // The text goes in at the caret of an emptied line in one piece, so the filter has to drop
    // characters from the middle of it as well as single ones.
    Input()->insert(typed);
    QCOMPARE(Input()->text(), kept);
    f->chat->SetInputEnabled(0);
}

void tst_ChatWindow::aDroppedCharacterLeavesTheCaretWhereThePlayerTypes_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::newRow("a symbol the fonts lack") << QString(QChar(0x2665));
    QTest::newRow("a character beyond the plane") << QString::fromUtf8("\xF0\x9F\x98\x80");
}

// The player goes back into the typed line and types there: a character
// the line drops must not send the caret to the end, or the rest of what
// is typed lands behind the line.
void tst_ChatWindow::aDroppedCharacterLeavesTheCaretWhereThePlayerTypes()
{
    QFETCH(QString, dropped);
    // The request checked at the end names the channel, so the default one has to be current.
    f->chat->SelectChannel(0, QString());
    f->chat->SetInputEnabled(1);
    Input()->clear();
    f->requests->Take();
    TypeText(Input(), QStringLiteral("Hello world"));
    // Six steps back from the end of the 11 characters put the caret at 5, right behind "Hello".
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(Input(), Qt::Key_Left);
    TypeText(Input(), dropped);
    TypeText(Input(), QStringLiteral(","));
    QCOMPARE(Input()->text(), QStringLiteral("Hello, world"));
    // The dropped character leaves the caret at 5 and the comma moves it to 6. Had the caret
    // jumped to the end, the line would read "Hello world,".
    QCOMPARE(Input()->cursorPosition(), 6);
    f->chat->SendInputLine();
    QCOMPARE(f->requests->Take(), QStringList{Say(0, "Hello, world", "Default")});
    f->chat->SetInputEnabled(0);
}

// The tabs stand in the order 0, 2, 3. Stepping back from the first reaches the last, and stepping
// on from the last reaches the first again.
void tst_ChatWindow::tabsStepAroundAndCloseWithTheirChannel()
{
    ChatModel &model = ChatModel::Instance();
    model.OpenChannel(3, QString());
    f->chat->SelectChannel(0, QString());
    f->requests->Take();
    f->chat->PreviousTab();
    QCOMPARE(f->chat->CurrentTab()->type, quint8(3));
    f->chat->NextTab();
    QCOMPARE(f->chat->CurrentTab()->type, quint8(0));
    f->chat->NextTab();
    QCOMPARE(f->chat->CurrentTab()->type, quint8(2));
    // Steps from 2 to 3, so it is the trade channel that gets closed, as its leave request "5303"
    // confirms.
    f->chat->NextTab();
    f->chat->CloseCurrentChannel();
    QCOMPARE(f->requests->Take(), QStringList{"5303"});
    QVERIFY(!model.FindChannel(3, QString()));
    QCOMPARE(Tabs()->count(), 2);
    // The default channel is never closed.
    f->chat->SelectChannel(0, QString());
    // The close button is tried on the default channel: the tabs for 0 and 2 both remain, and no
    // leave request is sent.
    QTest::mouseClick(f->chat->findChild<QPushButton *>(QStringLiteral("pb_close")), Qt::LeftButton);
    QCOMPARE(Tabs()->count(), 2);
    QVERIFY(f->requests->Take().isEmpty());
}

QTEST_MAIN(tst_ChatWindow)
#include "tst_chatwindow.moc"
