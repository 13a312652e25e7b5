// The head-up display: the health and mana arcs over the scene, then in
// widget pixels the corner lines, the timer lines, the loot notices, the
// screen text, the status panel with the condition icons and the party
// panels, the announcement, the cursor mark and the corner images. Each
// text is made again only when the value it shows changes.
#include "render/GLGameWidget.h"

#include "core/GameScreenItem.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ColorPalette.h"
#include "data/Condition.h"
#include "data/ImageArchive.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "render/GameViewHost.h"
#include "render/HudFormat.h"
#include "world/Creature.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace {

// Slots of the game state's head-up text images.
enum HudSlot { kBoostSlot = 0, kNoticeSlot, kPingSlot, kFpsSlot, kSaveSlot, kVipSlot, kAnnouncementSlot };

constexpr uint32_t kBoostTextId = 3883;
constexpr uint32_t kNoticeTextId = 7597;

// Turns an empty image into null, so callers need a single test.
const QImage *Image(int id)
{
    const QImage *image = ImageArchive::Instance().GetImage(id);
    return image && !image->isNull() ? image : nullptr;
}

void DrawSlot(GLGameWidget &view, QPainter &painter, const std::shared_ptr<GameText> &slot, int x, int y)
{
    if (slot)
        view.Blit(painter, QPointF(x, y), slot->GetImage());
}

// A head-up line of bold 8-point outlined text, made again only when its
// slot is empty or its value changed.
template <typename MakeText>
void DrawLine(GLGameWidget &view, QPainter &painter, std::shared_ptr<GameText> &slot, bool changed,
              const MakeText &make, const QColor &colour, int x, int y)
{
    // make is called only when the text has to be made again, so an unchanged value costs no
    // formatting.
    if (!slot || changed)
        view.Texts().UpdateText(slot, make(), 1, 8, 1, colour, QRect(), Qt::AlignLeft, 1, 0);
    DrawSlot(view, painter, slot, x, y);
}

// A timer line on the left: a dark band under the text ending in the fade.
void DrawBand(GLGameWidget &view, QPainter &painter, const std::shared_ptr<GameText> &slot, const QImage &fadeTail,
              int y)
{
    if (!slot)
        return;
    const QImage image = slot->GetImage();
    // The text starts at 20 and the band ends 2 pixels after it, where the tail takes over: a text
    // 100 wide gives a band from 0 to 122 and the tail at 122.
    const int w = image.width();
    view.Fill(painter, QRectF(0, y, w + 22, 19), QColor(0, 0, 0, 120));
    view.Blit(painter, QPointF(20, y + 2), image);
    view.Blit(painter, QPointF(w + 22, y), fadeTail);
}

} // namespace

// Orders the keys of m_scaledPixmaps. All three fields must take part: leaving one out would make
// different requests equal and hand back the wrong picture.
bool GLGameWidget::ScaledKey::operator<(const ScaledKey &o) const
{
    if (height != o.height)
        return height < o.height;
    if (width != o.width)
        return width < o.width;
    return key < o.key;
}

// The picture keeps its proportions, so it can be smaller than asked: 32x64 into 48x48 gives
// 24x48. The key holds the size asked for, not the size reached. A null source or a size of zero
// or less gives a null pixmap, which Blit skips.
QPixmap GLGameWidget::ScaledPixmap(const QPixmap &source, int w, int h)
{
    if (source.isNull() || w <= 0 || h <= 0)
        return QPixmap();
    const ScaledKey key{h, w, source.cacheKey()};
    auto it = m_scaledPixmaps.find(key);
    if (it != m_scaledPixmaps.end())
        return it->second;
    const QPixmap scaled = source.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_scaledPixmaps.emplace(key, scaled);
    return scaled;
}

// id belongs to the caller and carries the record from frame to frame; 0 means none yet. If the
// lookup finds nothing, a new record is made and its id written back, or 0 if that fails too, so
// the next call starts afresh.
std::shared_ptr<GLGameText> GLGameWidget::CachedText(uint32_t &id, const QString &text, uint8_t bold, int size,
                                                     uint8_t outline, const QColor &colour)
{
    std::shared_ptr<GLGameText> record;
    if (id != 0)
        record = m_texts->GetText(id, text, bold, size, outline, colour, QRect(), Qt::AlignLeft, 1, 0);
    if (!record) {
        record = m_texts->GetText(0, text, bold, size, outline, colour, QRect(), Qt::AlignLeft, 1, 0);
        id = record ? record->id : 0;
    }
    return record;
}

