#pragma once
// The chat messages' calls, on the chat model. Registered while the window
// manager that owns it lives, so the protocol reaches the model only while
// there is a main window. User-interface thread only.

#include "net/ChatWindows.h"

class ClientChatWindows : public ChatWindows
{
public:
    void OpenChannel(uint8_t type, const QString &name) override;
    void CloseChannel(uint8_t type, const QString &name) override;
    void RemoveMessagesOfSender(const QString &name) override;
    void AddToChannel(const std::shared_ptr<ChatMessage> &line) override;
    void DeliverMessage(const std::shared_ptr<ChatMessage> &line, bool speech) override;
};
