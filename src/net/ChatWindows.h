#pragma once
// What the chat messages tell the chat model, which keeps the channels and
// their lines and shows them in the chat window. Registered as
// core/GameStateWindows.h tells. User-interface thread only.

#include "base/Registered.h"

#include <cstdint>
#include <memory>

class QString;
struct ChatMessage;

class ChatWindows : public Registered<ChatWindows>
{
public:
    virtual ~ChatWindows() = default;

    // ChatModel::OpenChannel and ChatModel::CloseChannel; the name counts for
    // private channels (type 8) only.
    virtual void OpenChannel(uint8_t type, const QString &name) = 0;
    virtual void CloseChannel(uint8_t type, const QString &name) = 0;
    // ChatModel::RemoveMessagesOfSender.
    virtual void RemoveMessagesOfSender(const QString &name) = 0;
    // ChatModel::AddToChannel: the open channel of the line's type (a
    // private one only by an empty name) takes the line; none drops it.
    virtual void AddToChannel(const std::shared_ptr<ChatMessage> &line) = 0;
    // ChatModel::DeliverMessage: a received line, private ones to the
    // sender's channel; speech that lands in the default channel for want
    // of one moves to the local player.
    virtual void DeliverMessage(const std::shared_ptr<ChatMessage> &line, bool speech) = 0;
};
