/*
 * Checks when cached text is drawn anew, how its box and font are sized, how record ids are given
 * out and freed, and which pixels come out. The tests reach the drawing by three ways: UpdateText
 * with a slot kept by the caller, GetText with an id where 0 asks for a new record, and
 * MakeTextImage, which gives an image without a record. Each test builds its own cache, so ids and
 * render counts start afresh. The application font set in initTestCase is the one thing they
 * share, and tests that measure text rebuild the same font to compare against.
 */
#include "render/TextImageCache.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextOption>
#include <QtTest>

namespace {
// An int, so it fits both the alignment argument and the int column of the data table. It holds no
// Qt::TextWordWrap.
const int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
}

class tst_TextImageCache : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameArgumentsReturnSameRecordWithoutRendering();
    void changedArgumentRendersIntoSameRecord_data();
    void changedArgumentRendersIntoSameRecord();
    void autoSizedTextMatchesItsAskedRectangle();
    void shrinkDropsBoldThenPointsButNotBelowSeven();
    void zeroWidthMeasuresLinesAndDropsEmptyParts();
    void newIdsFillTheFirstGap_data();
    void newIdsFillTheFirstGap();
    void unknownIdGivesEmptyRecord();
    void releaseLeavesTheCacheOnlyForItsOwnRecord();
    void outlineDrawsBlackAroundGlyphs();
    void markupInNamesIsDrawnLiterally();
    void uncachedTextsDoNotEnterTheCache();
    void aWordWiderThanTheBoxIsBrokenNotCut();
    void aLongSaidLineBrokenAtItsWordsKeepsItsLastLine_data();
    void aLongSaidLineBrokenAtItsWordsKeepsItsLastLine();
};

void tst_TextImageCache::initTestCase()
{
    // Some tests measure with QGuiApplication::font() and set only the weight, so its 8 points
    // must stay equal to the size they ask of the cache.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(8);
    QGuiApplication::setFont(f);
}

void tst_TextImageCache::sameArgumentsReturnSameRecordWithoutRendering()
{
    TextImageCache cache;
    std::shared_ptr<GameText> slot;
    auto a = cache.UpdateText(slot, QStringLiteral("Knight"), 1, 9, 1, Qt::green, QRect(0, 0, 160, 20),
                              kCentred, 1, 1);
    const quint64 renders = cache.RenderCount();
    // QImage changes its cacheKey when its pixels are modified or another image is assigned, so an
    // equal key later shows that the picture was neither repainted nor replaced.
    const qint64 key = a->image.cacheKey();
    auto b = cache.UpdateText(slot, QStringLiteral("Knight"), 1, 9, 1, Qt::green, QRect(0, 0, 160, 20),
                              kCentred, 1, 1);
    QCOMPARE(b.get(), a.get());
    QCOMPARE(cache.RenderCount(), renders);
    QCOMPARE(b->image.cacheKey(), key);
}

void tst_TextImageCache::changedArgumentRendersIntoSameRecord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bold");
    QTest::addColumn<int>("size");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("shrink");
    QTest::addColumn<bool>("renders");
    // The record is first drawn as bold green "Knight" at 9 points in a 160x20 box. A row changes
    // one argument of that; its shrink value is used for both calls, so shrink itself never
    // differs between them.
    const QRect r(0, 0, 160, 20);
    QTest::newRow("colour") << "Knight" << 1 << 9 << QColor(Qt::red) << r << kCentred << 0 << true;
    QTest::newRow("text") << "Knightly" << 1 << 9 << QColor(Qt::green) << r << kCentred << 0 << true;
    QTest::newRow("bold") << "Knight" << 0 << 9 << QColor(Qt::green) << r << kCentred << 0 << true;
    QTest::newRow("size") << "Knight" << 1 << 10 << QColor(Qt::green) << r << kCentred << 0 << true;
    // With shrink on, asking for 10 points after 9 must not draw again, while the same change
    // without shrink, one row up, must.
    QTest::newRow("size with shrink") << "Knight" << 1 << 10 << QColor(Qt::green) << r << kCentred << 1 << false;
    // The image depends on the size of the box, not on its place: a move to (5, 5) keeps 160x20
    // and needs no drawing, but one more pixel of width, in the next row, does.
    QTest::newRow("rect moved only") << "Knight" << 1 << 9 << QColor(Qt::green) << QRect(5, 5, 160, 20) << kCentred << 0 << false;
    QTest::newRow("rect wider") << "Knight" << 1 << 9 << QColor(Qt::green) << QRect(0, 0, 161, 20) << kCentred << 0 << true;
    QTest::newRow("alignment") << "Knight" << 1 << 9 << QColor(Qt::green) << r << int(Qt::AlignLeft) << 0 << true;
}

