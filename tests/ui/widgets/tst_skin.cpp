// The shared rules of the skin: the paint font taken from the application
// font, the game label's font, and the frame of the frameless popups.
#include "SkinArchive.h"
#include "ui/widgets/GameLabel.h"
#include "ui/widgets/Skin.h"

#include <QApplication>
#include <QPainter>
#include <QtTest>

using SkinArchive::ColourOf;

class tst_Skin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paintFontKeepsApplicationFace_data();
    void paintFontKeepsApplicationFace();
    void strokeLabelsKeepFractionalSize();
    void gameLabelStartsNormalEightPoint();
    void gameLabelTakesWeightAndSizeOnly();
    void framePlacesCornersAndStretchesEdges_data();
    void framePlacesCornersAndStretchesEdges();

private:
    QTemporaryDir dir;
};

void tst_Skin::initTestCase()
{
    QFont app(QStringLiteral("DejaVu Serif"));
    app.setPointSize(8);
    app.setWeight(QFont::Bold);
    QApplication::setFont(app);
    QVERIFY(SkinArchive::Builder().AddRange(580, 587, QSize(3, 3)).InstallInto(dir.path()));
}

void tst_Skin::paintFontKeepsApplicationFace_data()
{
    QTest::addColumn<int>("ownWeight");
    QTest::addColumn<int>("ownPoints");
    QTest::addColumn<int>("weight");
    QTest::newRow("thin") << 25 << 9 << 50;
    QTest::newRow("57 is normal") << 57 << 8 << 50;
    QTest::newRow("58 is bold") << 58 << 11 << 75;
    QTest::newRow("bold") << 75 << 10 << 75;
    QTest::newRow("black") << 87 << 12 << 75;
}

void tst_Skin::paintFontKeepsApplicationFace()
{
    QFETCH(int, ownWeight);
    QFETCH(int, ownPoints);
    QFETCH(int, weight);
    QFont own(QStringLiteral("DejaVu Sans Mono"));
    own.setWeight(ownWeight);
    own.setPointSize(ownPoints);
    own.setItalic(true);
    const QFont f = Skin::PaintFont(own);
    QCOMPARE(f.family(), QApplication::font().family());
    QCOMPARE(f.weight(), weight);
    QCOMPARE(f.pointSize(), ownPoints);
    QCOMPARE(f.italic(), QApplication::font().italic());
}

void tst_Skin::strokeLabelsKeepFractionalSize()
{
    QFont own;
    own.setPointSizeF(9.5);
    QCOMPARE(Skin::PaintFont(own, true).pointSizeF(), 9.5);
    QCOMPARE(Skin::PaintFont(own, false).pointSizeF(), qreal(own.pointSize()));
}

void tst_Skin::gameLabelStartsNormalEightPoint()
{
    GameLabel l;
    QCOMPARE(l.font().family(), QApplication::font().family());
    QCOMPARE(l.font().weight(), 50);
    QCOMPARE(l.font().pointSize(), 8);
}

void tst_Skin::gameLabelTakesWeightAndSizeOnly()
{
    GameLabel l;
    QFont other(QStringLiteral("DejaVu Sans Mono"));
    other.setWeight(63);
    other.setPointSize(13);
    l.SetFontLike(other);
    QCOMPARE(l.font().family(), QApplication::font().family());
    QCOMPARE(l.font().weight(), 75);
    QCOMPARE(l.font().pointSize(), 13);
}

void tst_Skin::framePlacesCornersAndStretchesEdges_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("image");
    QTest::newRow("top-left") << QPoint(0, 0) << 580;
    QTest::newRow("top edge") << QPoint(3, 1) << 581;
    QTest::newRow("top edge far end") << QPoint(36, 2) << 581;
    QTest::newRow("top-right") << QPoint(37, 0) << 582;
    QTest::newRow("right edge") << QPoint(39, 15) << 583;
    QTest::newRow("bottom-right") << QPoint(39, 29) << 584;
    QTest::newRow("bottom edge") << QPoint(20, 27) << 585;
    QTest::newRow("bottom-left") << QPoint(2, 27) << 586;
    QTest::newRow("left edge") << QPoint(0, 26) << 587;
}

void tst_Skin::framePlacesCornersAndStretchesEdges()
{
    QFETCH(QPoint, pixel);
    QFETCH(int, image);
    QImage img(40, 30, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        Skin::PaintFrame(p, img.rect());
    }
    QCOMPARE(img.pixelColor(pixel), ColourOf(image));
    QCOMPARE(img.pixelColor(20, 15), QColor(Qt::white));
}

QTEST_MAIN(tst_Skin)
#include "tst_skin.moc"
