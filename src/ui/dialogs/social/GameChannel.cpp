/*
 * Keeps the bounded history of a chat channel and spreads each new line to the places that show
 * it. AddMessage stores the line, tells the chat window if there is one, and then lets
 * ShowOnScreen decide whether the line also goes over the map. Lines are held by shared pointer,
 * so a change made to one here is seen by its other holders.
 */
#include "ui/dialogs/social/GameChannel.h"

#include "core/ChatMessage.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/TileMessage.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "world/Creature.h"

#include <QTextDocumentFragment>
#include <algorithm>

void GameChannel::AddMessage(const std::shared_ptr<ChatMessage> &line)
{
    // ShowOnScreen relies on these tests: it uses the line and the game state without checking
    // them again.
    if (!line || !GameWindowHost::Current() || !GameState::Current())
        return;
    // With 300 lines stored, the next one first pushes out the oldest, so the size never passes
    // the limit.
    if (m_lines.size() >= size_t(kMaxLines))
        m_lines.pop_front();
    m_lines.push_back(line);
    if (dlg_chat *chat = ChatModel::ChatWindow())
        chat->NotifyNewMessage(line, m_type, m_name);
    ShowOnScreen(line);
}

void GameChannel::ShowOnScreen(const std::shared_ptr<ChatMessage> &line) const
{
    GameState *state = GameState::Current();
    const bool privateLine = line->channelType == ChatModel::kPrivateChannel;
    // The default channel lets a line of any type through, a private channel only private lines,
    // and other channels none.
    const bool channelShown =
        m_type == ChatModel::kDefaultChannel || (m_type == ChatModel::kPrivateChannel && privateLine);
    if (!channelShown || (privateLine && !state->settings.showPrivateMessage))
        return;
    // Private lines appear over the player.
    if (privateLine) {
        // This writes to the shared line itself. Without a local player the line keeps the
        // position it came with.
        if (const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer())
            line->position = player->GetPosition();
    }
    // The map shows what a rich line reads, not its markup.
    const QString text = line->richText ? QTextDocumentFragment::fromHtml(line->text).toPlainText() : line->text;
    auto onScreen = std::make_shared<TileMessage>(text, line->position);
    onScreen->sender = line->sender;
    onScreen->flag = privateLine ? 1 : 0;
    state->AddTileMessage(std::move(onScreen));
}

int GameChannel::RemoveMessagesOfSender(const QString &name)
{
    const QString wanted = name.trimmed().toLower();
    const auto end = std::remove_if(m_lines.begin(), m_lines.end(), [&](const std::shared_ptr<ChatMessage> &line) {
        return line->sender.trimmed().toLower() == wanted;
    });
    // Counted before the erase, which makes the iterator end invalid.
    const int erased = int(m_lines.end() - end);
    m_lines.erase(end, m_lines.end());
    return erased;
}
