#pragma once
// One open chat channel: its type, its name (the partner's for a private
// channel, the caption otherwise) and its most recent lines, oldest first,
// never more than 300. A new line also tells the chat window, and lines of
// the default channel (and private ones, when the player wants them) go over
// the map as on-screen texts. Shared by pointer; user-interface thread only.

#include <QString>
#include <cstdint>
#include <deque>
#include <memory>

struct ChatMessage;

class GameChannel
{
public:
    static constexpr int kMaxLines = 300;

    GameChannel(uint8_t type, const QString &name) : m_type(type), m_name(name) {}

    uint8_t GetType() const { return m_type; }
    const QString &GetName() const { return m_name; }
    const std::deque<std::shared_ptr<ChatMessage>> &Lines() const { return m_lines; }

    // Nothing is stored without the main window and its game state.
    void AddMessage(const std::shared_ptr<ChatMessage> &line);
    // Erases the lines whose sender, trimmed and in lower case, is the
    // name's; the number erased.
    int RemoveMessagesOfSender(const QString &name);
    void Clear() { m_lines.clear(); }

private:
    void ShowOnScreen(const std::shared_ptr<ChatMessage> &line) const;

    uint8_t m_type;
    QString m_name;
    std::deque<std::shared_ptr<ChatMessage>> m_lines;
};
