// Exchange, mail and items inside: the player trade, the mail-writing
// window, the received mails and the item types held inside an item, with
// the requests their windows send.
#include "net/GameConnection.h"

#include "data/Container.h"
#include "data/Item.h"
#include "net/ExchangeWindows.h"
#include "net/InvalidPacket.h"

#include <QtDebug>

namespace {

// First bytes of the outgoing trade and mail messages. A mail request carries its command as the
// second byte.
constexpr std::uint8_t kTradeRequest = 0xa4;
constexpr std::uint8_t kMailRequest = 0xa7;
// Commands written after kMailRequest. They are numbered apart from the incoming MailCode values,
// which contain neither 4 nor 12.
constexpr std::uint8_t kMailSend = 4;
constexpr std::uint8_t kMailToDepot = 12;
constexpr std::uint8_t kItemsInsideRemove = 0x6a;
// The wire carries no cell count for a mail: ReadMail reads exactly this many records, so another
// value would shift everything after the first mail.
constexpr std::uint8_t kMailCells = 36;
// The smallest mail: an empty caption, the time and 36 empty records.
constexpr std::uint64_t kSmallestMail = 2 + 8 + 2 * kMailCells;

// May return null, so callers test the result before using it.
ExchangeWindows *Windows() { return ExchangeWindows::Instance(); }

// Mail sub-codes of 0xed.
enum MailCode : std::uint8_t {
    // Codes 3, 8, 13 and 15 have parsers of their own; the others are handled inside ParseMail.
    MailOpen = 1,
    MailClose = 2,
    MailSlotItem = 3,
    MailReceivedList = 8,
    MailReceivedClose = 9,
    MailReceivedInsert = 13,
    MailReceivedRemove = 14,
    MailReceivedItem = 15,
    MailReceivedRemoveItem = 16,
};

} // namespace

// ---------------------------------------------------------------- trade

void GameConnection::ParseTradeOpened(const MessagePtr &message)
{
    const QString partner = QString::fromUtf8(message->ReadString());
    if (ExchangeWindows *windows = Windows())
        windows->OpenExchange(partner);
}

void GameConnection::ParseTradeOffer(const MessagePtr &message)
{
    const std::uint32_t gold = message->ReadU32();
    const std::uint32_t crystals = message->ReadU32();
    if (ExchangeWindows *windows = Windows())
        windows->SetPartnerOffer(gold, crystals);
}

void GameConnection::ParseTradeClosed(const MessagePtr &)
{
    if (ExchangeWindows *windows = Windows())
        windows->CloseExchange();
}

// The length depends on the action: 10 bytes for kTradeOffer, 6 for kTradeInvite and 2 for
// anything else. Arguments that an action does not use are ignored.
void GameConnection::SendTradeRequest(std::uint8_t action, std::uint32_t first, std::uint32_t second)
{
    BinaryData m;
    m.WriteU8(kTradeRequest);
    m.WriteU8(action);
    // An offer passes through both conditions, so its first number always precedes the second.
    if (action == kTradeInvite || action == kTradeOffer)
        m.WriteU32(first);
    if (action == kTradeOffer)
        m.WriteU32(second);
    Send(m);
}

// ---------------------------------------------------------------- items inside

void GameConnection::ParseItemsInsideShow(const MessagePtr &)
{
    if (ExchangeWindows *windows = Windows())
        windows->ShowItemsInside();
}

void GameConnection::ParseItemsInside(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t outer = m.ReadU32();
    const std::uint16_t n = m.ReadU16OrThrow();
    // Each type takes 4 bytes, so 10 entries need 40; exactly 40 left is accepted. Throwing here
    // comes before the reserve and keeps short data from filling the list with zeros.
    if (std::uint64_t(n) * 4 > m.GetRemaining())
        throw InvalidPacketCount();
    QVector<std::uint32_t> inside;
    inside.reserve(n);
    for (std::uint16_t i = 0; i < n; ++i)
        inside.push_back(m.ReadU32());
    if (ExchangeWindows *windows = Windows())
        windows->SetItemsInside(outer, inside);
}

void GameConnection::SendItemsInsideRemove(std::uint32_t itemType)
{
    BinaryData m;
    m.WriteU8(kItemsInsideRemove);
    m.WriteU32(itemType);
    Send(m);
}

// ---------------------------------------------------------------- mail

void GameConnection::ParseMail(const MessagePtr &message)
{
    BinaryData &m = *message;
    ExchangeWindows *windows = Windows();
    // Reading the sub-code moves the position on, so the parsers called below get the same message
    // and start at their first field. A missing sub-code reads as 0, which matches no case and
    // ends in the default branch.
    switch (m.ReadU8()) {
    case MailOpen:
        if (windows)
            windows->ShowMail(true);
        break;
    case MailClose:
        if (windows)
            windows->ShowMail(false);
        break;
    case MailSlotItem: ParseMailSlotItem(message); break;
    case MailReceivedList: ParseMailReceivedList(message); break;
    case MailReceivedClose:
        if (windows)
            windows->CloseReceivedMails();
        break;
    case MailReceivedInsert: ParseMailReceivedInsert(message); break;
    case MailReceivedRemove: {
        // The fields are read before the window is tested, so the position ends in the same place
        // whether or not a window exists.
        const std::uint32_t row = m.ReadU32();
        const std::uint32_t held = m.ReadU32();
        const std::uint32_t limit = m.ReadU32();
        if (windows)
            windows->RemoveMail(row, held, limit);
        break;
    }
    case MailReceivedItem: ParseMailReceivedItem(message); break;
    // Empties one cell of a mail and brings the new held and limit numbers. Its counterpart,
    // ParseMailReceivedItem, fills a cell and carries no such numbers.
    case MailReceivedRemoveItem: {
        const std::uint32_t row = m.ReadU32();
        const std::uint8_t cell = m.ReadU8();
        const std::uint32_t held = m.ReadU32();
        const std::uint32_t limit = m.ReadU32();
        if (windows)
            windows->RemoveMailItem(row, cell, held, limit);
        break;
    }
    // The length of an unknown payload cannot be told, so the position goes to the end and the
    // rest of the frame is skipped.
    default:
        // A sub-code this client does not know says nothing it can show.
        m.SetPosition(m.GetLength());
        break;
    }
}