void tst_TextImageCache::changedArgumentRendersIntoSameRecord()
{
    QFETCH(QString, text);
    QFETCH(int, bold);
    QFETCH(int, size);
    QFETCH(QColor, colour);
    QFETCH(QRect, rect);
    QFETCH(int, alignment);
    QFETCH(int, shrink);
    QFETCH(bool, renders);
    TextImageCache cache;
    // After the id and the text come bold, size, outline, colour, rectangle, alignment, cached and
    // shrink; the small integers are easy to swap without the compiler noticing.
    auto first = cache.GetText(0, QStringLiteral("Knight"), 1, 9, 1, Qt::green, QRect(0, 0, 160, 20),
                               kCentred, 1, uint8_t(shrink));
    const quint64 before = cache.RenderCount();
    auto again = cache.GetText(first->id, text, uint8_t(bold), size, 1, colour, rect, alignment, 1,
                               uint8_t(shrink));
    // A redraw happens inside the existing record, so whoever already holds the pointer sees the
    // new image.
    QCOMPARE(again.get(), first.get());
    QCOMPARE(cache.RenderCount() - before, renders ? 1u : 0u);
    QCOMPARE(again->text, text);
}

void tst_TextImageCache::autoSizedTextMatchesItsAskedRectangle()
{
    TextImageCache cache;
    std::shared_ptr<GameText> slot;
    // Height 0 leaves the height to the cache, which wraps the text at 300 pixels and measures it.
    const QRect asked(0, 0, 300, 0);
    auto rec = cache.UpdateText(slot, QStringLiteral("hello there"), 1, 8, 1, Qt::yellow, asked,
                                Qt::AlignHCenter | Qt::TextWordWrap, 1, 0);
    QVERIFY(rec->rectangle.height() > 0);
    // The image is two pixels taller than the text: one row above and one below.
    QCOMPARE(rec->image.height(), rec->rectangle.height() + 2);
    // The record's rectangle now has the measured height, not the 0 that was asked for. If new
    // requests were compared with it, they would look changed and draw again on each of the five
    // frames.
    const quint64 renders = cache.RenderCount();
    for (int frame = 0; frame < 5; ++frame)
        cache.UpdateText(slot, QStringLiteral("hello there"), 1, 8, 1, Qt::yellow, asked,
                         Qt::AlignHCenter | Qt::TextWordWrap, 1, 0);
    QCOMPARE(cache.RenderCount(), renders);
}

void tst_TextImageCache::shrinkDropsBoldThenPointsButNotBelowSeven()
{
    TextImageCache cache;
    const QString longName = QStringLiteral("An Extraordinarily Long Character Name Indeed");
    auto rec = cache.GetText(0, longName, 1, 9, 0, Qt::white, QRect(0, 0, 100, 20), kCentred, 0, 1);
    // Still too wide at 7 points: drawn at 7 points, normal weight, wider than the box.
    QFont f = QGuiApplication::font();
    f.setWeight(50);
    f.setPointSize(7);
    // Makes sure the case is the intended one: if the name fitted at 7 points, the lower bound
    // would never be reached.
    QVERIFY(QFontMetrics(f).horizontalAdvance(longName) > 100);
    auto plain = cache.GetText(0, longName, 0, 7, 0, Qt::white, QRect(0, 0, 100, 20), kCentred, 0, 0);
    // QImage compares pixels here, so the shrunk text must look exactly like one asked for at 7
    // points without bold or shrink.
    QCOMPARE(rec->image, plain->image);

    // A short name only loses bold when that is enough.
    auto fits = cache.GetText(0, QStringLiteral("Al"), 1, 9, 0, Qt::white, QRect(0, 0, 100, 20), kCentred, 0, 1);
    // Bold "Al" at 9 points already fits in 100 pixels, so shrink has nothing to take away and the
    // expected image is the one drawn with bold on and shrink off.
    auto bold = cache.GetText(0, QStringLiteral("Al"), 1, 9, 0, Qt::white, QRect(0, 0, 100, 20), kCentred, 0, 0);
    QCOMPARE(fits->image, bold->image);
}

