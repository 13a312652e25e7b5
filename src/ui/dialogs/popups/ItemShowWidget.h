#pragma once
// A display-only item view (the bestiary's loot list, for instance): the
// item on a background and under an overlay image, framed red when its loot
// is ignored and green when tracked. It gives the item tooltip, and Control
// with the right button opens the item's menu in display-only mode. None of
// the setters repaints; the owning window does. User-interface thread only.

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>

class Item;

class ItemShowWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ItemShowWidget(QWidget *parent = nullptr);
    ~ItemShowWidget() override;

    void SetItem(const std::shared_ptr<Item> &item);
    void SetItemType(int32_t typeId, int32_t count);
    void SetItemRect(const QRect &r) { itemRect = r; }
    void SetOverlayImage(int32_t id);
    void SetOverlayRect(const QRect &r) { overlayRect = r; }
    void SetBackgroundImage(int32_t id);
    void SetBackgroundRect(const QRect &r) { backgroundRect = r; }

    std::shared_ptr<Item> GetItem() const { return item; }

    bool tooltip = true;

protected:
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QRect itemRect;
    std::shared_ptr<Item> item;
    QRect overlayRect;
    int32_t overlayImage = 0;
    QRect backgroundRect;
    int32_t backgroundImage = 0;
};
