// The vocation change window on the offscreen platform, opened the way the
// server's offer opens it: the checks taken from the local player, the rule
// that keeps the sub vocation apart from the main one, the values and bars
// of the checked main vocation, confirm and close on the wire, and a
// screenshot to look at.
#include "NpcFixture.h"
#include "WorldWire.h"

#include "net/GameConnection.h"
#include "ui/dialogs/trade/dlg_npc_change_vocation.h"
#include "ui/widgets/StrokeLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// The server's offer (0xE9): records by vocation 1..5: knight, barbarian,
// mage, shaman, archer.
QByteArray Offer(quint32 npcId, const QByteArray &text)
{
    Wire w;
    w.U8(0xe9).U32(npcId).Str(text);
    for (quint32 i = 0; i < 5; ++i)
        w.U16(10 * (i + 1)).U32(100 + i).U32(200).U32(i).U32(3);
    return w;
}

// The character values (0x24): the six attributes one hand, two hand, white
// magic, black magic, archery and the sixth valued 21, 32, 43, 54, 65, 76;
// the sixteen skills 201 to 216, so a window reading skills shows those.
QByteArray CharacterValues()
{
    Wire w;
    w.U8(0x24);
    for (quint32 i = 0; i < 6; ++i)
        w.U16(21 + 11 * i).U16(90 + i).U8(40 + i).U64(7000 + i);
    for (quint32 i = 1; i <= 16; ++i)
        w.U16(200 + i).U16(300 + i).U64(8000 + i);
    return w;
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
    void attributeValuesFromTheCharacterValues_data();
    void attributeValuesFromTheCharacterValues();
    void choosingAMainVocationMovesTheSubAway();
    void withoutAMainVocationNothingIsShown();
    void aSecondOfferReplacesTheOpenOne();
    void barFillsItsPercentRoundedUp_data();
    void barFillsItsPercentRoundedUp();
    void confirmSendsTheChoiceThenCloses();
    void escapeOnlyTellsTheServer();
    void returnConfirmsNothing();
    void spaceOnOpeningConfirmsNothing();
    void screenshot();

private:
    dlg_npc_change_vocation *Window() const { return m_f->windows->npcChangeVocationWindow; }
    QRadioButton *Radio(const char *name) const { return Window()->findChild<QRadioButton *>(QLatin1String(name)); }
    QString Text(const char *name) const { return Window()->findChild<StrokeLabel *>(QLatin1String(name))->text(); }
    void Open(quint8 main, quint8 sub)
    {
        m_f->player->SetPlayerByte(1, main);
        m_f->player->SetPlayerByte(2, sub);
        Deliver(Offer(NpcFixture::kMerchantId, "Choose your path."));
    }
    void Deliver(const QByteArray &bytes) { QVERIFY(WorldWire::Deliver(m_connection, {bytes})); }

    std::unique_ptr<NpcFixture> m_f;
    GameConnection m_connection;
};

void tst_NpcVocation::initTestCase()
{
    m_f = std::make_unique<NpcFixture>();
    QVERIFY(m_f->loaded);
    Deliver(CharacterValues());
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
    QCOMPARE(Window()->findChild<QLabel *>(QStringLiteral("lbl_npc_name"))->text(), QStringLiteral("Tomas"));
    QCOMPARE(Text("lbl_npc_dialog"), QStringLiteral("Choose your path."));
}

void tst_NpcVocation::attributeValuesFromTheCharacterValues_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::newRow("one hand") << "lbl_one_hand_val" << "21";
    QTest::newRow("two hand") << "lbl_two_hand_val" << "32";
    QTest::newRow("white magic") << "lbl_white_magic_val" << "43";
    QTest::newRow("black magic") << "lbl_black_magic_val" << "54";
    QTest::newRow("archery") << "lbl_archery_val" << "65";
}

void tst_NpcVocation::attributeValuesFromTheCharacterValues()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    Open(3, 1);
    QCOMPARE(Text(label.toLatin1().constData()), value);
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

