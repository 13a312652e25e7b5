#pragma once
// The chat model as the chat messages' test sees it: every call recorded as
// one line, a line as "type|colour|sender|text|level|x,y,z", with "|rich"
// for the client's own rich text.

#include "core/ChatMessage.h"
#include "net/ChatWindows.h"

#include <QString>
#include <QStringList>

class RecordingChatWindows : public ChatWindows
{
public:
    QStringList calls;

    static QString Describe(const ChatMessage &m)
    {
        return QStringLiteral("%1|%2|%3|%4|%5|%6,%7,%8%9")
            .arg(QString::number(m.channelType), QString::number(m.colorId), m.sender, m.text,
                 QString::number(m.level), QString::number(m.position.x), QString::number(m.position.y),
                 QString::number(m.position.z), m.richText ? QStringLiteral("|rich") : QString());
    }

    void OpenChannel(uint8_t type, const QString &name) override
    {
        calls << QStringLiteral("open %1|%2").arg(QString::number(type), name);
    }
    void CloseChannel(uint8_t type, const QString &name) override
    {
        calls << QStringLiteral("close %1|%2").arg(QString::number(type), name);
    }
    void RemoveMessagesOfSender(const QString &name) override { calls << QStringLiteral("remove %1").arg(name); }
    void AddToChannel(const std::shared_ptr<ChatMessage> &line) override
    {
        calls << QStringLiteral("add ") + Describe(*line);
    }
    void DeliverMessage(const std::shared_ptr<ChatMessage> &line, bool speech) override
    {
        calls << (speech ? QStringLiteral("speech ") : QStringLiteral("localized ")) + Describe(*line);
    }
};
