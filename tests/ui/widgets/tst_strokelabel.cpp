// The outlined label: its outline and colours, the fitted height of a text
// of several lines, and its clicks.
#include "ui/widgets/StrokeLabel.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

// Qt Test runs the private slots as tests and calls a slot ending in _data first to supply the
// rows for its namesake. Nothing is shown on screen: grab() renders the widget into an image, and
// the paint tests look at its pixels.
class tst_StrokeLabel : public QObject
{
    Q_OBJECT

private slots:
    void outlinesTextInBlack();
    void usesHoverColourOnlyWhileHovered_data();
    void usesHoverColourOnlyWhileHovered();
    void fittedHeightSumsLinesKeepingEmptyOnes();
    void fittedHeightGrowsWithWordWrap();
    void leftPressEmitsClickedWithItself_data();
    void leftPressEmitsClickedWithItself();
    void ignoresPixmap();

private:
    // Matches colours exactly, so antialiased edge pixels with a blended colour are not counted.
    // QColor::rgb() reports full alpha, as qRgb() does, so the two can be compared directly.
    static int CountColour(const QImage &img, QRgb c)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y).rgb() == c;
        return n;
    }
    // The parent owns the returned label and deletes it. Bold 14 point capitals made of straight
    // strokes leave pixels fully covered by the text colour, which the exact match in CountColour
    // needs.
    static StrokeLabel *Make(QWidget *parent)
    {
        auto *l = new StrokeLabel(parent);
        l->setGeometry(0, 0, 200, 40);
        QFont f = l->font();
        f.setPointSize(14);
        f.setWeight(QFont::Bold);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
        l->setText(QStringLiteral("HIHI"));
        return l;
    }
};

void tst_StrokeLabel::outlinesTextInBlack()
{
    QWidget host;
    host.resize(200, 40);
    // The label is grabbed over this green ground, whose colour differs from both the text and the
    // outline, so a gap in the outline can be told apart.
    host.setStyleSheet(QStringLiteral("background: rgb(0, 128, 0);"));
    StrokeLabel *l = Make(&host);
    const QImage img = l->grab().toImage();
    QVERIFY(CountColour(img, qRgb(230, 230, 230)) > 0);
    // every fully lit pixel of the text has black or text on its four sides
    for (int y = 1; y < img.height() - 1; ++y)
        for (int x = 1; x < img.width() - 1; ++x) {
            if (img.pixel(x, y) != qRgb(230, 230, 230))
                continue;
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QColor c = img.pixelColor(x + d.x(), y + d.y());
                // Ground (0, 128, 0) fails all three conditions. Black passes by its low green,
                // plain text by equality, and a light blend of text by its red above 100; a half
                // blend of text and black, about (115, 115, 115), passes by its green.
                QVERIFY2(c.green() < 128 || c.rgb() == qRgb(230, 230, 230) || c.red() > 100,
                         qPrintable(QStringLiteral("ground next to text at %1,%2").arg(x).arg(y)));
            }
        }
    QVERIFY(CountColour(img, qRgb(0, 0, 0)) > 0);
}

void tst_StrokeLabel::usesHoverColourOnlyWhileHovered_data()
{
    QTest::addColumn<bool>("hasHoverColour");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("plain") << false << false << QColor(230, 230, 230);
    QTest::newRow("hover colour, not hovered") << true << false << QColor(230, 230, 230);
    QTest::newRow("hover colour, hovered") << true << true << QColor(255, 200, 0);
    QTest::newRow("hovered without hover colour") << false << true << QColor(230, 230, 230);
}

void tst_StrokeLabel::usesHoverColourOnlyWhileHovered()
{
    QFETCH(bool, hasHoverColour);
    QFETCH(bool, hovered);
    QFETCH(QColor, colour);
    QWidget host;
    StrokeLabel *l = Make(&host);
    l->hasHoverColor = hasHoverColour;
    // The hover colour is set in every row, even where the flag is off, so those rows show that
    // the flag decides and not the colour.
    l->hoverColor = QColor(255, 200, 0);
    if (hovered) {
        QEvent enter(QEvent::Enter);
        // sendEvent delivers synchronously, so the label has handled the enter event before the
        // grab below; no real pointer is involved.
        QApplication::sendEvent(l, &enter);
    }
    const QImage img = l->grab().toImage();
    QVERIFY(CountColour(img, colour.rgb()) > 0);
    // The one of the two colours that must be absent in this row. Without this check, a label
    // painting both would pass.
    const QColor other = colour == QColor(230, 230, 230) ? QColor(255, 200, 0) : QColor(230, 230, 230);
    QCOMPARE(CountColour(img, other.rgb()), 0);

    // Leaving must bring the plain colour back, whichever row ran.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(l, &leave);
    QVERIFY(CountColour(l->grab().toImage(), qRgb(230, 230, 230)) > 0);
}

