// The vocation change window on the offscreen platform, opened the way the
// server's offer opens it: the checks taken from the local player, the rule
// that keeps the sub vocation apart from the main one, the values and bars
// of the checked main vocation, confirm and close on the wire, and a
// screenshot to look at.
#include "NpcFixture.h"

#include "net/NpcWindows.h"
#include "ui/dialogs/trade/dlg_npc_change_vocation.h"
#include "ui/widgets/StrokeLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Records by vocation 1..5: knight, barbarian, mage, shaman, archer.
VocationOffer Offer()
{
    VocationOffer offer;
    for (int i = 0; i < 5; ++i) {
        VocationProgress &p = offer[size_t(i)];
        p.vocation = quint8(i + 1);
        p.level = quint16(10 * (i + 1));
        p.health = quint32(100 + i);
        p.maxHealth = 200;
        p.mana = quint32(i);
        p.maxMana = 3;
    }
    return offer;
}

// Pixels along the bar's middle row where it differs from an empty bar:
// the fill, seen through the frame drawn over it.
int FilledWidth(const QPixmap &bar)
{
    const QImage got = bar.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage empty =
        dlg_npc_change_vocation::MakeBar(0, 1, Qt::red).toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int x = 0; x < got.width(); ++x)
        if (got.pixel(x, got.height() / 2) != empty.pixel(x, got.height() / 2))
            ++n;
    return n;
}

} // namespace

class tst_NpcVocation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void checksThePlayersVocations();
    void choosingAMainVocationMovesTheSubAway();
    void withoutAMainVocationNothingIsShown();
    void barFillsItsPercentRoundedUp_data();
    void barFillsItsPercentRoundedUp();
    void confirmSendsTheChoiceThenCloses();
    void escapeOnlyTellsTheServer();
    void screenshot();

private:
    dlg_npc_change_vocation *Window() const { return m_f->windows->npcChangeVocationWindow; }
    QRadioButton *Radio(const char *name) const { return Window()->findChild<QRadioButton *>(QLatin1String(name)); }
    QString Text(const char *name) const { return Window()->findChild<StrokeLabel *>(QLatin1String(name))->text(); }
    void Open(quint8 main, quint8 sub)
    {
        m_f->player->SetPlayerByte(1, main);
        m_f->player->SetPlayerByte(2, sub);
        NpcWindows::Instance()->OpenVocationChange(NpcFixture::kMerchantId, QStringLiteral("Choose your path."),
                                                   Offer());
    }

    std::unique_ptr<NpcFixture> m_f;
};

void tst_NpcVocation::initTestCase()
{
    m_f = std::make_unique<NpcFixture>();
    QVERIFY(m_f->loaded);
    for (int i = 0; i < 5; ++i)
        m_f->state->skillValue[size_t(i)] = quint16(11 * (i + 1));
}

void tst_NpcVocation::cleanupTestCase() { m_f.reset(); }

