#include "core/PlayerSession.h"

#include "base/Clock.h"
#include "core/GameArea.h"
#include "core/PlayerInfo.h"
#include "core/ServerInfo.h"
#include "world/WorldContext.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

PlayerSession &PlayerSession::Instance()
{
    static PlayerSession session;
    return session;
}

PlayerSession::PlayerSession() : gameArea(std::make_shared<GameArea>()), m_startUs(Clock::SteadyUs())
{
    // The world model asks for the local player without including the session.
    WorldContext::SetLocalPlayerSource([] { return Instance().GetLocalPlayer(); });
}

PlayerSession::~PlayerSession() { ClearPassword(); }

qint64 PlayerSession::ElapsedMs() const { return (Clock::SteadyUs() - m_startUs) / 1000; }

uint64_t PlayerSession::GetExperienceForLevel(uint64_t level)
{
    const uint64_t l = level;
    uint64_t total = ((25 * l - 25) * l + 100) * l;
    auto g = [](uint64_t x) { return x * x * x - x * x + 4 * x; };
    // From level 600 on every block of 200 levels adds its own term, with a
    // factor growing by 2 per block.
    for (uint64_t k = 0; 599 + 200 * k < l; ++k) {
        const uint64_t low = 599 + 200 * k;
        const uint64_t high = std::min<uint64_t>(l, 799 + 200 * k);
        total += 25 * (2 * k + 2) * (g(high) - g(low));
    }
    return total;
}

int PlayerSession::LevelPercent(uint64_t experience, uint64_t level)
{
    if (level == 0)
        level = 1;
    const uint64_t previous = GetExperienceForLevel(level - 1);
    const uint64_t next = GetExperienceForLevel(level);
    if (experience <= previous || next <= previous)
        return 0;
    if (experience >= next)
        return 100;
    const float percent = float(experience - previous) * 100.0f / float(next - previous);
    return std::clamp(int(std::lround(percent)), 0, 100);
}

void PlayerSession::AddExperienceGain(int64_t gain)
{
    if (gain <= 0)
        return;
    m_gains.push_back({gain, Clock::SteadyMs()});
}

int64_t PlayerSession::GetExperiencePerHour()
{
    // The last quarter hour is measured on the steady clock, so setting the
    // wall clock neither keeps old gains nor drops recent ones.
    const int64_t now = Clock::SteadyMs();
    m_gains.erase(std::remove_if(m_gains.begin(), m_gains.end(),
                                 [now](const ExperienceGain &g) { return now - g.timeMs > 900000; }),
                  m_gains.end());
    // The gains come from the server (positive only): a sum past the range
    // stops at its end.
    int64_t sum = 0;
    for (const ExperienceGain &g : m_gains) {
        if (__builtin_add_overflow(sum, g.gain, &sum))
            return INT64_MAX;
    }
    return sum > INT64_MAX / 4 ? INT64_MAX : 4 * sum;
}

void PlayerSession::SetVipSecondsLeft(uint32_t seconds)
{
    premiumEnd = uint32_t(uint64_t(Clock::NowMs() / 1000) + seconds);
}

void PlayerSession::SetSaveSecondsLeft(int32_t seconds)
{
    saveEnd = int32_t(Clock::NowMs() / 1000 + seconds);
}

int64_t PlayerSession::GetVipSecondsLeft() const
{
    const int64_t now = Clock::NowMs() / 1000;
    return premiumEnd >= now ? int64_t(premiumEnd) - now : 0;
}

int64_t PlayerSession::GetSaveSecondsLeft() const
{
    const int64_t now = Clock::NowMs() / 1000;
    return saveEnd >= now ? int64_t(saveEnd) - now : 0;
}

void PlayerSession::SetNewCharacter(const QByteArray &name, const std::array<uint8_t, 8> &look)
{
    newCharacterName = name;
    newCharacterLook = look;
}

void PlayerSession::ClearLoginLists()
{
    selectedWorldId = 0;
    worldListValue = 0;
    worlds.clear();
    characters.clear();
}

std::shared_ptr<PlayerInfo> PlayerSession::GetSelectedCharacter() const
{
    const QString wanted = selectedCharacter.toLower().trimmed();
    for (const auto &c : characters)
        if (c && c->name.toLower().trimmed() == wanted)
            return c;
    return {};
}

std::shared_ptr<ServerInfo> PlayerSession::FindServer(uint32_t id) const
{
    for (const auto &s : worlds)
        if (s && s->id == id)
            return s;
    return {};
}

void PlayerSession::SetPassword(const QString &password)
{
    ClearPassword();
    m_password = password;
}

void PlayerSession::ClearPassword()
{
    // Overwrite the characters in place before letting the memory go.
    if (!m_password.isEmpty() && !m_password.isDetached())
        m_password = QString();
    for (QChar &c : m_password)
        c = QChar(0);
    m_password.clear();
}
