// The pictures, cursor and font the client embeds load through the
// framework under the names the windows use.
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QtTest>

// Loads embedded pictures, a cursor and a font by resource path, then probes sizes and single
// pixels. A missing resource gives a null image or a negative font id, so the first check in a
// test fails before any pixel is read.
class tst_EmbeddedResources : public QObject
{
    Q_OBJECT

private slots:
    void closeIconIsElevenPixelsOnTransparentGround();
    void precisionCursorLoadsWithCentredAim();
    void openSansRegistersAsApplicationFont();
    void widgetPicturesHaveTheirSizes_data();
    void widgetPicturesHaveTheirSizes();
};

void tst_EmbeddedResources::closeIconIsElevenPixelsOnTransparentGround()
{
    const QImage img(QStringLiteral(":/imagens/close_icon.png"));
    QCOMPARE(img.size(), QSize(11, 11));
    QVERIFY(img.hasAlphaChannel());
    // Index 5 is the middle of 11 pixels. The top middle is clear while the centre and a point on
    // the diagonal are opaque.
    QCOMPARE(img.pixelColor(5, 0).alpha(), 0);
    QCOMPARE(img.pixelColor(5, 5).alpha(), 255);
    QCOMPARE(img.pixelColor(2, 2).alpha(), 255);
}

void tst_EmbeddedResources::precisionCursorLoadsWithCentredAim()
{
    // The reader is used instead of a plain QImage because it keeps an error text to print when
    // decoding fails.
    QImageReader reader(QStringLiteral(":/Precision.cur"));
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(img.size(), QSize(32, 32));
    // Going up from the centre: white at row 16, black at 15, clear at 14, and white again further
    // out at row 5.
    QCOMPARE(img.pixelColor(16, 16), QColor(255, 255, 255));
    QCOMPARE(img.pixelColor(16, 15), QColor(0, 0, 0));
    QCOMPARE(img.pixelColor(16, 14).alpha(), 0);  // the gap around the aim
    QCOMPARE(img.pixelColor(16, 5), QColor(255, 255, 255));
    QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
}

void tst_EmbeddedResources::openSansRegistersAsApplicationFont()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/OpenSans"));
    // Qt returns -1 when the font cannot be loaded. The family name comes from the font's own
    // data, not from the resource path.
    QVERIFY(id >= 0);
    QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Open Sans")));
}

void tst_EmbeddedResources::widgetPicturesHaveTheirSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("clear");  // a pixel the picture leaves transparent
    // The frame is probed at its centre, which must stay clear; the other pictures are probed at
    // their top-left corner.
    QTest::newRow("hotkey tile frame") << ":/hotkey_box.png" << QSize(48, 48) << QPoint(24, 24);
    QTest::newRow("radio off") << ":/imagens/radio_uncheck.png" << QSize(13, 13) << QPoint(0, 0);
    QTest::newRow("radio on") << ":/imagens/radio_checked.png" << QSize(13, 13) << QPoint(0, 0);
    QTest::newRow("scroll arrow") << ":/scroll_btn.png" << QSize(13, 12) << QPoint(0, 0);
}

void tst_EmbeddedResources::widgetPicturesHaveTheirSizes()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QPoint, clear);
    const QImage img(name);
    QCOMPARE(img.size(), size);
    QCOMPARE(img.pixelColor(clear).alpha(), 0);
}

QTEST_MAIN(tst_EmbeddedResources)
#include "tst_embeddedresources.moc"
