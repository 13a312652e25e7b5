// The human check offscreen with the sample data set: the digits on the
// buttons, the picture of the number, the answer, and the countdown the
// main window's frame update drives on a manual clock.
#include "AccountFixture.h"
#include "WindowClick.h"

#include "ui/dialogs/login/ClientAccountWindows.h"
#include "ui/dialogs/login/dlg_check_human.h"

#include <QLabel>
#include <QtTest>
#include <set>

namespace {

// Pixels only the picture of the seven has: dark red, where the dots have
// every channel at 50 or more and a drawn digit is black.
int SevenPixels(const QImage &picture)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The seven's own dark red: a dot has every channel at 50 or
            // more, so even under a digit's dark edge a dot bright enough in
            // red keeps 20 or more of green and blue.
            n += c.red() > 100 && c.green() < 12 && c.blue() < 12;
        }
    return n;
}

} // namespace

class tst_CheckHuman : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void durationLeavesOutZeroParts_data();
    void durationLeavesOutZeroParts();
    void everyStartPutsEachDigitOnOneButton();
    void sevenIsDrawnFromItsImage_data();
    void sevenIsDrawnFromItsImage();
    void answerIsTheCheckedDigitOr99_data();
    void answerIsTheCheckedDigitOr99();
    void escapeLeavesTheCheckStanding();
    void keysAnswerNothing();
    void countdownChangesOncePerWholeSecond();

private:
    dlg_check_human *Start(quint16 number, quint32 ms)
    {
        m_windows.StartHumanCheck(number, ms);
        return f->windows->checkHumanWindow;
    }

    std::unique_ptr<AccountFixture> f;
    ClientAccountWindows m_windows;
};

void tst_CheckHuman::init()
{
    f = std::make_unique<AccountFixture>();
    QVERIFY(f->opened);
}

void tst_CheckHuman::cleanup() { f.reset(); }

void tst_CheckHuman::durationLeavesOutZeroParts_data()
{
    QTest::addColumn<quint32>("seconds");
    QTest::addColumn<QString>("shown");
    QTest::newRow("45 s") << 45u << "45s";
    QTest::newRow("75 s") << 75u << "1m 15s";
    QTest::newRow("an hour") << 3600u << "1h 0s";
    QTest::newRow("each part once") << 90061u << "1d 1h 1m 1s";
    QTest::newRow("a day and a second") << 86401u << "1d 1s";
    QTest::newRow("over") << 0u << "0s";
}

void tst_CheckHuman::durationLeavesOutZeroParts()
{
    QFETCH(quint32, seconds);
    QFETCH(QString, shown);
    QCOMPARE(dlg_check_human::FormatDuration(seconds), shown);
}

void tst_CheckHuman::everyStartPutsEachDigitOnOneButton()
{
    QStringList firstOrder;
    bool reordered = false;
    for (int round = 0; round < 12; ++round) {
        dlg_check_human *check = Start(quint16(round), 60000);
        QVERIFY(check);
        QStringList digits;
        for (QPushButton *b : check->NumberButtons()) {
            digits << b->text();
            QVERIFY(!b->isChecked());
        }
        std::set<QString> distinct(digits.begin(), digits.end());
        QCOMPARE(int(distinct.size()), 10);
        QCOMPARE(*distinct.begin(), QStringLiteral("0"));
        QCOMPARE(*distinct.rbegin(), QStringLiteral("9"));
        if (round == 0)
            firstOrder = digits;
        reordered = reordered || digits != firstOrder;
    }
    QVERIFY(reordered);
    AccountFixture::Keep(f->windows->checkHumanWindow, QStringLiteral("account_check_human"));
}

void tst_CheckHuman::sevenIsDrawnFromItsImage_data()
{
    QTest::addColumn<quint16>("number");
    QTest::addColumn<bool>("fromImage");
    QTest::newRow("7") << quint16(7) << true;
    QTest::newRow("8") << quint16(8) << false;
    QTest::newRow("above 9") << quint16(17) << false;
}

void tst_CheckHuman::sevenIsDrawnFromItsImage()
{
    QFETCH(quint16, number);
    QFETCH(bool, fromImage);
    dlg_check_human *check = Start(number, 60000);
    const QLabel *label = check->findChild<QLabel *>(QStringLiteral("lbl_number"));
    const QImage picture = label->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(picture.size(), QSize(191, 35));
    if (fromImage)
        QVERIFY(SevenPixels(picture) > 20);
    else
        QCOMPARE(SevenPixels(picture), 0);
    // However it is tilted, the seven ends above the picture's lower edge.
    for (int round = 0; fromImage && round < 20; ++round) {
        const QImage again = Start(number, 60000)
                                 ->findChild<QLabel *>(QStringLiteral("lbl_number"))
                                 ->pixmap(Qt::ReturnByValue)
                                 .toImage();
        QCOMPARE(SevenPixels(again.copy(0, again.height() - 1, again.width(), 1)), 0);
    }
}

