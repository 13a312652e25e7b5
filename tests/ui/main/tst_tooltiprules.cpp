// When the main window arms the game tooltip with a map item, and that
// leaving the game, or closing the window under the pointer, takes a shown
// tooltip away.
#include "MainWindowFixture.h"
#include "SkinArchive.h"
#include "WorldWire.h"

#include "base/Clock.h"

#include "core/GameState.h"
#include "data/Condition.h"
#include "data/Item.h"
#include "net/GameConnection.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QCursor>
#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

class TstTooltipRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mapItemNeedsNameOrLootListFlag_data();
    void mapItemNeedsNameOrLootListFlag();
    void conditionIconsAnswerInTheirDrawnOrder();
    void conditionWithoutItsPictureTakesNoPlace();
    void conditionTooltipFollowsTheServersRecord();
    void renewedConditionShowsNoTooltipOverABareSpot();
    void conditionRenewedWithoutAPictureTakesItsTooltip();
    void conditionTooltipTellsOfTheIconUnderThePointerNow();
    void leavingTheGameHidesTheTooltip();
    void closingTheWindowUnderThePointerHidesTheTooltips();
    void tooltipNearTheCornerStaysOnTheWindowsEdges();

private:
    QTemporaryDir m_images;
};

// The condition pictures the tests name: the view draws only those the
// image archive holds.
void TstTooltipRules::initTestCase()
{
    QVERIFY(m_images.isValid());
    QVERIFY(SkinArchive::Builder().AddRange(501, 530, QSize(18, 18)).AddSolid(777, QSize(18, 18)).InstallInto(m_images.path()));
}

void TstTooltipRules::mapItemNeedsNameOrLootListFlag_data()
{
    QTest::addColumn<quint32>("nameText");
    QTest::addColumn<bool>("catalogued");
    QTest::addColumn<bool>("lootTracked");
    QTest::addColumn<bool>("armed");
    QTest::newRow("name text") << 30000u << false << false << true;
    QTest::newRow("loot-list flag") << 0u << true << false << true;
    QTest::newRow("only tracked at run time") << 0u << false << true << false;
    QTest::newRow("neither") << 0u << false << false << false;
}

void TstTooltipRules::mapItemNeedsNameOrLootListFlag()
{
    QFETCH(quint32, nameText);
    QFETCH(bool, catalogued);
    QFETCH(bool, lootTracked);
    QFETCH(bool, armed);
    MainWindowFixture f;
    MainWindow &w = *f.window;
    ItemType type;
    type.id = 4321;
    type.typeCode = 'I';
    type.nameTextId = nameText;
    type.catalogued = catalogued;
    type.lootTracked = lootTracked;
    GameMap &map = GameMap::Instance();
    const Position centre(100, 100, 7);
    map.SetCentre(centre);
    w.walkOrigin = centre;
    const std::shared_ptr<Tile> tile = map.GetTile(centre, true);
    tile->AddItem(std::make_shared<Item>(&type, 1), 0);
    // The view centre is cell (10, 6).
    QCOMPARE(map.GetTileAtScreenCell(10, 6), tile);
    QVERIFY(tile->GetTopUseItem());
    w.hoverCol = 10;
    w.hoverRow = 6;
    QHelpEvent rest(QEvent::ToolTip, QPoint(400, 300), w.GetGameArea()->mapToGlobal(QPoint(400, 300)));
    static_cast<QObject &>(w).eventFilter(w.GetGameArea(), &rest);
    dlg_tooltip_game *tooltip = f.windows->tooltipWindow;
    QCOMPARE(w.tooltipOwner, 1);
    QCOMPARE(w.tooltipChanged, armed);
    QCOMPARE(tooltip->GetItem() != nullptr, armed);
    tile->ClearItems();
    map.SetCentre(Position(1100, 1100, 7));
}

void TstTooltipRules::conditionIconsAnswerInTheirDrawnOrder()
{
    MainWindowFixture f;
    MainWindow &w = *f.window;
    GameState &state = *w.GetGameState();
    // Told in another order than their ids; 5 has no icon and takes no place.
    for (const quint8 id : {9, 4, 5, 12, 1, 7, 30, 2, 3})
        state.AddCondition(id, 60000)->imageId = id == 5 ? 0 : 500u + id;
    // The icons run from (145, 90) in rows of seven, 20 apart, in id order.
    const QList<quint8> drawn{1, 2, 3, 4, 7, 9, 12, 30};
    dlg_tooltip_game *tooltip = f.windows->tooltipWindow;
    for (int i = 0; i < drawn.size(); ++i) {
        const QPoint at(145 + 20 * (i % 7) + 9, 90 + 20 * (i / 7) + 9);
        QHelpEvent rest(QEvent::ToolTip, at, w.GetGameArea()->mapToGlobal(at));
        static_cast<QObject &>(w).eventFilter(w.GetGameArea(), &rest);
        QVERIFY(tooltip->GetCondition());
        QCOMPARE(tooltip->GetCondition()->id, drawn[i]);
    }
}

