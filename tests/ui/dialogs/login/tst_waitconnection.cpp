// The wait box: its spinner turns once a second and restarts rather than
// carrying the excess, and Close and Escape both cancel the wait.
#include "ReturnKeys.h"
#include "SkinArchive.h"
#include "ui/dialogs/login/dlg_wait_connection.h"
#include "ui/widgets/GameBtn.h"

#include <QLabel>
#include <QtTest>

using SkinArchive::ColourOf;

class tst_WaitConnection : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other tests: the images must be installed before the first box is
    // built.
    void initTestCase();
    void spinnerTurnsOnceASecond_data();
    void spinnerTurnsOnceASecond();
    void cancelsByCloseOrEscape_data();
    void cancelsByCloseOrEscape();
    void returnCancelsNothing();
    void showsBackgroundAndSpinnerImages();
    void tellsWhileAStepRuns();

private:
    // Where the spinner's mark (a red dot above its centre) is after turning:
    // the centre of its strongly red pixels.
    static QPoint MarkOf(const QLabel *img)
    {
        // A label without a pixmap gives an empty image, the loops do not run and the result is
        // (-1, -1), a point no picture contains.
        const QImage pic = img->pixmap(Qt::ReturnByValue).toImage();
        QPoint sum;
        int n = 0;
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) {
                const QColor c = pic.pixelColor(x, y);
                // Skips the faint edge pixels that smoothing leaves around the turned dot, which
                // would otherwise pull the average.
                if (c.alpha() > 128 && c.red() > 128) {
                    sum += QPoint(x, y);
                    ++n;
                }
            }
        return n ? sum / n : QPoint(-1, -1);
    }
    // A member, so the folder lasts until the last test has run.
    QTemporaryDir dir;
};

void tst_WaitConnection::initTestCase()
{
    // An odd side gives a true centre pixel, (20, 20). The dot covers x 18 to 22 and y 2 to 6, so
    // its own centre is (20, 4), 16 pixels above.
    QImage spinner(41, 41, QImage::Format_ARGB32);
    spinner.fill(Qt::transparent);
    for (int y = 2; y < 7; ++y)
        for (int x = 18; x < 23; ++x)
            spinner.setPixelColor(x, y, QColor(255, 0, 0));
    QVERIFY(SkinArchive::Builder()
                .AddSolid(720, QSize(134, 158))
                .Add(721, spinner)
                .InstallInto(dir.path()));
}

void tst_WaitConnection::spinnerTurnsOnceASecond_data()
{
    QTest::addColumn<QVector<int>>("steps");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QPoint>("mark");
    // The dot's place after each clockwise quarter turn about (20, 20), at the same distance of
    // 16.
    const QPoint top(20, 4), right(36, 20), bottom(20, 36), left(4, 20);
    QTest::newRow("quarter turn") << QVector<int>{250} << qint64(250) << right;
    QTest::newRow("five steps of 50") << QVector<int>(5, 50) << qint64(250) << right;
    QTest::newRow("half turn") << QVector<int>{200, 300} << qint64(500) << bottom;
    QTest::newRow("three quarters") << QVector<int>(15, 50) << qint64(750) << left;
    // 20 x 50 reaches exactly 1000, which already counts as a full turn: the time reads 0, not
    // 1000.
    QTest::newRow("twenty steps of 50: whole again") << QVector<int>(20, 50) << qint64(0) << top;
    QTest::newRow("1500 at once restarts at 0") << QVector<int>{1500} << qint64(0) << top;
    // Just short of the limit, so the time is kept, and the angle of about 359.6 degrees leaves
    // the dot at the top within the tolerance.
    QTest::newRow("999 is nearly round") << QVector<int>{999} << qint64(999) << top;
    // 900 + 350 is 1250 and restarts at 0, then 250 gives a quarter turn. Carrying the excess of
    // 250 would end at 500, with the dot at the bottom.
    QTest::newRow("restart drops the excess") << QVector<int>{900, 350, 250} << qint64(250) << right;
}

void tst_WaitConnection::spinnerTurnsOnceASecond()
{
    QFETCH(QVector<int>, steps);
    QFETCH(qint64, time);
    QFETCH(QPoint, mark);
    dlg_wait_connection box;
    // The steps are fed in directly with no event loop between them, so no timer can add time of
    // its own.
    for (int ms : steps)
        box.Advance(ms);
    QCOMPARE(box.SpinnerTime(), time);
    const QPoint at = MarkOf(box.findChild<QLabel *>(QStringLiteral("lbl_img")));
    // Allows for rounding in the rotation. Neighbouring quarter marks are 32 apart by this
    // measure, so 3 cannot confuse them.
    QVERIFY2((at - mark).manhattanLength() <= 3,
             qPrintable(QStringLiteral("mark at %1,%2").arg(at.x()).arg(at.y())));
}

void tst_WaitConnection::cancelsByCloseOrEscape_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Close") << false;
    QTest::newRow("Escape") << true;
}

void tst_WaitConnection::cancelsByCloseOrEscape()
{
    QFETCH(bool, escape);
    dlg_wait_connection box;
    box.show();
    QVERIFY(!box.IsCancelled());
    if (escape)
        QTest::keyClick(&box, Qt::Key_Escape);
    else
        QTest::mouseClick(box.findChild<GameBtn *>(QStringLiteral("pb_cancel")), Qt::LeftButton);
    QVERIFY(box.IsCancelled());
    QVERIFY(!box.isVisible());
    // Showing the box again does not take the cancel back: the flag lasts as long as the object.
    box.show();
    QVERIFY(box.IsCancelled());
}

// The box comes up with the keyboard right after the Return that started
// the step: a second Return or an Enter leaves the step waiting.
void tst_WaitConnection::returnCancelsNothing()
{
    dlg_wait_connection box;
    box.show();
    box.activateWindow();
    // The keys must meet a box that really has the keyboard, or the test would pass without trying
    // anything.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    PressReturnAndEnter(&box);
    QVERIFY(!box.IsCancelled());
    QVERIFY(box.isVisible());
}

void tst_WaitConnection::showsBackgroundAndSpinnerImages()
{
    dlg_wait_connection box;
    QCOMPARE(box.size(), QSize(134, 158));
    QVERIFY(box.isModal());
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    auto *bg = box.findChild<QLabel *>(QStringLiteral("lbl_background"));
    QCOMPARE(bg->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), ColourOf(720));
    auto *img = box.findChild<QLabel *>(QStringLiteral("lbl_img"));
    QCOMPARE(img->geometry(), QRect(12, 11, 110, 110));
    // The label is 110 x 110, but the dot is still at the 41-pixel image's own coordinates: the
    // picture is neither scaled nor turned at the start.
    QCOMPARE(MarkOf(img), QPoint(20, 4));
    auto *close = box.findChild<GameBtn *>(QStringLiteral("pb_cancel"));
    QCOMPARE(close->geometry(), QRect(30, 124, 77, 25));
    QCOMPARE(close->text(), QStringLiteral("Close"));
}

void tst_WaitConnection::tellsWhileAStepRuns()
{
    QVERIFY(!dlg_wait_connection::IsStepRunning());
    {
        // The inner scope destroys the box. The step counts as running from construction to
        // destruction, even though the box is never shown.
        dlg_wait_connection box;
        QVERIFY(dlg_wait_connection::IsStepRunning());
    }
    QVERIFY(!dlg_wait_connection::IsStepRunning());
}

QTEST_MAIN(tst_WaitConnection)
#include "tst_waitconnection.moc"