// Leaves the painter moved, mirrored and with changed pen and brush, so the caller has to restore
// it before drawing anything else in the old coordinates.
void GLGameWidget::DrawArcs(QPainter &painter, GameState &state)
{
    const GameSettings &settings = state.settings;
    if (!settings.playerArcs || !m_player)
        return;
    FlushBatch(painter);
    // Turns percent into alpha and limits it to what QColor accepts: 40 gives 102.
    const int alpha = qBound(0, settings.arcOpacity * 255 / 100, 255);
    const int health = qMin<int>(m_player->GetHealthPercent(), 100);
    QColor healthColour = settings.hpArcDefault ? HudFormat::ArcHealthColour(health) : settings.hpArcColor;
    healthColour.setAlpha(alpha);
    QColor manaColour = settings.mpArcColor;
    manaColour.setAlpha(alpha);
    const QColor shade(0, 0, 0, 50);
    const int d = settings.arcDistance * 5;
    const QRectF r1(672, 444, 300, 150);
    const QRectF r2(704 - d, 444, 300, 150);
    DrawArc(painter, r2, float(health), healthColour, 20, 0);
    // The full arc in faint shade with an outline goes over the coloured part, so the whole range
    // stays visible at low health.
    DrawArc(painter, r2, 100, shade, 20, 1);
    // The mana arc is the health arc's mirror image on the right.
    painter.translate(2 * r1.center().x() + d - 100, 0);
    // With the translation above, x lands at 1544 + d - x, so the left edge of r1, 672, goes to
    // 872 + d. The health arc's left edge is at 704 - d, so the middle between the two stays at
    // 788 for any distance.
    painter.scale(-1, 1);
    DrawArc(painter, r1, float(qMin<int>(m_player->GetManaPercent(), 100)), manaColour, 20, 0);
    DrawArc(painter, r1, 100, shade, 20, 1);
}

// Later calls draw over earlier ones, so the corner images end on top. The steps that change the
// painter's opacity set it back to 1 for those after them.
void GLGameWidget::DrawHud(QPainter &painter, GameState &state)
{
    DrawCornerLines(painter, state);
    DrawTimerLines(painter, state);
    DrawLootNotices(painter, state);
    DrawScreenText(painter, state);
    DrawOwnStatusPanel(painter);
    DrawConditionIcons(painter, state);
    DrawAnnouncement(painter, state);
    DrawCursorMark(painter);
    DrawCorners(painter);
}

void GLGameWidget::DrawCornerLines(QPainter &painter, GameState &state)
{
    const PlayerSession &session = PlayerSession::Instance();
    const int wd = width(), hd = height();
    auto &lines = state.hudTextImages;
    const int64_t vip = session.GetVipSecondsLeft();
    // Shown from one second up to four hours left, and independent of showFps, which governs the
    // three lines below.
    if (vip >= 1 && vip <= 14400) {
        const bool changed = vip != m_hud.vipSeconds;
        m_hud.vipSeconds = vip;
        DrawLine(*this, painter, lines[kVipSlot], changed,
                 [vip] { return QStringLiteral("Vip : %1").arg(HudFormat::FormatHoursMinutes(vip)); }, Qt::red,
                 wd - 90, hd - 53);
    }
    if (!state.settings.showFps)
        return;
    const int32_t ping = int32_t(session.GetPing());
    DrawLine(*this, painter, lines[kPingSlot], ping != m_hud.ping,
             [ping] { return QStringLiteral("Ping : %1 ms").arg(ping); }, Qt::white, wd - 90, hd - 40);
    // Stored after the line is drawn, because the change test above compares with the value of the
    // last drawing. The same holds for fps and save below.
    m_hud.ping = ping;
    const int32_t fps = m_fps;
    DrawLine(*this, painter, lines[kFpsSlot], fps != m_hud.fps, [fps] { return QStringLiteral("FPS : %1").arg(fps); },
             Qt::white, wd - 90, hd - 27);
    m_hud.fps = fps;
    const int64_t save = session.GetSaveSecondsLeft();
    DrawLine(*this, painter, lines[kSaveSlot], save != m_hud.saveSeconds,
             [save] { return QStringLiteral("Save : %1").arg(HudFormat::FormatHoursMinutes(save)); }, Qt::white,
             wd - 90, hd - 14);
    m_hud.saveSeconds = save;
}

