// The shared message box: which buttons show and which has the focus, the
// Escape rule, one answer per press after hiding, its registration as
// window 57 while shown, and the protocol its users follow.
#include "SkinArchive.h"
#include "core/GameState.h"
#include "fixtures/TextFileWriter.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QSignalSpy>
#include <QWindow>
#include <QtTest>
#include <memory>

using SkinArchive::ColourOf;

namespace {
struct Tracked
{
    QWidget *window;
    quint8 id;
    bool show, releasesKeys, allowsGameKeys;
};
} // namespace

// Answers like a window that asked a question.
class Asker : public QObject
{
    Q_OBJECT
public:
    QVector<int> answers;
    bool boxVisibleAtAnswer = true;
public slots:
    void slot_messagebox_confirm(MESSAGEBOX_BUTTON btn)
    {
        g_messageBox->DisconnectAll();
        boxVisibleAtAnswer = g_messageBox->isVisible();
        answers.append(int(btn));
    }
};

class tst_MessageBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheButtonsOfTheMask_data();
    void showsTheButtonsOfTheMask();
    void markupInTheTextIsNotLaidOut();
    void escapeAnswersNoElseCancelElseNothing_data();
    void escapeAnswersNoElseCancelElseNothing();
    void desktopCloseAnswersAsEscape_data();
    void desktopCloseAnswersAsEscape();
    void enterOnTheFocusedButtonAnswersIt();
    void keysPressOnlyTheButtonGivenTheFocus_data();
    void keysPressOnlyTheButtonGivenTheFocus();
    void everyPressAnswersOnceAfterHiding_data();
    void everyPressAnswersOnceAfterHiding();
    void questionReceivesThePressedButton();
    void secondShowReplacesAndFirstUserHearsNothing();
    void askAndNotifyDropEveryEarlierReceiver();
    void onlyAShownQuestionIsToldItIsTakenAway_data();
    void onlyAShownQuestionIsToldItIsTakenAway();
    void hidingOtherwiseUnregistersWithoutAnswer();
    void aQuestionGoesWithItsAsker_data();
    void aQuestionGoesWithItsAsker();
    void takesCaptionsFromTheTextTable();
    void showsNothingWithoutGameState();
    void paintsItsBackgroundImage();

private:
    GameBtn *Button(const char *name) { return box->findChild<GameBtn *>(QLatin1String(name)); }
    // One answer of that value, the box hidden; or, for 0, none and the box open.
    void ExpectAnswer(const QSignalSpy &spy, int answer)
    {
        QCOMPARE(spy.count(), answer == 0 ? 0 : 1);
        QCOMPARE(box->isVisible(), answer == 0);
        if (answer != 0)
            QCOMPARE(int(spy.at(0).at(0).value<MESSAGEBOX_BUTTON>()), answer);
    }
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<dlg_messagebox> box;
    QVector<Tracked> tracked;
};

void tst_MessageBox::initTestCase()
{
    // the game state saves its options into the working folder
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(SkinArchive::Builder()
                .AddSolid(509, QSize(483, 190))
                .AddRange(625, 651, QSize(3, 3))
                .InstallInto(dir.path()));
    QVERIFY(TextFileWriter()
                .Add(112, QStringLiteral("Cancelar"), QStringLiteral("Cancel"), QString(), QString())
                .Add(189, QStringLiteral("Pergunta"), QStringLiteral("Question"), QString(), QString())
                .Add(192, QStringLiteral("Sim"), QStringLiteral("Yes"), QString(), QString())
                .Add(193, QStringLiteral("Nao"), QStringLiteral("No"), QString(), QString())
                .WriteTo(dir.filePath(QStringLiteral("texts.msg"))));
    dlg_messagebox::SetWindowTracker([this](QWidget *w, quint8 id, bool show, bool keys, bool game) {
        tracked.append({w, id, show, keys, game});
    });
}

void tst_MessageBox::init()
{
    auto *state = new GameState;
    QVERIFY(state->Texts().Load(dir.filePath(QStringLiteral("texts.msg")), 1));
    main = std::make_unique<MainWindow>(nullptr, state);
    box = std::make_unique<dlg_messagebox>();
    g_messageBox = box.get();
    tracked.clear();
}

void tst_MessageBox::cleanup()
{
    box.reset();
    main.reset();
    QVERIFY(!g_messageBox);
}

