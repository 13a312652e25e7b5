#pragma once
// The house upgrade window (window 27). Made on first show and deleted when
// hidden by the main window's window manager. It shows the house's level
// and what each upgrade needs.

#include <QMap>

#include <QDialog>
#include <QString>
#include <cstdint>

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

private:
    std::uint8_t m_level = 0;
    std::uint8_t m_maximum = 0;
    QMap<std::uint32_t, std::uint32_t> m_needed;
};
