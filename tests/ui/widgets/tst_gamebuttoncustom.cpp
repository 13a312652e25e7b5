// The three-image button: which image it shows, where its text goes, and
// that it stays blank until all three images are set.
#include "SkinArchive.h"
#include "ui/widgets/GameButtonCustom.h"

#include <QApplication>
#include <QHoverEvent>
#include <QtTest>

using SkinArchive::ColourOf;

// Gives the button a picture each for normal, hovered and pressed, puts it into a state and
// compares both CurrentImageId and the grabbed pixels. The fixture pictures are 30 x 20 and
// installed once. Several tests make the button larger than that, to tell apart what is placed by
// the picture and what by the button.
class tst_GameButtonCustom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheImageOfItsState_data();
    void showsTheImageOfItsState();
    void drawsImageAtOwnSizeNotStretched();
    void paintsNothingWithoutAllThreeImages_data();
    void paintsNothingWithoutAllThreeImages();
    void centresTextOnTheImage();

private:
    QTemporaryDir dir;
};

void tst_GameButtonCustom::initTestCase()
{
    QVERIFY(SkinArchive::Builder()
                .AddSolid(300, QSize(30, 20))
                .AddSolid(301, QSize(30, 20))
                .AddSolid(302, QSize(30, 20))
                .InstallInto(dir.path()));
}

void tst_GameButtonCustom::showsTheImageOfItsState_data()
{
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("image");
    QTest::newRow("normal") << false << false << true << 300;
    QTest::newRow("hovered") << true << false << true << 301;
    // The pressed row is hovered too, so it settles which state wins: 302, not 301.
    QTest::newRow("pressed wins over hover") << true << true << true << 302;
    // A disabled button falls back to the normal picture.
    QTest::newRow("disabled has no image of its own") << false << false << false << 300;
}

void tst_GameButtonCustom::showsTheImageOfItsState()
{
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(int, image);
    GameButtonCustom b;
    b.resize(30, 20);
    b.SetImages(300, 301, 302);
    if (hovered) {
        QHoverEvent e(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
        QApplication::sendEvent(&b, &e);
    }
    if (pressed)
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    // The state is set up before disabling, because Qt does not pass mouse presses to a disabled
    // widget's handlers.
    b.setEnabled(enabled);
    QCOMPARE(b.CurrentImageId(), image);
    QCOMPARE(b.grab().toImage().pixelColor(15, 2), ColourOf(image));
}

void tst_GameButtonCustom::drawsImageAtOwnSizeNotStretched()
{
    GameButtonCustom b;
    b.resize(60, 40);
    b.SetImages(300, 301, 302);
    const QImage img = b.grab().toImage();
    // The picture covers x 0 to 29 and y 0 to 19, so (29, 19) is its last pixel and (30, 20) the
    // first one outside, which stays transparent.
    QCOMPARE(img.pixelColor(29, 19), ColourOf(300));
    QCOMPARE(img.pixelColor(30, 20).alpha(), 0);
    QCOMPARE(img.pixelColor(45, 30).alpha(), 0);
}

void tst_GameButtonCustom::paintsNothingWithoutAllThreeImages_data()
{
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("hover");
    QTest::addColumn<int>("pressed");
    // Id 0 stands for no image. In the first two rows the normal image is there and the button is
    // at rest, yet nothing may be drawn: one missing image blanks every state.
    QTest::newRow("no pressed image") << 300 << 301 << 0;
    QTest::newRow("no hover image") << 300 << 0 << 302;
    QTest::newRow("none") << 0 << 0 << 0;
}

void tst_GameButtonCustom::paintsNothingWithoutAllThreeImages()
{
    QFETCH(int, normal);
    QFETCH(int, hover);
    QFETCH(int, pressed);
    GameButtonCustom b;
    b.resize(60, 40);
    b.setText(QStringLiteral("Text"));
    b.SetImages(normal, hover, pressed);
    QCOMPARE(b.CurrentImageId(), 0);
    const QImage img = b.grab().toImage();
    // The scan covers the whole button because the text must be left out as well, not just the
    // picture.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            QCOMPARE(img.pixelColor(x, y).alpha(), 0);
}

void tst_GameButtonCustom::centresTextOnTheImage()
{
    GameButtonCustom b;
    b.resize(200, 100);
    b.SetImages(300, 301, 302);
    QFont f = b.font();
    f.setPointSize(12);
    f.setWeight(QFont::Bold);
    b.setFont(f);
    b.setText(QStringLiteral("HH"));
    const QImage img = b.grab().toImage();
    // the text is centred on the 30 x 20 image, in rgb(250, 250, 250)
    QRect found;
    // Joins all pixels of the exact text colour into one bounding box; a null QRect joined with a
    // pixel becomes that pixel.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).rgb() == QColor(250, 250, 250).rgb())
                found |= QRect(x, y, 1, 1);
    QVERIFY(!found.isEmpty());
    // The button's own centre is (100, 50). Text centred there would lie outside the picture, so
    // this shows which of the two it follows.
    QVERIFY(QRect(0, 0, 30, 20).contains(found));
    // 15 is the middle of the 30-pixel picture; the two pixels of slack allow for the spacing
    // around the letters.
    QVERIFY(qAbs(found.center().x() - 15) <= 2);
}

QTEST_MAIN(tst_GameButtonCustom)
#include "tst_gamebuttoncustom.moc"