void tst_MessageBox::showsTheButtonsOfTheMask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QString>("focused");
    QTest::newRow("question, focus No") << 12 << 8 << QStringList{"pb_yes", "pb_no"} << "pb_no";
    QTest::newRow("question, no focus") << 12 << 0 << QStringList{"pb_yes", "pb_no"} << "";
    QTest::newRow("information") << 1 << 0 << QStringList{"pb_ok"} << "";
    QTest::newRow("OK and Cancel, focus OK") << 3 << 1 << QStringList{"pb_ok", "pb_cancel"} << "pb_ok";
    QTest::newRow("all four") << 15 << 4 << QStringList{"pb_ok", "pb_cancel", "pb_yes", "pb_no"} << "pb_yes";
    QTest::newRow("focus on a hidden button") << 1 << 8 << QStringList{"pb_ok"} << "";
}

void tst_MessageBox::showsTheButtonsOfTheMask()
{
    QFETCH(int, mask);
    QFETCH(int, focus);
    QFETCH(QStringList, visible);
    QFETCH(QString, focused);
    box->ShowMessage(QStringLiteral("Title"), QStringLiteral("Text"), mask, focus);
    QVERIFY(box->isVisible());
    QVERIFY(box->isModal());
    for (const char *name : {"pb_ok", "pb_cancel", "pb_yes", "pb_no"})
        QCOMPARE(Button(name)->isVisible(), visible.contains(QLatin1String(name)));
    if (!focused.isEmpty())
        QCOMPARE(box->focusWidget(), Button(qPrintable(focused)));
    QCOMPARE(box->findChild<StrokeLabel *>(QStringLiteral("lbl_title"))->text(), QStringLiteral("Title"));
    QCOMPARE(box->findChild<StrokeLabel *>(QStringLiteral("lbl_message"))->text(), QStringLiteral("Text"));
    QCOMPARE(tracked.size(), 1);
    QCOMPARE(tracked[0].window, box.get());
    QCOMPARE(tracked[0].id, quint8(57));
    QVERIFY(tracked[0].show);
    QVERIFY(tracked[0].releasesKeys);
    QVERIFY(!tracked[0].allowsGameKeys);
}

// The text is the server's: an image tag in it is text, not a picture
// whose size the box would take (or a file it would read).
void tst_MessageBox::markupInTheTextIsNotLaidOut()
{
    const QString text = QStringLiteral("<img src=\"%1\" width=\"3000\" height=\"2000\">")
                             .arg(dir.filePath(QStringLiteral("picture.png")));
    box->ShowMessage(QStringLiteral("<b>T</b>"), text, 1, 0);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    for (const char *name : {"lbl_title", "lbl_message"}) {
        auto *label = box->findChild<StrokeLabel *>(QLatin1String(name));
        QVERIFY2(label->sizeHint().height() < 200, name);
    }
    QCOMPARE(box->width(), 483);
    QVERIFY(box->height() < 300);
}

void tst_MessageBox::escapeAnswersNoElseCancelElseNothing_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes and No: No") << 12 << 8;
    QTest::newRow("OK and Cancel: Cancel") << 3 << 2;
    QTest::newRow("all four: No") << 15 << 8;
    QTest::newRow("OK only: stays open") << 1 << 0;
    QTest::newRow("Yes only: stays open") << 4 << 0;
}

void tst_MessageBox::escapeAnswersNoElseCancelElseNothing()
{
    QFETCH(int, mask);
    QFETCH(int, answer);
    QSignalSpy spy(box.get(), &dlg_messagebox::signal_close);
    box->ShowMessage(QStringLiteral("T"), QStringLiteral("M"), mask, 0);
    QTest::keyClick(box.get(), Qt::Key_Escape);
    ExpectAnswer(spy, answer);
}

void tst_MessageBox::desktopCloseAnswersAsEscape_data() { escapeAnswersNoElseCancelElseNothing_data(); }

// Alt+F4 or the desktop's own close: an answer like Escape's, or the box stays.
void tst_MessageBox::desktopCloseAnswersAsEscape()
{
    QFETCH(int, mask);
    QFETCH(int, answer);
    QSignalSpy spy(box.get(), &dlg_messagebox::signal_close);
    box->ShowMessage(QStringLiteral("T"), QStringLiteral("M"), mask, 0);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    box->windowHandle()->close();
    ExpectAnswer(spy, answer);
    if (answer != 0)
        QVERIFY(!tracked.last().show);
}

void tst_MessageBox::enterOnTheFocusedButtonAnswersIt()
{
    QSignalSpy spy(box.get(), &dlg_messagebox::signal_close);
    box->ShowMessage(QStringLiteral("T"), QStringLiteral("M"), 12, 8);
    QTest::keyClick(box->focusWidget(), Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<MESSAGEBOX_BUTTON>(), MESSAGEBOX_BUTTON::NO);
}

