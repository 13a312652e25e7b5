// The friend list and its entry editor on the sample data set: the rows'
// order, colours and marks, the offline filter, the buttons and their
// requests (as a loopback server receives them), the private talk, and the
// editor's two modes. Screenshot: friend_list.png beside the test binary.
#include "ChatFixture.h"
#include "ReturnKeys.h"
#include "WorldWire.h"

#include "ui/dialogs/social/VipItem.h"
#include "ui/dialogs/social/dlg_add_vip.h"
#include "ui/dialogs/social/dlg_vip.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/Skin.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>
#include <QtTest>

namespace {

VipEntry Entry(const char *name, quint8 relation, quint8 online, quint8 mark = 0, const char *description = "")
{
    VipEntry v;
    v.name = QString::fromUtf8(name);
    v.description = QString::fromUtf8(description);
    v.relation = relation;
    v.online = online;
    v.mark = mark;
    return v;
}

bool HasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb() && image.pixelColor(x, y).alpha() == 255)
                return true;
    return false;
}

} // namespace

class tst_FriendList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void rowsSortAndHideOfflineFriends();
    void rowPaintsItsRelationAndMark_data();
    void rowPaintsItsRelationAndMark();
    void buttonsFollowTheCurrentRow_data();
    void buttonsFollowTheCurrentRow();
    void onlyALeftPressChoosesTheRow_data();
    void onlyALeftPressChoosesTheRow();
    void aPressSlidingOntoAnotherRowKeepsTheHighlightedOne_data();
    void aPressSlidingOntoAnotherRowKeepsTheHighlightedOne();
    void updateChangesOnlyAShownRow();
    void doubleClickOpensThePrivateTalk();
    void editorSendsAndCloses_data();
    void editorSendsAndCloses();
    void editorMarksAndLimits();
    void editingALongNameSendsItWhole();
    void returnSendsNothing_data();
    void returnSendsNothing();
    void aFriendComingOnlineLeavesTheListWhereItWas();

private:
    dlg_vip *Window() const { return f->windows->vipWindow; }
    dlg_add_vip *Editor() const { return f->windows->addVipWindow; }
    QTableWidget *Table() const { return Window()->findChild<QTableWidget *>(QStringLiteral("tableWidget")); }
    template <typename T = QPushButton> T *Child(QWidget *w, const char *name) const
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    VipItem *Row(int row) const { return qobject_cast<VipItem *>(Table()->cellWidget(row, 0)); }
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < Table()->rowCount(); ++row)
            rows << Row(row)->name;
        return rows;
    }
    int RowOf(const QString &name) const { return Rows().indexOf(name); }
    void Select(const QString &name)
    {
        const int row = RowOf(name);
        QTest::mouseClick(Row(row), Qt::LeftButton, {}, QPoint(30, 8));
        QCOMPARE(Table()->currentRow(), row);
    }

    std::unique_ptr<ChatFixture> f;
    GameConnection m_connection;  // reads what the server sends
};

void tst_FriendList::initTestCase() { f = std::make_unique<ChatFixture>(); }

void tst_FriendList::cleanupTestCase() { f.reset(); }

void tst_FriendList::init()
{
    f->Reset();
    f->state->friends = {Entry("bea", 2, 1),         Entry("Zed", 2, 1, 2, "<b>tall</b>"), Entry("Cai", 2, 0, 1),
                         Entry("amy", 1, 0, 10),     Entry("Dan", 0, 1, 11),              Entry("Ari", 1, 1, 4),
                         Entry("Eve", 7, 0, 0, "?")};
    f->windows->ShowVip(true, true);
    QVERIFY(Window());
}