void GLGameWidget::DrawTimerLines(QPainter &painter, GameState &state)
{
    // This flag governs the banner line below as well as the countdown.
    if (!state.hudTimerShown)
        return;
    auto &lines = state.hudTextImages;
    if (state.hudTimerEndMs > m_frameNowMs) {
        // Whole seconds, rounded down: with 900 ms left secs is 0 and the line is already gone.
        const int64_t secs = (state.hudTimerEndMs - m_frameNowMs) / 1000;
        if (secs > 0) {
            if (!lines[kBoostSlot] || secs != m_hud.boostSeconds) {
                m_hud.boostSeconds = secs;
                const QString text =
                    QStringLiteral("%1 : %2").arg(state.GetText(kBoostTextId), HudFormat::FormatDuration(secs));
                m_texts->UpdateText(lines[kBoostSlot], text, 1, 8, 1, Qt::white, QRect(), Qt::AlignLeft, 1, 0);
            }
            DrawBand(*this, painter, lines[kBoostSlot], m_fadeTail, 135);
        }
    }
    if (state.hudBannerShown) {
        // Made once while the slot is empty; a different text shows only after the slot has been
        // emptied.
        if (!lines[kNoticeSlot]) {
            m_hud.notice = state.GetText(kNoticeTextId);
            m_texts->UpdateText(lines[kNoticeSlot], m_hud.notice, 1, 8, 1, Qt::white, QRect(), Qt::AlignLeft, 1, 0);
        }
        DrawBand(*this, painter, lines[kNoticeSlot], m_fadeTail, 156);
    }
}

void GLGameWidget::DrawLootNotices(QPainter &painter, GameState &state)
{
    painter.setPen(QPen(Qt::white, 1));
    QFont font = QGuiApplication::font();
    font.setBold(true);
    font.setPointSize(10);
    painter.setFont(font);
    const QImage *background = Image(656);
    const int bw = background ? background->width() : 0;
    const int bh = background ? background->height() : 0;
    const int x = width() / 2 - bw / 2;
    int y = 25;
    const int64_t now = m_frameNowMs;
    auto &notices = state.screenItems;
    for (auto it = notices.begin(); it != notices.end();) {
        GameScreenItem &notice = **it;
        // Expired notices are erased before the time left is worked out. erase gives the next
        // entry, so the iterator is advanced only for those that stay.
        if (!notice.item || notice.IsExpired(now)) {
            // Dropping the record drops its texts from the cache.
            it = notices.erase(it);
            continue;
        }
        ++it;
        const int64_t left = int64_t(notice.endMs - uint64_t(now));
        // Fades over the last second: 400 ms left gives 0.4. Blit carries this opacity to the
        // background, picture and both texts.
        painter.setOpacity(left < 1000 ? double(left) * 0.001 : 1.0);
        if (background)
            Blit(painter, QPointF(x, y), *background);
        // Scaled through the cache, so the smooth scaling is done once for each source and size
        // instead of every frame.
        if (const QPixmap *picture = notice.item->GetPixmap())
            Blit(painter, QPointF(x + 60, y + 2), ScaledPixmap(*picture, 48, 48));
        const ItemType *type = notice.item->GetType();
        const QString name = type ? state.GetText(type->nameTextId) : QString();
        // The id is kept in the notice itself, so the next frame finds the same text record again.
        if (auto text = CachedText(notice.nameTextId, name, 1, 12, 1, QColor(240, 160, 80)))
            Blit(painter, QPointF(x + 125, y + 8), text->image);
        if (auto text = CachedText(notice.countTextId, QStringLiteral("x%1").arg(notice.count), 1, 8, 1,
                                   QColor(250, 250, 250)))
            Blit(painter, QPointF(x + 125, y + 29), text->image);
        y += bh + 2;
    }
    painter.setOpacity(1.0);
}

