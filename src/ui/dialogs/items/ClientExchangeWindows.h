#pragma once
// The trade, mail and items-inside messages' calls, on the window manager
// and the windows it holds; a call for a window that is not there does
// nothing. The window manager owns it; it is registered while it exists.
// User-interface thread only.

#include "net/ExchangeWindows.h"

class GameWindowHost;

class ClientExchangeWindows : public ExchangeWindows
{
public:
    explicit ClientExchangeWindows(GameWindowHost &host);

    void OpenExchange(const QString &partner) override;
    void SetPartnerOffer(std::uint32_t gold, std::uint32_t crystals) override;
    void CloseExchange() override;
    void ShowItemsInside() override;
    void SetItemsInside(std::uint32_t itemType, const QVector<std::uint32_t> &inside) override;
    void ShowMail(bool show) override;
    void SetMailSlotItem(const std::shared_ptr<Item> &item, std::uint8_t cell) override;
    void OpenReceivedMails(const MailList &mails, std::uint32_t held, std::uint32_t limit) override;
    void CloseReceivedMails() override;
    void InsertMail(std::uint32_t row, const std::shared_ptr<Container> &mail) override;
    void RemoveMail(std::uint32_t row, std::uint32_t held, std::uint32_t limit) override;
    void SetMailItem(std::uint32_t row, std::uint8_t cell, const std::shared_ptr<Item> &item) override;
    void RemoveMailItem(std::uint32_t row, std::uint8_t cell, std::uint32_t held, std::uint32_t limit) override;

private:
    GameWindowHost &m_host;
};
