/*
 * Stands in for the exchange windows and writes each call as a readable line, in call order, to
 * one list. Items and mails are turned into text at the moment of the call by two static helpers,
 * and no pointer is kept, so a later change to an item or mail leaves the recorded lines as they
 * were. The helpers are public and static, so a test can also build expected text with them.
 */
#pragma once
// The trade, mail and items-inside windows as the exchange messages' test
// sees them: every call recorded as one line, mails as "caption@time[slot:
// type...]".

#include "data/Container.h"
#include "data/Item.h"
#include "net/ExchangeWindows.h"

#include <QStringList>

class RecordingExchangeWindows : public ExchangeWindows
{
public:
    QStringList calls;

    // Type 100 with count 5 gives "100x5"; a null item, as for an emptied cell, gives "-".
    static QString ItemText(const std::shared_ptr<Item> &item)
    {
        return item ? QStringLiteral("%1x%2").arg(item->GetTypeId()).arg(item->GetCount()) : QStringLiteral("-");
    }
    // The mail must not be null. Empty slots are left out but the others keep their slot numbers:
    // with slots 0 and 2 filled, the brackets hold "0:100x5 2:200x1".
    static QString MailText(const std::shared_ptr<Container> &mail)
    {
        QStringList items;
        for (quint8 s = 0; s < mail->GetCapacity(); ++s)
            if (const std::shared_ptr<Item> item = mail->GetItem(s))
                items << QStringLiteral("%1:%2").arg(s).arg(ItemText(item));
        return QStringLiteral("%1@%2[%3]").arg(mail->GetCaption()).arg(mail->GetSentTime()).arg(items.join(' '));
    }

    void OpenExchange(const QString &partner) override { calls << QStringLiteral("trade ") + partner; }
    void SetPartnerOffer(std::uint32_t gold, std::uint32_t crystals) override
    {
        calls << QStringLiteral("offer %1 %2").arg(gold).arg(crystals);
    }
    void CloseExchange() override { calls << QStringLiteral("trade closed"); }
    void ShowItemsInside() override { calls << QStringLiteral("inside shown"); }
    // The ids keep the order they came in, duplicates included. An empty list leaves the space
    // after the colon: "inside 100: ".
    void SetItemsInside(std::uint32_t itemType, const QVector<std::uint32_t> &inside) override
    {
        QStringList ids;
        for (std::uint32_t id : inside)
            ids << QString::number(id);
        calls << QStringLiteral("inside %1: %2").arg(itemType).arg(ids.join(' '));
    }
    // The flag is written as 1 or 0, so showing gives "mail 1".
    void ShowMail(bool show) override { calls << QStringLiteral("mail %1").arg(show); }
    void SetMailSlotItem(const std::shared_ptr<Item> &item, std::uint8_t cell) override
    {
        calls << QStringLiteral("mail cell %1 %2").arg(cell).arg(ItemText(item));
    }
    // Mails are joined by a space in the order given. With none the line still ends in a space, as
    // in "received 0/20 ".
    void OpenReceivedMails(const MailList &mails, std::uint32_t held, std::uint32_t limit) override
    {
        QStringList list;
        for (const std::shared_ptr<Container> &mail : mails)
            list << MailText(mail);
        calls << QStringLiteral("received %1/%2 %3").arg(held).arg(limit).arg(list.join(' '));
    }
    void CloseReceivedMails() override { calls << QStringLiteral("received closed"); }
    void InsertMail(std::uint32_t row, const std::shared_ptr<Container> &mail) override
    {
        calls << QStringLiteral("insert %1 %2").arg(row).arg(MailText(mail));
    }
    void RemoveMail(std::uint32_t row, std::uint32_t held, std::uint32_t limit) override
    {
        calls << QStringLiteral("remove %1 %2/%3").arg(row).arg(held).arg(limit);
    }
    // A null item is recorded too, as "mail item 0 2 -", which keeps it distinct from the "remove
    // item" line of RemoveMailItem.
    void SetMailItem(std::uint32_t row, std::uint8_t cell, const std::shared_ptr<Item> &item) override
    {
        calls << QStringLiteral("mail item %1 %2 %3").arg(row).arg(cell).arg(ItemText(item));
    }
    void RemoveMailItem(std::uint32_t row, std::uint8_t cell, std::uint32_t held, std::uint32_t limit) override
    {
        calls << QStringLiteral("remove item %1 %2 %3/%4").arg(row).arg(cell).arg(held).arg(limit);
    }
};