// The server's offer again while the window is open, after the player
// chose another main vocation in it: the new records, text and checks (from
// the player, who changed vocation meanwhile) replace the old; the NPC that
// is not in view leaves the name as it was.
void tst_NpcVocation::aSecondOfferReplacesTheOpenOne()
{
    Open(3, 1);
    QTest::mouseClick(Radio("rbt_knight"), Qt::LeftButton, {}, QPoint(5, Radio("rbt_knight")->height() / 2));
    QVERIFY(Radio("rbt_sub_none")->isChecked());
    dlg_npc_change_vocation *first = Window();
    m_f->player->SetPlayerByte(1, 4);  // main Shaman
    m_f->player->SetPlayerByte(2, 3);  // sub Mage
    Wire w;
    w.U8(0xe9).U32(0x40000077).Str("Again?");
    for (quint32 i = 0; i < 5; ++i)
        w.U16(60 + i).U32(500 + i).U32(900 + i).U32(70 + i).U32(80 + i);
    Deliver(w);
    QCOMPARE(Window(), first);
    QVERIFY(Radio("rbt_shaman")->isChecked());
    QVERIFY(!Radio("rbt_knight")->isChecked());
    QVERIFY(Radio("rbt_sub_mage")->isChecked());
    QVERIFY(!Radio("rbt_sub_shaman")->isEnabled());
    QVERIFY(Radio("rbt_sub_knight")->isEnabled());
    QCOMPARE(Text("lbl_hp_val"), QStringLiteral("503/903"));
    QCOMPARE(Text("lbl_mp_val"), QStringLiteral("73/83"));
    QCOMPARE(Text("lbl_lvl_knight"), QStringLiteral("Lv. 60"));
    QCOMPARE(Text("lbl_lvl_archer"), QStringLiteral("Lv. 64"));
    QCOMPARE(Text("lbl_npc_dialog"), QStringLiteral("Again?"));
    QCOMPARE(Window()->findChild<QLabel *>(QStringLiteral("lbl_npc_name"))->text(), QStringLiteral("Tomas"));
    m_f->requests->Take();
    QTest::mouseClick(Window()->findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), (QStringList{QStringLiteral("e80403"), QStringLiteral("e1")}));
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
    // The fill's colour shows through the frame.
    if (percent != 0) {
        const QColor filled = bar.toImage().pixelColor(2, bar.height() / 2);
        QVERIFY2(filled.red() >= 128 && filled.red() > 2 * (filled.green() + filled.blue()),
                 qPrintable(filled.name()));
    }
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

// Return or Enter, in the window or where its keyboard is, presses no
// button: it sent the change of vocation and closed the window.
void tst_NpcVocation::returnConfirmsNothing()
{
    Open(3, 1);
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    QTest::mouseClick(Radio("rbt_knight"), Qt::LeftButton, {}, QPoint(5, Radio("rbt_knight")->height() / 2));
    m_f->requests->Take();
    QWidget *keyboard = QApplication::focusWidget();
    for (QWidget *target : {static_cast<QWidget *>(Window()), keyboard}) {
        if (!target)
            continue;
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(target, key);
            QVERIFY(Window());
            QCOMPARE(m_f->requests->Take(), QStringList());
        }
    }
    QVERIFY(Radio("rbt_knight")->isChecked());
}

// The window opens with the keyboard on no button: the confirm button took
// it, and Space, the framework's key for a focused button, changed the
// vocation and closed the window.
void tst_NpcVocation::spaceOnOpeningConfirmsNothing()
{
    Open(3, 1);
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    m_f->requests->Take();
    QWidget *keyboard = QApplication::focusWidget();
    QTest::keyClick(keyboard ? keyboard : Window(), Qt::Key_Space);
    QVERIFY(Window());
    QCOMPARE(m_f->requests->Take(), QStringList());
    QTest::mouseClick(Window()->findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), (QStringList{QStringLiteral("e80301"), QStringLiteral("e1")}));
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
