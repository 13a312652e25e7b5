#pragma once
// The house management window (window 25): one house of the player's own,
// its details, the time left until the rent is due (refreshed every
// second), its map preview from the area-1 map, a mark on it, its map from
// the server, and the two name lists, sub-owners and guests, one name per
// line. Saving sends the typed names trimmed, without blank lines, together
// with the names of the other roles the server sent, so a save keeps them.
// Made on first show and deleted when hidden by the window manager.
// User-interface thread only.

#include "net/HouseInfo.h"

#include <QDialog>
#include <memory>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class StrokeLabel;

class dlg_house_manage : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 1000;
    static constexpr std::uint8_t kSubOwner = 2;
    static constexpr std::uint8_t kGuest = 3;

    explicit dlg_house_manage(QWidget *parent = nullptr);
    ~dlg_house_manage() override;

    // The own house and its names by name.
    void SetHouse(const HouseManageInfo &house, const QMap<QString, std::uint8_t> &names);
    // The house shown; null before the first.
    const HouseManageInfo *GetHouse() const { return m_house.get(); }
    void DrawPreview(const HouseManageInfo &house);
    // Pictures painted so far.
    quint64 GetPreviewRevision() const { return m_previewRevision; }

    // "-" for no time or a time past; else "[Nd ]HH:MM:SS" of what is left.
    static QString FormatTimeLeft(qint64 dueMs);
    // The names a save sends: the typed lists over the names of other roles.
    QMap<QString, std::uint8_t> NamesToSave() const;

public slots:
    void slot_timer_timeout();

protected:
    bool event(QEvent *e) override;

private slots:
    void on_pb_save_clicked();
    void on_pb_map_clicked();
    void on_pb_add_mark_clicked();
    void on_pb_close_clicked();

private:
    void SetupForm();
    void Close();

    std::shared_ptr<const HouseManageInfo> m_house;
    // Names of the last list whose role neither list shows.
    QMap<QString, std::uint8_t> m_otherRoles;
    quint64 m_previewRevision = 0;

    QLabel *lbl_background = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *lbl_title = nullptr;
    QLabel *lbl_house_name_value = nullptr;
    QLabel *lbl_map = nullptr;
    QPushButton *pb_map = nullptr;
    QLabel *lbl_house_owner_value = nullptr;
    QLabel *lbl_house_town_value = nullptr;
    QLabel *lbl_house_size_value = nullptr;
    QLabel *lbl_house_floors_value = nullptr;
    QLabel *lbl_house_rent_value = nullptr;
    QLabel *lbl_house_date_value = nullptr;
    QLabel *lbl_house_items_value = nullptr;
    QLabel *lbl_house_points_value = nullptr;
    QTextEdit *ted_subs = nullptr;
    QTextEdit *ted_guests = nullptr;
    GameBtn *pb_add_mark = nullptr;
    GameBtn *pb_save = nullptr;
    QTimer *m_timer = nullptr;
};
