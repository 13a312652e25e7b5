#pragma once
// A drop-target item cell that windows place where an item can be put (the
// gem sockets, the rarity upgrade): it shows an item between image layers
// and takes the drop of a drag whose source is of a kind it accepts; any
// other drop ends the drag unmoved. User-interface thread only.

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class Item;

struct ImageLayer
{
    int32_t imageId = 0;
    QRect rect;
    uint8_t above = 0;  // 1: drawn over the item
};

class wgt_item_move : public QWidget
{
    Q_OBJECT

public:
    explicit wgt_item_move(QWidget *parent = nullptr);
    ~wgt_item_move() override;

    void SetItem(const std::shared_ptr<Item> &item);
    // An item of that type with count 1; none for 0.
    void SetItemType(int32_t typeId);
    void AcceptKind(int32_t kind);
    // Before the layer at index; -1 (or the count) appends.
    void InsertImage(const ImageLayer &layer, int32_t index);
    // The first layer of that image, if any.
    void RemoveImage(int32_t imageId);

    std::shared_ptr<Item> GetItem() const { return item; }
    const std::vector<ImageLayer> &Layers() const { return layers; }

    // Written by the owning window.
    int32_t kind = 0;
    uint8_t slot = 0;
    bool tooltip = false;
    QRect itemRect;

protected:
    bool event(QEvent *e) override;
    void enterEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    std::set<int32_t> acceptedKinds;
    std::shared_ptr<Item> item;
    std::vector<ImageLayer> layers;
};
