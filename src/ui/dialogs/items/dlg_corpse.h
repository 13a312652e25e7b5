#pragma once
// The loot window of an opened corpse (location 7); made once and never
// destroyed. What the rest of the client asks of it so far stands below; its
// form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_corpse : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_corpse(QWidget *parent = nullptr);
    ~dlg_corpse() override;

    // Rebuilds from the game state's loot container.
    void Rebuild();
    void UpdateTimedItems(int64_t elapsedUs);
};
