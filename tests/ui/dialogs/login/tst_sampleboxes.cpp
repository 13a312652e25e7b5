// The wait box and the queue box against the sample data set's own images
// and texts, so the pictures and wordings are not the tests' own.
#include "core/GameState.h"
#include "data/ImageArchive.h"
#include "fixtures/SampleDataSet.h"
#include "ui/dialogs/login/dlg_login_queue.h"
#include "ui/dialogs/login/dlg_wait_connection.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/StrokeLabel.h"

#include <QLabel>
#include <QtTest>
#include <memory>

// Writes the sample data set into a temporary folder, opens the image archive and texts from it,
// and compares what the two login boxes show with that data. The set-up runs once before the tests
// and leaves a shared GameState, MainWindow and archive, while each test builds its own box.
// Expected pixels are read from the same archive, so the box tests need the set-up to have
// succeeded.
class tst_SampleBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void queueBoxShowsSampleTexts();
    void queueBoxPaintsSampleFrame();
    void waitBoxShowsSamplePictures();

private:
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> main;
};

void tst_SampleBoxes::initTestCase()
{
    // the game state saves its options into the working folder
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString gamedata = dir.filePath(QStringLiteral("gamedata"));
    QVERIFY(SampleData::Write(gamedata));
    ImageArchive::Instance().SetFolder(gamedata);
    QVERIFY(ImageArchive::Instance().Open());
    auto *state = new GameState;
    QVERIFY(state->Texts().Load(gamedata + QStringLiteral("/korvalithe.msg"), 1));
    main = std::make_unique<MainWindow>(nullptr, state);
}

void tst_SampleBoxes::cleanupTestCase()
{
    // Destroys the window while the application object and the temporary folder still exist.
    main.reset();
}

void tst_SampleBoxes::queueBoxShowsSampleTexts()
{
    dlg_login_queue q;
    // 59999 is one short of 60000, so the expected 59 shows that milliseconds are cut down to
    // whole seconds; rounding would give 60.
    q.SetQueueInfo(12, 59999);
    QCOMPARE(q.findChild<StrokeLabel *>(QStringLiteral("lbl_info"))->text(),
             QStringLiteral("You are number 12 in the queue. Trying again in 59 seconds."));
    QCOMPARE(q.findChild<StrokeLabel *>(QStringLiteral("lbl_title"))->text(), QStringLiteral("Login queue"));
    QCOMPARE(q.findChild<GameBtn *>(QStringLiteral("pb_cancel"))->text(), QStringLiteral("Cancel"));
}

void tst_SampleBoxes::queueBoxPaintsSampleFrame()
{
    dlg_login_queue q;
    const QImage img = q.grab().toImage();
    const QImage *corner = ImageArchive::Instance().GetImage(580);
    const QImage *edge = ImageArchive::Instance().GetImage(581);
    QVERIFY(corner && edge);
    QCOMPARE(img.pixelColor(1, 1), corner->pixelColor(1, 1));
    QCOMPARE(img.pixelColor(404, 200), ImageArchive::Instance().GetImage(584)->pixelColor(1, 0));
    QCOMPARE(img.pixelColor(200, 1), edge->pixelColor(1, 1));
    // Well inside the frame the box shows a fixed colour rather than one read from an archive
    // image.
    QCOMPARE(img.pixelColor(200, 120), QColor(60, 45, 43));
}

void tst_SampleBoxes::waitBoxShowsSamplePictures()
{
    dlg_wait_connection box;
    const QImage *bg = ImageArchive::Instance().GetImage(720);
    const QImage *spinner = ImageArchive::Instance().GetImage(721);
    QVERIFY(bg && spinner);
    // Both sides are brought to one format because QImage counts images of different formats as
    // unequal.
    const QImage shown = box.findChild<QLabel *>(QStringLiteral("lbl_background"))
                             ->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown, bg->convertToFormat(QImage::Format_ARGB32));

    // a full turn shows the spinner as it is; half a turn shows it upside down
    auto *lbl_img = box.findChild<QLabel *>(QStringLiteral("lbl_img"));
    box.Advance(1000);
    const QImage whole = lbl_img->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage original = spinner->convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(whole.size(), original.size());
    box.Advance(500);
    const QImage half = lbl_img->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
    // Mirroring on both axes equals a half turn: pixel (x, y) lands on (width - 1 - x, height - 1
    // - y).
    const QImage flipped = original.mirrored(true, true);
    int differ = 0, differFromOriginal = 0;
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x) {
            // Only alpha is compared, and a difference up to 96 of 255 is let through, so softened
            // edges of the turned picture don't count.
            differ += qAbs(qAlpha(half.pixel(x, y)) - qAlpha(flipped.pixel(x, y))) > 96;
            differFromOriginal += qAbs(qAlpha(whole.pixel(x, y)) - qAlpha(original.pixel(x, y))) > 96;
        }
    // The limit is a whole-number division: a 64 by 64 picture has 4096 pixels, so the limit is 40
    // and at most 39 may differ.
    QVERIFY2(differ < half.width() * half.height() / 100, qPrintable(QString::number(differ)));
    QVERIFY2(differFromOriginal < 10, qPrintable(QString::number(differFromOriginal)));
}

QTEST_MAIN(tst_SampleBoxes)
#include "tst_sampleboxes.moc"
