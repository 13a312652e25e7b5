#pragma once
// A container window: the quiver (location 0), a bag (1 to 5) or the tile
// container (6); made once and never destroyed. What the rest of the client
// asks of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_container : public QDialog
{
    Q_OBJECT

public:
    dlg_container(QWidget *parent, int alpha);
    ~dlg_container() override;

    void SetLocation(uint8_t location) { m_location = location; }
    uint8_t GetLocation() const { return m_location; }
    // Slot code 2 the quiver, 12 a bag; bag index 0 to 4.
    void SetSlot(uint8_t slotCode, uint8_t bagIndex)
    {
        m_slotCode = slotCode;
        m_bagIndex = bagIndex;
    }
    uint8_t GetSlotCode() const { return m_slotCode; }
    uint8_t GetBagIndex() const { return m_bagIndex; }
    // Rebuilds from the game state's container of its location; fit: the height follows the rows.
    void Rebuild(bool fit);
    // Repaints the cell of one slot (row slot / 5, column slot % 5).
    void UpdateSlot(int slot);
    // Repaints the cells whose item runs a timed state.
    void UpdateTimedItems(int64_t elapsedUs);

private:
    int m_alpha;
    uint8_t m_location = 0;
    uint8_t m_slotCode = 0;
    uint8_t m_bagIndex = 0;
};
