#pragma once
// The depot window (window 9): the keeper, a list of item categories, a
// search field, one page of 78 cells (13 x 6) with page buttons, and the
// used capacity. Made on first show and deleted when hidden by the window
// manager. It never holds the whole depot: every change of category, search
// or page asks the server for one page (the search is matched against the
// item type names here and sent as type ids), and the page shown is only
// what the server last sent.
//
// Page numbers start at 1 (a page 0 from the server is page 1). A position
// outside the page's list changes nothing, except that an insert at its end
// appends.

#include "ui/dialogs/items/ItemCell.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MoveButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class StrokeLabel;

// One cell of the page: index row x 13 + column.
class depotItemWidget : public ItemCell
{
    Q_OBJECT

public:
    depotItemWidget(QWidget *parent, int index);
    int GetIndex() const { return m_index; }

protected:
    ItemLocation Place(const Item *item) const override;

private:
    int m_index;
};

class dlg_depot : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kColumns = 13;
    static constexpr int kRows = 6;
    static constexpr int kCells = kColumns * kRows;
    // The role holding a category row's id.
    static constexpr int kCategoryRole = Qt::UserRole + 1;

    explicit dlg_depot(QWidget *parent = nullptr);
    ~dlg_depot() override;

    // The depot opened by a keeper (creature 0: the depot's own picture):
    // category "all" selected (asking for its first page when that changes
    // the row), keeper's text, picture and name, capacity line, search
    // cleared.
    void Open(uint32_t creatureId, uint32_t imageId, const QString &keeperText, uint32_t used, uint32_t capacity);
    void SetCapacity(uint32_t used, uint32_t capacity);
    // The last page (0 counts as 1).
    void SetPageCount(uint16_t count);
    void SetPage(uint16_t current, uint16_t count, const std::vector<std::shared_ptr<Item>> &items);
    void InsertItem(const std::shared_ptr<Item> &item, uint32_t position);
    // Removes the item at position only when it is of that type.
    void RemoveItem(uint32_t itemType, uint32_t position);
    void UpdateItem(const std::shared_ptr<Item> &item, uint32_t position);

    // The matching type ids for text, over every item type's name.
    static std::vector<uint32_t> SearchItemTypes(const QString &text);

    uint32_t GetCreatureId() const { return m_creatureId; }
    uint32_t GetImageId() const { return m_imageId; }
    const QString &GetTitle() const { return m_keeperText; }
    int GetCategoryRow() const;
    uint16_t GetCurrentPage() const { return m_currentPage; }
    uint16_t GetLastPage() const { return m_lastPage; }
    const std::vector<std::shared_ptr<Item>> &GetPageItems() const { return m_items; }
    const QString &GetSearchText() const { return m_searchText; }
    // "<text 358> : used/capacity".
    const QString &GetCapacityText() const { return m_capacityText; }
    // "current / last".
    QString GetPageText() const;
    depotItemWidget *GetCell(int index) const;

private slots:
    void on_lwg_category_currentRowChanged(int row);
    void on_pb_search_clicked();
    void on_le_search_returnPressed();
    void on_pb_page_next_clicked();
    void on_pb_page_preview_clicked();
    void on_pb_close_clicked();

protected:
    void reject() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void SetupForm();
    void FillCategories();
    void Query(uint16_t page, bool search);
    void RefreshCells();
    void ShowPageText();

    uint32_t m_creatureId = 0;
    uint32_t m_imageId = 0;
    QString m_keeperText;
    QString m_searchText;
    uint16_t m_currentPage = 1;
    uint16_t m_lastPage = 1;
    QString m_capacityText;
    std::vector<std::shared_ptr<Item>> m_items;
    std::array<depotItemWidget *, kCells> m_cells{};

    QLabel *lbl_background = nullptr;
    QLabel *lbl_avatar = nullptr;
    MoveButton *pb_move = nullptr;
    QLabel *lbl_npc_name = nullptr;
    StrokeLabel *lbl_npc_dialog = nullptr;
    QPushButton *pb_close = nullptr;
    QTableWidget *wtt_items = nullptr;
    QLabel *lbl_total_items = nullptr;
    QLabel *label = nullptr;
    QLineEdit *le_search = nullptr;
    QPushButton *pb_search = nullptr;
    QPushButton *pb_page_preview = nullptr;
    QLabel *lbl_page = nullptr;
    QPushButton *pb_page_next = nullptr;
    QLabel *lbl_category = nullptr;
    QListWidget *lwg_category = nullptr;
};
