// The item drag widgets: the drop cell takes the kinds it accepts and ends
// any other drag unmoved, shows its item where and as it is told and arms
// the tooltip only when asked; the drag picture draws
// looks by their cells; the item view opens a display-only menu; and the
// palette picker walks its grid by colour numbers.
#include "ItemWindowFixture.h"

#include "data/ItemFrame.h"
#include "data/ItemType.h"
#include "ui/dialogs/items/wgt_item_move.h"
#include "ui/dialogs/popups/ItemShowWidget.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/popups/dlg_mouse_item.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/Dialog.h"

#include <QAbstractButton>
#include <QHelpEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

// Puts the game state where a picked-up sword would leave it: a source, the drag flag and cursor
// mode 2. The source starts from a fresh ItemLocation, so no position of an earlier drag is left
// in it.
void StartDrag(GameState &state, int32_t kind)
{
    state.dragSource = ItemLocation();
    state.dragSource.kind = kind;
    state.dragSource.itemType = int32_t(SampleData::Sword);
    state.dragSource.count = 1;
    state.dragSource.place = 1;
    state.dragSource.slot = 2;
    state.dragInProgress = true;
    state.SetCursorMode(2);
}

// A look of columns x rows cells whose dead frame holds the given cells.
struct Look
{
    // Builds the type around a single frame of state 'D' and direction 0. Images, frames and type
    // are members together, so they live equally long while the type is painted.
    Look(quint8 columns, quint8 rows, std::vector<ItemImage> cells) : images(std::move(cells))
    {
        frame.state = 'D';
        frame.direction = 0;
        frame.images = images;
        frames = {frame};
        type.typeCode = 'T';
        type.columns = columns;
        type.rows = rows;
        type.SetFrames(frames);
    }
    // The image starts fully transparent, so an alpha above 0 at a pixel proves that something was
    // painted there.
    QImage Picture() const
    {
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        dlg_mouse_item::PaintType(p, &type);
        return image;
    }
    std::vector<ItemImage> images;
    ItemFrame frame;
    std::vector<ItemFrame> frames;
    ItemType type;
};

// Rows and columns count from 1: Cell(1, 2, 2) is the bottom right cell of a 2 x 2 look.
ItemImage Cell(quint32 sprite, quint8 row, quint8 column)
{
    ItemImage image;
    image.spriteId = sprite;
    image.row = row;
    image.column = column;
    return image;
}

} // namespace

// The cells work on the game state and windows of the current fixture, so each test creates its
// own before any cell.
class TstItemDropCell : public QObject
{
    Q_OBJECT

private slots:
    void dropOfAnAcceptedKindCompletesTheMove_data();
    void dropOfAnAcceptedKindCompletesTheMove();
    void dropOfAnotherKindCancelsTheDrag();
    void cellDrawsANewItemOverTheWholeCell_data();
    void cellDrawsANewItemOverTheWholeCell();
    void cellTakesAnItemByTypeAndDropsLayersByImage();
    void cellArmsTheTooltipOnlyWhenAsked();
    void pictureDrawsLooksByTheirCells();
    void itemViewOpensADisplayOnlyMenu();
    void colourPickerWalksTheGrid();
};

void TstItemDropCell::dropOfAnAcceptedKindCompletesTheMove_data()
{
    QTest::addColumn<int>("cellKind");
    QTest::addColumn<int>("cellSlot");
    QTest::newRow("rarity upgrade slot 1") << int(ItemLocation::RarityUpgrade) << 1;
    QTest::newRow("gem socket 2") << int(ItemLocation::GemSocket) << 3;
}

void TstItemDropCell::dropOfAnAcceptedKindCompletesTheMove()
{
    QFETCH(int, cellKind);
    QFETCH(int, cellSlot);
    ItemWindowFixture f;
    wgt_item_move cell;
    cell.kind = cellKind;
    cell.slot = uint8_t(cellSlot);
    cell.AcceptKind(ItemLocation::ContainerSlot);
    // The kind is accepted twice on purpose; the drop must still send a single request.
    cell.AcceptKind(ItemLocation::ContainerSlot);
    StartDrag(*f.state, ItemLocation::ContainerSlot);
    // The cell acts when the pointer enters it while dragInProgress is set, so an Enter event
    // stands for the whole drop and no mouse release is needed.
    QEvent enter(QEvent::Enter);
    const QList<QByteArray> sent = ItemWindowFixture::Sent([&] { QApplication::sendEvent(&cell, &enter); });
    QCOMPARE(sent.size(), 1);
    // The target is made from the cell's own kind and slot, unchanged. Its position stays at the
    // default, since a cell isn't a place on the map.
    QCOMPARE(f.state->dragTarget.kind, int32_t(cellKind));
    QCOMPARE(f.state->dragTarget.slot, cellSlot);
    QCOMPARE(f.state->dragTarget.position, Position());
    QVERIFY(!f.state->dragInProgress);
    // Without a drag the cell does nothing.
    QVERIFY(ItemWindowFixture::Sent([&] { QApplication::sendEvent(&cell, &enter); }).isEmpty());
}

