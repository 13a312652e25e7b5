#include "core/GameState.h"

#include "base/Clock.h"
#include "core/GameArea.h"
#include "core/GameScreenText.h"
#include "core/GameStateRequests.h"
#include "core/GameStateWindows.h"
#include "core/PlayerSession.h"
#include "data/Container.h"
#include "data/ImageArchive.h"
#include "data/ItemTypeDatabase.h"
#include "world/CreatureDynamicText.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kTextFile = QStringLiteral("gamedata/korvalithe.msg");

GameState *g_current = nullptr;

// Index into the opacity arrays of an effect origin (1 self, 2 others,
// 3 monsters, anything else the server).
int OriginIndex(uint8_t origin)
{
    switch (origin) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    default: return 3;
    }
}

} // namespace

GameState::GameState() : screenText(std::make_shared<GameScreenText>())
{
    ConnectLayersBelow();
}

GameState::~GameState()
{
    // Still the current one while it goes, which is how the writer finds it;
    // like the options, only the current state saves the hotkeys.
    options.Write();
    if (Current() == this)
        hotkeys.Save();
    // Creatures call back into the effect set as they go: let them go while
    // it still exists.
    ClearCreatures();
}

GameState *GameState::Current() { return g_current; }

void GameState::SetCurrent(GameState *state)
{
    g_current = state;
    WorldContext::SetCurrent(state);
}

bool GameState::LoadMessages(uint8_t language, bool load)
{
    m_language = language;
    if (!load)
        return true;
    return m_texts.Load(kTextFile, language);
}

// ---------------------------------------------------------------- targets

// The marks changed, not the creatures listed: a repaint, no rebuild.
void GameState::RequestBattleRefresh()
{
    if (GameStateRequests *requests = GameStateRequests::Connection())
        requests->RefreshBattleList();
}

void GameState::SetAttackTarget(uint32_t id, bool force, bool send)
{
    if (id == m_attackTarget && !force) {
        id = 0;
        m_followTarget = 0;
    }
    m_attackTarget = id;
    GameStateRequests *requests = GameStateRequests::Connection();
    if (send && requests) {
        requests->SendFollow(m_followTarget);
        requests->SendAttack(m_attackTarget);
    }
    RequestBattleRefresh();
    // The party list marks the attack target as well.
    if (GameStateWindows *windows = GameStateWindows::Instance())
        windows->RequestPartyUpdate(false);
}

void GameState::SetFollowTarget(uint32_t id, bool force, bool send)
{
    if (id == m_followTarget && !force)
        id = 0;
    m_followTarget = id;
    GameStateRequests *requests = GameStateRequests::Connection();
    if (send && requests)
        requests->SendFollow(m_followTarget);
    RequestBattleRefresh();
}

void GameState::SetHighlightedCreature(uint32_t id)
{
    if (id == m_highlighted)
        return;
    m_highlighted = id;
    RequestBattleRefresh();
}

void GameState::PinCreature(uint32_t index, uint32_t id)
{
    if (index >= 4 || id == 0)
        return;
    for (uint32_t &slot : m_pinned)
        if (slot == id)
            slot = 0;
    m_pinned[index] = id;
}

void GameState::UnpinCreature(uint32_t id)
{
    if (id == 0)
        return;
    for (uint32_t &slot : m_pinned)
        if (slot == id)
            slot = 0;
}

// ---------------------------------------------------------------- containers

std::shared_ptr<Container> GameState::GetSlotContainer(uint8_t slotCode, uint8_t index) const
{
    std::shared_ptr<Item> item;
    if (slotCode == 2)
        item = equipment[2];
    else if (slotCode == 12 && index < 5)
        item = equipment[size_t(12 + index)];
    if (!item || !item->IsContainer())
        return {};
    return std::dynamic_pointer_cast<Container>(item);
}

std::shared_ptr<Container> GameState::GetContainer(uint8_t location) const
{
    if (location == 0)
        return GetSlotContainer(2, 0);
    if (location <= 5)
        return GetSlotContainer(12, uint8_t(location - 1));
    if (location == 6)
        return tileContainer;
    if (location == 7)
        return lootContainer;
    return {};
}

// ---------------------------------------------------------------- settings helpers

double GameState::GetMissileOpacity(uint8_t origin) const
{
    return std::clamp(settings.missileOpacity[OriginIndex(origin)], 0, 100) / 100.0;
}

double GameState::GetEffectOpacity(uint8_t origin) const
{
    return std::clamp(settings.effectOpacity[OriginIndex(origin)], 0, 100) / 100.0;
}

