#pragma once
// The house management window. What the rest of the client asks of it so
// far: painting the preview of its current house from the area-1 minimap
// once the server has sent the area. At most one exists at a time.

#include <QDialog>

class dlg_house_manage : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_house_manage(QWidget *parent = nullptr);
    ~dlg_house_manage() override;

    // The open house management window, or null.
    static dlg_house_manage *Current();

    uint32_t GetCurrentHouse() const { return m_houseId; }
    void DrawPreview(uint32_t houseId);
    quint64 GetPreviewRevision() const { return m_previewRevision; }

private:
    uint32_t m_houseId = 0;
    quint64 m_previewRevision = 0;
};
