// The channel opening window on the sample data set: the list of channel
// kinds, opening public channels and private talks by a typed name, the
// player's own name, and dragging inside the main window.
#include "ChatFixture.h"

#include "ui/dialogs/social/GameChannel.h"
#include "ui/dialogs/social/GameTab.h"
#include "ui/dialogs/social/dlg_open_chat.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// Drives the channel opening window through real mouse and key events and checks the result in the
// shared chat model and the recorded requests. One fixture with a shown main window serves the
// whole run; init() resets it and opens a fresh window before each test function and each data
// row, and cleanup() closes it again. The tests find the window's widgets by object name, so
// renaming one there breaks the lookups here.
class tst_OpenChat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void listsEveryKindButTheDefaultChannel();
    void paintsItsPanelWithTheSampleTexts();
    void aNameTypedAfterARowIsChosenGoesInTheNameField();
    void opensTheChosenChannelAndHides_data();
    void opensTheChosenChannelAndHides();
    void draggingKeepsTheWindowInsideTheMainWindow_data();
    void draggingKeepsTheWindowInsideTheMainWindow();

private:
    // Read anew on each call, because the pointer changes as the window opens and closes. It is
    // null once the window has closed, so List() and Name() may be called only while it is open.
    dlg_open_chat *Window() const { return f->windows->openChatWindow; }
    QTableWidget *List() const { return Window()->findChild<QTableWidget *>(QStringLiteral("tbw_channels")); }
    QLineEdit *Name() const { return Window()->findChild<QLineEdit *>(QStringLiteral("le_name")); }

    std::unique_ptr<ChatFixture> f;
};

void tst_OpenChat::initTestCase()
{
    f = std::make_unique<ChatFixture>();
    // The drag test's expected positions are worked out from this rectangle; change both together.
    f->window->setGeometry(100, 100, 1000, 800);
    f->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
}

void tst_OpenChat::cleanupTestCase() { f.reset(); }

void tst_OpenChat::init()
{
    f->Reset();
    f->windows->ShowChat(true);
    f->windows->ShowOpenChat(true, true);
    // When a check fails in init(), Qt Test skips the test function, so no test goes on to use a
    // null window.
    QVERIFY(Window());
}

void tst_OpenChat::cleanup()
{
    f->windows->ShowOpenChat(false, true);
    // Deferred deletions otherwise wait for the event loop; flushing them here keeps an old window
    // from lingering into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_OpenChat::listsEveryKindButTheDefaultChannel()
{
    QStringList rows;
    for (int row = 0; row < List()->rowCount(); ++row) {
        const QTableWidgetItem *item = List()->item(row, 0);
        // Each row becomes caption and channel type, as in "Trade|3". The order matters too: the
        // data rows of the opening test choose channels by row index.
        rows << QStringLiteral("%1|%2").arg(item->text(), item->data(Qt::UserRole + 1).toString());
    }
    QCOMPARE(rows, (QStringList{"Private|8", "Help|1", "World|2", "Trade|3", "Loot|4", "Events|5", "Party|6",
                                "Guild|7"}));
    QCOMPARE(List()->currentRow(), 0);
    // QCOMPARE needs both sides to have the same type, hence the cast.
    QCOMPARE(Window()->focusWidget(), static_cast<QWidget *>(Name()));
}

void tst_OpenChat::paintsItsPanelWithTheSampleTexts()
{
    QCOMPARE(Window()->findChild<QLabel *>(QStringLiteral("lbl_title"))->text(), QStringLiteral("Open a channel"));
    const QImage shot = Window()->grab().toImage();
    // The panel's reddish title band under the title, its face below the list.
    const QColor band = shot.pixelColor(30, 14);
    // A plain grey or blank grab has equal colour channels and fails the margin of 10.
    const bool painted = band.red() > band.blue() + 10 && band.red() > band.green() + 10
                         && shot.pixelColor(200, 190).alpha() == 255;
    const QString got = QDir::temp().filePath(QStringLiteral("open_chat_got.png"));
    if (!painted)
        shot.save(got);
    QVERIFY2(painted, qPrintable(QStringLiteral("the panel is not painted; the grab is %1").arg(got)));
}

// The name field takes no focus by click: the list must not keep it either.
void tst_OpenChat::aNameTypedAfterARowIsChosenGoesInTheNameField()
{
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    const QRect row = List()->visualRect(List()->model()->index(2, 0));
    // visualRect() gives viewport coordinates, so the click goes to the viewport and not to the
    // table itself.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(List()->currentRow(), 2);
    // The keys go to whichever child holds the focus, not straight to the name field; otherwise
    // the test would pass even if the click had moved the focus to the list.
    QTest::keyClicks(Window()->focusWidget(), QStringLiteral("mira"));
    QCOMPARE(Name()->text(), QStringLiteral("mira"));
    // Letters reaching the table would start its keyboard search and could move the current row.
    QCOMPARE(List()->currentRow(), 2);
}

void tst_OpenChat::opensTheChosenChannelAndHides_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<bool>("hidden");
    // Open before each row; "8|Bo" follows because the test itself opens that talk first.
    const QStringList open{"0|Default", "2|World"};
    QTest::newRow("a private talk by a trimmed, capitalised name")
        << 0 << "  mira of the woods " << open + QStringList{"8|Bo", "8|Mira Of The Woods"} << QStringList{} << true;
    QTest::newRow("a private talk already open") << 0 << "BO" << open + QStringList{"8|Bo"} << QStringList{} << true;
    QTest::newRow("no name only hides") << 0 << "" << open + QStringList{"8|Bo"} << QStringList{} << true;
    QTest::newRow("a name of blanks opens nothing") << 0 << "   " << open + QStringList{"8|Bo"} << QStringList{}
                                                    << true;
    QTest::newRow("a public channel by its caption") << 3 << "" << open + QStringList{"8|Bo", "3|Trade"}
                                                     << QStringList{"5203"} << true;
    QTest::newRow("a public channel already open") << 2 << "" << open + QStringList{"8|Bo"} << QStringList{} << true;
    // The leading blank and the small letters must not get round the check, and the window stays
    // open with the text as typed.
    QTest::newRow("the player's own name blocks a private talk") << 0 << " alba" << open + QStringList{"8|Bo"}
                                                                 << QStringList{} << false;
    QTest::newRow("the player's own name blocks a public channel") << 3 << "ALBA" << open + QStringList{"8|Bo"}
                                                                   << QStringList{} << false;
}

