#pragma once
// The process-wide store of the chat: the fixed table of the nine kinds of
// channel, the channels open now in opening order, each with its last 300
// lines, and the rules by which a received line finds its channel. Public
// channels (every type but 8) are known by their type alone, at most one of
// each; private ones (type 8) by the partner's name in lower case, never by
// an empty name. Opening and closing a public channel joins and leaves it on
// the server. The chat window the main window owns shows the channels.
// Without the main window or its game state nothing is opened or stored.
// Made on first use, kept until exit; user-interface thread only.

#include "ui/dialogs/social/ChatChannelDef.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class GameChannel;
class dlg_chat;
struct ChatMessage;

class ChatModel
{
public:
    static constexpr uint8_t kDefaultChannel = 0;
    // The client's commands go to the server in this channel, and the
    // client's own answers to them show there.
    static constexpr uint8_t kCommandChannel = 2;
    // Loot lines; nothing typed is ever sent in it.
    static constexpr uint8_t kLootChannel = 4;
    static constexpr uint8_t kPrivateChannel = 8;

    static ChatModel &Instance();
    // The main window's chat window, or null.
    static dlg_chat *ChatWindow();

    // The open channel of that type (and name, for a private one), opened
    // with its tab when needed; a new public channel takes its caption when
    // no name is given. Empty without the main window, or for a private
    // channel without a name.
    std::shared_ptr<GameChannel> OpenChannel(uint8_t type, const QString &name);
    // Closes the first open channel of that type and, for a private one,
    // exactly that name; the default channel is never closed.
    void CloseChannel(uint8_t type, const QString &name);
    std::shared_ptr<GameChannel> FindChannel(uint8_t type, const QString &name) const;
    // The table entry of the type; the default channel's when it has none.
    const ChatChannelDef &FindChannelDef(uint8_t type) const;
    const std::vector<ChatChannelDef> &ChannelDefs() const { return m_defs; }
    const std::vector<std::shared_ptr<GameChannel>> &Channels() const { return m_channels; }
    // The caption of the type's table entry, in the player's language.
    QString Caption(uint8_t type) const;

    void ClearChannel(uint8_t type, const QString &name);
    // Every open channel loses its lines and stays open.
    void ClearAllChannels();
    // From the channels 0, 1, 3 and 5; the chat window redraws its tab.
    void RemoveMessagesOfSender(const QString &name);
    // "#rrggbb" of a line's colour id; (230, 230, 230) for an unknown one.
    static QString ColorName(uint8_t colorId);

    // At entering the game: every tab and channel goes, the default channel,
    // channel 2 and the saved channel types open again, the default channel
    // is selected and the server is told the saved types.
    void ResetChannels();

    // A line for the open channel of its type (private ones only by an
    // empty name, which no channel has); dropped when none is open.
    void AddToChannel(const std::shared_ptr<ChatMessage> &line);
    // A received line: a private one goes to its sender's channel, one
    // opened for it when the player asks for that, else to the default
    // channel (speech then at the local player's place); a public one to its
    // open channel, or nowhere.
    void DeliverMessage(const std::shared_ptr<ChatMessage> &line, bool speech);

private:
    ChatModel();

    std::vector<ChatChannelDef> m_defs;
    std::vector<std::shared_ptr<GameChannel>> m_channels;
};