void GLGameWidget::DrawScreenText(QPainter &painter, GameState &state)
{
    GameScreenText *screen = state.screenText.get();
    if (!screen || !screen->IsVisible())
        return;
    const int64_t left = screen->endMs - m_frameNowMs;
    painter.setOpacity(left < 1000 ? double(left) * 0.001 : 1.0);
    const QString text = state.GetText(screen->textId);
    m_texts->UpdateText(screen->textImage, text, 1, 16, 1, QColor(250, 250, 250), QRect(0, 0, width(), 0),
                        Qt::AlignLeft, 1, 0);
    // Measured as the text image was drawn, whatever the view's resolution.
    QFont font = QGuiApplication::font();
    font.setBold(true);
    // Must match the size and bold flag given to UpdateText above, or the band no longer fits the
    // text.
    font.setPointSize(16);
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance(text);
    const int h = metrics.height() + 5;
    const int x = width() / 2 - tw / 2;
    const int y = height() * 20 / 100;
    const QColor shade(36, 23, 23, 85);
    // Same colour as shade with zero alpha, so the gradients change only in strength and not in
    // hue.
    const QColor clear(36, 23, 23, 0);
    QLinearGradient in(x - 40, 0, x, 0);
    in.setColorAt(0, clear);
    in.setColorAt(1, shade);
    // Fill takes a single colour, so the gradient ends are painted directly; what is batched has
    // to be drawn before them to stay beneath.
    FlushBatch(painter);
    painter.fillRect(x - 40, y, 40, h, in);
    QLinearGradient out(x + tw, 0, x + tw + 40, 0);
    out.setColorAt(0, shade);
    out.setColorAt(1, clear);
    painter.fillRect(x + tw, y, 40, h, out);
    // Joins the two fades: with x = 300 and tw = 200 they cover 260 to 300 and 500 to 540, and
    // this fills 300 to 500.
    Fill(painter, QRectF(x, y, tw, h), shade);
    if (screen->textImage)
        Blit(painter, QPointF(x, y), screen->textImage->GetImage());
    painter.setOpacity(1.0);
}

void GLGameWidget::DrawOwnStatusPanel(QPainter &painter)
{
    if (!m_player)
        return;
    const PlayerSession &session = PlayerSession::Instance();
    // Points come from the session; name, level and health percentage from m_player. Percentages
    // are limited to 100 before the narrowing cast, which could otherwise wrap.
    StatusRecord r;
    r.id = m_player->GetId();
    r.name = m_player->GetName();
    r.level = m_player->GetLevel();
    r.healthPercent = uint8_t(qMin<int>(m_player->GetHealthPercent(), 100));
    r.healthNow = session.health;
    r.healthMax = session.maxHealth;
    r.manaNow = session.mana;
    r.manaMax = session.maxMana;
    r.manaPercent = HudFormat::Percent(session.mana, session.maxMana);
    r.levelPercent = uint8_t(qBound(0, session.GetLevelPercent(), 100));
    r.experienceShown = 1;
    r.valuesKnown = 1;
    const ItemType *look = m_player->GetOutfitType();
    if (look && look->lookImageId != 0) {
        r.portraitImage = Image(int(look->lookImageId));
        // A key of 0 stands for no portrait; otherwise cacheKey tells one picture from another.
        r.portraitKey = r.portraitImage ? r.portraitImage->cacheKey() : 0;
    }
    // The panel is brought up to date from the record before it is drawn from it.
    UpdateStatusPanel(r);
    DrawStatusPanel(painter, r, QPointF(30, 12), 1.0, 0, 0);
}

// Keeps the order of state.conditions and skips empty entries and those without an icon. The
// condition pointers own nothing, so the list must not outlive the entries held by the state.
std::vector<std::pair<const QImage *, const Condition *>> GLGameWidget::ConditionIcons(const GameState &state) const
{
    std::vector<std::pair<const QImage *, const Condition *>> icons;
    for (const std::shared_ptr<Condition> &held : state.conditions) {
        const Condition *condition = held.get();
        if (!condition)
            continue;
        if (const QImage *icon = GetConditionIcon(*condition))
            icons.emplace_back(icon, condition);
    }
    return icons;
}