void tst_NpcVocation::init()
{
    m_f->windows->ShowNpcChangeVocation(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_f->requests->Take();
}

void tst_NpcVocation::checksThePlayersVocations()
{
    Open(3, 1);  // main Mage, sub Knight
    QVERIFY(Radio("rbt_mage")->isChecked());
    QVERIFY(Radio("rbt_sub_knight")->isChecked());
    QVERIFY(!Radio("rbt_sub_mage")->isEnabled());
    QCOMPARE(Text("lbl_hp_val"), QStringLiteral("102/200"));
    QCOMPARE(Text("lbl_mp_val"), QStringLiteral("2/3"));
    QCOMPARE(Text("lbl_lvl_archer"), QStringLiteral("Lv. 50"));
    QCOMPARE(Text("lbl_lvl_knight"), QStringLiteral("Lv. 10"));
    QCOMPARE(Text("lbl_one_hand_val"), QStringLiteral("11"));
    QCOMPARE(Text("lbl_archery_val"), QStringLiteral("55"));
    QCOMPARE(Window()->findChild<QLabel *>(QStringLiteral("lbl_npc_name"))->text(), QStringLiteral("Tomas"));
    QCOMPARE(Text("lbl_npc_dialog"), QStringLiteral("Choose your path."));
}

void tst_NpcVocation::choosingAMainVocationMovesTheSubAway()
{
    Open(3, 1);
    QTest::mouseClick(Radio("rbt_knight"), Qt::LeftButton, {}, QPoint(5, Radio("rbt_knight")->height() / 2));
    QVERIFY(Radio("rbt_knight")->isChecked());
    QVERIFY(Radio("rbt_sub_none")->isChecked());
    QVERIFY(!Radio("rbt_sub_knight")->isEnabled());
    QVERIFY(Radio("rbt_sub_mage")->isEnabled());
    QCOMPARE(Text("lbl_hp_val"), QStringLiteral("100/200"));
    QCOMPARE(Text("lbl_mp_val"), QStringLiteral("0/3"));
}

void tst_NpcVocation::withoutAMainVocationNothingIsShown()
{
    Open(0, 9);
    QCOMPARE(Window()->CheckedMain(), quint8(0));
    QVERIFY(Radio("rbt_sub_none")->isChecked());
    QVERIFY(Text("lbl_hp_val").isEmpty());
    QVERIFY(Window()->findChild<QLabel *>(QStringLiteral("lbl_hp_bar"))->pixmap(Qt::ReturnByValue).isNull());
    for (const char *sub : {"rbt_sub_knight", "rbt_sub_barbarian", "rbt_sub_mage", "rbt_sub_shaman", "rbt_sub_archer"})
        QVERIFY(Radio(sub)->isEnabled());
}

void tst_NpcVocation::barFillsItsPercentRoundedUp_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<quint32>("maximum");
    QTest::addColumn<int>("percent");  // of the inner width; -1: the whole picture
    QTest::newRow("50 of 200") << 50u << 200u << 25;
    QTest::newRow("1 of 3 rounds up") << 1u << 3u << 34;
    QTest::newRow("full") << 7u << 7u << 100;
    QTest::newRow("a maximum of 0 fills nothing") << 5u << 0u << 0;
    QTest::newRow("above the maximum is cut at the edge") << 400u << 100u << -1;
}

void tst_NpcVocation::barFillsItsPercentRoundedUp()
{
    QFETCH(quint32, value);
    QFETCH(quint32, maximum);
    QFETCH(int, percent);
    const QImage *frame = ImageArchive::Instance().GetImage(142);
    QVERIFY(frame);
    const QPixmap bar = dlg_npc_change_vocation::MakeBar(value, maximum, Qt::red);
    QCOMPARE(bar.size(), frame->size());
    const int inner = frame->width() - 4;
    // The fill starts at x 2; one past its maximum runs to the picture's
    // edge, whose last column the sample frame's opaque rim covers.
    QCOMPARE(FilledWidth(bar), percent < 0 ? frame->width() - 3 : inner * percent / 100);
}

void tst_NpcVocation::confirmSendsTheChoiceThenCloses()
{
    Open(5, 0);  // main Archer, sub none
    QTest::mouseClick(Window()->findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), (QStringList{QStringLiteral("e80500"), QStringLiteral("e1")}));
    QVERIFY(!Window());
}

void tst_NpcVocation::escapeOnlyTellsTheServer()
{
    Open(2, 4);
    m_f->requests->Take();
    QTest::keyClick(Window(), Qt::Key_Escape);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e1")});
    QVERIFY(!Window());
}

void tst_NpcVocation::screenshot()
{
    Open(3, 1);
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    const QImage shot = NpcFixture::Grab(*Window());
    QVERIFY(shot.save(QStringLiteral(KV_TEST_OUTPUT_DIR "/npc_vocation.png")));
    QCOMPARE(shot.size(), QSize(639, 368));
}

QTEST_MAIN(tst_NpcVocation)
#include "tst_npcvocation.moc"
