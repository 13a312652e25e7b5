#pragma once
// The 48 x 48 picture of the dragged item that follows the pointer while a
// drag runs; made once with the main window's persistent windows and hidden
// between drags. User-interface thread only.

#include <QWidget>
#include <cstdint>

class ItemType;

class dlg_mouse_item : public QWidget
{
    Q_OBJECT

public:
    explicit dlg_mouse_item(QWidget *parent = nullptr);
    ~dlg_mouse_item() override;

    // Stores the type and repaints at once.
    void SetItem(int32_t itemType);
    int32_t ItemTypeId() const { return itemTypeId; }
    // Beside the pointer: 6 pixels right of and below (x, y).
    void FollowCursor(int x, int y);

    // Draws the type's picture into a 48 x 48 square (nothing for no type).
    static void PaintType(QPainter &p, const ItemType *type);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int32_t itemTypeId = 0;
};
