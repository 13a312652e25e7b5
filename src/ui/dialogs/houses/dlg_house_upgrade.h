#pragma once
// The house upgrade window (window 27): the house's level of its maximum as
// a category row, and, once the row is selected, the items an upgrade
// needs with their counts. Upgrading asks first; the question keeps the row
// it asked about, so a row rebuilt by a new state under it upgrades
// nothing. Made on first show and deleted when hidden by the window
// manager. User-interface thread only.

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <cstdint>

class GameBtn;
class HouseCategoryUpgradeWidget;
class MoveButton;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class StrokeLabel;
enum class MESSAGEBOX_BUTTON : int;

class dlg_house_upgrade : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_house_upgrade(QWidget *parent = nullptr);
    ~dlg_house_upgrade() override;

    // The level, the highest level and the items needed, by item type.
    void SetState(std::uint8_t level, std::uint8_t maximum, const QMap<std::uint32_t, std::uint32_t> &needed);
    void Rebuild();
    std::uint8_t GetLevel() const { return m_level; }
    std::uint8_t GetMaximum() const { return m_maximum; }
    const QMap<std::uint32_t, std::uint32_t> &GetNeeded() const { return m_needed; }

protected:
    bool event(QEvent *e) override;

private slots:
    void on_twg_categories_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pb_upgrade_clicked();
    void slot_send_house_upgrade(MESSAGEBOX_BUTTON button);
    void on_pb_close_clicked();

private:
    void SetupForm();
    void ShowCategoryDetails();
    HouseCategoryUpgradeWidget *SelectedCategory() const;
    void Close();

    std::uint8_t m_level = 0;
    std::uint8_t m_maximum = 0;
    QMap<std::uint32_t, std::uint32_t> m_needed;
    // The row the open question asks about.
    QPointer<HouseCategoryUpgradeWidget> m_askedRow;

    QLabel *lbl_background = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *lbl_title = nullptr;
    StrokeLabel *lbl_info = nullptr;
    QTableWidget *twg_categories = nullptr;
    StrokeLabel *lbl_option_info = nullptr;
    QTableWidget *tableWidget = nullptr;
    GameBtn *pb_upgrade = nullptr;
};
