#pragma once
// The depot window (window 9). Made on first show and deleted when hidden by
// the main window's window manager. It keeps what the server's depot
// messages tell: the page of items shown, the page numbers and the used
// capacity, with the lines they make; its form grows here.
//
// Page numbers start at 1 (a page 0 from the server is page 1). A position
// outside the page's list changes nothing, except that an insert at its end
// appends.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class Item;

class dlg_depot : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_depot(QWidget *parent = nullptr);
    ~dlg_depot() override;

    // A depot (creature 0, with its picture) or a creature's store opened:
    // title, picture, capacity line, category row 0 selected.
    void Open(uint32_t creatureId, uint32_t imageId, const QString &title, uint32_t used, uint32_t capacity);
    void SetCapacity(uint32_t used, uint32_t capacity);
    // The last page (0 counts as 1).
    void SetPageCount(uint16_t count);
    void SetPage(uint16_t current, uint16_t count, const std::vector<std::shared_ptr<Item>> &items);
    void InsertItem(const std::shared_ptr<Item> &item, uint32_t position);
    // Removes the item at position only when it is of that type.
    void RemoveItem(uint32_t itemType, uint32_t position);
    void UpdateItem(const std::shared_ptr<Item> &item, uint32_t position);

    uint32_t GetCreatureId() const { return m_creatureId; }
    uint32_t GetImageId() const { return m_imageId; }
    const QString &GetTitle() const { return m_title; }
    int GetCategoryRow() const { return m_categoryRow; }
    uint16_t GetCurrentPage() const { return m_currentPage; }
    uint16_t GetLastPage() const { return m_lastPage; }
    const std::vector<std::shared_ptr<Item>> &GetPageItems() const { return m_items; }
    // "<text 358> : used/capacity".
    const QString &GetCapacityText() const { return m_capacityText; }
    // "current / last".
    QString GetPageText() const;

private:
    uint32_t m_creatureId = 0;
    uint32_t m_imageId = 0;
    QString m_title;
    int m_categoryRow = 0;
    uint16_t m_currentPage = 1;
    uint16_t m_lastPage = 1;
    QString m_capacityText;
    std::vector<std::shared_ptr<Item>> m_items;
};