std::shared_ptr<GameWindowOption> GameState::GetWindowOption(uint8_t id) const
{
    for (const auto &w : settings.windows)
        if (w && w->id == id)
            return w;
    return {};
}

std::shared_ptr<GameWindowOption> GameState::FindWindowOption(const QString &name) const
{
    for (const auto &w : settings.windows)
        if (w && w->name == name)
            return w;
    return {};
}

void GameState::SetWindowOption(const QString &name, const std::shared_ptr<GameWindowOption> &option)
{
    for (auto &w : settings.windows)
        if (w && w->name == name) {
            w = option;
            return;
        }
}

VipEntry GameState::FindVipEntry(const QString &name) const
{
    for (const VipEntry &v : friends)
        if (v.name == name)
            return v;
    VipEntry none;
    none.relation = 4;
    return none;
}

bool GameState::IsIgnored(const QString &sender, bool isPrivate) const
{
    if (sender.isEmpty())
        return false;
    const QString name = sender.trimmed().toLower();
    if (settings.ignoreFriendsExempt)
        for (const VipEntry &v : friends)
            if (v.name.trimmed().toLower() == name)
                return false;
    if (settings.ignorePrivate && isPrivate)
        return true;
    if (!settings.ignoreActive)
        return false;
    for (const QString &ignored : settings.ignoreList)
        if (ignored.trimmed().toLower() == name)
            return true;
    return false;
}

void GameState::AddDynamicText(std::shared_ptr<CreatureDynamicText> text)
{
    // The view retires spent texts as it paints; a view that does not
    // paint (minimised) must not keep every text of a fight.
    const uint64_t now = uint64_t(std::max<qint64>(0, Clock::NowMs()));
    floatingTexts.erase(std::remove_if(floatingTexts.begin(), floatingTexts.end(),
                                       [now](const std::shared_ptr<CreatureDynamicText> &t) {
                                           return !t || t->IsExpired(now);
                                       }),
                        floatingTexts.end());
    floatingTexts.push_back(std::move(text));
}

void GameState::AddTileMessage(std::shared_ptr<TileMessage> message)
{
    // With speech not drawn nothing else retires the lines.
    tileMessages.erase(std::remove_if(tileMessages.begin(), tileMessages.end(),
                                      [](const std::shared_ptr<TileMessage> &m) { return !m || m->IsExpired(); }),
                       tileMessages.end());
    tileMessages.push_back(std::move(message));
}

// ---------------------------------------------------------------- cursor

QImage GameState::BuildCursorImage() const
{
    // The arrow's mask and shading come from the image archive.
    ImageArchive &archive = ImageArchive::Instance();
    const QImage *mask = archive.GetImage(1367);
    const QImage *shading = archive.GetImage(1368);
    if (!mask || !shading)
        return {};
    const QImage tinted = TintCursorImage(*mask, *shading, settings.mouseCursorColor);
    if (tinted.isNull())
        return tinted;
    if (settings.cursorSize == 1)
        return tinted.scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (settings.cursorSize == 2)
        return tinted.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return tinted;
}

void GameState::SetCursorMode(uint8_t mode)
{
    m_cursorMode = mode;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (mode == 1) {
        // Without the arrow's images the system cursor stays.
        const QImage arrow = BuildCursorImage();
        if (!arrow.isNull())
            QApplication::setOverrideCursor(QCursor(QPixmap::fromImage(arrow), 0, 0));
    } else if (mode == 2) {
        const QPixmap precision(QStringLiteral(":/Precision.cur"));
        QApplication::setOverrideCursor(QCursor(precision, precision.width() / 2, precision.height() / 2));
    }
}

void GameState::ApplyCursorColor()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const QImage arrow = BuildCursorImage();
    if (!arrow.isNull())
        QApplication::setOverrideCursor(QCursor(QPixmap::fromImage(arrow), 0, 0));
}

// ---------------------------------------------------------------- world life cycle

void GameState::OnEnterGame()
{
    // Windows that were open when the world was last left open again.
    if (GameStateWindows *window = GameStateWindows::Instance()) {
        auto wasOpen = [this](uint8_t id) {
            const auto option = GetWindowOption(id);
            return option && option->open;
        };
        if (wasOpen(WindowChat))
            window->ShowChat(true);
        if (wasOpen(WindowMinimap))
            window->ShowMinimap(true);
        if (wasOpen(WindowBattle))
            window->ShowBattle(true);
        if (wasOpen(WindowParty))
            window->ShowParty(true);
        if (wasOpen(WindowInventory))
            window->ShowInventory(true);
        if (wasOpen(WindowVip))
            window->ShowVip(true, true);
        if (wasOpen(WindowTracker))
            window->ShowTracker(true, true);
        if (wasOpen(WindowTrackerDrop))
            window->ShowTrackerDrop(true, true);
    }
    SetCursorMode(1);
    skillValue.fill(0);
    skillSecond.fill(0);
    skillProgress.fill(0);
}

