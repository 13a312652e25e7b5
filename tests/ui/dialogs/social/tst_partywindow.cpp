// The party list on the offscreen platform: refreshes coalesced through the
// real event loop and counted, which members it lists and in what order,
// rows in view and the scroll bar, the hover and target marks and the health
// bar as painted, the right click and the hover mark on the member painted
// under the pointer, the menu of a member who left closing, and members
// joining and leaving while the list is scrolled.
#include "CreatureListFixture.h"
#include "ItemWindowFixture.h"
#include "WorldWire.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/social/dlg_party.h"
#include "ui/main/WindowManager.h"
#include "world/PartyMember.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

using namespace CreatureListFixture;

namespace {

bool Near(QRgb got, const QColor &want)
{
    return qAbs(qRed(got) - want.red()) <= 2 && qAbs(qGreen(got) - want.green()) <= 2
           && qAbs(qBlue(got) - want.blue()) <= 2;
}

} // namespace

class tst_PartyWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void requestsInOnePassRebuildAndRepaintOnce();
    void hiddenListWaitsAndRebuildsOnceWhenShown();
    void listsOtherMembersInThePartyByCreatureId();
    void rowsInViewAndScrollMaximum();
    void hoverAndTargetAreMarked();
    void healthBarNeverPaintsPastItsLength_data();
    void healthBarNeverPaintsPastItsLength();
    void rightClickOpensTheMenuOfThePaintedMember();
    void rightClickBetweenARebuildAndItsPaintActsOnThePaintedRow_data();
    void rightClickBetweenARebuildAndItsPaintActsOnThePaintedRow();
    void theMenuOfAMemberWhoLeftCloses_data();
    void theMenuOfAMemberWhoLeftCloses();
    void hoverFollowsTheRowThatComesUnderThePointer_data();
    void hoverFollowsTheRowThatComesUnderThePointer();
    void membersComeAndGoUnderAScrolledList_data();
    void membersComeAndGoUnderAScrolledList();
    void memberSkullFromTheServerIsPainted();
    void escapeIsSwallowed();
    void serverMembersAndTheRequestsOfTheirRow();

private:
    void Show();
    // A member with its shield; the other values as SetPartyMember leaves them.
    void AddMember(quint32 id, quint8 shield, quint8 healthPercent = 100);
    std::vector<uint32_t> ListedIds() const;
    GameState &State() { return *m_f->main.state; }

    std::unique_ptr<Fixture> m_f;
    dlg_party *m_party = nullptr;
    GLParty *m_painter = nullptr;
};

void tst_PartyWindow::init()
{
    QVERIFY(WorldFixture::LoadData());
    m_f = std::make_unique<Fixture>();
    m_party = m_f->main.windows->partyWindow;
    m_painter = m_party->Painter();
    m_party->SetOpacity(255);
}

void tst_PartyWindow::cleanup()
{
    m_f.reset();
    m_party = nullptr;
    m_painter = nullptr;
}

void tst_PartyWindow::Show()
{
    m_f->main.windows->ShowParty(true);
    QVERIFY(Settle(*m_party));
}

void tst_PartyWindow::AddMember(quint32 id, quint8 shield, quint8 healthPercent)
{
    PartyMember record;
    record.id = id;
    record.name = QStringLiteral("Member %1").arg(id);
    record.position = Position(quint16(100 + id), 100, 7);
    record.SetShield(shield);
    State().SetPartyMember(record);
    State().FindPartyMember(id)->healthPercent = healthPercent;
}

std::vector<uint32_t> tst_PartyWindow::ListedIds() const
{
    std::vector<uint32_t> ids;
    for (const auto &member : m_painter->GetMembers())
        ids.push_back(member->id);
    return ids;
}

void tst_PartyWindow::requestsInOnePassRebuildAndRepaintOnce()
{
    AddMember(3, 4);
    Show();
    const int rebuilds = m_party->GetRebuildCount();
    const int paints = m_painter->GetPaintCount();
    // A burst of party messages: members set and removed, status changes.
    AddMember(5, 4);
    AddMember(6, 4);
    State().RemovePartyMember(6);
    for (int i = 0; i < 5; ++i)
        m_party->RequestUpdate(false);
    Pump();
    QCOMPARE(m_party->GetRebuildCount(), rebuilds + 1);
    QCOMPARE(m_painter->GetPaintCount(), paints + 1);
    QCOMPARE(ListedIds(), (std::vector<uint32_t>{3, 5}));
}

