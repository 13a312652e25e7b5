// The game's line edit: its drawn rings and its font.
#include "ui/widgets/gLineEdit.h"

#include <QApplication>
#include <QtTest>

// Grabs the line edit over a green host and probes single pixels, then reads its font settings.
// The host's colour matters because the edit must let it show through between the rings and inside
// them.
class tst_gLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void drawsRingsJustInsideItsEdge_data();
    void drawsRingsJustInsideItsEdge();
    void usesBoldEightPointGameFont();
};

void tst_gLineEdit::drawsRingsJustInsideItsEdge_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    const QColor outer(21, 21, 21), inner(97, 94, 96), ground(0, 128, 0);
    // Ring n runs n pixels inside the edge, so on a 100 x 24 edit its far corner is (99 - n, 23 -
    // n): ring 3 gives (96, 20).
    QTest::newRow("ring 0 corner") << QPoint(0, 0) << outer;
    QTest::newRow("ring 0 far corner") << QPoint(99, 23) << outer;
    QTest::newRow("ring 0 top middle") << QPoint(50, 0) << outer;
    QTest::newRow("ring 1 corner") << QPoint(1, 1) << inner;
    QTest::newRow("ring 1 right middle") << QPoint(98, 12) << inner;
    QTest::newRow("ring 2 shows the ground") << QPoint(2, 2) << ground;
    QTest::newRow("ring 2 bottom middle") << QPoint(50, 21) << ground;
    QTest::newRow("ring 3 corner") << QPoint(3, 3) << inner;
    QTest::newRow("ring 3 far corner") << QPoint(96, 20) << inner;
    QTest::newRow("inside") << QPoint(50, 12) << ground;
}

void tst_gLineEdit::drawsRingsJustInsideItsEdge()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    QWidget host;
    host.resize(100, 24);
    // The selector matches by object name, so the green stays on the host and is not passed on to
    // the edit as a background.
    host.setStyleSheet(QStringLiteral("QWidget#host { background: rgb(0, 128, 0); }"));
    host.setObjectName(QStringLiteral("host"));
    host.setAutoFillBackground(true);
    // The host owns the edit and deletes it.
    auto *e = new gLineEdit(&host);
    e->setGeometry(0, 0, 100, 24);
    host.show();
    QCOMPARE(host.grab().toImage().pixelColor(pixel), colour);
}

void tst_gLineEdit::usesBoldEightPointGameFont()
{
    gLineEdit e;
    // The family must follow the application font; weight and size are the edit's own.
    QCOMPARE(e.font().family(), QApplication::font().family());
    QCOMPARE(e.font().weight(), int(QFont::Bold));
    QCOMPARE(e.font().pointSize(), 8);
}

QTEST_MAIN(tst_gLineEdit)
#include "tst_glineedit.moc"
