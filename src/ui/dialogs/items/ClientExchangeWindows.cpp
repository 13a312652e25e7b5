/*
 * Passes trade, mail and items-inside calls on to the windows the host holds. OpenExchange and
 * OpenReceivedMails show their window first and then fill it through the host's pointer; the calls
 * that only update never open a window and are dropped when the pointer is null. The class keeps
 * no state but the reference to the host, so the host must outlive it.
 */
#include "ui/dialogs/items/ClientExchangeWindows.h"

#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/items/dlgItemsInside.h"
#include "ui/dialogs/items/dlg_exchange.h"
#include "ui/dialogs/items/dlg_mail.h"
#include "ui/dialogs/items/dlg_mail_recive.h"

ClientExchangeWindows::ClientExchangeWindows(GameWindowHost &host) : m_host(host) {}

void ClientExchangeWindows::OpenExchange(const QString &partner)
{
    GameWindowHost &windows = m_host;
    // Shown before the pointer is read, so a window made by this call is filled too.
    windows.ShowWindow(WindowId::Exchange, true, true);
    if (dlg_exchange *exchange = windows.exchangeWindow)
        exchange->Open(partner);
}

void ClientExchangeWindows::SetPartnerOffer(std::uint32_t gold, std::uint32_t crystals)
{
    if (dlg_exchange *exchange = m_host.exchangeWindow) {
        // Any offer puts the window in trade state 2, even one of 0 gold and 0 crystals.
        exchange->SetTradeState(2);
        exchange->SetPartnerOffer(gold, crystals);
    }
}

void ClientExchangeWindows::CloseExchange() { m_host.ShowWindow(WindowId::Exchange, false, true); }

void ClientExchangeWindows::ShowItemsInside() { m_host.ShowWindow(WindowId::ItemsInside, true, true); }

// Does not open the window, so ShowItemsInside has to come first.
void ClientExchangeWindows::SetItemsInside(std::uint32_t itemType, const QVector<std::uint32_t> &inside)
{
    if (dlgItemsInside *window = m_host.itemsInsideWindow)
        window->SetItem(itemType, inside);
}

void ClientExchangeWindows::ShowMail(bool show) { m_host.ShowWindow(WindowId::Mail, show, true); }

void ClientExchangeWindows::SetMailSlotItem(const std::shared_ptr<Item> &item, std::uint8_t cell)
{
    if (dlg_mail *mail = m_host.mailWindow)
        mail->SetSlotItem(cell, item);
}

void ClientExchangeWindows::OpenReceivedMails(const MailList &mails, std::uint32_t held, std::uint32_t limit)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::MailRecive, true, true);
    if (dlg_mail_recive *received = windows.mailReciveWindow) {
        received->SetMails(mails);
        received->SetItemCount(held, limit);
    }
}

void ClientExchangeWindows::CloseReceivedMails() { m_host.ShowWindow(WindowId::MailRecive, false, true); }

void ClientExchangeWindows::InsertMail(std::uint32_t row, const std::shared_ptr<Container> &mail)
{
    if (dlg_mail_recive *received = m_host.mailReciveWindow)
        received->InsertMail(row, mail);
}

void ClientExchangeWindows::RemoveMail(std::uint32_t row, std::uint32_t held, std::uint32_t limit)
{
    dlg_mail_recive *received = m_host.mailReciveWindow;
    // The counts change only if the window returns true for the row; a false result leaves the old
    // ones on show.
    if (received && received->RemoveMail(row))
        received->SetItemCount(held, limit);
}

void ClientExchangeWindows::SetMailItem(std::uint32_t row, std::uint8_t cell, const std::shared_ptr<Item> &item)
{
    if (dlg_mail_recive *received = m_host.mailReciveWindow)
        received->SetMailItem(row, cell, item);
}

void ClientExchangeWindows::RemoveMailItem(std::uint32_t row, std::uint8_t cell, std::uint32_t held,
                                           std::uint32_t limit)
{
    dlg_mail_recive *received = m_host.mailReciveWindow;
    // The counts follow the same rule for one cell of a mail as in RemoveMail.
    if (received && received->RemoveMailItem(row, cell))
        received->SetItemCount(held, limit);
}