void tst_PartyWindow::hiddenListWaitsAndRebuildsOnceWhenShown()
{
    AddMember(3, 4);
    AddMember(4, 5);
    Pump();
    QCOMPARE(m_party->GetRebuildCount(), 0);
    QCOMPARE(m_painter->GetPaintCount(), 0);
    QVERIFY(m_party->IsRebuildPending());
    QVERIFY(m_painter->GetMembers().empty());
    Show();
    QCOMPARE(m_party->GetRebuildCount(), 1);
    QCOMPARE(ListedIds(), (std::vector<uint32_t>{3, 4}));
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{3, 4}));
}

void tst_PartyWindow::listsOtherMembersInThePartyByCreatureId()
{
    // Joined in this order; the local player (1) and shields 2 and 9 are not listed.
    for (const auto &[id, shield] : {std::pair<quint32, quint8>{9, 3}, {kPlayerId, 4}, {4, 8}, {7, 2}, {2, 9}, {6, 5}})
        AddMember(id, shield);
    Show();
    QCOMPARE(ListedIds(), (std::vector<uint32_t>{4, 6, 9}));
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{4, 6, 9}));
}

void tst_PartyWindow::rowsInViewAndScrollMaximum()
{
    for (quint32 id = 2; id <= 6; ++id)
        AddMember(id, 4);
    Show();
    m_party->resize(m_party->width(), m_party->height() - m_painter->height() + 80);
    Pump();
    QCOMPARE(m_painter->height(), 80);
    QCOMPARE(m_painter->GetVisibleRows(), 3);
    QCOMPARE(m_party->ScrollBar()->maximum(), 3);
    // The third row is cut off by the edge, the fourth lies outside it.
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{2, 3, 4, 5}));
}

void tst_PartyWindow::hoverAndTargetAreMarked()
{
    AddMember(3, 4);
    AddMember(4, 4);
    Show();
    const QImage plain = Grab(*m_painter);
    QMouseEvent move(QEvent::MouseMove, QPoint(60, 34 + 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_painter, &move);
    QCOMPARE(m_painter->GetHoveredMember(), 4u);
    State().SetAttackTarget(3, true, false);
    m_party->RequestUpdate(false);
    Pump();
    const QImage marked = Grab(*m_painter);
    // The target's shade darkens its row at the left; the hovered row is lighter.
    const QPoint target(1, 3), hovered(20, 34 + 3);
    QVERIFY(Near(marked.pixel(target), QColor(60, 60, 60)));
    QVERIFY(qRed(marked.pixel(hovered)) > qRed(plain.pixel(hovered)) + 30);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_painter, &leave);
    QCOMPARE(m_painter->GetHoveredMember(), 0u);
}

void tst_PartyWindow::healthBarNeverPaintsPastItsLength_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("width");
    QTest::newRow("half") << 50 << 70;
    QTest::newRow("none: no red") << 0 << 0;
    QTest::newRow("above 100 from the server: full, no longer") << 200 << 140;
}

void tst_PartyWindow::healthBarNeverPaintsPastItsLength()
{
    QFETCH(int, percent);
    QFETCH(int, width);
    AddMember(3, 4, quint8(percent));
    Show();
    const QImage image = Grab(*m_painter);
    if (width > 0) {
        QCOMPARE(image.pixel(37, 26), kRed);
        QCOMPARE(image.pixel(37 + width - 1, 26), kRed);
    }
    QVERIFY(image.pixel(37 + width, 26) != kRed);
}

void tst_PartyWindow::rightClickOpensTheMenuOfThePaintedMember()
{
    for (quint32 id = 2; id <= 6; ++id)
        AddMember(id, 4);
    Show();
    m_party->resize(m_party->width(), m_party->height() - m_painter->height() + 80);
    Pump();
    m_party->ScrollBar()->setValue(1);
    Pump();
    dlg_menu_context *menu = m_f->main.windows->contextMenu;
    QTest::mouseClick(m_painter, Qt::LeftButton, {}, QPoint(60, 10));
    QVERIFY(!menu->isVisible());
    QTest::mouseClick(m_painter, Qt::RightButton, {}, QPoint(60, 10));
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->GetPartyMember(), State().FindPartyMember(3));
    QCOMPARE(menu->mode, 0);
    QCOMPARE(menu->targetPosition, Position(103, 100, 7));
    menu->hide();
    // A member gone from the game state opens nothing, though still painted.
    State().party.remove(4);
    QTest::mouseClick(m_painter, Qt::RightButton, {}, QPoint(60, 34 + 10));
    QVERIFY(!menu->isVisible());
}