// The server names a picture the image archive lacks for condition 4: the
// view draws no icon for it and the next one in its place, and the tooltip
// there tells of the condition drawn.
void TstTooltipRules::conditionWithoutItsPictureTakesNoPlace()
{
    MainWindowFixture f;
    MainWindow &w = *f.window;
    w.GetGameState()->conditions.clear();
    // Conditions 3, 4 and 6 for 60 s with their own pictures 503, 900 (not
    // in the archive) and 506, name texts 30003, 30004, 30006, description
    // texts 30103, 30104, 30106, the countdown shown.
    const auto cast = [](quint8 id, quint32 image) {
        return Wire().U8(0x28).U8(id).U32(60000).U32(image).U32(30000 + id).U32(30100 + id).U8(1).Bytes();
    };
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {cast(3, 503), cast(4, 900), cast(6, 506)}));
    QCOMPARE(w.GetGameState()->conditions.size(), 3);
    dlg_tooltip_game *tooltip = f.windows->tooltipWindow;
    const QList<quint8> drawn{3, 6};
    for (int i = 0; i < drawn.size(); ++i) {
        const QPoint at(145 + 20 * i + 9, 90 + 9);
        QHelpEvent rest(QEvent::ToolTip, at, w.GetGameArea()->mapToGlobal(at));
        static_cast<QObject &>(w).eventFilter(w.GetGameArea(), &rest);
        QVERIFY(tooltip->GetCondition());
        QCOMPARE(tooltip->GetCondition()->id, drawn[i]);
    }
    // Nothing is drawn in the third place.
    tooltip->SetKind(0);
    const QPoint third(145 + 40 + 9, 90 + 9);
    QHelpEvent rest(QEvent::ToolTip, third, w.GetGameArea()->mapToGlobal(third));
    static_cast<QObject &>(w).eventFilter(w.GetGameArea(), &rest);
    QVERIFY(!tooltip->GetCondition());
}

// The server casts a condition again with a new record and ends it with
// none, while the pointer rests on its icon: the tooltip counts down the
// time the server gave last, and goes with the icon.
void TstTooltipRules::conditionTooltipFollowsTheServersRecord()
{
    ScopedManualClock clock;
    MainWindowFixture f;
    MainWindow &w = *f.window;
    w.GetGameState()->conditions.clear();
    // Condition 9 for the time given, its own image 777, name text 30001,
    // description text 30002, the countdown shown.
    const auto cast = [](quint32 ms) {
        return Wire().U8(0x28).U8(9).U32(ms).U32(777).U32(30001).U32(30002).U8(1).Bytes();
    };
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {cast(10000)}));
    const QPoint at(145 + 9, 90 + 9);
    QHelpEvent rest(QEvent::ToolTip, at, w.GetGameArea()->mapToGlobal(at));
    static_cast<QObject &>(w).eventFilter(w.GetGameArea(), &rest);
    w.UpdateTooltip();
    dlg_tooltip_game *tooltip = f.windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    const auto *time = tooltip->findChild<QLabel *>(QStringLiteral("lbl_tempo"));
    QVERIFY(time);
    clock.AdvanceMs(4000);
    w.UpdateTooltip();
    QCOMPARE(time->text(), QStringLiteral("6s 0ms"));

    QVERIFY(WorldWire::Deliver(connection, {cast(30000)}));
    clock.AdvanceMs(1000);
    w.UpdateTooltip();
    QVERIFY(tooltip->isVisible());
    QCOMPARE(time->text(), QStringLiteral("29s 0ms"));

    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x29).U8(9).Bytes()}));
    w.UpdateTooltip();
    QVERIFY(!tooltip->isVisible());
    QCOMPARE(w.tooltipOwner, 0);
}