void tst_TextImageCache::zeroWidthMeasuresLinesAndDropsEmptyParts()
{
    TextImageCache cache;
    // Splitting at the line breaks gives three parts, of which the middle one is empty and takes
    // no height. The rest is two lines high and as wide as the longer word.
    auto two = cache.GetText(0, QStringLiteral("short\n\nlongerword"), 0, 8, 0, Qt::white, QRect(),
                             Qt::AlignLeft, 0, 0);
    auto one = cache.GetText(0, QStringLiteral("longerword"), 0, 8, 0, Qt::white, QRect(),
                             Qt::AlignLeft, 0, 0);
    QCOMPARE(two->rectangle.width(), one->rectangle.width());
    QCOMPARE(two->rectangle.height(), 2 * one->rectangle.height());
    QVERIFY(one->rectangle.height() > 0);
}

void tst_TextImageCache::newIdsFillTheFirstGap_data()
{
    QTest::addColumn<QList<int>>("taken");
    QTest::addColumn<QList<int>>("released");
    QTest::addColumn<int>("next");
    QTest::newRow("empty cache") << QList<int>{} << QList<int>{} << 1;
    QTest::newRow("1 and 2 in use") << QList<int>{1, 2} << QList<int>{} << 3;
    QTest::newRow("1 released") << QList<int>{1, 2} << QList<int>{1} << 1;
    // With 3 released, 1, 2 and 4 remain, so the next id is 3 and not 5.
    QTest::newRow("gap at 3") << QList<int>{1, 2, 3, 4} << QList<int>{3} << 3;
}

void tst_TextImageCache::newIdsFillTheFirstGap()
{
    QFETCH(QList<int>, taken);
    QFETCH(QList<int>, released);
    QFETCH(int, next);
    TextImageCache cache;
    std::map<int, std::shared_ptr<GLGameText>> held;
    for (int id : taken) {
        auto r = cache.GetText(0, QString::number(id), 0, 8, 0, Qt::white, QRect(), 0, 1, 0);
        // The cache picks the numbers itself, so a taken list has to run 1, 2, 3 and on without
        // gaps.
        QCOMPARE(int(r->id), id);
        held[id] = r;
    }
    for (int id : released)
        held[id]->Release();
    auto r = cache.GetText(0, QStringLiteral("new"), 0, 8, 0, Qt::white, QRect(), 0, 1, 0);
    QCOMPARE(int(r->id), next);
    QVERIFY(cache.Contains(r->id));
}

void tst_TextImageCache::unknownIdGivesEmptyRecord()
{
    TextImageCache cache;
    // An id other than 0 that the cache does not know yields a null pointer, which callers have to
    // test before use.
    QVERIFY(!cache.GetText(7, QStringLiteral("x"), 0, 8, 0, Qt::white, QRect(), 0, 1, 0));
}

void tst_TextImageCache::releaseLeavesTheCacheOnlyForItsOwnRecord()
{
    TextImageCache cache;
    auto old = cache.GetText(0, QStringLiteral("old"), 0, 8, 0, Qt::white, QRect(), 0, 1, 0);
    cache.EraseText(old->id);
    auto fresh = cache.GetText(0, QStringLiteral("fresh"), 0, 8, 0, Qt::white, QRect(), 0, 1, 0);
    // Both records now carry the same id. A Release that went by the id alone would throw out the
    // fresh record.
    QCOMPARE(fresh->id, old->id);
    old->Release();  // a late release of the erased record
    QVERIFY(cache.Contains(fresh->id));
    fresh->Release();
    QVERIFY(!cache.Contains(fresh->id));
    QCOMPARE(cache.Count(), 0);
}

void tst_TextImageCache::outlineDrawsBlackAroundGlyphs()
{
    TextImageCache cache;
    auto img = cache.GetText(0, QStringLiteral("I"), 1, 20, 1, Qt::white, QRect(), Qt::AlignLeft, 0, 0)->image;
    bool sawBlack = false, sawWhite = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Only fully opaque pixels are judged, because smoothed edges mix colours. Text and
            // outline are white and black, so the red channel alone tells them apart.
            const QRgb p = img.pixel(x, y);
            if (qAlpha(p) == 255 && qRed(p) < 30)
                sawBlack = true;
            if (qAlpha(p) == 255 && qRed(p) > 225)
                sawWhite = true;
        }
    QVERIFY(sawBlack);
    QVERIFY(sawWhite);
}

