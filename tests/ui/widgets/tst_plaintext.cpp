// Tooltips of outside text: shown as typed, and a long one wraps within
// the screen rather than running off it.
#include "ui/widgets/PlainText.h"

#include <QApplication>
#include <QLabel>
#include <QToolTip>
#include <QtTest>

class tst_PlainText : public QObject
{
    Q_OBJECT

private slots:
    void tipShowsMarkupAsTypedAndWrapsALongText();
};

void tst_PlainText::tipShowsMarkupAsTypedAndWrapsALongText()
{
    QWidget owner;
    owner.resize(200, 200);
    owner.show();
    QString text = QStringLiteral("<b>mark</b>");
    for (int i = 0; i < 25; ++i)
        text += QStringLiteral(" words of a long mark");
    QToolTip::showText(owner.mapToGlobal(QPoint(10, 10)), PlainToolTip(text), &owner);
    const auto shown = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                return qobject_cast<QLabel *>(w);
        return static_cast<QLabel *>(nullptr);
    };
    QTRY_VERIFY(shown());
    QLabel *tip = shown();
    QVERIFY(tip->text().contains(QStringLiteral("&lt;b&gt;")));
    QFontMetrics fm(tip->font());
    QVERIFY(fm.horizontalAdvance(text) > 1000);
    QVERIFY2(tip->width() < 800, qPrintable(QString::number(tip->width())));
    QToolTip::hideText();
}

QTEST_MAIN(tst_PlainText)
#include "tst_plaintext.moc"
