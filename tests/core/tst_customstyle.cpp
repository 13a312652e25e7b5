// The application style's check and radio marks: drawn dark on their light
// box even where a window's style sheet makes its text white, as the marks
// of the system's own look are; a window's dark text keeps its own marks.
#include "core/CustomStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

class TstCustomStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void marksShowOnTheirBox_data();
    void marksShowOnTheirBox();
};

namespace {

// Dark pixels of the button's mark box as it is drawn.
int DarkPixelsInMark(QAbstractButton &button, QStyle::SubElement box)
{
    const QImage image = button.grab().toImage();
    QStyleOptionButton option;
    option.initFrom(&button);
    // Inside the box's outline, where only the mark is drawn.
    const QRect inside = button.style()->subElementRect(box, &option, &button).adjusted(3, 3, -3, -3);
    int dark = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            dark += QColor(image.pixel(x, y)).lightness() < 128;
    return dark;
}

} // namespace

void TstCustomStyle::initTestCase() { QApplication::setStyle(new CustomStyle()); }

void TstCustomStyle::marksShowOnTheirBox_data()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("check box, white text") << false << "color: white;";
    QTest::newRow("check box, light grey text") << false << "QCheckBox { color: rgb(230, 230, 230); }";
    QTest::newRow("radio button, white text") << true << "color: white;";
    QTest::newRow("check box, dark text") << false << "color: black;";
}

void TstCustomStyle::marksShowOnTheirBox()
{
    QFETCH(bool, radio);
    QFETCH(QString, sheet);
    QCheckBox check(QStringLiteral("Mostrar concluídas"));
    QRadioButton round(QStringLiteral("Nome"));
    QAbstractButton &button = radio ? static_cast<QAbstractButton &>(round) : check;
    const QStyle::SubElement box = radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
    button.setStyleSheet(sheet);
    button.resize(200, 30);
    const int unmarked = DarkPixelsInMark(button, box);
    button.setChecked(true);
    QVERIFY2(DarkPixelsInMark(button, box) >= unmarked + 4,
             qPrintable(QStringLiteral("%1 dark pixels marked, %2 not").arg(DarkPixelsInMark(button, box)).arg(unmarked)));
}

QTEST_MAIN(TstCustomStyle)
#include "tst_customstyle.moc"
