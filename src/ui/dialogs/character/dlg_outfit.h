#pragma once
// The change look window (window 4). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include "net/QuestRecords.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_outfit : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_outfit(QWidget *parent = nullptr);
    ~dlg_outfit() override;

    // The outfits the server offers, by id; Refresh shows them.
    void SetOutfits(const OutfitMap &list) { outfits = list; }
    const OutfitMap &Outfits() const { return outfits; }
    void Refresh() {}
    // The store's try-on of one outfit: the offered type's name text and
    // the two looks. Kept here until the window's form shows them.
    struct TryOn
    {
        std::uint32_t nameTextId = 0;
        std::uint32_t maleLook = 0;
        std::uint32_t femaleLook = 0;
    };
    void ShowTryOn(std::uint32_t nameTextId, std::uint32_t maleLook, std::uint32_t femaleLook)
    {
        tryOn = TryOn{nameTextId, maleLook, femaleLook};
    }
    const TryOn &TryOnShown() const { return tryOn; }

private:
    OutfitMap outfits;
    TryOn tryOn;
};