// The wire has the cell before the item, while the window takes them the other way round. A null
// item is passed on as it is and stands for an empty record.
void GameConnection::ParseMailSlotItem(const MessagePtr &message)
{
    const std::uint8_t cell = message->ReadU8();
    const std::shared_ptr<Item> item = ReadItem(*message);
    if (ExchangeWindows *windows = Windows())
        windows->SetMailSlotItem(item, cell);
}

// Builds one mail for both the full list and a single insert, so the two messages must share this
// layout: caption, time, then one record per cell.
std::shared_ptr<Container> GameConnection::ReadMail(BinaryData &m, std::uint32_t &itemNumber)
{
    auto mail = std::make_shared<Container>(nullptr, kMailCells);
    mail->SetCaption(QString::fromUtf8(m.ReadString()));
    mail->SetSentTime(qint64(m.ReadU64()));
    for (std::uint8_t cell = 0; cell < kMailCells; ++cell) {
        // Empty cells have a record too, and a record's place gives its cell: the third one read
        // belongs to cell 2. The read must therefore happen before the test for an empty item.
        const std::shared_ptr<Item> item = ReadItem(m);
        if (!item)
            continue;
        mail->SetItem(item, cell);
        // The number serves only this log line. It is held by the caller, so it runs on across a
        // list: if the first mail has 3 items, the next mail starts at 4.
        qDebug("%u : %u", ++itemNumber, item->GetTypeId());
    }
    return mail;
}

void GameConnection::ParseMailReceivedList(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t held = m.ReadU32();
    const std::uint32_t limit = m.ReadU32();
    const std::uint32_t n = m.ReadU32OrThrow();
    // The product is formed in 64 bits: 60,000,000 mails would need 4,920,000,000 bytes, which
    // does not fit in 32. It is a lower bound, as captions and filled cells take more.
    if (std::uint64_t(n) * kSmallestMail > m.GetRemaining())
        throw InvalidPacketCount();
    MailList mails;
    mails.reserve(n);
    std::uint32_t itemNumber = 0;
    for (std::uint32_t i = 0; i < n; ++i)
        mails.push_back(ReadMail(m, itemNumber));
    if (ExchangeWindows *windows = Windows())
        windows->OpenReceivedMails(mails, held, limit);
}

// The row comes before the mail, and item numbering starts again from 1 for each insert.
void GameConnection::ParseMailReceivedInsert(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t row = m.ReadU32();
    std::uint32_t itemNumber = 0;
    const std::shared_ptr<Container> mail = ReadMail(m, itemNumber);
    if (ExchangeWindows *windows = Windows())
        windows->InsertMail(row, mail);
}

void GameConnection::ParseMailReceivedItem(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t row = m.ReadU32();
    const std::uint8_t cell = m.ReadU8();
    const std::shared_ptr<Item> item = ReadItem(m);
    if (ExchangeWindows *windows = Windows())
        windows->SetMailItem(row, cell, item);
}

// For commands that consist of the command byte alone; those with a payload have their own senders
// below.
void GameConnection::SendMailCommand(std::uint8_t command)
{
    BinaryData m;
    m.WriteU8(kMailRequest);
    m.WriteU8(command);
    Send(m);
}

void GameConnection::SendMailSend(const QString &recipient)
{
    BinaryData m;
    m.WriteU8(kMailRequest);
    m.WriteU8(kMailSend);
    m.WriteString(recipient.toUtf8());
    Send(m);
}

// Always sends kMailToDepot, despite the general name. The row goes out as 16 bits, whereas rows
// in incoming messages are 32 bits wide.
void GameConnection::SendMailReceivedCommand(std::uint16_t row)
{
    BinaryData m;
    m.WriteU8(kMailRequest);
    m.WriteU8(kMailToDepot);
    m.WriteU16(row);
    Send(m);
}

// All mail messages share the one route for 0xed, so a further mail sub-code needs a case in
// ParseMail and not a new route.
void GameConnection::RouteExchangeMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseTradeOpened>(0xb7, "trade opened");
    routes.Parse<&GameConnection::ParseTradeOffer>(0xb8, "partner's offer");
    routes.Parse<&GameConnection::ParseTradeClosed>(0xb9, "trade closed");
    routes.Parse<&GameConnection::ParseItemsInside>(0xba, "ParseItemsInside");
    routes.Parse<&GameConnection::ParseItemsInsideShow>(0xd6, "show the items-inside window");
    routes.Parse<&GameConnection::ParseMail>(0xed, "ParseMail");
}
