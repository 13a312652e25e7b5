#pragma once
// The house management window: the own house with its guests and
// sub-owners, and the preview of the house painted from the area-1 minimap
// once the server has sent the area. Made on first show and deleted when
// hidden by the main window's window manager.

#include "net/HouseInfo.h"

#include <QDialog>

class dlg_house_manage : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_house_manage(QWidget *parent = nullptr);
    ~dlg_house_manage() override;

    // The own house and its names by name.
    void SetHouse(const HouseManageInfo &house, const QMap<QString, std::uint8_t> &names);
    const HouseManageInfo &GetHouse() const { return m_house; }

    uint32_t GetCurrentHouse() const { return m_houseId; }
    void DrawPreview(uint32_t houseId);
    quint64 GetPreviewRevision() const { return m_previewRevision; }

private:
    uint32_t m_houseId = 0;
    quint64 m_previewRevision = 0;
    HouseManageInfo m_house;
};
