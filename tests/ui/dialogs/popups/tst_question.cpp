// The server's question box: a party invitation or a trade request the
// player answers; Accept and Decline send what the kind asks (a declined
// trade sends nothing), then close the box; a second question replaces the
// first. Unwanted kinds never show.
#include "ItemWindowFixture.h"

#include "net/AccountWindows.h"
#include "ui/dialogs/popups/dlg_question.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/StrokeLabel.h"

#include <QPushButton>

// Each test builds its own ItemWindowFixture, raises a question through
// AccountWindows::ShowQuestion and looks at the box the window manager holds in questionWindow.
// Clicks and keys run inside ItemWindowFixture::Sent, which collects the requests they cause, to
// be compared as hex text. A null questionWindow means the box is closed, so that pointer is read
// again after an answer, and a box pointer taken earlier is not used from then on.
class TstQuestion : public QObject
{
    Q_OBJECT

private slots:
    void answersSendWhatTheKindAsks_data();
    void answersSendWhatTheKindAsks();
    void aSecondQuestionReplacesTheFirst();
    void keysAnswerNothing_data();
    void keysAnswerNothing();
};

void TstQuestion::answersSendWhatTheKindAsks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("request");
    // The creature id 42 travels with its lowest byte first, as 2a 00 00 00. Both party rows start
    // with d1 and differ only in the last byte, 69 against 6d.
    QTest::newRow("party accepted") << 235 << "pb_accept" << "d1 2a 00 00 00 69";
    QTest::newRow("party declined") << 235 << "pb_decline" << "d1 2a 00 00 00 6d";
    QTest::newRow("trade accepted") << 2077 << "pb_accept" << "a4 01 2a 00 00 00";
    QTest::newRow("trade declined") << 2077 << "pb_decline" << "";
    // A kind that is neither of the two above still has to show the box here, but accepting it
    // sends nothing.
    QTest::newRow("other kind") << 5 << "pb_accept" << "";
}

void TstQuestion::answersSendWhatTheKindAsks()
{
    QFETCH(int, kind);
    QFETCH(QString, button);
    QFETCH(QString, request);
    ItemWindowFixture f;
    AccountWindows::Instance()->ShowQuestion(42, uint32_t(kind), QStringLiteral("<b>Mira</b> asks"));
    dlg_question *box = f.windows->questionWindow;
    QVERIFY(box);
    QVERIFY(box->isVisible());
    // The text is compared with its tags still in it, so the label must hold what was passed,
    // unaltered.
    QCOMPARE(box->findChild<StrokeLabel *>(QStringLiteral("lbl_text"))->text(), QStringLiteral("<b>Mira</b> asks"));
    // The box keeps the game's keys working.
    QVERIFY(f.windows->GameKeysAllowed());
    if (kind == 235) {
        const QString out = QStringLiteral(KV_TEST_OUTPUT_DIR "/popups_question.png");
        QVERIFY(box->grab().save(out));
    }
    const QList<QByteArray> sent =
        ItemWindowFixture::Sent([&] { box->findChild<QPushButton *>(button)->click(); });
    // An empty request in the table means that nothing is sent, so it becomes an empty list. A
    // list holding one empty string would demand one message instead.
    QCOMPARE(ItemWindowFixture::Hex(sent), request.isEmpty() ? QStringList() : QStringList{request});
    QVERIFY(!f.windows->questionWindow);
}

void TstQuestion::aSecondQuestionReplacesTheFirst()
{
    ItemWindowFixture f;
    AccountWindows::Instance()->ShowQuestion(42, 235, QStringLiteral("first"));
    dlg_question *box = f.windows->questionWindow;
    AccountWindows::Instance()->ShowQuestion(7, 2077, QStringLiteral("second"));
    // The box is kept and refilled, so the pointer taken before the second question may still be
    // read for the new kind and id.
    QCOMPARE(f.windows->questionWindow, box);
    QCOMPARE(box->Kind(), 2077);
    QCOMPARE(box->CreatureId(), 7u);
    f.windows->CloseAllWindows();
    QVERIFY(!f.windows->questionWindow);
}

void TstQuestion::keysAnswerNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

// The question arrives while the player types: the keys go to the box,
// which is shown and activated, and none of them answers it.
void TstQuestion::keysAnswerNothing()
{
    QFETCH(int, key);
    ItemWindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    AccountWindows::Instance()->ShowQuestion(42, 235, QStringLiteral("Mira asks"));
    dlg_question *box = f.windows->questionWindow;
    QVERIFY(box);
    // Activation comes through the event loop some time after the box is shown, so the comparison
    // is retried until it holds.
    QTRY_COMPARE(QApplication::activeWindow(), box);
    const QList<QByteArray> typed = ItemWindowFixture::Sent([&] {
        // Qt lets Space click a focused push button and Return a dialog's default one, so the key
        // is aimed at whatever has the focus, and at the box itself if nothing has.
        QWidget *receiver = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        QTest::keyClick(receiver, Qt::Key(key));
    });
    QCOMPARE(ItemWindowFixture::Hex(typed), QStringList());
    QCOMPARE(f.windows->questionWindow, box);
    QVERIFY(box->isVisible());

    // The same box must still answer to the mouse. This shows that the keys sent nothing because
    // they are ignored, not because the box was unable to send.
    QPushButton *decline = box->findChild<QPushButton *>(QStringLiteral("pb_decline"));
    const QList<QByteArray> clicked =
        ItemWindowFixture::Sent([&] { QTest::mouseClick(decline, Qt::LeftButton); });
    QCOMPARE(ItemWindowFixture::Hex(clicked), QStringList{QStringLiteral("d1 2a 00 00 00 6d")});
    QVERIFY(!f.windows->questionWindow);
}

QTEST_MAIN(TstQuestion)
#include "tst_question.moc"
