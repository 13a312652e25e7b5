/*
 * Passes the protocol's chat calls on to the ChatModel singleton with their arguments unchanged.
 * It keeps no state, so a rule about channels or about where a line goes belongs in the model.
 */
#include "ui/dialogs/social/ClientChatWindows.h"

#include "ui/dialogs/social/ChatModel.h"

void ClientChatWindows::OpenChannel(uint8_t type, const QString &name) { ChatModel::Instance().OpenChannel(type, name); }

void ClientChatWindows::CloseChannel(uint8_t type, const QString &name)
{
    ChatModel::Instance().CloseChannel(type, name);
}

void ClientChatWindows::RemoveMessagesOfSender(const QString &name)
{
    ChatModel::Instance().RemoveMessagesOfSender(name);
}

void ClientChatWindows::AddToChannel(const std::shared_ptr<ChatMessage> &line)
{
    ChatModel::Instance().AddToChannel(line);
}

void ClientChatWindows::DeliverMessage(const std::shared_ptr<ChatMessage> &line, bool speech)
{
    ChatModel::Instance().DeliverMessage(line, speech);
}
