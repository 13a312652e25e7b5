// The house management window on the offscreen platform, filled by the real
// parser of the own-house message the test server's clerk writes: the
// details, the time left with an injected clock and its one-second
// refresh, the sub-owner list locked by the access byte, the save request
// (trimmed names, no blank ones, other roles kept), the map request that
// hides its button, the mark, and a screenshot.
#include "HouseFixture.h"

#include "base/Clock.h"
#include "ui/dialogs/houses/dlg_house_manage.h"

#include <QLabel>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

// Only the access byte and the names vary between tests. The 61000 ms until the rent show as
// 00:01:01, and the owner's name carries tags to catch a label that would render them.
HouseScene::Own MakeOwn(std::uint8_t access, const QList<QPair<QByteArray, std::uint8_t>> &names)
{
    HouseScene::Own own;
    HouseScene::House &h = own.house;
    h.id = 21;
    h.nameText = SampleData::kHouseNameTextBase;
    h.number = 7;
    h.owner = "<i>Alba</i>";
    h.centre = Position(8000, 8000, 7);
    h.mark = Position(8001, 8002, 7);
    h.tiles = {h.centre};
    h.town = 19;
    h.rent = 123456;
    h.size = 30;
    h.floors = 2;
    own.access = access;
    own.msUntilRent = 61000;
    own.items = 1234;
    own.itemLimit = 5000;
    own.points = 98765;
    own.names = names;
    return own;
}

// Role 2 goes to the sub-owners and role 3 to the guests. Roles 4 and 1 are shown in neither list
// but must survive a save, which is why Fenn and Gale are here.
const QList<QPair<QByteArray, std::uint8_t>> kNames = {
    {"Corin", 2}, {"Dara", 3}, {"Eli", 3}, {"Fenn", 4}, {"Gale", 1}};

} // namespace

// The tests share one fixture and one manual clock. Time moves only when a test advances it, so
// the time left can be compared exactly. The clock is not set back between tests, which does no
// harm because each message gives its time relative to now.
class tst_HouseManage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void showsTheHouseAndItsLists();
    void timeLeft_data();
    void timeLeft();
    void timeLeftTicksEverySecond();
    void accessByteLocksTheSubOwners();
    void saveSendsTrimmedNamesAndKeepsOtherRoles();
    void emptyListsSaveOnlyTheOtherRoles();
    void aSecondHouseReplacesBothLists();
    void mapAsksOnceAndMarkGoesToArea1();
    void screenshot();

private:
    dlg_house_manage *Window() const { return m_f->windows->houseManageWindow; }
    template <typename T> T *Child(const char *name) const { return Window()->findChild<T *>(QLatin1String(name)); }
    QString Text(const char *name) const { return Child<QLabel>(name)->text(); }
    bool Open(const HouseScene::Own &own) { return m_f->Deliver({HouseScene::OwnHouse(own)}); }

    std::unique_ptr<HouseFixture> m_f;
    std::unique_ptr<ScopedManualClock> m_clock;
};

void tst_HouseManage::initTestCase()
{
    m_f = std::make_unique<HouseFixture>();
    QVERIFY(m_f->loaded);
    m_clock = std::make_unique<ScopedManualClock>();
}

void tst_HouseManage::cleanupTestCase()
{
    // The order matters: the fixture and its windows go while the manual clock still stands. Left
    // to the destructor, the members would go in reverse order, the clock first.
    m_f.reset();
    m_clock.reset();
}