void tst_FriendList::cleanup()
{
    f->windows->ShowAddVip(false, true);
    f->windows->ShowVip(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_FriendList::rowsSortAndHideOfflineFriends()
{
    // Not accepted first (online, then by code unit), then friends online,
    // then (when shown) friends offline.
    QCOMPARE(Rows(), (QStringList{"Ari", "Dan", "Eve", "amy", "Zed", "bea"}));
    QCOMPARE(Row(RowOf("Zed"))->toolTip(), PlainToolTip(QStringLiteral("<b>tall</b>")));
    auto *showOffline = Child<QCheckBox>(Window(), "chb_show_off");
    QTest::mouseClick(showOffline, Qt::LeftButton, {}, QPoint(6, showOffline->height() / 2));
    QCOMPARE(Rows(), (QStringList{"Ari", "Dan", "Eve", "amy", "Zed", "bea", "Cai"}));
    QCOMPARE(f->state->friends.back().name, QStringLiteral("Cai"));
    Window()->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/friend_list.png"));
}

void tst_FriendList::rowPaintsItsRelationAndMark_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("markImage");
    QTest::newRow("a pending entry") << "Dan" << QColor(70, 170, 230) << 0;
    QTest::newRow("a waiting request with mark 10") << "amy" << QColor(230, 130, 40) << 717;
    QTest::newRow("a friend online with mark 2") << "Zed" << QColor(100, 230, 120) << 712;
    QTest::newRow("a friend offline with mark 1") << "Cai" << QColor(120, 120, 120) << 711;
    QTest::newRow("a relation without a meaning") << "Eve" << QColor(0, 255, 0) << 0;
}

void tst_FriendList::rowPaintsItsRelationAndMark()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    QFETCH(int, markImage);
    Child<QCheckBox>(Window(), "chb_show_off")->click();
    VipItem *row = Row(RowOf(name));
    QVERIFY(row);
    row->resize(200, 18);
    const QImage picture = row->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (!HasColour(picture, colour))
        picture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/friend_row_%1.png").arg(name));
    QVERIFY(HasColour(picture, colour));
    // The mark's icon sits at (0, 1); none leaves the corner as the row's
    // empty end.
    const QImage *icon = markImage ? Skin::Image(markImage) : nullptr;
    const QColor corner = picture.pixelColor(8, 9);
    if (icon)
        QCOMPARE(corner, icon->pixelColor(8, 8));
    else
        QCOMPARE(corner, picture.pixelColor(190, 9));
    // Relation 4 paints nothing at all.
    row->relation = 4;
    const QImage none = row->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!HasColour(none, colour));
}

void tst_FriendList::buttonsFollowTheCurrentRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("a waiting request") << "Ari" << true;
    QTest::newRow("a pending entry") << "Dan" << false;
    QTest::newRow("a friend") << "Zed" << false;
}

void tst_FriendList::buttonsFollowTheCurrentRow()
{
    QFETCH(QString, name);
    QFETCH(bool, acceptable);
    auto *accept = Child(Window(), "pb_accept");
    auto *del = Child(Window(), "pb_del");
    QVERIFY(!accept->isEnabled());
    QVERIFY(!del->isEnabled());
    Select(name);
    QVERIFY(Row(RowOf(name))->selected);
    QCOMPARE(accept->isEnabled(), acceptable);
    QVERIFY(del->isEnabled());
    // Accept sends only for a waiting request; delete always; both with no
    // description and mark 0, and neither changes the list.
    accept->setEnabled(true);
    QTest::mouseClick(accept, Qt::LeftButton);
    QTest::mouseClick(del, Qt::LeftButton);
    const QString wire = QString::fromLatin1(name.toUtf8().toHex());
    const QString sent = QStringLiteral("d40300") + wire + QStringLiteral("000000");
    QStringList expected;
    if (acceptable)
        expected << sent + QStringLiteral("02");
    expected << sent + QStringLiteral("04");
    QCOMPARE(f->requests->Take(), expected);
    QCOMPARE(int(f->state->friends.size()), 7);
    // A rebuild loses the highlight and the current row.
    Window()->Rebuild();
    QVERIFY(!del->isEnabled());
    QVERIFY(!Row(RowOf(name))->selected);
}

