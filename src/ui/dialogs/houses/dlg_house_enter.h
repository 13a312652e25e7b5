#pragma once
// The enter-house window (window 24): the player's own house with one
// button, and the houses that may be entered ranked by points (open ones in
// white, closed ones in grey), sortable by points or by name. Entering sends
// the house id and closes. Made on first show and deleted when hidden by
// the window manager. User-interface thread only.

#include "net/HouseInfo.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;
class QTableWidget;
class StrokeLabel;

class dlg_house_enter : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_house_enter(QWidget *parent = nullptr);
    ~dlg_house_enter() override;

    // The own house's caption and owner, and its id (0 for none), which the
    // own-house button sends; the first value is not used.
    void SetOwnHouse(std::uint32_t firstValue, const QString &caption, const QString &owner,
                     std::uint32_t ownHouseId);
    void SetHouses(const QList<HouseEnterInfo> &entries);
    std::uint32_t GetOwnHouse() const { return m_ownHouse; }
    const QList<HouseEnterInfo> &GetHouses() const { return m_entries; }

protected:
    bool event(QEvent *e) override;

private slots:
    void on_pb_enter_selected_clicked();
    void on_pb_enter_house_clicked();
    void on_pb_table_name_clicked();
    void on_pb_table_rank_clicked();
    void on_pb_close_clicked();

private:
    void SetupForm();
    void Close();

    std::uint32_t m_ownHouse = 0;
    QList<HouseEnterInfo> m_entries;

    QLabel *lbl_background = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *lbl_title = nullptr;
    QLabel *lbl_house_name_value = nullptr;
    QLabel *lbl_house_owner_value = nullptr;
    QPushButton *pb_table_rank = nullptr;
    QPushButton *pb_table_name = nullptr;
    QTableWidget *tableWidget = nullptr;
    GameBtn *pb_enter_selected = nullptr;
    GameBtn *pb_enter_house = nullptr;
};
