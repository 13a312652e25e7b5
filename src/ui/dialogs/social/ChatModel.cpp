/*
 * Keeps the list of open chat channels in step with the chat window's tabs and the server.
 * OpenChannel and CloseChannel change the list, the tab and, for public types, the server's
 * membership together, so other code should go through them. ResetChannels rebuilds the whole set
 * through OpenChannel. Received lines enter by DeliverMessage, which looks up a channel with
 * FindChannel and may open one for a private sender.
 */
#include "ui/dialogs/social/ChatModel.h"

#include "base/GameTexts.h"
#include "core/ChatMessage.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/social/GameChannel.h"
#include "ui/dialogs/social/GameTab.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "world/Creature.h"

#include <QColor>
#include <algorithm>

namespace {

// The chat window and the game state it needs, both or neither.
bool HasGameScreen() { return GameWindowHost::Current() && GameState::Current(); }

} // namespace

ChatModel &ChatModel::Instance()
{
    static ChatModel model;
    return model;
}

// The entry for type 0 must stay first, because FindChannelDef falls back to the front of the
// table for an unknown type.
ChatModel::ChatModel()
    : m_defs{{120, 0, 0}, {121, 8, 1}, {122, 1, 1}, {109, 2, 1}, {123, 3, 1},
             {124, 4, 1}, {125, 5, 1}, {126, 6, 1}, {127, 7, 1}}
{
}

dlg_chat *ChatModel::ChatWindow()
{
    GameWindowHost *host = GameWindowHost::Current();
    return host ? host->chatWindow : nullptr;
}

std::shared_ptr<GameChannel> ChatModel::FindChannel(uint8_t type, const QString &name) const
{
    const QString lower = name.toLower();
    for (const auto &channel : m_channels) {
        // The name counts for private channels only: type 8 with "ANN" finds a channel named
        // "Ann", while type 3 matches whatever name is passed.
        if (channel->GetType() == type && (type != kPrivateChannel || channel->GetName().toLower() == lower))
            return channel;
    }
    return nullptr;
}

const ChatChannelDef &ChatModel::FindChannelDef(uint8_t type) const
{
    for (const ChatChannelDef &def : m_defs) {
        if (def.type == type)
            return def;
    }
    return m_defs.front();
}

QString ChatModel::Caption(uint8_t type) const
{
    return GameTexts::Text(uint32_t(FindChannelDef(type).textId));
}

std::shared_ptr<GameChannel> ChatModel::OpenChannel(uint8_t type, const QString &name)
{
    if (!HasGameScreen())
        return nullptr;
    // The empty name finds public channels only; a private one is looked up by its real name
    // below.
    if (auto open = FindChannel(type, QString()))
        return open;
    QString channelName = name;
    if (type == kPrivateChannel) {
        // An unnamed private channel would take every later private line.
        if (name.isEmpty())
            return nullptr;
        if (auto open = FindChannel(type, name))
            return open;
    } else if (channelName.isEmpty()) {
        channelName = Caption(type);
    }
    auto channel = std::make_shared<GameChannel>(type, channelName);
    m_channels.push_back(channel);
    // HasGameScreen has checked the host, not its chat window, so that can still be null here; the
    // channel is then stored without a tab.
    if (dlg_chat *chat = ChatWindow())
        chat->AddChannelTab(type, channelName);
    // Also when the server opened it: the client answers with its own join.
    if (type != kPrivateChannel)
        GameConnection::Instance().SendJoinChannel(type);
    return channel;
}

void ChatModel::CloseChannel(uint8_t type, const QString &name)
{
    if (type == kDefaultChannel)
        return;
    // Unlike finding, closing a private channel takes its exact name.
    const auto it = std::find_if(m_channels.begin(), m_channels.end(), [&](const std::shared_ptr<GameChannel> &c) {
        return c->GetType() == type && (type != kPrivateChannel || c->GetName() == name);
    });
    if (it == m_channels.end())
        return;
    // The tab goes first, then the list entry. Anyone still holding the shared pointer keeps the
    // channel object alive after the erase.
    if (dlg_chat *chat = ChatWindow())
        chat->RemoveChannelTab(type, name);
    m_channels.erase(it);
    if (type != kPrivateChannel)
        GameConnection::Instance().SendLeaveChannel(type);
}