void tst_FriendList::onlyALeftPressChoosesTheRow_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

// The highlighted row is the one delete and edit act on, whatever else is
// pressed on the list in between.
void tst_FriendList::onlyALeftPressChoosesTheRow()
{
    QFETCH(int, button);
    Select(QStringLiteral("Zed"));
    QTest::mouseClick(Row(RowOf("Ari")), Qt::MouseButton(button), {}, QPoint(30, 8));
    QVERIFY(Row(RowOf("Zed"))->selected);
    QVERIFY(!Row(RowOf("Ari"))->selected);
    QVERIFY(!Child(Window(), "pb_accept")->isEnabled());
    QTest::mouseClick(Child(Window(), "pb_del"), Qt::LeftButton);
    QCOMPARE(f->requests->Take(), QStringList{QStringLiteral("d403005a6564000000") + QStringLiteral("04")});
    QTest::mouseClick(Child(Window(), "pb_edit"), Qt::LeftButton);
    QVERIFY(Editor());
    QCOMPARE(Child<QLineEdit>(Editor(), "le_name")->text(), QStringLiteral("Zed"));
}

void tst_FriendList::aPressSlidingOntoAnotherRowKeepsTheHighlightedOne_data()
{
    QTest::addColumn<bool>("onARow");
    QTest::newRow("pressed on the chosen row") << true;
    QTest::newRow("pressed below the rows") << false;
}

// A press that slips onto another row before its release, as the system
// delivers it to the window: delete and edit still act on the row that the
// player chose, the one highlighted.
void tst_FriendList::aPressSlidingOntoAnotherRowKeepsTheHighlightedOne()
{
    QFETCH(bool, onARow);
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    Select(QStringLiteral("Zed"));
    QWindow *window = Window()->windowHandle();
    const auto at = [&](const char *name) { return Row(RowOf(name))->mapTo(Window(), QPoint(30, 8)); };
    const int last = Table()->rowCount() - 1;
    const QPoint below = Table()->viewport()->mapTo(Window(), QPoint(30, Table()->rowViewportPosition(last) + 30));
    QVERIFY(Table()->rowAt(Table()->viewport()->mapFrom(Window(), below).y()) < 0);
    const QPoint from = onARow ? at("Zed") : below;
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, from - QPoint(0, 6));
    QTest::mouseMove(window, at("Eve"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at("Eve"));
    QVERIFY(Row(RowOf("Zed"))->selected);
    QVERIFY(!Row(RowOf("Eve"))->selected);
    QTest::mouseClick(Child(Window(), "pb_del"), Qt::LeftButton);
    QCOMPARE(f->requests->Take(), QStringList{QStringLiteral("d403005a6564000000") + QStringLiteral("04")});
    QTest::mouseClick(Child(Window(), "pb_edit"), Qt::LeftButton);
    QVERIFY(Editor());
    QCOMPARE(Child<QLineEdit>(Editor(), "le_name")->text(), QStringLiteral("Zed"));
}

void tst_FriendList::updateChangesOnlyAShownRow()
{
    VipItem *zed = Row(RowOf("Zed"));
    Window()->UpdateEntry(QStringLiteral("Zed"), QStringLiteral("short"), 5);
    QCOMPARE(zed->description, QStringLiteral("short"));
    QCOMPARE(int(zed->mark), 5);
    QCOMPARE(zed->toolTip(), PlainToolTip(QStringLiteral("<b>tall</b>")));
    // The offline friend has no row to change.
    Window()->UpdateEntry(QStringLiteral("Cai"), QStringLiteral("x"), 3);
    QCOMPARE(Rows().count(QStringLiteral("Cai")), 0);
}

void tst_FriendList::doubleClickOpensThePrivateTalk()
{
    Child<QCheckBox>(Window(), "chb_show_off")->click();
    QTest::mouseDClick(Row(RowOf("Cai")), Qt::LeftButton, {}, QPoint(30, 8));
    QVERIFY(ChatModel::Instance().FindChannel(8, QStringLiteral("Cai")));
    QVERIFY(f->requests->Take().isEmpty());
}

