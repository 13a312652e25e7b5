#pragma once
// The house transfer window (window 26). Made on first show and deleted when
// hidden by the main window's window manager. It offers the own house to
// another player.

#include "net/HouseInfo.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_house_transfer : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_house_transfer(QWidget *parent = nullptr);
    ~dlg_house_transfer() override;

    void SetInfo(const HouseTransferInfo &info);
    const HouseTransferInfo &GetInfo() const { return m_info; }

private:
    HouseTransferInfo m_info;
};