void tst_MessageBox::keysPressOnlyTheButtonGivenTheFocus_data()
{
    QTest::addColumn<int>("earlierFocus");  // a question answered before, with this focus; -1 none
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QVector<int>>("keys");
    QTest::addColumn<int>("answer");  // 0: none, the box stays open
    const QVector<int> ret{Qt::Key_Return};
    QTest::newRow("question, focus No: Return") << -1 << 12 << 8 << ret << 8;
    QTest::newRow("question, focus Yes: keypad Enter") << -1 << 12 << 4 << QVector<int>{Qt::Key_Enter} << 4;
    QTest::newRow("question, no focus: Return") << -1 << 12 << 0 << ret << 0;
    QTest::newRow("question, no focus: Space") << -1 << 12 << 0 << QVector<int>{Qt::Key_Space} << 0;
    QTest::newRow("question, no focus, after one with No: Return") << 8 << 12 << 0 << ret << 0;
    QTest::newRow("question, no focus, after one with Yes: Return") << 4 << 12 << 0 << ret << 0;
    QTest::newRow("question, no focus: Tab to Yes, Return") << -1 << 12 << 0 << QVector<int>{Qt::Key_Tab, Qt::Key_Return}
                                                           << 4;
    QTest::newRow("information, no focus: Return") << -1 << 1 << 0 << ret << 1;
    QTest::newRow("information and cancel, no focus: Return") << -1 << 3 << 0 << ret << 0;
    QTest::newRow("information, focus OK: Return") << -1 << 1 << 1 << ret << 1;
}

// Keys reach the box as the keyboard sends them: to the widget that holds
// the focus once the box is the active window.
void tst_MessageBox::keysPressOnlyTheButtonGivenTheFocus()
{
    QFETCH(int, earlierFocus);
    QFETCH(int, mask);
    QFETCH(int, focus);
    QFETCH(QVector<int>, keys);
    QFETCH(int, answer);
    QSignalSpy spy(box.get(), &dlg_messagebox::signal_close);
    if (earlierFocus >= 0) {
        box->ShowMessage(QStringLiteral("T"), QStringLiteral("first"), 12, earlierFocus);
        QVERIFY(QTest::qWaitForWindowActive(box.get()));
        QTest::mouseClick(Button(earlierFocus == 4 ? "pb_yes" : "pb_no"), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        spy.clear();
    }
    box->ShowMessage(QStringLiteral("T"), QStringLiteral("M"), mask, focus);
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    for (const int key : keys) {
        QWidget *receiver = QApplication::focusWidget() ? QApplication::focusWidget() : box.get();
        QTest::keyClick(receiver, Qt::Key(key));
    }
    ExpectAnswer(spy, answer);
}

void tst_MessageBox::everyPressAnswersOnceAfterHiding_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK") << "pb_ok" << 1;
    QTest::newRow("Cancel") << "pb_cancel" << 2;
    QTest::newRow("Yes") << "pb_yes" << 4;
    QTest::newRow("No") << "pb_no" << 8;
}

void tst_MessageBox::everyPressAnswersOnceAfterHiding()
{
    QFETCH(QString, button);
    QFETCH(int, answer);
    Asker asker;
    box->DisconnectAll();
    connect(box.get(), &dlg_messagebox::signal_close, &asker, &Asker::slot_messagebox_confirm);
    box->ShowMessage(QStringLiteral("T"), QStringLiteral("M"), 15, 0);
    QTest::mouseClick(Button(qPrintable(button)), Qt::LeftButton);
    QCOMPARE(asker.answers, QVector<int>{answer});
    QVERIFY(!asker.boxVisibleAtAnswer);
    QVERIFY(!tracked.isEmpty());
    QVERIFY(!tracked.last().show);
    QCOMPARE(tracked.last().id, quint8(57));
}

void tst_MessageBox::questionReceivesThePressedButton()
{
    Asker asker;
    g_messageBox->DisconnectAll();
    connect(g_messageBox, &dlg_messagebox::signal_close, &asker, &Asker::slot_messagebox_confirm);
    GameState *state = MainWindow::Instance()->GetGameState();
    g_messageBox->ShowMessage(state->GetText(189), QStringLiteral("Leave the guild?"), 12, 8);
    QCOMPARE(box->findChild<StrokeLabel *>(QStringLiteral("lbl_title"))->text(), QStringLiteral("Question"));
    QTest::mouseClick(Button("pb_yes"), Qt::LeftButton);
    QCOMPARE(asker.answers, QVector<int>{int(MESSAGEBOX_BUTTON::YES)});

    // the receiver disconnected itself: a later box reaches nobody
    g_messageBox->ShowMessage(QStringLiteral("Notice"), QStringLiteral("Done."), 1, 0);
    QTest::mouseClick(Button("pb_ok"), Qt::LeftButton);
    QCOMPARE(asker.answers.size(), 1);
}

