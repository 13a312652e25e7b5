// The standard skinned button: which nine-piece set it paints in each state,
// where the pieces land, its icon and its text.
#include "SkinArchive.h"
#include "ui/widgets/GameBtn.h"

#include <QApplication>
#include <QHoverEvent>
#include <QtTest>

using SkinArchive::ColourOf;

// Compares the button's SkinBase and grabbed pixels with a fixture archive of 4 x 4 pieces. A set
// is nine pieces in a row, counted from its base: 625 for normal, 634 for disabled and 643 for
// lit. A test sets the state through Qt calls or sent events, grabs the button and looks up the
// colour of base + piece. The archive is installed once, before the other tests run.
class tst_GameBtn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paintsTheSetOfItsState_data();
    void paintsTheSetOfItsState();
    void placesCornersEdgesAndCentre_data();
    void placesCornersEdgesAndCentre();
    void drawsIconAtSevenCentredPlusOne();
    void leavesOutMissingPieces();
    void paintsTextInStateColour_data();
    void paintsTextInStateColour();
    void boldnessFollowsWeightFiftyEight();
    void hiddenUnderTheMouseShowsAgainAtRest();

private:
    static void Hover(QWidget *w, bool in)
    {
        // The event is sent straight to the widget, so the tests do not depend on where the real
        // cursor is. sendEvent delivers it at once and does not take ownership, so a local event
        // is enough.
        QHoverEvent e(in ? QEvent::HoverEnter : QEvent::HoverLeave, QPointF(5, 5), QPointF(-1, -1));
        QApplication::sendEvent(w, &e);
    }
    static bool HasColour(const QImage &img, const QColor &c)
    {
        // rgb() reports every colour as opaque, so alpha plays no part in this match; red, green
        // and blue must be exact.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y).rgb() == c.rgb())
                    return true;
        return false;
    }
    QTemporaryDir dir;
};

void tst_GameBtn::initTestCase()
{
    // Ids 625 to 651 are 27 pieces, three sets of nine. Picture 900 is the icon, taller than wide
    // so that swapped sides would show.
    QVERIFY(SkinArchive::Builder()
                .AddRange(625, 651, QSize(4, 4))
                .AddSolid(900, QSize(10, 16))
                .InstallInto(dir.path()));
}

void tst_GameBtn::paintsTheSetOfItsState_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("base");
    QTest::newRow("at rest") << true << false << false << false << false << 625;
    QTest::newRow("hovered lights up") << true << false << false << true << false << 643;
    // Holding the button down cancels the hover light, so the expected set is the normal one even
    // though the mouse is still over it.
    QTest::newRow("held down goes back to normal") << true << false << false << true << true << 625;
    QTest::newRow("checked is lit without hover") << true << true << true << false << false << 643;
    // A checkable button is lit by its checked state alone; hovering does not light it.
    QTest::newRow("unchecked ignores hover") << true << true << false << true << false << 625;
    QTest::newRow("disabled") << false << false << false << false << false << 634;
    // Disabled wins over both hovered and checked.
    QTest::newRow("disabled while hovered") << false << false << false << true << false << 634;
    QTest::newRow("disabled checked") << false << true << true << false << false << 634;
}

void tst_GameBtn::paintsTheSetOfItsState()
{
    QFETCH(bool, enabled);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(int, base);

    GameBtn b;
    b.resize(40, 30);
    // Qt ignores setChecked on a button that is not checkable, so this call has to come first.
    b.setCheckable(checkable);
    b.setChecked(checked);
    if (hovered)
        Hover(&b, true);
    if (pressed)
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    // Disabling comes last, so that the hovered row covers a button that is already hovered when
    // it becomes disabled.
    b.setEnabled(enabled);

    QCOMPARE(b.SkinBase(), base);
    const QImage img = b.grab().toImage();
    // Piece 4 is the centre of the set, and (20, 15) lies well inside it.
    QCOMPARE(img.pixelColor(20, 15), ColourOf(base + 4));
    if (pressed) {
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
        // After the release the hover is still in force, so the lit set returns without a new
        // hover event.
        QCOMPARE(b.grab().toImage().pixelColor(20, 15), ColourOf(643 + 4));
    }
}

// A box's button hides under the mouse when it is answered, and hears no
// leave: the next time the box shows, the button is at rest.
void tst_GameBtn::hiddenUnderTheMouseShowsAgainAtRest()
{
    QWidget box;
    // The box is declared first, so the button is destroyed before it and leaves its parent's
    // child list in time.
    GameBtn b(&box);
    b.resize(40, 30);
    box.show();
    Hover(&b, true);
    // The click hides the box while the button is still hovered, and no leave event is sent before
    // the box is shown again.
    QObject::connect(&b, &QPushButton::clicked, &box, &QWidget::hide);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!box.isVisible());
    box.show();
    QCOMPARE(b.SkinBase(), 625);
    QCOMPARE(b.grab().toImage().pixelColor(20, 15), ColourOf(625 + 4));
}