void TstItemDropCell::dropOfAnotherKindCancelsTheDrag()
{
    ItemWindowFixture f;
    wgt_item_move gem;
    gem.kind = ItemLocation::GemSocket;
    gem.AcceptKind(ItemLocation::ContainerSlot);
    // The cell accepts container slots only, so a drag from an equipment slot is refused.
    StartDrag(*f.state, ItemLocation::EquipmentSlot);
    // Shown first, since otherwise the check that the drag picture is gone would pass without the
    // cell doing anything.
    f.windows->mouseItemWindow->show();
    QEvent enter(QEvent::Enter);
    QVERIFY(ItemWindowFixture::Sent([&] { QApplication::sendEvent(&gem, &enter); }).isEmpty());
    // Refusing ends the drag completely: flag cleared, source back to None and cursor mode 1. If
    // any of these stayed behind, the next cell entered could still take the item.
    QVERIFY(!f.state->dragInProgress);
    QCOMPARE(f.state->dragSource.kind, int32_t(ItemLocation::None));
    QCOMPARE(f.state->GetCursorMode(), quint8(1));
    QVERIFY(!f.windows->mouseItemWindow->isVisible());
}

// Both rows end with the same sword in the cell, so both can be compared with one reference
// picture.
void TstItemDropCell::cellDrawsANewItemOverTheWholeCell_data()
{
    QTest::addColumn<bool>("byType");
    QTest::newRow("an item") << false;
    QTest::newRow("an item type") << true;
}