void GameState::ClearWorld()
{
    ClearCreatures();
    // The party is the session's too: the next character would be shown
    // this one's members, their health and their dots on the map.
    ClearParty();
    // So are the friends: the next character's server may tell its own one
    // by one, and they would sit among this one's, which would also keep
    // being let through the ignore list as friends.
    friends.clear();
    if (GameStateWindows *windows = GameStateWindows::Instance())
        windows->ClearAllChannels();
    tileMessages.clear();
    m_attackTarget = 0;
    m_followTarget = 0;
    m_highlighted = 0;
    // Pins name creatures of the world left; the next character's spell
    // hotkeys on a slot would be cast at them.
    m_pinned.fill(0);
    conditions.clear();
    // The server's timer and notice line, and its marked tiles, belong to
    // the session: the next character would see them, and clicking the
    // notice would ask it to leave an instance it is not in.
    hudTimerShown = false;
    hudBannerShown = false;
    hudTimerEndMs = 0;
    tileHighlights.clear();
    // The loot tracker counts what this character found; the next one's
    // tracked items start from nothing.
    ItemTypeDatabase::Instance().ClearAllDropCounts();
    PlayerSession::Instance().ClearExperienceGains();
    screenMessage.reset();
    // So are the texts the server put over the view: the next character
    // would see this one's loot, area name and damage numbers fade out.
    screenItems.clear();
    if (screenText)
        screenText->textId = 0;
    floatingTexts.clear();
    // The bar under the player and the potions' shared cooldown are the
    // character's: the next one would be drawn with them, and its potion
    // hotkeys shaded, until the old times ran out.
    playerTimerBar.reset();
    potionCooldownMs = 0;
    potionCooldownEndMs = 0;
    // The area the server named last is the world left's: kept, the next
    // entry into the same area would not show its name.
    if (const auto &area = PlayerSession::Instance().gameArea)
        *area = GameArea();
}

// ---------------------------------------------------------------- helpers

int GetBaseSpeed(int level)
{
    int speed;
    if (level < 6)
        speed = 220 + 5 * level;
    else if (level <= 10)
        speed = 225 + 4 * level;
    else if (level <= 25)
        speed = 235 + 3 * level;
    else if (level <= 50)
        speed = 260 + 2 * level;
    else
        speed = level >= 590 ? 900 : 310 + level;
    return std::min(speed, 900);
}

int ClampOpacityPercent(int percent) { return std::clamp(percent, 50, 100); }

int OpacityToAlpha(int percent) { return (ClampOpacityPercent(percent) * 51 + 10) / 20; }

QString CapitalizeWords(const QString &name)
{
    if (name.isEmpty())
        return {};
    QStringList parts = name.split(QLatin1Char(' '));
    for (QString &part : parts)
        if (!part.isEmpty())
            part[0] = part[0].toUpper();
    return parts.join(QLatin1Char(' '));
}

int HardLightChannel(int colour, int shading)
{
    const double c = colour / 255.0;
    const double s = shading / 255.0;
    const double v = c > 0.5 ? 255.0 - (255.0 - (c - 0.5) * 510.0) * (1.0 - s) : c * 510.0 * s;
    return int(v) & 0xFF;
}

QImage TintCursorImage(const QImage &mask, const QImage &shading, const QColor &colour)
{
    if (mask.isNull() || shading.isNull() || mask.size() != shading.size())
        return {};
    const QImage m = mask.convertToFormat(QImage::Format_ARGB32);
    QImage out = shading.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        const QRgb *mrow = reinterpret_cast<const QRgb *>(m.constScanLine(y));
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int a = qAlpha(mrow[x]);
            if (a == 0)
                continue;
            const QRgb s = row[x];
            row[x] = qRgba(HardLightChannel(colour.red(), qRed(s)), HardLightChannel(colour.green(), qGreen(s)),
                           HardLightChannel(colour.blue(), qBlue(s)), a);
        }
    }
    return out;
}

// ---------------------------------------------------------------- creature table

void GameState::ClearCreatures()
{
    // A creature whose last reference goes here leaves the effect set from
    // its destructor; take both tables out first, so that call finds an
    // empty set instead of one being cleared.
    const auto creatures = std::exchange(m_creatures, {});
    const auto effectCreatures = std::exchange(m_effectCreatures, {});
    ForgetSpots();
    m_walking.clear();
    m_appearance.clear();
}
