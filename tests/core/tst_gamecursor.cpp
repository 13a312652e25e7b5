/*
 * Checks the override cursor that GameState puts on the application for each cursor mode. A small
 * archive with one mask and one shading image is written to a temporary folder and opened once,
 * then each test sets a mode and reads the top of Qt's override stack. That stack belongs to the
 * application and outlives each GameState, so cleanup empties it after every test.
 */
#include "core/GameState.h"
#include "data/ImageArchive.h"
#include "fixtures/ImageArchiveWriter.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray Png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Overrides are stacked and one restore removes one of them, so it repeats until none is left.
void RestoreAll()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

// The application cursor of each cursor mode, with the arrow's mask and
// shading taken from a small image archive.
class TstGameCursor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { RestoreAll(); }

    void arrowFollowsCursorSize_data();
    void arrowFollowsCursorSize();
    void precisionCursorHasCentredHotSpot();
    void otherModesLeaveSystemCursor();
    void colourChangePushesArrowOnTop();

private:
    QTemporaryDir m_dir;
};

void TstGameCursor::initTestCase()
{
    // An opaque black mask and an even mid grey shading give every pixel the same input, so one
    // sampled pixel is enough.
    QImage mask(32, 32, QImage::Format_ARGB32);
    mask.fill(qRgba(0, 0, 0, 255));
    QImage shading(32, 32, QImage::Format_ARGB32);
    shading.fill(qRgba(128, 128, 128, 255));
    QFile file(m_dir.filePath(QStringLiteral("korvalithe.oi")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ImageArchiveWriter::Encode({{1367, Png(mask)}, {1368, Png(shading)}}));
    // Closing flushes the data to disk before the archive reads the file.
    file.close();
    ImageArchive::Instance().SetFolder(m_dir.path());
    QVERIFY(ImageArchive::Instance().Open());
}

void TstGameCursor::arrowFollowsCursorSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pixels");
    // The setting is a choice, not a pixel count: 1 gives 48 and 2 gives 64, while 0 and the
    // unknown 7 both give 32.
    QTest::newRow("own size") << 0 << 32;
    QTest::newRow("48") << 1 << 48;
    QTest::newRow("64") << 2 << 64;
    QTest::newRow("unknown keeps own size") << 7 << 32;
}

void TstGameCursor::arrowFollowsCursorSize()
{
    QFETCH(int, size);
    QFETCH(int, pixels);
    GameState state;
    state.settings.cursorSize = uint8_t(size);
    state.settings.mouseCursorColor = QColor(200, 0, 0);
    state.SetCursorMode(1);
    QCOMPARE(int(state.GetCursorMode()), 1);
    const QCursor *cursor = QApplication::overrideCursor();
    QVERIFY(cursor);
    QCOMPARE(cursor->pixmap().size(), QSize(pixels, pixels));
    QCOMPARE(cursor->hotSpot(), QPoint(0, 0));
    // Hard light of (200, 0, 0) over mid grey.
    const QRgb centre = cursor->pixmap().toImage().pixel(pixels / 2, pixels / 2);
    // Red comes out near 200, so the bound leaves room for rounding; green has nothing to lighten
    // and stays 0.
    QVERIFY(qRed(centre) > 150);
    QCOMPARE(qGreen(centre), 0);
}

void TstGameCursor::precisionCursorHasCentredHotSpot()
{
    GameState state;
    state.SetCursorMode(1);
    state.SetCursorMode(2);
    const QCursor *cursor = QApplication::overrideCursor();
    QVERIFY(cursor);
    QVERIFY(!cursor->pixmap().isNull());
    QCOMPARE(cursor->hotSpot(), QPoint(cursor->pixmap().width() / 2, cursor->pixmap().height() / 2));
    // Mode 1 was set before mode 2, so an arrow left on the stack would show up after this single
    // restore.
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());  // every earlier override was removed
}

void TstGameCursor::otherModesLeaveSystemCursor()
{
    GameState state;
    state.SetCursorMode(1);
    state.SetCursorMode(0);
    QVERIFY(!QApplication::overrideCursor());
    state.SetCursorMode(3);
    QVERIFY(!QApplication::overrideCursor());
}

void TstGameCursor::colourChangePushesArrowOnTop()
{
    GameState state;
    state.SetCursorMode(2);
    state.settings.mouseCursorColor = QColor(0, 0, 200);
    state.ApplyCursorColor();
    // The hot spot tells the two cursors apart: the arrow's is its corner, the precision cursor's
    // its middle.
    QCOMPARE(QApplication::overrideCursor()->hotSpot(), QPoint(0, 0));
    QApplication::restoreOverrideCursor();
    QVERIFY(QApplication::overrideCursor());  // the precision cursor below it
}

QTEST_MAIN(TstGameCursor)
#include "tst_gamecursor.moc"
