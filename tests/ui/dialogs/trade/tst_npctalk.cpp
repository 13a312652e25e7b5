// The NPC conversation window on the offscreen platform, opened the way the
// server's message opens it: answers as numbered lines with their spacing,
// the NPC's name and portrait, the answer and close requests on the wire, a
// new step replacing the old, and a screenshot to look at.
#include "NpcFixture.h"
#include "WorldWire.h"

#include "ui/dialogs/trade/dlg_npc_talk.h"
#include "ui/widgets/StrokeLabel.h"

#include "world/GameMap.h"
#include "world/Tile.h"

#include <QLabel>
#include <QMouseEvent>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

// The tests share one NpcFixture, and init() puts each one back to no talk window and an empty
// request record. Most open a step through Open(), act on the widgets and compare what Take()
// returns; the two long-step tests and the right-button one bring in the wire message or the mouse
// press instead.
class tst_NpcTalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void answersCarryTheirNumberAndSpacing_data();
    void answersCarryTheirNumberAndSpacing();
    void onlyOneTrailingLineFeedIsDropped_data();
    void onlyOneTrailingLineFeedIsDropped();
    void clickingAnAnswerSendsItsNumber();
    void aDoubleClickAnswersOnce();
    void closingTellsTheServerOnce_data();
    void closingTellsTheServerOnce();
    void showsTheNpcFromItsCreature_data();
    void showsTheNpcFromItsCreature();
    void aNewStepReplacesTheContent();
    void aLongStepWrapsBesideTheScrollBar();
    void theNextStepStartsAtItsQuestion();
    void rightButtonOnAnNpcTalksToIt_data();
    void rightButtonOnAnNpcTalksToIt();
    void screenshot();

private:
    dlg_npc_talk *Window() const { return m_f->windows->npcTalkWindow; }
    // Hands the step straight to the window code, past the wire. Content replaced by a step is
    // destroyed by a deferred delete, which waits for the event loop; sending those events here
    // keeps a later child search from finding labels of the step before.
    void Open(uint32_t npcId, const QString &question, const QStringList &answers)
    {
        m_f->windows->OpenNpcTalk(npcId, question, answers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QList<StrokeLabel *> Answers() const;

    // Held by pointer so that it is built in initTestCase(), where a failed load can be reported,
    // and not with the test object.
    std::unique_ptr<NpcFixture> m_f;
};

void tst_NpcTalk::initTestCase()
{
    m_f = std::make_unique<NpcFixture>();
    // A failed check in initTestCase() makes Qt Test skip the test functions, so none of them runs
    // on a fixture that did not load.
    QVERIFY(m_f->loaded);
}

void tst_NpcTalk::cleanupTestCase() { m_f.reset(); }

void tst_NpcTalk::init()
{
    // The window goes first and the record is emptied after it, so a request caused by the closing
    // cannot show up in the next test's comparison.
    m_f->windows->ShowNpcTalk(false, true);
    m_f->requests->Take();
}

QList<StrokeLabel *> tst_NpcTalk::Answers() const
{
    // Looked up anew at each call, because every step brings its own content widget: labels kept
    // from before an Open() are gone after it. The question is a StrokeLabel too, so the object
    // name "answer" is what leaves it out. The labels come in the order they were added, which the
    // tests use as the answers' order.
    QWidget *content = Window()->findChild<QScrollArea *>(QStringLiteral("scrollArea"))->widget();
    return content->findChildren<StrokeLabel *>(QStringLiteral("answer"));
}

void tst_NpcTalk::answersCarryTheirNumberAndSpacing_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("spacing");
    // The two rows sit on either side of the limit: up to 12 answers stand 10 pixels apart, from
    // the 13th on the whole list closes up to 5.
    QTest::newRow("twelve answers") << 12 << 10;
    QTest::newRow("thirteen answers") << 13 << 5;
}