void tst_MessageBox::secondShowReplacesAndFirstUserHearsNothing()
{
    Asker first, second;
    box->DisconnectAll();
    connect(box.get(), &dlg_messagebox::signal_close, &first, &Asker::slot_messagebox_confirm);
    box->ShowMessage(QStringLiteral("First"), QStringLiteral("one"), 12, 8);

    box->DisconnectAll();
    connect(box.get(), &dlg_messagebox::signal_close, &second, &Asker::slot_messagebox_confirm);
    box->ShowMessage(QStringLiteral("Second"), QStringLiteral("two"), 3, 0);
    QCOMPARE(box->findChild<StrokeLabel *>(QStringLiteral("lbl_title"))->text(), QStringLiteral("Second"));
    QVERIFY(!Button("pb_yes")->isVisible());
    QVERIFY(Button("pb_cancel")->isVisible());

    QTest::keyClick(box.get(), Qt::Key_Escape);
    QVERIFY(first.answers.isEmpty());
    QCOMPARE(second.answers, QVector<int>{int(MESSAGEBOX_BUTTON::CANCEL)});
}

void tst_MessageBox::askAndNotifyDropEveryEarlierReceiver()
{
    Asker first, second;
    connect(box.get(), &dlg_messagebox::signal_close, &first, &Asker::slot_messagebox_confirm);
    dlg_messagebox::Notify(QStringLiteral("Notice"), QStringLiteral("n"), 1, 1);
    QTest::mouseClick(Button("pb_ok"), Qt::LeftButton);
    QVERIFY(first.answers.isEmpty());

    int functorAnswer = 0;
    dlg_messagebox::Ask(&first, [&](MESSAGEBOX_BUTTON b) { functorAnswer = int(b); }, QStringLiteral("One"),
                        QStringLiteral("1"), 12, 8);
    dlg_messagebox::Ask(&second, &Asker::slot_messagebox_confirm, QStringLiteral("Two"), QStringLiteral("2"), 12, 8);
    QCOMPARE(box->findChild<StrokeLabel *>(QStringLiteral("lbl_title"))->text(), QStringLiteral("Two"));
    QTest::keyClick(box.get(), Qt::Key_Escape);
    QCOMPARE(functorAnswer, 0);
    QVERIFY(first.answers.isEmpty());
    QCOMPARE(second.answers, QVector<int>{int(MESSAGEBOX_BUTTON::NO)});

    dlg_messagebox::AnswerTo(&first, &Asker::slot_messagebox_confirm);
    dlg_messagebox::Release();
    box->ShowMessage(QStringLiteral("T"), QStringLiteral("M"), 1, 0);
    QTest::mouseClick(Button("pb_ok"), Qt::LeftButton);
    QVERIFY(first.answers.isEmpty());
}

void tst_MessageBox::onlyAShownQuestionIsToldItIsTakenAway_data()
{
    // What becomes of the first question before the second box comes, and
    // whether the second is a question or a notice.
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<bool>("told");
    QTest::newRow("shown, another question") << "" << false << true;
    QTest::newRow("shown, a notice") << "" << true << true;
    QTest::newRow("answered") << "answered" << false << false;
    QTest::newRow("put away from code") << "hidden" << true << false;
}

void tst_MessageBox::onlyAShownQuestionIsToldItIsTakenAway()
{
    QFETCH(QString, before);
    QFETCH(bool, notice);
    QFETCH(bool, told);
    Asker first, second;
    dlg_messagebox::Ask(&first, &Asker::slot_messagebox_confirm, QStringLiteral("One"), QStringLiteral("1"), 12, 0);
    int toldFirst = 0;
    connect(box.get(), &dlg_messagebox::signal_takenAway, &first, [&] { ++toldFirst; });
    if (before == QLatin1String("answered"))
        QTest::mouseClick(Button("pb_yes"), Qt::LeftButton);
    else if (before == QLatin1String("hidden"))
        box->hide();
    if (notice)
        dlg_messagebox::Notify(QStringLiteral("Two"), QStringLiteral("2"), 1, 1);
    else
        dlg_messagebox::Ask(&second, &Asker::slot_messagebox_confirm, QStringLiteral("Two"), QStringLiteral("2"), 12,
                            0);
    QCOMPARE(toldFirst, told ? 1 : 0);
    // Told once at most: a third box does not tell it again.
    dlg_messagebox::Notify(QStringLiteral("Three"), QStringLiteral("3"), 1, 1);
    QCOMPARE(toldFirst, told ? 1 : 0);
}

