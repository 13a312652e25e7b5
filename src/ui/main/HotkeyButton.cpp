/*
 * Paints one hotkey tile and shows the tooltip of its spell. The hotkey is looked up by index in
 * the game state on each use, so the button keeps no copy that could go stale. Painting picks the
 * item or the spell, works out the time left and the full length of its cooldown, and hands both
 * to one shared step that draws the shade and the time. Painting also writes back: it ends
 * cooldowns that cannot be right and clears the hotkey's pending repaint flag.
 */
#include "ui/main/HotkeyButton.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ImageArchive.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "settings/Binding.h"
#include "settings/HotkeySets.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/OutlinedText.h"
#include "ui/widgets/Skin.h"

#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <limits>

namespace {

// Share of each channel's distance from grey that is kept: 0 gives plain grey, 1 the original
// colour.
constexpr double kGreyFactor = 0.25;
constexpr int kTextPoints = 7;
const QRect kTile(0, 0, 48, 48);
const QRect kCountBox(4, 0, 39, 44);
const QRect kBindingBox(4, 2, 39, 20);
const QRect kTimeBox(2, 14, 44, 20);
// Larger than the tile so the round shade reaches its corners: the radius is 34 around (24, 24),
// and a corner is about 33.9 away.
const QRect kSectorBox(-10, -10, 68, 68);
const QRect kNumberBox(2, 2, 44, 44);

GameState *State()
{
    MainWindow *main = MainWindow::Instance();
    return main ? main->GetGameState() : nullptr;
}

// Milliseconds from now to end; 0 once it has passed.
int64_t Remaining(uint64_t endMs, int64_t nowMs)
{
    // Compared before subtracting, because the unsigned difference would wrap to a huge value once
    // the end has passed.
    if (nowMs < 0 || endMs <= uint64_t(nowMs))
        return 0;
    const uint64_t left = endMs - uint64_t(nowMs);
    return left > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                 : int64_t(left);
}

const QImage &FrameImage()
{
    // Loaded on the first call and shared by all buttons.
    static const QImage frame(QStringLiteral(":/hotkey_box.png"));
    return frame;
}

} // namespace

HotkeyButton::HotkeyButton(QWidget *parent) : QPushButton(parent) {}

HotkeyButton::~HotkeyButton() = default;

// Moves each channel towards the pixel's weighted brightness. With factor 0.25, pure red (255, 0,
// 0) has a grey of about 139.4 and becomes (168, 104, 104). The image is converted first so that a
// line can be read as QRgb values, and the result is opaque.
void HotkeyButton::Desaturate(QImage &image, double factor)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            const double grey = std::sqrt(0.299 * r * r + 0.587 * g * g + 0.114 * b * b);
            auto channel = [&](int c) { return int((c - grey) * factor + grey); };
            line[x] = qRgba(channel(r), channel(g), channel(b), 255);
        }
    }
}

// Degrees of shade for the time left, rounded down: 1500 of 6000 ms gives 90. A length of zero
// returns early, as it could not be divided by.
int HotkeyButton::SectorDegrees(int64_t remainingMs, int64_t lengthMs)
{
    if (remainingMs <= 0 || lengthMs <= 0)
        return 0;
    // Painting pulls a remainder beyond the length back, so this stays <= 360.
    return int(std::min<int64_t>(remainingMs, lengthMs) * 360 / lengthMs);
}

// One decimal, cut off and not rounded. The decimal of minutes is a tenth of a minute, not
// seconds: 90000 ms gives "1.5m", 59999 ms "59.9s" and 2350 ms "2.3s".
QString HotkeyButton::CooldownText(int64_t remainingMs)
{
    const int64_t minutes = remainingMs / 60000;
    if (minutes >= 1)
        return QStringLiteral("%1.%2m").arg(minutes).arg((remainingMs - minutes * 60000) / 6000);
    const int64_t seconds = remainingMs / 1000;
    return QStringLiteral("%1.%2s").arg(seconds).arg((remainingMs - seconds * 1000) / 100);
}

std::shared_ptr<Hotkey> HotkeyButton::FindHotkey() const
{
    const GameState *state = State();
    // Checked before the cast to eight bits, where 256 would turn into 0 and find another button's
    // hotkey.
    if (!state || index < 0 || index > 255)
        return {};
    return state->hotkeys.GetHotkey(uint8_t(index));
}

bool HotkeyButton::event(QEvent *e)
{
    // Without a main window and game state, events are refused here and do not reach QPushButton.
    MainWindow *main = MainWindow::Instance();
    if (!main || !main->GetGameState())
        return false;
    if (e->type() == QEvent::ToolTip) {
        // Item hotkeys show no tooltip here; the item wins over a spell.
        const std::shared_ptr<Hotkey> h = FindHotkey();
        const std::shared_ptr<SpellType> spell =
            h && h->item == 0 && h->spell != 0 ? SpellTable::Instance().FindSpell(h->spell) : nullptr;
        // Spell levels count from 1 and the list from 0, so level 1 reads entry 0. The entry
        // itself may be null.
        if (spell && h->spellLevel >= 1 && h->spellLevel <= spell->levels.size() && spell->levels[h->spellLevel - 1])
            main->ShowHotkeyTooltip(static_cast<QHelpEvent *>(e)->globalPos(), 1, spell->id, h->spellLevel);
    }
    return QPushButton::event(e);
}