void tst_NpcTalk::answersCarryTheirNumberAndSpacing()
{
    QFETCH(int, count);
    QFETCH(int, spacing);
    QStringList answers;
    for (int i = 1; i <= count; ++i)
        answers << QStringLiteral("answer %1").arg(i);
    Open(NpcFixture::kMerchantId, QStringLiteral("Well?"), answers);
    QWidget *content = Window()->findChild<QScrollArea *>(QStringLiteral("scrollArea"))->widget();
    // Positions are otherwise set when the layout request comes through the event loop; without
    // this the y() values below would be those of labels not laid out yet.
    content->layout()->activate();
    const QList<StrokeLabel *> lines = Answers();
    QCOMPARE(lines.size(), count);
    for (int i = 0; i < count; ++i) {
        // The number counts from 1, unlike the position in the list, and it is what goes out when
        // the answer is clicked.
        QCOMPARE(lines[i]->index, i + 1);
        QCOMPARE(lines[i]->text(), answers[i]);
        // Plain text keeps Qt from guessing the format: an answer holding tags is shown with them.
        QCOMPARE(lines[i]->textFormat(), Qt::PlainText);
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A line at y 0
        // and 20 high has its bottom at 19; with the next one at y 30 the gap is 30 - 19 - 1 = 10.
        if (i > 0)
            QCOMPARE(lines[i]->y() - lines[i - 1]->geometry().bottom() - 1, spacing);
    }
}

void tst_NpcTalk::onlyOneTrailingLineFeedIsDropped_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one line feed") << "Trade\n" << "Trade";
    // This row tells dropping one line feed from trimming them all: "Trade" with two keeps the
    // first of them.
    QTest::newRow("two line feeds keep one") << "Trade\n\n" << "Trade\n";
    QTest::newRow("none") << "Trade" << "Trade";
    QTest::newRow("markup stays text") << "<b>Trade</b>\n" << "<b>Trade</b>";
}

void tst_NpcTalk::onlyOneTrailingLineFeedIsDropped()
{
    QFETCH(QString, received);
    QFETCH(QString, shown);
    Open(NpcFixture::kMerchantId, QStringLiteral("?"), {received});
    QCOMPARE(Answers().value(0)->text(), shown);
}

void tst_NpcTalk::clickingAnAnswerSendsItsNumber()
{
    Open(NpcFixture::kMerchantId, QStringLiteral("Well?"), {"trade", "vocation", "bye"});
    // Drops whatever the opening put on record, so the comparison sees the click's request alone.
    m_f->requests->Take();
    QTest::mouseClick(Answers().value(2), Qt::LeftButton);
    // The byte e2, then the answer's number in four bytes, low byte first: position 2 in the list
    // is answer 3, so 03 00 00 00.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e203000000")});
    // Answering leaves the window open; it stays for the step the server sends next.
    QVERIFY(Window());
}