void TstItemDropCell::cellDrawsANewItemOverTheWholeCell()
{
    QFETCH(bool, byType);
    ItemWindowFixture f;
    QVERIFY(f.loaded);
    wgt_item_move cell;
    // The size is set before the item, because the item's rectangle is taken from the cell's size:
    // 64 x 64 gives (0, 0, 64, 64).
    cell.resize(64, 64);
    // A rectangle a window set for an earlier item is not kept.
    cell.SetItemRect(QRect(40, 40, 8, 8));
    if (byType)
        cell.SetItemType(int32_t(SampleData::Sword));
    else
        cell.SetItem(CreateItem(SampleData::Sword, 1));
    QCOMPARE(cell.itemRect, QRect(0, 0, 64, 64));
    // Drawn as by a cell that never had a rectangle.
    wgt_item_move fresh;
    fresh.resize(64, 64);
    fresh.SetItem(CreateItem(SampleData::Sword, 1));
    const auto picture = [](wgt_item_move &w) {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so pixels without item stay
        // transparent.
        w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage shown = picture(cell);
    QCOMPARE(shown, picture(fresh));
    // Two empty pictures would be equal too; the centre pixel shows that the sword was really
    // drawn.
    QVERIFY(qAlpha(shown.pixel(32, 32)) > 0);
    // The window's own rectangle, set after the item, holds.
    cell.SetItemRect(QRect(16, 16, 32, 32));
    QCOMPARE(cell.itemRect, QRect(16, 16, 32, 32));
}

void TstItemDropCell::cellTakesAnItemByTypeAndDropsLayersByImage()
{
    ItemWindowFixture f;
    QVERIFY(f.loaded);
    wgt_item_move cell;
    // Setting a type creates an item of that type with count 1, and type 0 empties the cell again.
    cell.SetItemType(int32_t(SampleData::HealthPotion));
    QVERIFY(cell.item);
    QCOMPARE(cell.item->GetTypeId(), quint32(SampleData::HealthPotion));
    QCOMPARE(cell.item->GetCount(), quint16(1));
    cell.SetItemType(0);
    QVERIFY(!cell.item);
    // The layers are 1089, 1090, 1089. Removing 1089 takes one layer, the earliest, and leaves
    // 1090 followed by the 1089 at (3, 3), so the order of the rest is kept.
    cell.InsertImage(1089, QRect(1, 1, 9, 9), false);
    cell.InsertImage(1090, QRect(2, 2, 9, 9), true);
    cell.InsertImage(1089, QRect(3, 3, 9, 9), true);
    cell.RemoveImage(1089);  // the first of the two
    QCOMPARE(int(cell.layers.size()), 2);
    QCOMPARE(cell.layers[0].imageId, 1090);
    QCOMPARE(cell.layers[1].at, QRect(3, 3, 9, 9));
    cell.RemoveImage(77);  // none: nothing changes
    QCOMPARE(int(cell.layers.size()), 2);
}

void TstItemDropCell::cellArmsTheTooltipOnlyWhenAsked()
{
    ItemWindowFixture f;
    QVERIFY(f.loaded);
    wgt_item_move cell;
    cell.resize(64, 64);
    cell.SetItemType(int32_t(SampleData::Sword));
    // The same event is sent twice and only the cell's tooltip flag differs. An owner of 0 means
    // that no tooltip is armed; the cell registers as 3.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), QPoint(105, 105));
    QApplication::sendEvent(&cell, &help);
    QCOMPARE(f.window->tooltipOwner, 0);
    cell.tooltip = true;
    QApplication::sendEvent(&cell, &help);
    QCOMPARE(f.window->tooltipOwner, 3);
}

void TstItemDropCell::pictureDrawsLooksByTheirCells()
{
    ItemWindowFixture f;
    QVERIFY(f.loaded);
    // The grass sprite (1) and the wall sprite (5) of the sample data.
    const Look single(2, 2, {Cell(1, 2, 2)});
    const QImage whole = single.Picture();
    QCOMPARE(whole.pixel(2, 2), whole.pixel(45, 45));
    QVERIFY(qAlpha(whole.pixel(2, 2)) > 0);
    // Two columns split the picture into halves of 24 pixels, so x 12 and x 36 are their middles.
    // Different colours there show that each sprite went to its own column.
    const Look wide(2, 1, {Cell(1, 1, 1), Cell(5, 1, 2)});
    const QImage halves = wide.Picture();
    QVERIFY(qAlpha(halves.pixel(12, 24)) > 0);
    QVERIFY(qAlpha(halves.pixel(36, 24)) > 0);
    QVERIFY(halves.pixel(12, 24) != halves.pixel(36, 24));
    QCOMPARE(halves.pixel(12, 2), halves.pixel(12, 45));
}

void TstItemDropCell::itemViewOpensADisplayOnlyMenu()
{
    ItemWindowFixture f;
    ItemShowWidget view;
    view.resize(34, 34);
    view.SetItemType(int32_t(SampleData::HealthPotion), 1);
    dlg_menu_context *menu = f.windows->contextMenu;
    // A plain right click must leave the menu closed; it opens only with Control held.
    QTest::mousePress(&view, Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(!menu->isVisible());
    QTest::mousePress(&view, Qt::RightButton, Qt::ControlModifier, QPoint(5, 5));
    QVERIFY(menu->isVisible());
    // Mode 3 is the display-only mode, and the owner is the view that opened the menu.
    QCOMPARE(menu->mode, 3);
    QCOMPARE(menu->owner.data(), static_cast<QWidget *>(&view));
    // Loot entries and the copy, but no use or inspect.
    QCOMPARE(menu->GetOptions(), (QList<int>{38, 40, 0}));
    // The view is destroyed before the fixture, so the menu is closed while its owner still
    // exists.
    menu->Close();
}

void TstItemDropCell::colourPickerWalksTheGrid()
{
    ItemWindowFixture f;
    Dialog picker;
    picker.slotIndex = 2;
    QList<QPair<int, int>> changed;
    // The lambda turns the two byte values into ints, so they can be compared with plain numbers.
    QObject::connect(&picker, &Dialog::signal_changeColor,
                     [&](std::uint8_t index, std::uint8_t color) { changed.append({index, color}); });
    QSignalSpy confirmed(&picker, &Dialog::signal_updateColor);
    // Colour numbers start at 1 and run down columns of ten rows: number = column * 10 + row + 1.
    // For 37 that is column 3 and row 6, and the selection is reported once.
    picker.SelectColor(37);
    auto *grid = picker.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    QCOMPARE(grid->currentRow(), 6);
    QCOMPARE(grid->currentColumn(), 3);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().second, 37);
    picker.show();
    // The grid has to be shown and focused before it gets the arrow keys.
    picker.FocusColorTable();
    // One column to the right adds 10, giving 47. Left goes back to 37, and one row down adds 1,
    // giving 38. The index reported along with it is the picker's slotIndex, 2.
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(changed.last().second, 47);
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(changed.last().second, 38);
    QCOMPARE(changed.last().first, 2);
    // Row 9 of column 24 is 24 * 10 + 9 + 1 = 250, the number that the confirm button stores in
    // chosenColor.
    grid->setCurrentCell(9, 24);
    picker.findChild<QAbstractButton *>(QStringLiteral("pb_confirm"))->click();
    QCOMPARE(picker.chosenColor, 250);
    QCOMPARE(confirmed.count(), 1);
    // Closing discards the selection: chosenColor becomes -1, neither the selected 12 nor the 250
    // confirmed before.
    picker.SelectColor(12);
    picker.findChild<QAbstractButton *>(QStringLiteral("pb_close"))->click();
    QCOMPARE(picker.chosenColor, -1);
}

QTEST_MAIN(TstItemDropCell)
#include "tst_itemdropcell.moc"
