#pragma once
// One 48 x 48 tile of the hotkey bar: the hotkey of its place in the current
// set, looked up again on every paint and tooltip, so the tile always shows
// the current set. An item shows its picture and carried count, a spell its
// icon and level; both are greyed while unusable, darkened by a sector for
// the part of a running cooldown still to go, with the time left; the key
// binding sits in the top right corner, the frame image on top. A tile
// without an item or spell to draw shows its number. Resting on a spell
// asks the main window for its tooltip. Nothing is painted while there is
// no main window or game state. User-interface thread only.

#include <QPushButton>
#include <QString>
#include <cstdint>
#include <memory>

struct Hotkey;
class QImage;
class QPainter;

class HotkeyButton : public QPushButton
{
    Q_OBJECT

public:
    explicit HotkeyButton(QWidget *parent = nullptr);
    ~HotkeyButton() override;

    // Each colour keeps factor of its distance from its grey; fully opaque.
    static void Desaturate(QImage &image, double factor);
    // The cooldown's dark sector in whole degrees: remaining x 360 / length.
    static int SectorDegrees(int64_t remainingMs, int64_t lengthMs);
    // "1.5m" from a minute on, else "4.2s": tenths, truncated.
    static QString CooldownText(int64_t remainingMs);

    // The hotkey of this tile in the current set; empty without one.
    std::shared_ptr<Hotkey> FindHotkey() const;

    int index = 0;  // place 0..49 in the bar

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};