// The pointer left a condition's icon for a bare spot of the view and rests
// there: the server casting that condition again brings no tooltip up at the
// bare spot, where nothing is under the pointer.
void TstTooltipRules::renewedConditionShowsNoTooltipOverABareSpot()
{
    ScopedManualClock clock;
    MainWindowFixture f;
    MainWindow &w = *f.window;
    w.EnableGameInput();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    qApp->installEventFilter(&w);
    const auto filtered = qScopeGuard([&w] { qApp->removeEventFilter(&w); });
    w.GetGameState()->conditions.clear();
    // Condition 9 for the time given, its own image 777, name text 30001,
    // description text 30002, the countdown shown.
    const auto cast = [](quint32 ms) {
        return Wire().U8(0x28).U8(9).U32(ms).U32(777).U32(30001).U32(30002).U8(1).Bytes();
    };
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {cast(10000)}));
    QWidget *area = w.GetGameArea();
    const auto rest = [area](const QPoint &at) {
        QHelpEvent help(QEvent::ToolTip, at, area->mapToGlobal(at));
        QApplication::sendEvent(area, &help);
    };
    dlg_tooltip_game *tooltip = f.windows->tooltipWindow;
    const QPoint icon(145 + 9, 90 + 9);
    rest(icon);
    w.UpdateTooltip();
    QVERIFY(tooltip->isVisible());

    // Away to the middle of the view, where no item lies.
    const QPoint bare(area->width() / 2, area->height() / 2);
    QMouseEvent move(QEvent::MouseMove, bare, area->mapToGlobal(bare), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QVERIFY(!tooltip->isVisible());
    rest(bare);
    w.UpdateTooltip();
    QVERIFY(!tooltip->isVisible());

    QVERIFY(WorldWire::Deliver(connection, {cast(30000)}));
    clock.AdvanceMs(100);
    w.UpdateTooltip();
    QVERIFY(!tooltip->isVisible());

    // Back on the icon, the tooltip tells of the renewed condition.
    rest(icon);
    w.UpdateTooltip();
    QVERIFY(tooltip->isVisible());
    QCOMPARE(tooltip->GetCondition(), w.GetGameState()->conditions.value(9));
}

// Condition 9 has no picture of its own type; the server's timer renews it
// with none of its own: its icon goes, and its tooltip with it.
void TstTooltipRules::conditionRenewedWithoutAPictureTakesItsTooltip()
{
    MainWindowFixture f;
    MainWindow &w = *f.window;
    w.GetGameState()->conditions.clear();
    GameConnection connection;
    // Condition 9 for 10 s, its own image 777, name text 30001, description
    // text 30002, the countdown shown.
    QVERIFY(WorldWire::Deliver(connection,
                               {Wire().U8(0x28).U8(9).U32(10000).U32(777).U32(30001).U32(30002).U8(1).Bytes()}));
    const QPoint at(145 + 9, 90 + 9);
    QHelpEvent rest(QEvent::ToolTip, at, w.GetGameArea()->mapToGlobal(at));
    static_cast<QObject &>(w).eventFilter(w.GetGameArea(), &rest);
    w.UpdateTooltip();
    dlg_tooltip_game *tooltip = f.windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    // The timer of condition 9: on, 20 s.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xab).U8(9).U8(1).U32(20000).Bytes()}));
    QVERIFY(w.GetGameState()->conditions.contains(9));
    w.UpdateTooltip();
    QVERIFY(!tooltip->isVisible());
    QCOMPARE(w.tooltipOwner, 0);
}

// Conditions start and end before the one under a pointer at rest, and the
// icons move up or down a place: the tooltip tells of the icon under the
// pointer now, or goes when there is none.
void TstTooltipRules::conditionTooltipTellsOfTheIconUnderThePointerNow()
{
    MainWindowFixture f;
    MainWindow &w = *f.window;
    w.GetGameState()->conditions.clear();
    // Condition id for 60 s with its own picture 500 + id, name text
    // 30000 + id, description text 30100 + id, the countdown shown.
    const auto cast = [](quint8 id) {
        return Wire().U8(0x28).U8(id).U32(60000).U32(500 + id).U32(30000 + id).U32(30100 + id).U8(1).Bytes();
    };
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {cast(3), cast(6)}));
    dlg_tooltip_game *tooltip = f.windows->tooltipWindow;
    const auto restOn = [&w](int place) {
        const QPoint at(145 + 20 * place + 9, 90 + 9);
        QHelpEvent rest(QEvent::ToolTip, at, w.GetGameArea()->mapToGlobal(at));
        static_cast<QObject &>(w).eventFilter(w.GetGameArea(), &rest);
        w.UpdateTooltip();
    };
    const auto shownId = [tooltip]() -> int {
        return tooltip->isVisible() && tooltip->GetCondition() ? tooltip->GetCondition()->id : -1;
    };
    restOn(1);
    QCOMPARE(shownId(), 6);
    // 3 ends: 6 moves to the first place, the second is empty.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x29).U8(3).Bytes()}));
    w.UpdateTooltip();
    QCOMPARE(shownId(), -1);

    restOn(0);
    QCOMPARE(shownId(), 6);
    // 2 starts: its icon comes first, under the pointer.
    QVERIFY(WorldWire::Deliver(connection, {cast(2)}));
    w.UpdateTooltip();
    QCOMPARE(shownId(), 2);
}