void tst_CheckHuman::answerIsTheCheckedDigitOr99_data()
{
    QTest::addColumn<QString>("digits");  // checked one after the other; empty: none
    QTest::addColumn<QString>("confirm");
    QTest::newRow("none, text button") << "" << "pb_close_2";
    QTest::newRow("none, icon") << "" << "pb_close";
    QTest::newRow("one") << "4" << "pb_close_2";
    QTest::newRow("the last of two") << "30" << "pb_close";
}

void tst_CheckHuman::answerIsTheCheckedDigitOr99()
{
    QFETCH(QString, digits);
    QFETCH(QString, confirm);
    dlg_check_human *check = Start(4, 60000);
    for (QChar digit : digits)
        for (QPushButton *b : check->NumberButtons())
            if (b->text() == digit)
                b->click();
    int checked = 0;
    for (QPushButton *b : check->NumberButtons())
        checked += b->isChecked();
    QCOMPARE(checked, digits.isEmpty() ? 0 : 1);
    const quint16 answer = digits.isEmpty() ? 99 : quint16(digits.right(1).toUInt());
    // Clicked where it lies: the title's move strip spans the icon.
    QVERIFY(ClickThroughWindow(check->findChild<QPushButton *>(confirm)));
    QVERIFY(!check->isVisible());
    const QByteArray sent = QByteArray("\xd6", 1) + char(answer & 0xff) + char(answer >> 8);
    QCOMPARE(f->requests->Take(), QStringList{QString::fromLatin1(sent.toHex())});
}

void tst_CheckHuman::escapeLeavesTheCheckStanding()
{
    dlg_check_human *check = Start(4, 60000);
    for (QPushButton *b : check->NumberButtons())
        if (b->text() == QLatin1String("6"))
            b->click();
    QVERIFY(QTest::qWaitForWindowActive(check));
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == check ? focus : check, Qt::Key_Escape);
    QVERIFY(check->isVisible());
    QVERIFY(f->requests->Take().isEmpty());
}

// The check opens with the keyboard while the player may be typing: a
// Return, Enter or blank meant for the chat answers nothing, before or
// after a digit is picked; only a click on a confirm button answers.
void tst_CheckHuman::keysAnswerNothing()
{
    dlg_check_human *check = Start(4, 60000);
    QVERIFY(QTest::qWaitForWindowActive(check));
    auto keys = [check] {
        QWidget *focus = QApplication::focusWidget();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(focus && focus->window() == check ? focus : check, key);
    };
    keys();
    QVERIFY(check->isVisible());
    QCOMPARE(f->requests->Take(), QStringList());
    QPushButton *five = nullptr;
    for (QPushButton *b : check->NumberButtons())
        if (b->text() == QLatin1String("5"))
            five = b;
    QVERIFY(ClickThroughWindow(five));
    QVERIFY(five->isChecked());
    keys();
    QVERIFY(check->isVisible());
    QCOMPARE(f->requests->Take(), QStringList());
    QVERIFY(ClickThroughWindow(check->findChild<QPushButton *>(QStringLiteral("pb_close_2"))));
    QVERIFY(!check->isVisible());
    QCOMPARE(f->requests->Take(), QStringList{QStringLiteral("d60500")});
}

void tst_CheckHuman::countdownChangesOncePerWholeSecond()
{
    f->window->show();
    dlg_check_human *check = Start(2, 3500);
    QCOMPARE(check->TimeText(), QStringLiteral("3s"));
    QStringList shown{check->TimeText()};
    for (int frame = 0; frame < 50; ++frame) {
        f->clock.AdvanceMs(100);
        f->window->UpdateFrame(100000);
        if (check->TimeText() != shown.last())
            shown << check->TimeText();
    }
    QCOMPARE(shown, (QStringList{"3s", "2s", "1s", "0s"}));
    // The server moves the deadline of the open window.
    m_windows.RestartHumanCheck(75000);
    QCOMPARE(check->TimeText(), QStringLiteral("1m 15s"));
    QVERIFY(check->isVisible());
}

QTEST_MAIN(tst_CheckHuman)
#include "tst_checkhuman.moc"