void tst_FriendList::editorSendsAndCloses_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<int>("markButton");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("request");
    // d4, name, description, mark, action.
    QTest::newRow("add with a mark") << false << "Ivo" << 4 << "New" << "d4 0300 49766f 0200 6869 03 00";
    QTest::newRow("add with no name") << false << "" << 1 << "New" << "d4 0000 0200 6869 00 00";
    QTest::newRow("edit keeps the entry's name") << true << "Other" << 11 << "Save"
                                                 << "d4 0300 5a6564 0200 6869 0a 05";
}

void tst_FriendList::editorSendsAndCloses()
{
    QFETCH(bool, edit);
    QFETCH(QString, typedName);
    QFETCH(int, markButton);
    QFETCH(QString, caption);
    QFETCH(QString, request);
    if (edit)
        Select(QStringLiteral("Zed"));
    QTest::mouseClick(Child(Window(), edit ? "pb_edit" : "pb_add"), Qt::LeftButton);
    QVERIFY(Editor());
    auto *name = Child<QLineEdit>(Editor(), "le_name");
    QCOMPARE(name->isReadOnly(), edit);
    QCOMPARE(name->text(), edit ? QStringLiteral("Zed") : QString());
    QCOMPARE(int(Editor()->ChosenMark()), edit ? 2 : 0);
    QCOMPARE(Child(Editor(), "pb_add")->text(), caption);
    auto *description = Child<QLineEdit>(Editor(), "le_desc");
    if (!edit) {
        name->setText(typedName);
        description->setText(QStringLiteral("hi"));
    } else {
        // The name cannot change: what is typed goes to the description.
        QCOMPARE(Editor()->focusWidget(), description);
        QTest::keyClick(Editor()->focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Editor()->focusWidget(), QStringLiteral("hi"));
    }
    QTest::mouseClick(Child(Editor(), QStringLiteral("pb_mark%1").arg(markButton, 2, 10, QLatin1Char('0')).toLatin1()),
                      Qt::LeftButton);
    QTest::mouseClick(Child(Editor(), "pb_add"), Qt::LeftButton);
    QCOMPARE(f->requests->Take(), QStringList{QString(request).remove(QLatin1Char(' '))});
    QVERIFY(!Editor());
}

void tst_FriendList::editorMarksAndLimits()
{
    // An entry whose mark has no button opens with mark 0.
    Select(QStringLiteral("Dan"));
    QTest::mouseClick(Child(Window(), "pb_edit"), Qt::LeftButton);
    QCOMPARE(int(Editor()->ChosenMark()), 0);
    // The chosen mark's button stays chosen when pressed again.
    auto *three = Child(Editor(), "pb_mark04");
    QTest::mouseClick(three, Qt::LeftButton);
    QTest::mouseClick(three, Qt::LeftButton);
    QVERIFY(three->isChecked());
    QCOMPARE(int(Editor()->ChosenMark()), 3);
    QVERIFY(!Child(Editor(), "pb_mark01")->isChecked());
    QCOMPARE(Child<QLineEdit>(Editor(), "le_name")->maxLength(), 20);
    QCOMPARE(Child<QLineEdit>(Editor(), "le_desc")->maxLength(), 200);
    // Cancel sends nothing.
    QTest::mouseClick(Child(Editor(), "pb_cancel"), Qt::LeftButton);
    QVERIFY(!Editor());
    QVERIFY(f->requests->Take().isEmpty());
}

