// The game server's own message box (0x05) offscreen with the sample data
// set, read through the real parser: a long notice shows every one of its
// lines and its button inside the box, on the box's page, and the next
// short notice gets the box's own size back.
#include "AccountFixture.h"

#include "ui/widgets/GameBtn.h"
#include "ui/widgets/StrokeLabel.h"

#include <QtTest>

namespace {

// "%s found %s." in the sample texts.
constexpr quint32 kFoundText = 32303;
constexpr quint32 kQuestionTitle = 189;

QByteArray Notice(const QList<QByteArray> &arguments)
{
    Wire w;
    w.U8(0x05).U32(1).U32(1).U32(kQuestionTitle).U32(kFoundText).U32(quint32(arguments.size()));
    for (const QByteArray &argument : arguments)
        w.Str(argument);
    return w;
}

} // namespace

class tst_ServerNotice : public QObject
{
    Q_OBJECT

private slots:
    void longNoticeShowsEveryLine();
};

void tst_ServerNotice::longNoticeShowsEveryLine()
{
    AccountFixture f;
    QVERIFY(f.opened);
    GameConnection feed;
    dlg_messagebox &box = *g_messageBox;
    auto *message = box.findChild<StrokeLabel *>(QStringLiteral("lbl_message"));
    auto *ok = box.findChild<GameBtn *>(QStringLiteral("pb_ok"));

    QVERIFY(WorldWire::Deliver(feed, {Notice({"The guard", "a key"})}));
    QVERIFY(box.isVisible());
    QCOMPARE(message->text(), QStringLiteral("The guard found a key."));
    const QSize own = box.size();

    // What the server found takes many lines of its own, each wrapping.
    QByteArray found;
    for (int line = 1; line <= 12; ++line)
        found += "line " + QByteArray::number(line) + " of what lay behind the old door in the cellar of the inn\n";
    QVERIFY(WorldWire::Deliver(feed, {Notice({"The guard", found})}));
    QVERIFY(box.isVisible());
    QVERIFY(message->text().endsWith(QLatin1String("of the inn.")));
    QCoreApplication::processEvents();
    f.Keep(&box, QStringLiteral("servernotice_long"));
    QCOMPARE(box.width(), own.width());
    QVERIFY2(message->height() >= message->heightForWidth(message->width()),
             qPrintable(QStringLiteral("%1 < %2").arg(message->height()).arg(message->heightForWidth(message->width()))));
    QVERIFY(box.rect().contains(message->geometry()));
    QVERIFY(box.rect().contains(ok->geometry()));
    // The page is under the lowest lines too.
    const QImage shot = box.grab().toImage();
    QVERIFY(qAlpha(shot.pixel(4, ok->geometry().top() - 4)) > 0);

    // Answered, and the next short notice has the box's own size.
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!box.isVisible());
    QVERIFY(WorldWire::Deliver(feed, {Notice({"The guard", "a key"})}));
    QCoreApplication::processEvents();
    QCOMPARE(box.size(), own);
}

QTEST_MAIN(tst_ServerNotice)
#include "tst_servernotice.moc"
