#pragma once
// The window of the item types held inside an item (window 30): the item's
// picture and name over one row per type the server listed, and the request
// that takes the selected type out. Made by the server's 0xd6 and filled by
// each 0xba through the window manager; the list changes only when the
// server sends it again. Closed (and deleted) by its buttons and Escape.

#include <QDialog>
#include <QVector>
#include <cstdint>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class StrokeLabel;

class dlgItemsInside : public QDialog
{
    Q_OBJECT

public:
    // The role holding a row's item type id.
    static constexpr int kTypeRole = Qt::UserRole + 1;

    explicit dlgItemsInside(QWidget *parent = nullptr);
    ~dlgItemsInside() override;

    // The item shown and the types inside it, in order; an id naming no
    // known type makes no row.
    void SetItem(std::uint32_t itemType, const QVector<std::uint32_t> &inside);

    QTableWidget *GetList() const { return twg_list; }

private slots:
    void on_twg_list_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pb_remove_clicked();
    void on_pb_close_clicked();
    void on_pb_btn_close_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void reject() override;

private:
    void SetupForm();
    void Close();

    std::uint32_t m_shownType = 0;  // the item the list was last filled for

    QWidget *widget = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_item = nullptr;
    StrokeLabel *lbl_item_name = nullptr;
    StrokeLabel *lbl_list = nullptr;
    QTableWidget *twg_list = nullptr;
    GameBtn *pb_remove = nullptr;
    GameBtn *pb_btn_close = nullptr;
};
