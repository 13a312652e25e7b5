// The pictures, cursor and font the client embeds load through the
// framework under the names the windows use.
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QtTest>

class tst_EmbeddedResources : public QObject
{
    Q_OBJECT

private slots:
    void closeIconIsElevenPixelsOnTransparentGround();
    void precisionCursorLoadsWithCentredAim();
    void openSansRegistersAsApplicationFont();
};

void tst_EmbeddedResources::closeIconIsElevenPixelsOnTransparentGround()
{
    const QImage img(QStringLiteral(":/imagens/close_icon.png"));
    QCOMPARE(img.size(), QSize(11, 11));
    QVERIFY(img.hasAlphaChannel());
    QCOMPARE(img.pixelColor(5, 0).alpha(), 0);
    QCOMPARE(img.pixelColor(5, 5).alpha(), 255);
    QCOMPARE(img.pixelColor(2, 2).alpha(), 255);
}

void tst_EmbeddedResources::precisionCursorLoadsWithCentredAim()
{
    QImageReader reader(QStringLiteral(":/Precision.cur"));
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(img.size(), QSize(32, 32));
    QCOMPARE(img.pixelColor(16, 16), QColor(255, 255, 255));
    QCOMPARE(img.pixelColor(16, 15), QColor(0, 0, 0));
    QCOMPARE(img.pixelColor(16, 14).alpha(), 0);  // the gap around the aim
    QCOMPARE(img.pixelColor(16, 5), QColor(255, 255, 255));
    QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
}

void tst_EmbeddedResources::openSansRegistersAsApplicationFont()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/OpenSans"));
    QVERIFY(id >= 0);
    QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Open Sans")));
}

QTEST_MAIN(tst_EmbeddedResources)
#include "tst_embeddedresources.moc"
