// Large images are converted and scaled on the thread that asks, so no pool
// thread is left releasing a wait that lives on that thread's stack.
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QtTest>

class tst_ImageWork : public QObject
{
    Q_OBJECT

private slots:
    void largeImageWorkStartsNoThread();

private:
    static int Threads() { return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }
};

// Each kind of work Qt splits between threads, in one test: threads that
// were started stay for a while and would hide the kinds after the first.
void tst_ImageWork::largeImageWorkStartsNoThread()
{
    // A page of a window's size and more: Qt splits work from 128 KiB up.
    QImage image(1024, 768, QImage::Format_ARGB32);
    image.fill(QColor(200, 100, 50, 128));
    const int before = Threads();
    QVERIFY(!QPixmap::fromImage(image).isNull());
    QCOMPARE(image.convertToFormat(QImage::Format_RGB888).pixelColor(5, 5).red(), 200);
    QCOMPARE(image.scaled(1500, 1100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).width(), 1500);
    QCOMPARE(Threads(), before);
}

QTEST_MAIN(tst_ImageWork)
#include "tst_imagework.moc"