void tst_MessageBox::hidingOtherwiseUnregistersWithoutAnswer()
{
    QSignalSpy spy(box.get(), &dlg_messagebox::signal_close);
    box->ShowMessage(QStringLiteral("T"), QStringLiteral("M"), 1, 0);
    box->hide();
    QCOMPARE(spy.count(), 0);
    QVERIFY(!tracked.last().show);
    QCOMPARE(tracked.last().window, box.get());
}

void tst_MessageBox::aQuestionGoesWithItsAsker_data()
{
    // What the box shows when the first asker is deleted: its question,
    // another asker's question, a notice, or the first question answered.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("putAway");
    QTest::newRow("its own question") << "own" << true;
    QTest::newRow("another asker's question") << "other" << false;
    QTest::newRow("a notice") << "notice" << false;
    QTest::newRow("answered, then asked by another") << "answered" << false;
}

void tst_MessageBox::aQuestionGoesWithItsAsker()
{
    QFETCH(QString, shown);
    QFETCH(bool, putAway);
    auto first = std::make_unique<Asker>();
    Asker second;
    QSignalSpy answers(box.get(), &dlg_messagebox::signal_close);
    dlg_messagebox::Ask(first.get(), &Asker::slot_messagebox_confirm, QStringLiteral("One"), QStringLiteral("1"), 12,
                        0);
    if (shown == QLatin1String("answered"))
        QTest::mouseClick(Button("pb_no"), Qt::LeftButton);
    if (shown == QLatin1String("other") || shown == QLatin1String("answered"))
        dlg_messagebox::Ask(&second, &Asker::slot_messagebox_confirm, QStringLiteral("Two"), QStringLiteral("2"), 12,
                            0);
    else if (shown == QLatin1String("notice"))
        dlg_messagebox::Notify(QStringLiteral("Two"), QStringLiteral("2"), 1, 1);
    const int answered = answers.count();
    tracked.clear();
    first.reset();
    QCOMPARE(answers.count(), answered);
    QCOMPARE(box->isVisible(), !putAway);
    if (putAway) {
        // Put away as window 57, keys back to the game.
        QVERIFY(!tracked.isEmpty());
        QVERIFY(!tracked.last().show);
        return;
    }
    QVERIFY(tracked.isEmpty());
    QCOMPARE(box->findChild<StrokeLabel *>(QStringLiteral("lbl_title"))->text(), QStringLiteral("Two"));
    if (shown != QLatin1String("notice")) {
        QTest::mouseClick(Button("pb_yes"), Qt::LeftButton);
        QCOMPARE(second.answers, QVector<int>{int(MESSAGEBOX_BUTTON::YES)});
    }
}

void tst_MessageBox::takesCaptionsFromTheTextTable()
{
    QCOMPARE(Button("pb_ok")->text(), QStringLiteral("OK"));
    QCOMPARE(Button("pb_cancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(Button("pb_yes")->text(), QStringLiteral("Yes"));
    QCOMPARE(Button("pb_no")->text(), QStringLiteral("No"));
    QCOMPARE(box->size(), QSize(483, 190));
    QVERIFY(box->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(box->testAttribute(Qt::WA_TranslucentBackground));
}

void tst_MessageBox::showsNothingWithoutGameState()
{
    box.reset();
    main.reset();
    tracked.clear();
    MainWindow bare(nullptr, nullptr);
    dlg_messagebox lonely;
    QCOMPARE(lonely.findChild<GameBtn *>(QStringLiteral("pb_yes"))->text(), QStringLiteral("Yes"));
    lonely.ShowMessage(QStringLiteral("T"), QStringLiteral("M"), 12, 8);
    QVERIFY(!lonely.isVisible());
    QVERIFY(tracked.isEmpty());
}

void tst_MessageBox::paintsItsBackgroundImage()
{
    box->ShowMessage(QStringLiteral(""), QStringLiteral(""), 0, 0);
    const QImage img = box->grab().toImage();
    QCOMPARE(img.pixelColor(0, 0), ColourOf(509));
    QCOMPARE(img.pixelColor(482, 100), ColourOf(509));
}

QTEST_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"
