#pragma once
// What the trade, mail and items-inside messages tell the windows: the
// player trade opened, offered to and closed, the mail-writing window and
// its cells, the received mails and their changes, and the list of item
// types inside an item. Every call is made whether or not its window exists:
// a missing window takes nothing, and the windows check the rows and cells
// the server names. Registered as core/GameStateWindows.h tells.
// User-interface thread only.

#include "base/Registered.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>
#include <vector>

class Container;
class Item;

using MailList = std::vector<std::shared_ptr<Container>>;

class ExchangeWindows : public Registered<ExchangeWindows>
{
public:
    virtual ~ExchangeWindows() = default;

    // WindowManager::ShowExchange (show, activate), then dlg_exchange::Open.
    virtual void OpenExchange(const QString &partner) = 0;
    // dlg_exchange::SetTradeState (2), then SetPartnerOffer.
    virtual void SetPartnerOffer(std::uint32_t gold, std::uint32_t crystals) = 0;
    // WindowManager::ShowExchange (hide): the trade ended.
    virtual void CloseExchange() = 0;

    // WindowManager::ShowItemsInside (show, activate).
    virtual void ShowItemsInside() = 0;
    // dlgItemsInside::SetItem.
    virtual void SetItemsInside(std::uint32_t itemType, const QVector<std::uint32_t> &inside) = 0;

    // WindowManager::ShowMail.
    virtual void ShowMail(bool show) = 0;
    // dlg_mail::SetSlotItem.
    virtual void SetMailSlotItem(const std::shared_ptr<Item> &item, std::uint8_t cell) = 0;

    // WindowManager::ShowMailRecive (show), dlg_mail_recive::SetMails and
    // SetItemCount.
    virtual void OpenReceivedMails(const MailList &mails, std::uint32_t held, std::uint32_t limit) = 0;
    // WindowManager::ShowMailRecive (hide).
    virtual void CloseReceivedMails() = 0;
    // The dlg_mail_recive calls of the same names; a removal is followed by
    // SetItemCount.
    virtual void InsertMail(std::uint32_t row, const std::shared_ptr<Container> &mail) = 0;
    virtual void RemoveMail(std::uint32_t row, std::uint32_t held, std::uint32_t limit) = 0;
    virtual void SetMailItem(std::uint32_t row, std::uint8_t cell, const std::shared_ptr<Item> &item) = 0;
    virtual void RemoveMailItem(std::uint32_t row, std::uint8_t cell, std::uint32_t held, std::uint32_t limit) = 0;
};