// Draws each icon in a fixed grid by the status panel and, unless statusPosition is 0, again
// beside the view's centre: on the right for 2, on the left for other values. The number of icons
// is passed on for placing the party panels below.
void GLGameWidget::DrawConditionIcons(QPainter &painter, GameState &state)
{
    const auto icons = ConditionIcons(state);
    const int n = int(icons.size());
    const GameSettings &settings = state.settings;
    const int position = settings.statusPosition;
    const int t = m_host->GetTileSize();
    const float s = ViewGeometry::Scale(t);
    const int en = int(HudFormat::RoundHalfAway(double(settings.statusDistance) * double(s)));
    const int v = int(HudFormat::RoundHalfAway(double(s) * -50.0));
    const int cx = width() / 2, cy = height() / 2, h2 = t / 2;
    if (position != 0 && settings.statusBackground && n > 0) {
        // Rounds up to columns of five: 7 icons give 2 columns, a width of 44 and a height of 104.
        // The extra 4 leaves a margin of 2 pixels around the icons.
        const int columns = (n + 4) / 5;
        const int w = columns * 20 + 4;
        const int h = qMin(n, 5) * 20 + 4;
        const int x = position == 2 ? cx + en - 2 : cx - h2 - en - columns * 20 - 2;
        const int y = cy - 2 + v;
        // The rounded background is painted directly, so batched quads go first; the icons batched
        // afterwards then lie on top of it.
        FlushBatch(painter);
        painter.save();
        painter.setOpacity(1.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(QColor(54, 38, 42, 160), Qt::SolidPattern));
        painter.drawRoundedRect(QRect(x, y, w, h), 4, 4);
        painter.restore();
    }
    for (int i = 0; i < n; ++i) {
        const QImage &icon = *icons[size_t(i)].first;
        const Condition &condition = *icons[size_t(i)].second;
        const quint32 remaining = condition.GetRemainingMs();
        // Blinks through its last five seconds.
        const bool dim = condition.duration != 0 && remaining >= 1 && remaining <= 5000 && remaining % 500 > 250;
        // The cycle is half a second: 4800 ms left leaves 300 and is dim, 4700 leaves 200 and is
        // full. A condition with duration 0 does not blink.
        painter.setOpacity(dim ? 0.5 : 1.0);
        // Rows of seven: index 8 lands at (166, 109). The second place below fills columns of five
        // instead, going outwards from the centre.
        Blit(painter, QPointF(146 + (i % 7) * 20, 89 + (i / 7) * 20), icon);
        if (position != 0) {
            const int x = position == 2 ? cx + en + (i / 5) * 20 : cx - h2 - (i / 5) * 20 - en - 20;
            Blit(painter, QPointF(x, cy + v + (i % 5) * 20), icon);
        }
    }
    painter.setOpacity(1.0);
    DrawPartyPanelsBelowStatus(painter, state, n);
}

void GLGameWidget::DrawAnnouncement(QPainter &painter, GameState &state)
{
    const std::shared_ptr<GameMessage> message = state.screenMessage;
    if (!message)
        return;
    // A message whose time is up is dropped here, so nothing is drawn for it in this frame.
    if (message->ElapsedMs() >= message->displayMs) {
        state.screenMessage.reset();
        return;
    }
    auto image = m_texts->UpdateText(state.hudTextImages[kAnnouncementSlot], message->text, 1, 8, 1,
                                     ColorPalette::Instance().GetColor(message->type), QRect(0, 0, width(), 0),
                                     Qt::AlignHCenter | Qt::AlignVCenter, 1, 1);
    if (!image)
        return;
    const QImage &picture = image->image;
    // Value 2 centres the text vertically, 3 puts it 10 pixels above the bottom, and any other
    // value leaves it 12 pixels from the top.
    int y = 12;
    if (message->value == 2)
        y = height() / 2 - picture.height() / 2;
    else if (message->value == 3)
        y = height() - picture.height() - 10;
    Blit(painter, QPointF(width() / 2 - picture.width() / 2, y), picture);
}

// Each image hangs 3 pixels over the widget's edges. At a width of 800, a right-hand image 50 wide
// starts at 753 and ends at 803. A missing image leaves its corner bare without affecting the
// others.
void GLGameWidget::DrawCorners(QPainter &painter)
{
    const int w = width(), h = height();
    if (const QImage *image = Image(525))
        Blit(painter, QPointF(w - image->width() + 3, -3), *image);
    if (const QImage *image = Image(526))
        Blit(painter, QPointF(-3, -3), *image);
    if (const QImage *image = Image(527))
        Blit(painter, QPointF(w - image->width() + 3, h - image->height() + 3), *image);
    if (const QImage *image = Image(528))
        Blit(painter, QPointF(-3, h - image->height() + 3), *image);
}