void tst_PartyWindow::rightClickBetweenARebuildAndItsPaintActsOnThePaintedRow_data()
{
    // Members 3 and 4 are painted when one party message comes, and the
    // right click on member 4's row in the same pass of the event loop.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("opens");
    QTest::newRow("another member joins")
        << Wire().U8(0x89).U32(5).U8(3).Str("Member 5").Pos(105, 100, 7).U8(0).U8(2).Bytes() << true;
    QTest::newRow("her record anew")
        << Wire().U8(0x89).U32(4).U8(3).Str("Member 4").Pos(104, 100, 7).U8(0).U8(2).Bytes() << true;
    QTest::newRow("she leaves the party") << Wire().U8(0x89).U32(4).U8(0).Bytes() << false;
}

void tst_PartyWindow::rightClickBetweenARebuildAndItsPaintActsOnThePaintedRow()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, opens);
    AddMember(3, 3);
    AddMember(4, 3);
    Show();
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {message}));
    QVERIFY(m_party->IsRebuildPending());
    const QPoint at(60, 34 + 10);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(m_painter, new QMouseEvent(type, at, m_painter->mapToGlobal(at), Qt::RightButton,
                                                               type == QEvent::MouseButtonPress ? Qt::RightButton
                                                                                                : Qt::NoButton,
                                                               Qt::NoModifier));
    const int paints = m_painter->GetPaintCount();
    QCoreApplication::processEvents();
    QVERIFY(!m_party->IsRebuildPending());
    QCOMPARE(m_painter->GetPaintCount(), paints);
    dlg_menu_context *menu = m_f->main.windows->contextMenu;
    QCOMPARE(menu->isVisible(), opens);
    if (opens)
        QCOMPARE(menu->GetPartyMember(), State().FindPartyMember(4));
    menu->hide();
}

void tst_PartyWindow::theMenuOfAMemberWhoLeftCloses_data()
{
    // The menu is open on member 3 (the first row) when the server sends one
    // party message.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("closes");
    QTest::newRow("she leaves the party") << Wire().U8(0x89).U32(3).U8(0).Bytes() << true;
    QTest::newRow("the player's party ends") << Wire().U8(0x89).U32(kPlayerId).U8(0).Bytes() << true;
    QTest::newRow("another member leaves") << Wire().U8(0x89).U32(4).U8(0).Bytes() << false;
    QTest::newRow("her record anew")
        << Wire().U8(0x89).U32(3).U8(3).Str("Member 3").Pos(103, 100, 7).U8(0).U8(2).Bytes() << false;
    QTest::newRow("her health") << Wire().U8(0xa5).U32(3).U8(40).Bytes() << false;
}

void tst_PartyWindow::theMenuOfAMemberWhoLeftCloses()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, closes);
    AddMember(3, 3);
    AddMember(4, 3);
    Show();
    dlg_menu_context *menu = m_f->main.windows->contextMenu;
    QTest::mouseClick(m_painter, Qt::RightButton, {}, QPoint(60, 10));
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->GetPartyMember(), State().FindPartyMember(3));
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {message}));
    Pump();
    // Its entries would hand leadership to, remove or mark someone no
    // longer in the party.
    QCOMPARE(menu->isVisible(), !closes);
    menu->hide();
}

void tst_PartyWindow::hoverFollowsTheRowThatComesUnderThePointer_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<quint32>("comes");
    // A notch scrolls three rows.
    QTest::newRow("the wheel scrolls the list") << "wheel" << 7u;
    QTest::newRow("the member under the pointer leaves") << "leave" << 5u;
    QTest::newRow("a member joins above it") << "join" << 3u;
}

