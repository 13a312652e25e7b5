#pragma once
// The equipment improvement window (window 11): an NPC with its text, the
// piece to improve and an improvement stone dropped from the bags, the
// materials the server asks for against what the player owns, the price,
// the success chance, the level and stat after improving, and the fail-stack
// bar. Confirming plays a short animation and sends the request; the result
// plays its own and shows a message for 20 seconds. Made on first show and
// deleted when hidden by the window manager, which then sends the close
// notification. User-interface thread only; the animations process window
// events between frames, so the window may be closed inside one.

#include "net/EquipmentRecords.h"
#include "ui/dialogs/ShowItemTooltipAt.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GameBtn;
class Item;
class MoveButton;
class QLabel;
class QPushButton;
class QScrollArea;
class StrokeLabel;

// One item cell; only the equipment and stone cells take drops.
class improveItemWidget : public QWidget
{
    Q_OBJECT

public:
    explicit improveItemWidget(QWidget *parent = nullptr);

    void SetItem(const std::shared_ptr<Item> &shown);
    // An item of the type with count 1, and the count, when both are non-zero;
    // else the cell is emptied.
    void SetItemType(std::uint32_t itemTypeId, std::int32_t count);
    // Advances the item; repaints for a changed frame of an animated type.
    void Tick(std::uint64_t elapsedUs);

    std::uint8_t acceptsDrops = 0;
    std::uint8_t dropSlot = 0;
    std::shared_ptr<Item> item;
    std::int32_t count = 0;

protected:
    bool event(QEvent *e) override;
    void enterEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void Show(const std::shared_ptr<Item> &shown);

    CellItemTooltip m_tooltip;
};

// The fail-stack bar: current, bonus and maximum.
class wgtFailStack : public QWidget
{
    Q_OBJECT

public:
    explicit wgtFailStack(QWidget *parent = nullptr);

    // Widths of the green (current) and red (current + bonus) parts of a
    // track w wide, at most w; both 0 when the maximum is 0 or less.
    static int Part(std::int32_t value, std::int32_t maximum, int w);

    std::int32_t current = 0;
    std::int32_t bonus = 0;
    std::int32_t maximum = 0;
    std::uint8_t shown = 0;

protected:
    void paintEvent(QPaintEvent *e) override;
};

class dlg_equip_improve : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_equip_improve(QWidget *parent = nullptr);
    ~dlg_equip_improve() override;

    void SetNpc(std::uint32_t creatureId, std::uint32_t imageId, const QString &text);
    void SetItem(std::uint32_t itemTypeId, std::uint8_t nextLevel, std::uint32_t price, double chance,
                 const std::vector<ImproveMaterial> &materials);
    void SetFailStack(std::int32_t current, std::int32_t bonus, std::int32_t maximum, bool shown);
    void SetChance(std::uint32_t stoneTypeId, std::uint32_t stoneCount, double chance);
    // 0 success, 1 failure, 2 to 4 messages; any other re-enables confirm only.
    void ShowResult(std::uint8_t result);
    void UpdateMaterials();
    void ShowMessage(const QColor &colour, const QString &text);
    // The per-frame animation and message step while it is visible.
    void Tick(int64_t elapsedUs);

    // "100%" from 100 on; else the whole part, ".", and two truncated
    // decimals of the double as stored.
    static QString ChanceText(double chance);
    // v + ceil(v x 0.049999997), in single precision.
    static QString StatAfter(std::uint32_t v);
    // What an animation does between two frames: 50 ms on the user-interface
    // thread; tests replace it.
    static std::function<void()> &FramePause();

protected:
    bool event(QEvent *e) override;
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private slots:
    void on_pb_close_clicked();
    void on_pb_confirm_clicked();
    void on_pb_failstack_info_clicked();

private:
    void SetupForm();
    // Shows the archive images first..last in lbl_effect; false when the
    // window was deleted meanwhile (then nothing of it may be touched).
    bool PlayFrames(int first, int last);
    void ClearCells();
    friend class improveItemWidget;
    // A drop into the window or one of its cells; the equipment test applies
    // only to the window itself.
    void DropInto(std::uint8_t slot, bool window);

    std::vector<ImproveMaterial> materials;
    std::int64_t messageDeadline = 0;  // system milliseconds; 0 none

    QLabel *lbl_background = nullptr;
    QLabel *lbl_avatar = nullptr;
    MoveButton *pb_move = nullptr;
    QLabel *lbl_npc_name = nullptr;
    QPushButton *pb_close = nullptr;
    QScrollArea *scrollArea = nullptr;
    QLabel *lbl_npc_dialog = nullptr;
    StrokeLabel *lbl_item_name_1 = nullptr;
    StrokeLabel *lbl_msg = nullptr;
    QLabel *lbl_effect = nullptr;
    improveItemWidget *wgt_item = nullptr;
    improveItemWidget *wgt_materials[5] = {};
    StrokeLabel *lbl_materials[5] = {};
    improveItemWidget *wgt_stone = nullptr;
    StrokeLabel *lbl_hammer_amount = nullptr;
    QWidget *wgt_info = nullptr;
    StrokeLabel *lbl_item_level = nullptr;
    QLabel *lbl_item_level_img = nullptr;
    StrokeLabel *lbl_item_level_next = nullptr;
    StrokeLabel *lbl_item_improve = nullptr;
    QLabel *lbl_item_improve_img = nullptr;
    StrokeLabel *lbl_item_improve_next = nullptr;
    StrokeLabel *lbl_chance = nullptr;
    StrokeLabel *lbl_chance_perc = nullptr;
    StrokeLabel *lbl_gold = nullptr;
    GameBtn *pb_confirm = nullptr;
    wgtFailStack *wgt_failstack = nullptr;
    QPushButton *pb_failstack_info = nullptr;
};