void tst_GameBtn::placesCornersEdgesAndCentre_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("piece");
    // With 4 x 4 corners on a 40 x 30 button, the right-hand pieces start at x = 36 and the bottom
    // ones at y = 26. The rows probe these borders: (36, 26) is the first pixel of the
    // bottom-right corner and (4, 4) the first of the centre.
    QTest::newRow("top-left") << QPoint(0, 0) << 0;
    QTest::newRow("top edge") << QPoint(20, 1) << 1;
    QTest::newRow("top-right") << QPoint(39, 0) << 2;
    QTest::newRow("left edge") << QPoint(1, 15) << 3;
    QTest::newRow("centre") << QPoint(20, 15) << 4;
    QTest::newRow("right edge") << QPoint(38, 15) << 5;
    QTest::newRow("bottom-left") << QPoint(3, 29) << 6;
    QTest::newRow("bottom edge") << QPoint(20, 26) << 7;
    QTest::newRow("bottom-right") << QPoint(36, 26) << 8;
    QTest::newRow("centre just inside the frame") << QPoint(4, 4) << 4;
}

void tst_GameBtn::placesCornersEdgesAndCentre()
{
    QFETCH(QPoint, pixel);
    QFETCH(int, piece);
    GameBtn b;
    b.resize(40, 30);
    QCOMPARE(b.grab().toImage().pixelColor(pixel), ColourOf(625 + piece));
}

void tst_GameBtn::drawsIconAtSevenCentredPlusOne()
{
    GameBtn b;
    b.resize(60, 30);
    b.SetIcon(900);
    QImage img = b.grab().toImage();
    // (30 - 16) / 2 + 1 = 8
    QCOMPARE(img.pixelColor(7, 8), ColourOf(900));
    // The icon is 10 x 16 at (7, 8), so its last pixel is (16, 23). The probes after this one lie
    // one pixel above, below and left of it and must show the centre piece, 625 + 4.
    QCOMPARE(img.pixelColor(16, 23), ColourOf(900));
    QCOMPARE(img.pixelColor(7, 7), ColourOf(629));
    QCOMPARE(img.pixelColor(7, 24), ColourOf(629));
    QCOMPARE(img.pixelColor(6, 8), ColourOf(629));

    // Id 0 takes the icon away, and the centre piece shows there again.
    b.SetIcon(0);
    img = b.grab().toImage();
    QCOMPARE(img.pixelColor(7, 8), ColourOf(629));
}

void tst_GameBtn::leavesOutMissingPieces()
{
    // ids 652.. are not in the archive: a missing set still draws the text
    GameBtn b;
    b.resize(60, 30);
    // No picture 4000 was added to the archive; the button must skip the icon and still paint its
    // text, here in the disabled colour.
    b.SetIcon(4000);
    b.setText(QStringLiteral("MW"));
    b.setEnabled(false);
    QVERIFY(HasColour(b.grab().toImage(), QColor(131, 131, 131)));
}

void tst_GameBtn::paintsTextInStateColour_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("enabled") << true << QColor(230, 230, 230);
    QTest::newRow("disabled") << false << QColor(131, 131, 131);
}

void tst_GameBtn::paintsTextInStateColour()
{
    QFETCH(bool, enabled);
    QFETCH(QColor, colour);
    GameBtn b;
    b.resize(160, 30);
    b.setEnabled(enabled);
    const QImage blank = b.grab().toImage();
    // The skin itself must not contain the text colour, or finding it later would prove nothing
    // about the text.
    QVERIFY(!HasColour(blank, colour));
    b.setText(QStringLiteral("MWMW"));
    QFont f = b.font();
    f.setWeight(QFont::Bold);
    f.setPointSize(12);
    b.setFont(f);
    const QImage img = b.grab().toImage();
    QVERIFY(HasColour(img, colour));
    // centred: the text's pixels sit around the middle, not at the edges
    QCOMPARE(img.pixelColor(6, 15), blank.pixelColor(6, 15));
}

void tst_GameBtn::boldnessFollowsWeightFiftyEight()
{
    // Every call builds a new button with the same text and size, so two grabs can differ only
    // through the weight.
    auto grabWith = [](int weight) {
        GameBtn b;
        b.resize(120, 30);
        b.setText(QStringLiteral("Weight test"));
        QFont f = b.font();
        f.setPointSize(10);
        f.setWeight(weight);
        b.setFont(f);
        return b.grab().toImage();
    };
    const QImage normal = grabWith(QFont::Normal);
    const QImage bold = grabWith(QFont::Bold);
    // If the font looked the same in both weights, the comparisons below would pass for any
    // threshold.
    QVERIFY(normal != bold);
    // The step lies between 57 and 58. Weights 25 and 87 show that there are only two looks, with
    // no lighter or heavier one.
    QCOMPARE(grabWith(57), normal);
    QCOMPARE(grabWith(58), bold);
    QCOMPARE(grabWith(25), normal);
    QCOMPARE(grabWith(87), bold);
}

QTEST_MAIN(tst_GameBtn)
#include "tst_gamebtn.moc"
