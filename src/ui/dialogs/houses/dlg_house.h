#pragma once
// The house list window: the houses the server offers, a status line that
// shows a server text for five seconds, and a redraw of the selected house's
// map preview once the server has sent the area. Made on first show and
// deleted when hidden by the main window's window manager.

#include "net/HouseInfo.h"

#include <QDialog>
#include <QString>

class QLabel;
class QTimer;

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
    // Redraws the preview from the area-1 minimap.
    void RefreshPreview();
    quint64 GetPreviewRevision() const { return m_previewRevision; }

private:
    QLabel *lbl_message = nullptr;
    QTimer *m_messageTimer = nullptr;
    quint64 m_previewRevision = 0;
    HouseMap m_houses;
    std::uint8_t m_flag = 0;
    std::uint32_t m_houseId = 0;
};