// Closes the window, carries out its deferred deletion and only then empties the log, so the next
// test starts with a new window and no old requests.
void tst_HouseManage::init()
{
    m_f->windows->ShowHouseManage(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_f->requests->Take();
}

void tst_HouseManage::showsTheHouseAndItsLists()
{
    QVERIFY(Open(MakeOwn(1, kNames)));
    QVERIFY(Window());
    // The number is not padded here, unlike in the house list, where house 7 would read 07.
    QCOMPARE(Text("lbl_house_name_value"), QStringLiteral("Elm House 7"));
    QCOMPARE(Text("lbl_house_owner_value"), QStringLiteral("<i>Alba</i>"));
    QCOMPARE(Child<QLabel>("lbl_house_owner_value")->textFormat(), Qt::PlainText);
    QCOMPARE(Text("lbl_house_town_value"), QStringLiteral("Atol de Ferro"));
    QCOMPARE(Text("lbl_house_size_value"), QStringLiteral("30"));
    QCOMPARE(Text("lbl_house_floors_value"), QStringLiteral("2"));
    QCOMPARE(Text("lbl_house_rent_value"), QStringLiteral("%L1").arg(123456));
    QCOMPARE(Text("lbl_house_items_value"), QStringLiteral("%L1/%L2").arg(1234).arg(5000));
    QCOMPARE(Text("lbl_house_points_value"), QStringLiteral("%L1").arg(98765));
    QCOMPARE(Text("lbl_house_date_value"), QStringLiteral("00:01:01"));
    // Roles 1 and 4 are in neither list.
    QCOMPARE(Child<QTextEdit>("ted_subs")->toPlainText(), QStringLiteral("Corin"));
    QCOMPARE(Child<QTextEdit>("ted_guests")->toPlainText(), QStringLiteral("Dara\nEli"));
    QVERIFY(!Child<QTextEdit>("ted_subs")->acceptRichText());
    // Opening the window paints the preview once, not once for each field filled in.
    QCOMPARE(Window()->GetPreviewRevision(), quint64(1));
}

// Part seconds are dropped, so 59999 ms read 00:00:59. Days appear only from one day on, without
// padding or a limit: 90061 s are 86400 + 3600 + 60 + 1, or 1d 01:01:01. A due time of exactly now
// is still 00:00:00; one millisecond earlier it is a dash.
void tst_HouseManage::timeLeft_data()
{
    QTest::addColumn<qint64>("ahead");  // due time minus now, ms
    QTest::addColumn<QString>("shown");
    QTest::newRow("now") << qint64(0) << QStringLiteral("00:00:00");
    QTest::newRow("59 s") << qint64(59999) << QStringLiteral("00:00:59");
    QTest::newRow("61 s") << qint64(61000) << QStringLiteral("00:01:01");
    QTest::newRow("a day, an hour, a minute, a second") << qint64((86400 + 3661) * 1000) << QStringLiteral("1d 01:01:01");
    QTest::newRow("a hundred days") << qint64(100LL * 86400 * 1000) << QStringLiteral("100d 00:00:00");
    QTest::newRow("past") << qint64(-1) << QStringLiteral("-");
}

void tst_HouseManage::timeLeft()
{
    QFETCH(qint64, ahead);
    QFETCH(QString, shown);
    QCOMPARE(dlg_house_manage::FormatTimeLeft(Clock::NowMs() + ahead), shown);
    // A due time of 0 gives a dash as well. The clock must therefore not stand at 0, or this would
    // clash with the row where the due time is now.
    QCOMPARE(dlg_house_manage::FormatTimeLeft(0), QStringLiteral("-"));
}

void tst_HouseManage::timeLeftTicksEverySecond()
{
    QVERIFY(Open(MakeOwn(1, kNames)));
    auto *timer = Window()->findChild<QTimer *>(QStringLiteral("timer"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), dlg_house_manage::kTickMs);
    QCOMPARE(Text("lbl_house_date_value"), QStringLiteral("00:01:01"));
    // The slot is called by hand after moving the clock, so nothing waits for the real timer. 61 s
    // less 1 s leave 00:01:00; a further 61 s put the due time one second in the past, hence the
    // dash.
    m_clock->AdvanceMs(1000);
    Window()->slot_timer_timeout();
    QCOMPARE(Text("lbl_house_date_value"), QStringLiteral("00:01:00"));
    m_clock->AdvanceMs(61000);
    Window()->slot_timer_timeout();
    QCOMPARE(Text("lbl_house_date_value"), QStringLiteral("-"));
}

void tst_HouseManage::accessByteLocksTheSubOwners()
{
    // Access 0 locks the sub-owners and leaves the guests open.
    QVERIFY(Open(MakeOwn(0, kNames)));
    QVERIFY(!Child<QTextEdit>("ted_subs")->isEnabled());
    QVERIFY(Child<QTextEdit>("ted_guests")->isEnabled());
    // The locked list is still sent.
    QTest::mouseClick(Child<QPushButton>("pb_save"), Qt::LeftButton);
    const QStringList sent = m_f->requests->Take();
    QCOMPARE(sent.size(), 1);
    // The name is followed by its role, so this finds Corin still sent as a sub-owner.
    QVERIFY(sent.first().contains(HouseFixture::Str("Corin") + QStringLiteral("02")));
    // The same window gets the second message, so the lock must be lifted again and not only ever
    // set.
    QVERIFY(Open(MakeOwn(1, kNames)));
    QVERIFY(Child<QTextEdit>("ted_subs")->isEnabled());
}

void tst_HouseManage::saveSendsTrimmedNamesAndKeepsOtherRoles()
{
    QVERIFY(Open(MakeOwn(1, kNames)));
    // Spaces around a name, blank lines and a name in both lists, all at once. Eli is missing from
    // the new guest text and so must be missing from the request.
    Child<QTextEdit>("ted_subs")->setPlainText(QStringLiteral("  Corin \n\nHal\n"));
    Child<QTextEdit>("ted_guests")->setPlainText(QStringLiteral("Dara\n   \nHal\n"));
    QTest::mouseClick(Child<QPushButton>("pb_save"), Qt::LeftButton);
    // In name order; Hal is in both lists and goes as a guest; Fenn and
    // Gale keep the roles the server gave them.
    const QString want = QStringLiteral("b6") + HouseFixture::U32(5) + HouseFixture::Str("Corin") + "02"
        + HouseFixture::Str("Dara") + "03" + HouseFixture::Str("Fenn") + "04" + HouseFixture::Str("Gale") + "01"
        + HouseFixture::Str("Hal") + "03";
    // The count of 5 comes after trimming, dropping blanks and merging the two Hals. A request
    // that counted lines instead would not match.
    QCOMPARE(m_f->requests->Take(), QStringList{want});
    QVERIFY(Window());
    // Saving does not tidy the boxes: the text stays as it was typed.
    QCOMPARE(Child<QTextEdit>("ted_subs")->toPlainText(), QStringLiteral("  Corin \n\nHal\n"));
}

void tst_HouseManage::emptyListsSaveOnlyTheOtherRoles()
{
    QVERIFY(Open(MakeOwn(1, {{"Corin", 2}})));
    Child<QTextEdit>("ted_subs")->clear();
    QTest::mouseClick(Child<QPushButton>("pb_save"), Qt::LeftButton);
    // With no names left the request is still sent, with a count of 0.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b6") + HouseFixture::U32(0)});
}

void tst_HouseManage::aSecondHouseReplacesBothLists()
{
    QVERIFY(Open(MakeOwn(1, kNames)));
    dlg_house_manage *first = Window();
    QVERIFY(Open(MakeOwn(1, {{"Ivo", 3}, {"Jun", 2}})));
    // The window is reused, so whatever the first message left in it has to be replaced.
    QCOMPARE(Window(), first);
    QCOMPARE(Child<QTextEdit>("ted_subs")->toPlainText(), QStringLiteral("Jun"));
    QCOMPARE(Child<QTextEdit>("ted_guests")->toPlainText(), QStringLiteral("Ivo"));
    // The old other roles go with the old list.
    QCOMPARE(Window()->NamesToSave().size(), 2);
}

void tst_HouseManage::mapAsksOnceAndMarkGoesToArea1()
{
    const HouseScene::Own own = MakeOwn(1, kNames);
    QVERIFY(Open(own));
    Window()->show();
    QTest::mouseClick(Child<QPushButton>("pb_map"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b5") + HouseFixture::U32(21)});
    // isHidden() asks about the button's own state, whatever its window does. The button stays
    // hidden after the answer has come, so the map is asked for once.
    QVERIFY(Child<QPushButton>("pb_map")->isHidden());
    const quint64 painted = Window()->GetPreviewRevision();
    QVERIFY(m_f->Deliver({HouseScene::AreaAround(own.house.centre, [](int, int) {
        return QList<std::uint32_t>{SampleData::Grass};
    })}));
    // The answer covers many cells but causes a single redraw.
    QCOMPARE(Window()->GetPreviewRevision(), painted + 1);
    QVERIFY(Child<QPushButton>("pb_map")->isHidden());

    QTest::mouseClick(Child<QPushButton>("pb_add_mark"), Qt::LeftButton);
    MinimapMarkEntry mark;
    // The mark lies at 8001, 8002, beside the centre at 8000, 8000, so a mark set on the centre
    // would not be found.
    QVERIFY(HouseFixture::HouseArea()->GetMark(own.house.mark, mark));
    QCOMPARE(mark.description, QStringLiteral("Elm House 7"));
    QCOMPARE(int(mark.type), 4);

    QTest::keyClick(Window(), Qt::Key_Escape);
    // The log was last emptied after the map request, so this also shows that neither the map's
    // answer nor the mark sent anything.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e1")});
}

void tst_HouseManage::screenshot()
{
    HouseScene::Own own = MakeOwn(1, kNames);
    own.house.centre = Position(8100, 8000, 7);
    own.house.tiles.clear();
    for (int x = -2; x <= 2; ++x)
        for (int y = -1; y <= 2; ++y)
            own.house.tiles << Position(std::uint16_t(8100 + x), std::uint16_t(8000 + y), 7);
    // Two days, 3 h, 4 min and 5 s, so the picture shows the form with days, 2d 03:04:05.
    own.msUntilRent = std::uint64_t(2 * 86400 + 3 * 3600 + 4 * 60 + 5) * 1000;
    const QList<Position> tiles = own.house.tiles;
    // Sent before the house message, so the preview painted on opening already has its map.
    QVERIFY(m_f->Deliver({HouseScene::AreaAround(own.house.centre, [&tiles](int x, int y) {
        const Position p(std::uint16_t(x), std::uint16_t(y), 7);
        QList<std::uint32_t> cell{tiles.contains(p) ? SampleData::StoneFloor : SampleData::Grass};
        if (!tiles.contains(p) && (x + 2 * y) % 7 == 0)
            cell << SampleData::Tree;
        return cell;
    })}));
    QVERIFY(Open(own));
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    const QImage shot = NpcFixture::Grab(*Window());
    QVERIFY(shot.save(QStringLiteral(KV_TEST_OUTPUT_DIR "/house_manage.png")));
    QCOMPARE(shot.size(), QSize(671, 429));
}

QTEST_MAIN(tst_HouseManage)
#include "tst_housemanage.moc"