// Draws in layers, later ones on top: tile, picture, count or level, cooldown, binding, number,
// frame. The base class does not paint.
void HotkeyButton::paintEvent(QPaintEvent *)
{
    GameState *state = State();
    if (!state)
        return;
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.setPen(QPen(Qt::white, 1));
    p.setFont(Skin::AppFont(75, kTextPoints));
    p.setBrush(QColor(21, 21, 21));
    p.drawRect(kTile);
    p.setBrush(Qt::NoBrush);

    const std::shared_ptr<Hotkey> h = FindHotkey();
    const int64_t now = Clock::NowMs();
    // Set once the item type or spell is found; otherwise the button's own text is drawn in the
    // middle.
    bool drawn = false;
    int64_t remaining = 0;
    int64_t length = 0;
    // An item wins over a spell, even when its type is unknown.
    if (h && h->item != 0) {
        if (const ItemType *type = ItemTypeDatabase::Instance().FindType(h->item)) {
            drawn = true;
            const qint32 owned = type->OwnedCount();
            const std::shared_ptr<Item> item = CreateItem(h->item, 1);
            const QPixmap *picture = item ? item->GetPixmap() : nullptr;
            if (picture && !picture->isNull()) {
                QImage image = picture->scaled(44, 44, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
                if (!h->available || owned <= 0)
                    Desaturate(image, kGreyFactor);
                p.drawImage(2, 2, image);
            }
            DrawOutlinedText(p, kCountBox, Qt::AlignRight | Qt::AlignBottom, kTextPoints, Qt::white,
                             QString::number(owned));
            // The usable-item cooldown, shared by the items of kind 'U'.
            remaining = state->potionCooldownEndMs - now;
            // Capped so that a huge unsigned length does not turn negative.
            length = int64_t(std::min<uint64_t>(state->potionCooldownMs, uint64_t(std::numeric_limits<int64_t>::max())));
            if (remaining > 0 && type->typeCode == 'U' && length != 0) {
                // More time left than the whole cooldown cannot be right: with 5000 ms left of
                // 1000, the end is set to now and no shade is drawn. The end is shared, so this
                // holds for the other items too.
                if (remaining > length) {
                    state->potionCooldownEndMs = now;
                    remaining = 0;
                }
            } else {
                remaining = 0;
            }
        }
    } else if (h && h->spell != 0) {
        SpellTable &spells = SpellTable::Instance();
        if (const std::shared_ptr<SpellType> spell = spells.FindSpell(h->spell)) {
            drawn = true;
            if (spell->imageId != 0) {
                if (const QImage *icon = ImageArchive::Instance().GetImage(int(spell->imageId))) {
                    if (h->available) {
                        p.drawImage(2, 2, *icon);
                    } else {
                        // Greyed on a copy, so the archive's image keeps its colours.
                        QImage grey = *icon;
                        Desaturate(grey, kGreyFactor);
                        p.drawImage(2, 2, grey);
                    }
                }
            }
            remaining = Remaining(spell->cooldownEndMs, now);
            // For a level out of range the length stays 0, and time left then counts as stale
            // below.
            if (h->spellLevel >= 1 && h->spellLevel <= spell->levels.size() && spell->levels[h->spellLevel - 1])
                length = spell->levels[h->spellLevel - 1]->cooldown;
            // The spell's own cooldown comes first; the block is asked only when that is over.
            if (remaining <= 0 && spell->kind == 'A') {
                // Attack spells wait while as many cool down as the vocation allows.
                const uint32_t blockId = PlayerSession::Instance().GetAttackCooldownBlock(spells);
                if (const std::shared_ptr<SpellType> block = spells.FindSpell(blockId)) {
                    // Time left and length both come from the blocking spell, so that the shaded
                    // share fits.
                    remaining = Remaining(block->cooldownEndMs, now);
                    length = block->cooldownLength;
                }
            }
            if (remaining > 0 && (remaining > length || remaining > int64_t(std::numeric_limits<uint32_t>::max()))) {
                // A stale end (the clock was set back) is pulled back to now.
                spell->cooldownEndMs = uint64_t(std::max<int64_t>(now, 0));
                remaining = 0;
            }
            DrawOutlinedText(p, kCountBox, Qt::AlignLeft | Qt::AlignBottom, kTextPoints, Qt::white,
                             QStringLiteral("Lv %1").arg(h->spellLevel));
        }
    }

    if (h && remaining > 0 && length > 0) {
        const QColor shade(0, 0, 0, 191);
        p.setPen(shade);
        p.setBrush(shade);
        // Qt counts in sixteenths of a degree, anticlockwise from three o'clock. The shade starts
        // at twelve, so the tile clears clockwise: with 270 degrees left, the quarter from twelve
        // to three is free.
        p.drawPie(kSectorBox, 90 * 16, SectorDegrees(remaining, length) * 16);
        p.setBrush(Qt::NoBrush);
        const QString time = CooldownText(remaining);
        p.setPen(Qt::black);
        // Four black copies, each one pixel off, give the white text an outline.
        for (const QPoint &shift : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            p.drawText(kTimeBox.translated(shift), Qt::AlignCenter, time);
        p.setPen(Qt::white);
        p.drawText(kTimeBox, Qt::AlignCenter, time);
        // Stays pending: the state update repaints the tile every 100 ms.
    } else if (h) {
        // With no cooldown to draw, the tile no longer waits for a repaint.
        h->repaintPending = 0;
    }

    // Set again, since the steps above may have changed the pen and font.
    p.setPen(QPen(Qt::white, 1));
    p.setFont(Skin::AppFont(75, kTextPoints));
    if (h && (h->key != 0 || h->mouseButton != 0))
        p.drawText(kBindingBox, Qt::AlignRight | Qt::AlignTop,
                   Binding::ShortText(h->key, h->mouseButton, h->control, h->shift, h->alt));
    if (!drawn)
        p.drawText(kNumberBox, Qt::AlignCenter, text());
    // Last, so the frame lies over the picture and the shade.
    p.drawImage(0, 0, FrameImage());
}