void tst_StrokeLabel::fittedHeightSumsLinesKeepingEmptyOnes()
{
    QWidget host;
    // Declared after its parent, so it is destroyed first and detaches itself; in the other order
    // the host would try to delete an object on the stack.
    StrokeLabel l(&host);
    l.setFixedWidth(150);
    l.SetTextFitHeight(QStringLiteral("one"));
    const int one = l.FittedHeight();
    l.SetTextFitHeight(QString());
    const int empty = l.FittedHeight();
    QVERIFY(one > 0);

    l.SetTextFitHeight(QStringLiteral("one\n\nthree"));
    // Both words fit on one line at 150 pixels, so each counts as one. The empty line adds what an
    // empty text measures; dropping it would give only one + one.
    QCOMPARE(l.FittedHeight(), one + empty + one);
    QCOMPARE(l.height(), l.FittedHeight());
    QCOMPARE(l.minimumHeight(), l.FittedHeight());
    QCOMPARE(l.maximumHeight(), l.FittedHeight());

    // three lines with an empty middle one paint three lines
    l.setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    const QImage img = l.grab().toImage();
    auto rowLit = [&](int y) {
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == qRgb(230, 230, 230))
                return true;
        return false;
    };
    // The image is split into three bands by the measured heights: rows from 0 to one, then the
    // next empty rows, then the rest. Text drawn without the gap would light the middle band.
    bool first = false, middle = false, last = false;
    for (int y = 0; y < img.height(); ++y) {
        const bool lit = rowLit(y);
        if (y < one)
            first |= lit;
        else if (y < one + empty)
            middle |= lit;
        else
            last |= lit;
    }
    QVERIFY(first);
    QVERIFY(!middle);
    QVERIFY(last);
}

void tst_StrokeLabel::fittedHeightGrowsWithWordWrap()
{
    const QString text = QStringLiteral("a long line of words that cannot fit in sixty pixels");
    StrokeLabel l;
    l.setFixedWidth(60);
    l.SetTextFitHeight(text);
    const int unwrapped = l.FittedHeight();
    l.setWordWrap(true);
    // The text is set again because the height is fitted in this call, now with wrapping on. More
    // than twice the unwrapped height means that the text took more than two lines.
    l.SetTextFitHeight(text);
    QVERIFY(l.FittedHeight() > 2 * unwrapped);
}

void tst_StrokeLabel::leftPressEmitsClickedWithItself_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("emits");
    QTest::newRow("left") << int(Qt::LeftButton) << true;
    QTest::newRow("right") << int(Qt::RightButton) << false;
    QTest::newRow("middle") << int(Qt::MiddleButton) << false;
}

void tst_StrokeLabel::leftPressEmitsClickedWithItself()
{
    QFETCH(int, button);
    QFETCH(bool, emits);
    StrokeLabel l;
    l.resize(50, 20);
    l.index = 3;
    // Starts at 0 while the label's index is 3, so 0 afterwards means that the slot did not run.
    int seenIndex = 0;
    QObject::connect(&l, &StrokeLabel::clicked, &l, [&](StrokeLabel *s) { seenIndex = s->index; });
    QSignalSpy spy(&l, &StrokeLabel::clicked);
    // A press without a release: the signal is expected on the press itself. The point (5, 5) lies
    // inside the 50 by 20 label.
    QTest::mousePress(&l, Qt::MouseButton(button), {}, QPoint(5, 5));
    QCOMPARE(spy.count(), emits ? 1 : 0);
    QCOMPARE(seenIndex, emits ? 3 : 0);
    if (emits)
        QCOMPARE(spy.at(0).at(0).value<StrokeLabel *>(), &l);
}

void tst_StrokeLabel::ignoresPixmap()
{
    QWidget blank;
    blank.resize(40, 40);
    StrokeLabel l;
    l.resize(40, 40);
    QPixmap red(40, 40);
    red.fill(Qt::red);
    l.setPixmap(red);
    // Compares whole images, so the label must paint exactly what an empty widget of the same size
    // paints; the red pixmap would cover all 40 by 40 pixels.
    QCOMPARE(l.grab().toImage(), blank.grab().toImage());
}

QTEST_MAIN(tst_StrokeLabel)
#include "tst_strokelabel.moc"
