// A cancelled item drag: the picture goes, both places start afresh and the
// cursor is the ordinary one. What a completed drag sends is tested in
// tests/net (tst_itemdragrequests).
#include "DragPlaces.h"

#include "core/GameState.h"
#include "core/ItemDragWindows.h"

#include <QtTest>

namespace {

using K = ItemLocation;
using DragPlaces::Source;
using DragPlaces::Target;

class RecordingDragWindows : public ItemDragWindows
{
public:
    QStringList calls;

    void HideMouseItem() override { calls << QStringLiteral("hide picture"); }
    bool OpenMoveItems(uint32_t itemType, uint8_t count) override
    {
        calls << QStringLiteral("chooser %1 %2").arg(itemType).arg(count);
        return true;
    }
};

} // namespace

class TstItemDrag : public QObject
{
    Q_OBJECT

private slots:
    void cancelStartsBothPlacesAfresh();

private:
    GameState m_state;
};

void TstItemDrag::cancelStartsBothPlacesAfresh()
{
    RecordingDragWindows windows;
    m_state.dragSource = Source(K::ContainerSlot);
    m_state.dragTarget = Target(K::EquipmentSlot);
    m_state.dragInProgress = true;
    m_state.SetCursorMode(2);
    m_state.CancelItemDrag();
    QVERIFY(!m_state.dragInProgress);
    QCOMPARE(m_state.GetCursorMode(), uint8_t(1));
    QCOMPARE(windows.calls, QStringList{QStringLiteral("hide picture")});
    for (const ItemLocation &place : {m_state.dragSource, m_state.dragTarget}) {
        QCOMPARE(place.kind, int32_t(K::None));
        QCOMPARE(place.count, 100);
        QCOMPARE(place.position, Position(2048, 2048, 15));
        QCOMPARE(place.slot, 0);
    }
}

QTEST_MAIN(TstItemDrag)
#include "tst_itemdrag.moc"