void tst_OpenChat::opensTheChosenChannelAndHides()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, requests);
    QFETCH(bool, hidden);
    ChatModel::Instance().OpenChannel(8, QStringLiteral("Bo"));
    f->chat->SelectChannel(0, QString());
    // Empties the record, so that the later Take() returns just what the click caused.
    f->requests->Take();
    List()->selectRow(row);
    Name()->setText(typed);
    QTest::mouseClick(Window()->findChild<QPushButton *>(QStringLiteral("pb_open")), Qt::LeftButton);
    QStringList open;
    for (const auto &channel : ChatModel::Instance().Channels())
        open << QStringLiteral("%1|%2").arg(QString::number(channel->GetType()), channel->GetName());
    QCOMPARE(open, tabs);
    QCOMPARE(f->requests->Take(), requests);
    QCOMPARE(!Window(), hidden);
    // Name() goes through Window(), which is null after a successful hide.
    if (!hidden)
        QCOMPARE(Name()->text(), typed);
}

void tst_OpenChat::draggingKeepsTheWindowInsideTheMainWindow_data()
{
    QTest::addColumn<QPoint>("travel");
    QTest::addColumn<QPoint>("placed");
    // From (400, 300) inside the main window's (100, 100)..(1099, 899).
    QTest::newRow("inside") << QPoint(50, -20) << QPoint(450, 280);
    QTest::newRow("past the left and top edges") << QPoint(-500, -500) << QPoint(100, 100);
    // Unclamped this would be (1300, 1200); the window's 256 by 297 pixels must end at the
    // exclusive edges 1100 and 900, giving (844, 603).
    QTest::newRow("past the right and bottom edges") << QPoint(900, 900) << QPoint(1100 - 256, 900 - 297);
}

void tst_OpenChat::draggingKeepsTheWindowInsideTheMainWindow()
{
    QFETCH(QPoint, travel);
    QFETCH(QPoint, placed);
    // Cancels any offset if the platform placed the main window elsewhere than asked.
    const QPoint origin = f->window->mapToGlobal(QPoint(0, 0)) - QPoint(100, 100);
    Window()->move(origin + QPoint(400, 300));
    auto *background = Window()->findChild<QLabel *>(QStringLiteral("lbl_background"));
    // Taken after the move, since the global point depends on where the window now stands.
    const QPoint start = background->mapToGlobal(QPoint(20, 20));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), start, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(background, &press);
    // A move event has no causing button, but the left one must be reported as held for it to
    // count as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20) + travel, start + travel, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(background, &move);
    QCOMPARE(Window()->pos() - origin, placed);
}

QTEST_MAIN(tst_OpenChat)
#include "tst_openchat.moc"