void ChatModel::ClearChannel(uint8_t type, const QString &name)
{
    if (auto channel = FindChannel(type, name))
        channel->Clear();
}

void ChatModel::ClearAllChannels()
{
    for (const auto &channel : m_channels)
        channel->Clear();
}

void ChatModel::RemoveMessagesOfSender(const QString &name)
{
    for (const uint8_t type : {0, 1, 3, 5}) {
        if (auto channel = FindChannel(type, QString()))
            channel->RemoveMessagesOfSender(name);
    }
    dlg_chat *chat = ChatWindow();
    // Selecting the tab that is already current makes the window show the channel without the
    // removed lines.
    if (const GameTab *tab = chat ? chat->CurrentTab() : nullptr)
        chat->SelectChannel(tab->type, tab->name);
}

QString ChatModel::ColorName(uint8_t colorId)
{
    static const QColor kColours[] = {
        QColor(230, 230, 230), QColor(160, 160, 255), QColor(96, 248, 248), QColor(230, 230, 230),
        QColor(230, 230, 230), QColor(250, 40, 40),   QColor(80, 240, 150), QColor(240, 240, 0),
        QColor(255, 255, 255), QColor(220, 80, 0),    QColor(255, 160, 100), QColor(240, 96, 0),
        QColor(235, 170, 40)};
    // The table has 13 colours, ids 0 to 12. Id 5 gives "#fa2828"; id 13 falls back to the first
    // colour.
    const QColor &c = colorId < std::size(kColours) ? kColours[colorId] : kColours[0];
    return c.name();
}

void ChatModel::ResetChannels()
{
    // Checked before anything is cleared, since OpenChannel would refuse to reopen the channels
    // and the list would stay empty.
    if (!HasGameScreen())
        return;
    const GameState *state = GameState::Current();
    dlg_chat *chat = ChatWindow();
    if (chat)
        chat->RemoveAllTabs();
    m_channels.clear();
    OpenChannel(kDefaultChannel, Caption(kDefaultChannel));
    OpenChannel(kCommandChannel, Caption(kCommandChannel));
    // A saved type 0 or 2 is already open by now, so OpenChannel returns the existing channel and
    // adds no second tab.
    for (const uint8_t type : state->settings.openChannels)
        OpenChannel(type, Caption(type));
    if (chat)
        chat->SelectChannel(kDefaultChannel, QString());
    GameConnection::Instance().SendOpenChannels();
}

void ChatModel::AddToChannel(const std::shared_ptr<ChatMessage> &line)
{
    if (auto channel = FindChannel(line->channelType, QString()))
        channel->AddMessage(line);
}

void ChatModel::DeliverMessage(const std::shared_ptr<ChatMessage> &line, bool speech)
{
    // The sender serves as the channel name, which matters for type 8 only; public lines are
    // matched by type.
    std::shared_ptr<GameChannel> channel = FindChannel(line->channelType, line->sender);
    if (!channel && line->channelType == kPrivateChannel) {
        const GameState *state = GameState::Current();
        // An empty sender gets no channel even with the setting on, so its line also takes the
        // fallback below.
        if (state && state->settings.autoOpenPrivate)
            channel = OpenChannel(kPrivateChannel, line->sender);
        if (!channel) {
            channel = FindChannel(kDefaultChannel, QString());
            const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
            // Only speech that fell back to the default channel gets the player's position; a line
            // that found or opened a private channel keeps the position it came with.
            if (speech && player)
                line->position = player->GetPosition();
        }
    }
    if (channel)
        channel->AddMessage(line);
}
