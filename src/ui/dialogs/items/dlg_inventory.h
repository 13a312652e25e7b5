#pragma once
// The equipment window (window 29): the twelve equipment slots, the five bag
// slots and the character's gold and crystals. Made on first show and
// deleted when toggled off by the window manager. It reads what it shows
// from the game state and the player session once a frame (Refresh),
// repainting a slot only when its item, its animation or its enabled state
// changed; the server calls it only for the money. Items move in and out by
// drag and drop; a right press on the quiver or a bag opens or closes that
// container.

#include "core/ItemLocation.h"

#include <QLabel>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

class Item;
class MoveButton;
class QPushButton;
class StrokeLabel;

class inventoryItemWidget : public QLabel
{
    Q_OBJECT

public:
    explicit inventoryItemWidget(QWidget *parent = nullptr);
    ~inventoryItemWidget() override;

    static constexpr uint8_t kUnassigned = 255;

    void SetSlotCode(uint8_t code) { m_slotCode = code; }
    uint8_t GetSlotCode() const { return m_slotCode; }
    void SetEmptyPicture(int imageId) { m_emptyPicture = imageId; }
    // The item last seen in the slot; true when it differs from the one held.
    bool TakeItem(const std::shared_ptr<Item> &item);
    const std::shared_ptr<Item> &GetItem() const { return m_item; }
    // Usable and shown normally rather than locked; true when it changed.
    bool SetSlotEnabled(bool enabled);
    bool IsSlotEnabled() const { return m_enabled != 0; }
    // Clamped to 0..255; repaints only when it changes.
    void SetOpacity(int alpha);
    int GetOpacity() const { return m_opacity; }
    bool IsBagSlot() const { return m_slotCode >= 12 && m_slotCode < 17; }
    // The slot as a place: slot code (12 for every bag) and bag index.
    ItemLocation Place() const;
    int GetPaintCount() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    uint8_t m_slotCode = kUnassigned;
    int m_emptyPicture = 0;
    std::shared_ptr<Item> m_item;
    uint8_t m_enabled = 1;
    int m_opacity = 153;
    int m_paints = 0;
};

class dlg_inventory : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSlots = 17;

    dlg_inventory(QWidget *parent, int alpha);
    ~dlg_inventory() override;

    // Clamped to 0..255; on a change the ground and every slot take it.
    void SetOpacity(int alpha);
    int GetOpacity() const { return m_alpha; }
    // Repaints every slot while the window is visible.
    void RepaintSlots();
    // Brings the slots up to date with the game state; every frame while it exists.
    void Refresh(int64_t elapsedUs);
    // The gold and crystal labels, rebuilt only when an amount changed.
    void UpdateMoney();

    inventoryItemWidget *GetSlot(int code) const { return code >= 0 && code < kSlots ? m_slots[size_t(code)] : nullptr; }
    QLabel *GetGoldLabel() const { return lbl_gold; }
    QLabel *GetCrystalLabel() const { return lbl_crystal; }
    // Times the money labels were rebuilt, for the tests of what repaints.
    int GetMoneyUpdates() const { return m_moneyUpdates; }

private slots:
    void on_pb_close_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void SetupUi();
    void ApplyBackground();
    void ToggleContainer(const inventoryItemWidget &slot) const;
    // The tooltip a slot armed follows what the server put in that slot.
    void FollowTooltip();

    int m_alpha;
    std::weak_ptr<Item> m_tooltipItem;
    int m_tooltipSlot = 0;
    QPoint m_tooltipAnchor;
    std::array<inventoryItemWidget *, kSlots> m_slots{};
    uint64_t m_gold = 0;
    uint64_t m_crystals = 0;
    uint64_t m_unverified = 0;
    uint8_t m_moneyShown = 0;
    int m_moneyUpdates = 0;

    QLabel *lbl_background = nullptr;
    StrokeLabel *lbl_title = nullptr;
    QLabel *lbl_gold = nullptr;
    QLabel *lbl_crystal = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
};