// A double click is the player's one choice: its second press sent the
// answer again, which the server took for the next step's, unseen.
void tst_NpcTalk::aDoubleClickAnswersOnce()
{
    Open(NpcFixture::kMerchantId, QStringLiteral("Well?"), {"trade", "vocation", "bye"});
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    m_f->requests->Take();
    StrokeLabel *answer = Answers().value(1);
    QVERIFY(answer);
    // The click goes to the window's QWindow, not to the label, so Qt delivers it as it does the
    // pointer's and makes out the double click itself. The position therefore has to be in window
    // coordinates.
    const QPoint at = answer->mapTo(Window(), answer->rect().center());
    QTest::mouseDClick(Window()->windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e202000000")});
    // A click after it is a choice again.
    QTest::mouseClick(Window()->windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e202000000")});
}

void tst_NpcTalk::closingTellsTheServerOnce_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("close button") << false;
    QTest::newRow("Escape") << true;
}

void tst_NpcTalk::closingTellsTheServerOnce()
{
    QFETCH(bool, escape);
    Open(NpcFixture::kMerchantId, QStringLiteral("Well?"), {"bye"});
    m_f->requests->Take();
    if (escape)
        QTest::keyClick(Window(), Qt::Key_Escape);
    else
        QTest::mouseClick(Window()->findChild<QPushButton *>(QStringLiteral("pb_close")), Qt::LeftButton);
    // Comparing the whole list catches both ends: no request at all, and a second e1 if the key or
    // button and the closing each sent one.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e1")});
    // The pointer is null as soon as the close is handled, with no deferred deletes run in
    // between.
    QVERIFY(!Window());
}

void tst_NpcTalk::showsTheNpcFromItsCreature_data()
{
    QTest::addColumn<uint>("npcId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("portrait");
    QTest::newRow("a known merchant") << uint(NpcFixture::kMerchantId) << "Tomas" << true;
    // No creature has the id 77 here: the window still opens, with an empty name, no portrait and
    // the other background.
    QTest::newRow("a creature not in view") << 77u << "" << false;
}

void tst_NpcTalk::showsTheNpcFromItsCreature()
{
    QFETCH(uint, npcId);
    QFETCH(QString, name);
    QFETCH(bool, portrait);
    Open(npcId, QStringLiteral("Hello"), {});
    QCOMPARE(Window()->findChild<StrokeLabel *>(QStringLiteral("lbl_npc_name"))->text(), name);
    const QPixmap avatar = Window()->findChild<QLabel *>(QStringLiteral("lbl_avatar"))->pixmap(Qt::ReturnByValue);
    QCOMPARE(!avatar.isNull(), portrait);
    const QPixmap background = Window()->findChild<QLabel *>(QStringLiteral("lbl_fundo"))->pixmap(Qt::ReturnByValue);
    // The background depends on whether there is a portrait: image 379 with one, image 563
    // without.
    const QImage *expected = ImageArchive::Instance().GetImage(portrait ? 379 : 563);
    QVERIFY(expected);
    // Images of different formats do not compare equal even with the same pixels, so both sides
    // are brought to ARGB32 first.
    QCOMPARE(background.toImage().convertToFormat(QImage::Format_ARGB32),
             expected->convertToFormat(QImage::Format_ARGB32));
    // An empty list of answers is a valid step and leaves no answer label behind.
    QVERIFY(Answers().isEmpty());
}

void tst_NpcTalk::aNewStepReplacesTheContent()
{
    Open(NpcFixture::kMerchantId, QStringLiteral("First?"), {"a", "b"});
    // A QPointer turns null when its widget is destroyed, so the check after the second step shows
    // that the old content was deleted and not merely hidden.
    QPointer<QWidget> first = Window()->findChild<QScrollArea *>(QStringLiteral("scrollArea"))->widget();
    Open(NpcFixture::kMerchantId, QStringLiteral("Second?"), {"c"});
    QVERIFY(!first);
    QCOMPARE(Window()->GetQuestion(), QStringLiteral("Second?"));
    QCOMPARE(Answers().size(), 1);
    QCOMPARE(Answers().first()->text(), QStringLiteral("c"));
}

// A step too long for its area, as the server sends it: the scroll bar
// comes, and every line wraps within what the bar leaves of the area, so
// no word ends under it.
void tst_NpcTalk::aLongStepWrapsBesideTheScrollBar()
{
    QByteArray question;
    for (int i = 0; i < 8; ++i)
        question += "The road north is closed since the storm took the bridge away, traveller. ";
    Wire step;
    // The step as the server writes it: 0xe1, the NPC's id, the question, the number of answers in
    // one byte, then that many strings. The client's close request starts with the same byte e1,
    // but travels the other way.
    step.U8(0xe1).U32(NpcFixture::kMerchantId).Str(question).U8(14);
    for (int i = 1; i <= 14; ++i)
        step.Str("Tell me more about the bridge, the storm and the road north, number " + QByteArray::number(i));
    GameConnection feed;
    QVERIFY(WorldWire::Deliver(feed, {step}));
    // Deliver() does not pass through Open(), so the deferred deletes are sent here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Window() && Window()->isVisible());
    auto *area = Window()->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    // Lets the pending layout and resize events run; the scroll bar's visibility and the
    // viewport's width are settled only after them.
    QCoreApplication::processEvents();
    QVERIFY(area->verticalScrollBar()->isVisible());
    const int room = area->viewport()->width();
    const QList<StrokeLabel *> lines = area->widget()->findChildren<StrokeLabel *>();
    // The question and the 14 answers.
    QCOMPARE(lines.size(), 15);
    // right() is the last column a label covers, so it must stay below the width: in a viewport
    // 400 wide the last free column is 399.
    for (const StrokeLabel *line : lines)
        QVERIFY2(line->geometry().right() < room,
                 qPrintable(QStringLiteral("%1 ends at %2 of %3").arg(line->text().left(20)).arg(line->geometry().right()).arg(room)));
    // The content must reach below its last line, or that line could not be scrolled fully into
    // view.
    QVERIFY(area->widget()->height() > lines.last()->geometry().bottom());
    Window()->grab().save(QStringLiteral(KV_TEST_OUTPUT_DIR "/npctalk_long.png"));
}

// The player scrolls a long step down to its last answer and clicks it;
// the server's next step, as long, shows from its question, not from where
// the old one was scrolled to.
void tst_NpcTalk::theNextStepStartsAtItsQuestion()
{
    // Thirty answers make the step far higher than its area and give the last one a number, 30,
    // that differs from its position, 29. Both steps come from here, so the second is as long as
    // the first and could keep the old scroll position.
    const auto longStep = [](const QByteArray &question) {
        Wire step;
        step.U8(0xe1).U32(NpcFixture::kMerchantId).Str(question).U8(30);
        for (int i = 1; i <= 30; ++i)
            step.Str("Tell me about the bridge, the storm and the road, number " + QByteArray::number(i));
        return step;
    };
    GameConnection feed;
    QVERIFY(WorldWire::Deliver(feed, {longStep("Where to, traveller?")}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Window() && Window()->isVisible());
    auto *area = Window()->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    QCoreApplication::processEvents();
    QScrollBar *bar = area->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    const QPoint over = area->viewport()->rect().center();
    // One notch down is -120. The loop ends at the bottom of the bar, and the limit of 20 turns a
    // wheel that scrolls nothing into a failed comparison below, not an endless loop.
    for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i) {
        QWheelEvent wheel(over, area->viewport()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area->viewport(), &wheel);
    }
    QCOMPARE(bar->value(), bar->maximum());
    m_f->requests->Take();
    StrokeLabel *last = Answers().value(29);
    QVERIFY(last);
    QTest::mouseClick(last, Qt::LeftButton);
    // 30 is 1e in hexadecimal.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e21e000000")});

    QVERIFY(WorldWire::Deliver(feed, {longStep("The bridge? Which part of it?")}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCOMPARE(Window()->GetQuestion(), QStringLiteral("The bridge? Which part of it?"));
    // The same bar as before the second step: the test counts on the scroll area outliving its
    // content.
    QCOMPARE(bar->value(), 0);
    auto *question = area->widget()->findChild<StrokeLabel *>(QStringLiteral("questionLabel"));
    QVERIFY(question);
    // The bar's value alone would not show a question placed lower in the content, so its top edge
    // is also measured in the viewport.
    QCOMPARE(question->mapTo(area->viewport(), QPoint(0, 0)).y(), 0);
}

void tst_NpcTalk::rightButtonOnAnNpcTalksToIt_data()
{
    QTest::addColumn<char>("kind");
    // Button and modifiers travel as int, a type Qt Test's data columns know without registration,
    // and are turned back into Qt's types when the press is built.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("requests");
    // The byte e0, then the id 0x40000001 with its low byte first. The length 4 is given because
    // the bytes include zeros, where a plain string would end.
    const QStringList talk{QStringLiteral("e0") + QString::fromLatin1(QByteArray("\x01\x00\x00\x40", 4).toHex())};
    QTest::newRow("an NPC") << 'N' << int(Qt::RightButton) << int(Qt::NoModifier) << talk;
    // A monster is no one to talk to: the right button's rule for creatures
    // takes it as the target instead.
    QTest::newRow("a monster is no one to talk to") << 'M' << int(Qt::RightButton) << int(Qt::NoModifier)
                                                    << QStringList{"9700000000", "9201000040"};
    // With Control held, nothing goes to the server; the empty list says so.
    QTest::newRow("Control opens the menu instead") << 'N' << int(Qt::RightButton) << int(Qt::ControlModifier)
                                                    << QStringList();
    QTest::newRow("the left button") << 'N' << int(Qt::LeftButton) << int(Qt::NoModifier) << QStringList();
}

void tst_NpcTalk::rightButtonOnAnNpcTalksToIt()
{
    QFETCH(char, kind);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QStringList, requests);
    MainWindow &w = *m_f->window;
    w.EnableGameInput();
    GameMap &map = GameMap::Instance();
    // The view first goes elsewhere, so that setting the centre below is a real move wherever an
    // earlier row or test left it.
    map.SetCentre(Position(1100, 1100, 7));
    // The merchant stands on the view's centre, cell (10, 6).
    const Position centre(100, 100, 7);
    map.SetCentre(centre);
    w.walkOrigin = centre;
    const std::shared_ptr<Tile> tile = map.GetTile(centre, true);
    // One creature plays every row's part: its kind alone decides between talk and target.
    m_f->merchant->SetKind(kind);
    m_f->merchant->SetPosition(centre);
    m_f->merchant->SetPresent(true);
    const int t = w.GetTileSize();
    // The middle of the cell, clear of its borders: with tiles of 32 pixels, x is 10 * 32 + 16 =
    // 336 and y is 6 * 32 + 16 = 208.
    const QPointF at(10 * t + t / 2, 6 * t + t / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::MouseButton(button), Qt::MouseButton(button),
                      Qt::KeyboardModifiers(modifiers));
    // Checked before the press, so that a wrong mapping from cell to tile shows here and not as a
    // puzzling request.
    QCOMPARE(map.GetTileAtScreenCell(10, 6), tile);
    // Called through QObject, where eventFilter() is public; being virtual, it still runs the main
    // window's own.
    const bool taken = static_cast<QObject &>(w).eventFilter(w.GetGameArea(), &press);
    QCOMPARE(m_f->requests->Take(), requests);
    if (!requests.isEmpty())
        QVERIFY(taken);
    // The fixture's merchant is shared with the other tests, which expect an NPC, so its kind and
    // place are put back and game input is left again.
    m_f->merchant->SetKind('N');
    m_f->merchant->SetPosition(Position(101, 100, 7));
    map.SetCentre(Position(1100, 1100, 7));
    w.LeaveGameInput();
}

void tst_NpcTalk::screenshot()
{
    Open(NpcFixture::kMerchantId,
         QStringLiteral("Welcome to my shop, traveller! I trade in the finest goods of the valley, and I can teach "
                        "you another way of life, if you wish."),
         {"I want to trade.", "I want a new vocation.", "Goodbye."});
    // Waits until the window is really shown, so the picture is taken of a laid out window.
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    const QImage shot = NpcFixture::Grab(*Window());
    QVERIFY(shot.save(QStringLiteral(KV_TEST_OUTPUT_DIR "/npc_talk.png")));
    QCOMPARE(shot.size(), QSize(635, 440));
}

QTEST_MAIN(tst_NpcTalk)
#include "tst_npctalk.moc"
