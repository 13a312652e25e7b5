#pragma once
// The friend list (window 55): one VipItem row per entry of the game state's
// friend list, sorted in place, accepted friends offline hidden unless "Show
// offline" is checked. Its buttons only ask the server (request 0xd4) or
// open the entry editor; the list changes when the server answers. Made on
// first show and deleted when hidden by the main window's window manager.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

class MoveButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class ResizeButton;
class VipItem;
struct VipEntry;

class dlg_vip : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_vip(QWidget *parent = nullptr);
    ~dlg_vip() override;

    // Rebuilds the rows from the game state's friend list; on every show.
    void Rebuild();
    // The first row of that name takes the description and mark; its tool
    // tip stays until the next rebuild.
    void UpdateEntry(const QString &name, const QString &description, uint8_t mark);
    // Not stable: entries that compare equal may swap.
    static void Sort(std::vector<VipEntry> &friends);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_tableWidget_itemSelectionChanged();
    void on_pb_accept_clicked();
    void on_pb_del_clicked();
    void on_pb_add_clicked();
    void on_pb_edit_clicked();
    void on_chb_show_off_clicked();
    void on_pb_close_clicked();

private:
    void SetupForm();
    VipItem *CurrentRow() const;

    MoveButton *pb_move = nullptr;
    QLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
    QTableWidget *tableWidget = nullptr;
    QCheckBox *chb_show_off = nullptr;
    QPushButton *pb_add = nullptr;
    QPushButton *pb_edit = nullptr;
    QPushButton *pb_accept = nullptr;
    QPushButton *pb_del = nullptr;
    ResizeButton *pb_resize = nullptr;
};
