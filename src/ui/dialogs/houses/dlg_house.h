#pragma once
// The house list window (window 28): the houses the server offers, filtered
// by town and by availability and sorted by name, size or value; the
// selected house's details and map preview; a mark on it; its map from the
// server; and buying a free house after a question, once the carried gold
// covers its value. The question remembers the house it asked about: YES
// buys it only while it is still the selected one. A status line shows the
// server's answers for five seconds. Made on first show and deleted when
// hidden by the window manager. User-interface thread only.

#include "net/HouseInfo.h"

#include <QDialog>
#include <QString>

class GameBtn;
class MoveButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class StrokeLabel;
enum class MESSAGEBOX_BUTTON : int;

class dlg_house : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMessageMs = 5000;

    explicit dlg_house(QWidget *parent = nullptr);
    ~dlg_house() override;

    // The houses of a new list; flag and house id as the server sent them.
    void SetHouses(const HouseMap &houses, std::uint8_t flag, std::uint32_t houseId);
    const HouseMap &GetHouses() const { return m_houses; }
    std::uint8_t GetFlag() const { return m_flag; }
    std::uint32_t GetHouseId() const { return m_houseId; }

    // Shows text in the status line for kMessageMs.
    void ShowMessage(const QString &text);
    QString GetMessage() const;
    // Redraws the selected house's preview.
    void RefreshPreview();
    // Pictures painted so far.
    quint64 GetPreviewRevision() const { return m_previewRevision; }

    void RebuildTable();
    // The house of the table's current row; null for none.
    HouseInfoPtr SelectedHouse() const;

protected:
    bool event(QEvent *e) override;

private slots:
    void on_cbx_show_houses_stateChanged(int state);
    void on_cbx_town_filter_currentIndexChanged(int index);
    void on_rbt_name_clicked(bool checked);
    void on_rbt_size_clicked(bool checked);
    void on_rbt_value_clicked(bool checked);
    void on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pb_action_clicked();
    void slot_messagebox_house_action(MESSAGEBOX_BUTTON button);
    void on_pb_map_clicked();
    void on_pb_add_mark_clicked();
    void on_pb_close_clicked();

private:
    void SetupForm();
    void ClearDetails();
    void DrawPreview(const houseInfo &house);
    void Close();

    HouseMap m_houses;
    std::uint8_t m_flag = 0;
    std::uint32_t m_houseId = 0;
    // The house the open question asks about; 0 for none.
    std::uint32_t m_askedHouse = 0;
    quint64 m_previewRevision = 0;

    QLabel *lbl_background = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *lbl_title = nullptr;
    StrokeLabel *lbl_filter_town = nullptr;
    QComboBox *cbx_town_filter = nullptr;
    StrokeLabel *lbl_name = nullptr;
    StrokeLabel *lbl_size = nullptr;
    QTableWidget *tableWidget = nullptr;
    QCheckBox *cbx_show_houses = nullptr;
    StrokeLabel *lbl_order = nullptr;
    QRadioButton *rbt_name = nullptr;
    QRadioButton *rbt_size = nullptr;
    QRadioButton *rbt_value = nullptr;
    QLabel *lbl_house_name_value = nullptr;
    QLabel *lbl_map = nullptr;
    QPushButton *pb_map = nullptr;
    QLabel *lbl_house_town_value = nullptr;
    QLabel *lbl_house_size_value = nullptr;
    QLabel *lbl_house_floors_value = nullptr;
    QLabel *lbl_house_value_value = nullptr;
    QLabel *lbl_house_rent_value = nullptr;
    QLabel *lbl_house_owner_name_value = nullptr;
    StrokeLabel *lbl_house_owners_name_value = nullptr;
    StrokeLabel *lbl_alert = nullptr;
    QTimer *m_alertTimer = nullptr;
    GameBtn *pb_add_mark = nullptr;
    GameBtn *pb_action = nullptr;
};
