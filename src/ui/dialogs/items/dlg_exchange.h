#pragma once
// The player trade window (window 12). Made on first show and deleted when
// hidden by the main window's window manager. It keeps the cells of the two
// grids (own and partner's offer, 3 rows of 11) that the server's cell
// messages set; a slot of 33 and above changes nothing. Its form grows here.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class Item;

class dlg_exchange : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kCells = 33;

    explicit dlg_exchange(QWidget *parent = nullptr);
    ~dlg_exchange() override;

    // The cell (row slot / 11, column slot % 11); an empty item clears it.
    void SetOwnItem(const std::shared_ptr<Item> &item, uint8_t slot);
    void SetPartnerItem(const std::shared_ptr<Item> &item, uint8_t slot);
    std::shared_ptr<Item> GetOwnItem(uint8_t slot) const;
    std::shared_ptr<Item> GetPartnerItem(uint8_t slot) const;

private:
    using Grid = std::array<std::shared_ptr<Item>, kCells>;
    void SetCell(Grid &grid, const std::shared_ptr<Item> &item, uint8_t slot);

    Grid m_own;
    Grid m_partner;
};