void tst_TextImageCache::markupInNamesIsDrawnLiterally()
{
    TextImageCache cache;
    const QString name = QStringLiteral("<b>&amp;X</b>");
    auto rec = cache.GetText(0, name, 0, 8, 0, Qt::white, QRect(), Qt::AlignLeft, 0, 0);
    QFont f = QGuiApplication::font();
    f.setWeight(50);
    // If the markup were interpreted, the tags would take no width and the entity would shrink to
    // one character, so the widths would differ.
    QCOMPARE(rec->rectangle.width(),
             QFontMetrics(f).boundingRect(QRect(0, 0, 10000, 10000), Qt::TextSingleLine, name).width());
}

void tst_TextImageCache::uncachedTextsDoNotEnterTheCache()
{
    TextImageCache cache;
    // The ninth argument, cached, is 0: the record is drawn and returned but keeps id 0.
    auto r = cache.GetText(0, QStringLiteral("x"), 0, 8, 0, Qt::white, QRect(), 0, 0, 0);
    QCOMPARE(r->id, 0u);
    QCOMPARE(cache.Count(), 0);
    QVERIFY(!cache.MakeTextImage(QStringLiteral("y"), 1, 8, 1, Qt::white, QRect(), 0, 0).isNull());
    QCOMPARE(cache.Count(), 0);
}

// A said line of one long word over the map: the lines its height counts
// for it are filled, and nothing runs past the box's edges.
void tst_TextImageCache::aWordWiderThanTheBoxIsBrokenNotCut()
{
    TextImageCache cache;
    const QString word(120, QLatin1Char('W'));
    const QImage image = cache.MakeTextImage(word, 1, 8, 0, Qt::white, QRect(0, 0, 300, 0),
                                             Qt::AlignHCenter | Qt::TextWordWrap, 0);
    QFont f = QGuiApplication::font();
    f.setWeight(75);
    f.setPointSize(8);
    // Whole-number division plus one: an advance of 1300 pixels gives 1 + 4 = 5 lines.
    const int lines = 1 + QFontMetrics(f).horizontalAdvance(word) / 300;
    QVERIFY(lines >= 3);
    // Ink in every line's band.
    const int band = (image.height() - 2) / lines;
    // The bands start below the one-pixel margin. With 5 lines and an image 67 high, a band is (67
    // - 2) / 5 = 13 rows: rows 1 to 13, then 14 to 26, and so on.
    for (int line = 0; line < lines; ++line) {
        bool inked = false;
        for (int y = 1 + line * band; y < 1 + (line + 1) * band && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY2(inked, qPrintable(QStringLiteral("line %1 of %2").arg(line + 1).arg(lines)));
    }
}

void tst_TextImageCache::aLongSaidLineBrokenAtItsWordsKeepsItsLastLine_data()
{
    QTest::addColumn<QString>("text");
    // Lines broken at words leave unused space at their ends, so a long sentence can need more
    // lines than its width divided by 300 suggests.
    QTest::newRow("a long sentence") << QStringLiteral(
        "Beware the dragon lairs beyond northern gate, traveller; its fire burns everyone who enters "
        "unprepared Beware the dragon lairs beyond northern gate, traveller; its fire burns everyone who");
    QTest::newRow("a short one") << QStringLiteral("Hello there, stranger.");
    QTest::newRow("lines of its own") << QStringLiteral("first line\nsecond line\nthird");
}

// A said line over the map, wrapped in its 300-pixel box: every glyph it
// draws without a bottom is in its image, the last words too.
void tst_TextImageCache::aLongSaidLineBrokenAtItsWordsKeepsItsLastLine()
{
    QFETCH(QString, text);
    TextImageCache cache;
    const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
    const QImage image = cache.MakeTextImage(text, 1, 8, 0, Qt::white, QRect(0, 0, 300, 0), flags, 0);
    QFont f = QGuiApplication::font();
    f.setWeight(75);
    f.setPointSize(8);
    QImage whole(image.width(), 2000, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents; unfilled, it would add stray pixels to the count.
    whole.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the image is read.
        QPainter p(&whole);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(f);
        p.setPen(QPen(Qt::white, 1));
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        p.drawText(QRectF(1, 1, image.width() - 1, 1999), text, option);
    }
    // Counts pixels with any ink, wherever they lie; a last line cut off at the bottom lowers the
    // number.
    const auto inked = [](const QImage &i) {
        int n = 0;
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x)
                n += qAlpha(i.pixel(x, y)) > 0;
        return n;
    };
    // Two blank images would also compare equal, so the reference must have ink.
    QVERIFY(inked(whole) > 0);
    QCOMPARE(inked(image), inked(whole));
}

// Fonts and painting need the GUI application object that this macro creates.
QTEST_MAIN(tst_TextImageCache)
#include "tst_textimagecache.moc"
