#pragma once
// The enter house window (window 24). Made on first show and deleted when
// hidden by the main window's window manager. It lists the houses the
// player may enter.

#include "net/HouseInfo.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_house_enter : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_house_enter(QWidget *parent = nullptr);
    ~dlg_house_enter() override;

    // The own house: its id, caption, second caption and the choice of the
    // enter button's text.
    void SetOwnHouse(std::uint32_t houseId, const QString &caption, const QString &secondCaption,
                     std::uint32_t buttonChoice);
    void SetHouses(const QList<HouseEnterInfo> &entries);
    std::uint32_t GetOwnHouse() const { return m_ownHouse; }
    const QList<HouseEnterInfo> &GetHouses() const { return m_entries; }

private:
    std::uint32_t m_ownHouse = 0;
    QString m_caption, m_secondCaption;
    std::uint32_t m_buttonChoice = 0;
    QList<HouseEnterInfo> m_entries;
};