void tst_PartyWindow::hoverFollowsTheRowThatComesUnderThePointer()
{
    QFETCH(QString, change);
    QFETCH(quint32, comes);
    for (quint32 id = 3; id <= 8; ++id)
        AddMember(id, 4);
    Show();
    m_party->resize(m_party->width(), m_party->height() - m_painter->height() + 80);
    Pump();
    // The pointer rests on the second row.
    const QPoint at(60, 34 + 10);
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_painter, &move);
    QCOMPARE(m_painter->GetHoveredMember(), 4u);

    GameConnection connection;
    if (change == QLatin1String("wheel")) {
        QWheelEvent wheel(QPointF(at), QPointF(m_painter->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_painter, &wheel);
    } else if (change == QLatin1String("leave")) {
        QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x89).U32(4).U8(0).Bytes()}));
    } else {
        QVERIFY(WorldWire::Deliver(
            connection, {Wire().U8(0x89).U32(2).U8(5).Str("Newcomer").Pos(131, 142, 6).U8(0).U8(2).Bytes()}));
    }
    Pump();
    Pump();
    QCOMPARE(m_painter->IdAt(at.y()), comes);
    QCOMPARE(m_painter->GetHoveredMember(), comes);
    // And the right click there opens the menu of the member marked.
    dlg_menu_context *menu = m_f->main.windows->contextMenu;
    QTest::mouseClick(m_painter, Qt::RightButton, {}, at);
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->GetPartyMember(), State().FindPartyMember(comes));
    menu->hide();
}

void tst_PartyWindow::membersComeAndGoUnderAScrolledList_data()
{
    // Members 3 to 8 in a list of three rows, scrolled down a notch (6, 7
    // and 8 painted) when the server sends its messages; a member joining
    // above moves the rows down by one.
    QTest::addColumn<QList<QByteArray>>("messages");
    QTest::addColumn<QVector<uint32_t>>("painted");
    QTest::addColumn<int>("maximum");
    QTest::newRow("the two last leave")
        << QList<QByteArray>{Wire().U8(0x89).U32(7).U8(0).Bytes(), Wire().U8(0x89).U32(8).U8(0).Bytes()}
        << QVector<uint32_t>{5, 6} << 2;
    QTest::newRow("one joins above the rows in view")
        << QList<QByteArray>{Wire().U8(0x89).U32(2).U8(3).Str("Newcomer").Pos(131, 142, 6).U8(0).U8(2).Bytes()}
        << QVector<uint32_t>{5, 6, 7, 8} << 5;
    QTest::newRow("the player's party ends")
        << QList<QByteArray>{Wire().U8(0x89).U32(kPlayerId).U8(0).Bytes()} << QVector<uint32_t>{} << 0;
}

// The rows follow the members the server tells of: the scroll bar keeps
// the view on members, and a right click on the top row opens the menu of
// the member painted there.
void tst_PartyWindow::membersComeAndGoUnderAScrolledList()
{
    QFETCH(QList<QByteArray>, messages);
    QFETCH(QVector<uint32_t>, painted);
    QFETCH(int, maximum);
    for (quint32 id = 3; id <= 8; ++id)
        AddMember(id, 3);
    Show();
    m_party->resize(m_party->width(), m_party->height() - m_painter->height() + 80);
    Pump();
    QWheelEvent wheel(QPointF(60, 10), QPointF(m_painter->mapToGlobal(QPoint(60, 10))), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_painter, &wheel);
    Pump();
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{6, 7, 8}));

    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, messages));
    Pump();
    Pump();
    const std::vector<uint32_t> &rows = m_painter->GetRowIds();
    QCOMPARE(QVector<uint32_t>(rows.begin(), rows.end()), painted);
    QCOMPARE(m_party->ScrollBar()->maximum(), maximum);
    QCOMPARE(m_party->ScrollBar()->value(), qMin(3, maximum));
    dlg_menu_context *menu = m_f->main.windows->contextMenu;
    QTest::mouseClick(m_painter, Qt::RightButton, {}, QPoint(60, 10));
    QCOMPARE(menu->isVisible(), !painted.empty());
    if (!painted.empty())
        QCOMPARE(menu->GetPartyMember(), State().FindPartyMember(painted.front()));
    menu->hide();
}