void TstTooltipRules::leavingTheGameHidesTheTooltip()
{
    MainWindowFixture f;
    MainWindow &w = *f.window;
    dlg_tooltip_game *tooltip = f.windows->tooltipWindow;
    tooltip->SetText(QStringLiteral("shown"));
    w.tooltipOwner = 1;
    w.tooltipChanged = true;
    w.tooltipAnchor = w.mapToGlobal(QPoint(20, 20));
    w.UpdateTooltip();
    QVERIFY(tooltip->isVisible());
    w.tooltipChanged = true;
    f.windows->CloseAllWindows();
    QVERIFY(!tooltip->isVisible());
    QCOMPARE(w.tooltipOwner, 0);
    QVERIFY(!w.tooltipChanged);
}

// Closed by its key, a window gets no mouse move to take its tooltips away.
void TstTooltipRules::closingTheWindowUnderThePointerHidesTheTooltips()
{
    MainWindowFixture f;
    MainWindow &w = *f.window;
    // As the client runs: the main window sees every object's events.
    qApp->installEventFilter(&w);
    dlg_tooltip_game *tooltip = f.windows->tooltipWindow;
    QDialog under(&w, Qt::Tool | Qt::FramelessWindowHint), aside(&w, Qt::Tool | Qt::FramelessWindowHint);
    under.setGeometry(100, 100, 200, 150);
    aside.setGeometry(400, 100, 200, 150);
    auto *button = new QPushButton(QStringLiteral("reset"), &under);
    button->setGeometry(20, 20, 80, 24);
    under.show();
    aside.show();
    QVERIFY(QTest::qWaitForWindowExposed(&under));
    const QPoint pointer = button->mapToGlobal(QPoint(40, 12));
    QCursor::setPos(pointer);
    const auto showBoth = [&] {
        QToolTip::showText(pointer, QStringLiteral("Zerar"), button);
        tooltip->SetText(QStringLiteral("shown"));
        w.tooltipOwner = 1;
        w.tooltipChanged = true;
        w.tooltipAnchor = pointer;
        w.UpdateTooltip();
        QVERIFY(QToolTip::isVisible() && tooltip->isVisible());
    };

    showBoth();
    aside.hide();  // not under the pointer: the game's tooltip stays
    QVERIFY(tooltip->isVisible());
    showBoth();
    under.hide();
    QVERIFY(!QToolTip::isVisible());
    QVERIFY(!tooltip->isVisible());
    QCOMPARE(w.tooltipOwner, 0);
    qApp->removeEventFilter(&w);
}

// Resting on an item in the map's bottom-right corner: the tooltip is
// pushed back to lie on the main window, its right and bottom edges on the
// window's own, not on the frame's corner less the window's size.
void TstTooltipRules::tooltipNearTheCornerStaysOnTheWindowsEdges()
{
    MainWindowFixture f;
    MainWindow &w = *f.window;
    w.EnableGameInput();
    w.setGeometry(100, 80, 1100, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    qApp->installEventFilter(&w);
    const auto filtered = qScopeGuard([&w] { qApp->removeEventFilter(&w); });
    ItemType type;
    type.id = 4322;
    type.typeCode = 'I';
    type.nameTextId = 30001;
    GameMap &map = GameMap::Instance();
    const Position centre(100, 100, 7);
    map.SetCentre(centre);
    w.walkOrigin = centre;
    // The bottom-right cell of the view is (20, 12).
    const Position corner(centre.x + 10, centre.y + 6, 7);
    const std::shared_ptr<Tile> tile = map.GetTile(corner, true);
    tile->AddItem(std::make_shared<Item>(&type, 1), 0);
    QCOMPARE(map.GetTileAtScreenCell(20, 12), tile);
    const auto cleared = qScopeGuard([&] {
        tile->ClearItems();
        map.SetCentre(Position(1100, 1100, 7));
    });
    QWidget *area = w.GetGameArea();
    const QPoint at = area->rect().bottomRight() - QPoint(2, 2);
    QTest::mouseMove(area, at);
    QHelpEvent rest(QEvent::ToolTip, at, area->mapToGlobal(at));
    QApplication::sendEvent(area, &rest);
    QVERIFY(w.tooltipChanged);
    // The next frame places it.
    w.UpdateTooltip();
    dlg_tooltip_game *tooltip = f.windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    const QRect main(w.mapToGlobal(QPoint(0, 0)), w.size());
    QCOMPARE(tooltip->geometry().right(), main.right());
    QCOMPARE(tooltip->geometry().bottom(), main.bottom());
}

QTEST_MAIN(TstTooltipRules)
#include "tst_tooltiprules.moc"
