#pragma once
// A drop-target item cell of the service windows: it shows one item in its
// item rectangle over and under image layers, arms the game tooltip for it
// when its window asks for one, and takes the drop of a pending item drag
// whose source kind it accepts (any other is cancelled) as a target of its
// own kind and slot. User-interface thread only.

#include <QRect>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class Item;

class wgt_item_move : public QWidget
{
    Q_OBJECT

public:
    explicit wgt_item_move(QWidget *parent = nullptr);
    ~wgt_item_move() override;

    void AcceptKind(std::int32_t kind) { acceptedKinds.insert(kind); }
    // An empty pointer clears the cell. Both show the item over the whole
    // cell until SetItemRect says otherwise.
    void SetItem(const std::shared_ptr<Item> &shown);
    // A new item of that type, one of it; type 0 clears the cell.
    void SetItemType(std::int32_t typeId);
    void SetItemRect(const QRect &r);
    // An image layer below or above the item; index -1 appends.
    void InsertImage(std::int32_t imageId, const QRect &at, bool above, std::int32_t index = -1);
    // Removes the first layer of that image, if any.
    void RemoveImage(std::int32_t imageId);
    void ClearImages();

    std::int32_t kind = 0;
    std::uint8_t slot = 0;
    std::set<std::int32_t> acceptedKinds;
    bool tooltip = false;
    std::shared_ptr<Item> item;
    QRect itemRect;

    struct Layer
    {
        std::int32_t imageId;
        QRect at;
        bool above;
    };
    std::vector<Layer> layers;

protected:
    bool event(QEvent *e) override;
    void enterEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};