void tst_FriendList::editingALongNameSendsItWhole()
{
    // A friend added by the creature menu may have a name longer than the
    // name field holds: its edit still names that friend.
    const QString name = QStringLiteral("Ximena Del Valle Montoya");
    QVERIFY(name.size() > 20);
    f->state->friends.push_back(Entry(name.toUtf8().constData(), 2, 1, 3, "old"));
    Window()->Rebuild();
    Select(name);
    QTest::mouseClick(Child(Window(), "pb_edit"), Qt::LeftButton);
    QVERIFY(Editor());
    auto *description = Child<QLineEdit>(Editor(), "le_desc");
    QTest::mouseClick(description, Qt::LeftButton);
    QTest::keyClick(description, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(description, QStringLiteral("hi"));
    QTest::mouseClick(Child(Editor(), "pb_add"), Qt::LeftButton);
    const QByteArray whole = name.toUtf8();
    const QString request = QStringLiteral("d4") + QStringLiteral("%1").arg(whole.size(), 2, 16, QLatin1Char('0'))
                            + QStringLiteral("00") + QString::fromLatin1(whole.toHex()) + QStringLiteral("02006869")
                            + QStringLiteral("03") + QStringLiteral("05");
    QCOMPARE(f->requests->Take(), QStringList{request});
    QVERIFY(!Editor());
}

void tst_FriendList::returnSendsNothing_data()
{
    QTest::addColumn<bool>("edit");
    QTest::newRow("adding") << false;
    QTest::newRow("editing") << true;
}

void tst_FriendList::returnSendsNothing()
{
    // Return in a half-typed field, in the list or on a row is no press of
    // add, edit, delete or accept: only a click sends.
    QFETCH(bool, edit);
    Select(QStringLiteral("amy"));
    PressReturnAndEnter(Window());
    QVERIFY(f->requests->Take().isEmpty());
    QVERIFY(!Editor());
    QTest::mouseClick(Child(Window(), edit ? "pb_edit" : "pb_add"), Qt::LeftButton);
    QVERIFY(Editor());
    QApplication::setActiveWindow(Editor());
    QVERIFY(QTest::qWaitForWindowActive(Editor()));
    auto *name = Child<QLineEdit>(Editor(), "le_name");
    auto *description = Child<QLineEdit>(Editor(), "le_desc");
    if (!edit) {
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClicks(name, QStringLiteral("Iv"));
        PressReturnAndEnter(Editor());
        QVERIFY(f->requests->Take().isEmpty());
        QVERIFY(Editor());
    }
    QTest::mouseClick(description, Qt::LeftButton);
    QTest::keyClicks(description, QStringLiteral("fr"));
    PressReturnAndEnter(Editor());
    QVERIFY(f->requests->Take().isEmpty());
    QVERIFY(Editor());
    QCOMPARE(description->text(), QStringLiteral("fr"));
    QTest::mouseClick(Child(Editor(), "pb_add"), Qt::LeftButton);
    QCOMPARE(f->requests->Take().size(), 1);
    QVERIFY(!Editor());
}

// A friend list longer than the window, scrolled down: the server's word
// that a friend came online rebuilds the rows under the player's eyes.
void tst_FriendList::aFriendComingOnlineLeavesTheListWhereItWas()
{
    f->state->friends.clear();
    for (int i = 0; i < 40; ++i)
        f->state->friends.push_back(Entry(QStringLiteral("Friend %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(), 2, 1));
    f->windows->ShowVip(true, true);
    QCOMPARE(Table()->rowCount(), 40);
    QWidget *viewport = Table()->viewport();
    const QPoint at = viewport->rect().center();
    for (int notch = 0; notch < 4; ++notch) {
        QWheelEvent wheel(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    QScrollBar *bar = Table()->verticalScrollBar();
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    const QString under = Row(Table()->rowAt(at.y()))->name;
    QVERIFY(WorldWire::Deliver(m_connection, {Wire().U8(0x36).Str("Friend 99").Str("").U8(2).U8(0).U8(1).Bytes()}));
    QCOMPARE(Table()->rowCount(), 41);
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(Row(Table()->rowAt(at.y()))->name, under);
}

QTEST_MAIN(tst_FriendList)
#include "tst_friendlist.moc"