// The server's new skull of a member shows in the list: the row gets the
// icon and is painted again.
void tst_PartyWindow::memberSkullFromTheServerIsPainted()
{
    m_f->Add(3, 'P', QStringLiteral("Bea"))->SetPartyShield(4);
    AddMember(3, 4);
    Show();
    CreatureListPainter::Row row;
    QVERIFY(m_painter->DescribeRow(0, row));
    QCOMPARE(row.iconCount, 1);  // the shield alone
    const int paints = m_painter->GetPaintCount();
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xac).U32(3).U8(2).Bytes()}));
    Pump();
    QCOMPARE(m_painter->GetPaintCount(), paints + 1);
    QVERIFY(m_painter->DescribeRow(0, row));
    QCOMPARE(row.iconCount, 2);
    QCOMPARE(row.icons[0].first, 559);
    QCOMPARE(row.icons[1].first, 517);
}

void tst_PartyWindow::escapeIsSwallowed()
{
    Show();
    QTest::keyClick(m_party, Qt::Key_Escape);
    Pump();
    QVERIFY(m_party->isVisible());
}

// Members as the server tells them, each field its own value: the row shows
// the name, look and health of the record and of the later status, and the
// entries of the row's menu send the request for that member.
void tst_PartyWindow::serverMembersAndTheRequestsOfTheirRow()
{
    m_f->player->SetPartyShield(4);  // the player leads
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire()
                                                .U8(0x89)
                                                .U32(9)
                                                .U8(3)
                                                .Str("Quinn")
                                                .Pos(120, 130, 7)
                                                .U8(0)
                                                .U8(2)
                                                .U32(WorldFixture::Outfit)
                                                .U32(45)
                                                .U32(180)
                                                .U32(70)
                                                .U32(140)
                                                .U32(33)
                                                .U32(0x0a0b0c0d)
                                                .U8(7)
                                                .U8(11)
                                                .U8(12)
                                                .U8(13)
                                                .U8(14)
                                                .U8(15)
                                                .U8(16)
                                                .Bytes(),
                                            Wire().U8(0x89).U32(6).U8(5).Str("Oda").Pos(121, 131, 7).U8(0).U8(3).Bytes()}));
    Show();
    QCOMPARE(ListedIds(), (std::vector<uint32_t>{6, 9}));
    CreatureListPainter::Row row;
    QVERIFY(m_painter->DescribeRow(1, row));
    QCOMPARE(row.text, QStringLiteral("Quinn"));
    QCOMPARE(row.healthPercent, 25);  // 45 of 180
    QVERIFY(row.picture);
    QCOMPARE(row.icons[0].first, 516);

    QVERIFY(WorldWire::Deliver(
        connection,
        {Wire().U8(0x4a).U32(9).U32(90).U32(180).U32(10).U32(140).U32(5).Pos(122, 132, 6).U8(0).Bytes()}));
    Pump();
    QVERIFY(m_painter->DescribeRow(1, row));
    QCOMPARE(row.healthPercent, 50);
    QCOMPARE(State().FindPartyMember(9)->position, Position(122, 132, 6));

    dlg_menu_context *menu = m_f->main.windows->contextMenu;
    const QPoint quinn(60, 34 + 10);
    QTest::mouseClick(m_painter, Qt::RightButton, {}, quinn);
    QVERIFY(menu->isVisible());
    QStringList sent = ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QVERIFY(PressMenuEntry(*menu, 22, true)); }));
    QCOMPARE(sent, QStringList{QStringLiteral("d1 09 00 00 00 6a")});  // leadership to her
    menu->hide();
    QTest::mouseClick(m_painter, Qt::RightButton, {}, quinn);
    sent = ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QVERIFY(PressMenuEntry(*menu, MenuAttack, true)); }));
    QCOMPARE(sent, QStringList{QStringLiteral("92 09 00 00 00")});
    menu->hide();
    Pump();
    // She is the target now: her row is marked and her menu offers to stop.
    QVERIFY(m_painter->DescribeRow(1, row));
    QVERIFY(row.target);
    QTest::mouseClick(m_painter, Qt::RightButton, {}, quinn);
    QCOMPARE(menu->GetOptions().value(0), MenuStopAttack);
    menu->hide();
}

QTEST_MAIN(tst_PartyWindow)
#include "tst_partywindow.moc"
