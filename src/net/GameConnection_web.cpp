// Web form requests.
#include "net/GameConnection.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/AccountWindows.h"
#include "net/DeviceIdentifier.h"

#include <QCoreApplication>
#include <QUrlQuery>

namespace {

constexpr std::uint8_t kDeviceCodeRequest = 0x6d;

QString LanguageCode(std::uint8_t language)
{
    switch (language) {
    case 1: return QStringLiteral("US");
    case 2: return QStringLiteral("EN");
    case 3: return QStringLiteral("PL");
    default: return QStringLiteral("BR");
    }
}

} // namespace

void GameConnection::RouteWebMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseDeviceAuthorization>(0x6d, "ParseDeviceAuthorization");
}

WebNetWork &GameConnection::GetWebNetWork()
{
    // Owned by the application object, so it goes before the framework does.
    if (!m_web)
        m_web = new WebNetWork(QCoreApplication::instance());
    return *m_web;
}

QUrlQuery GameConnection::MakeDeviceForm(std::uint8_t language) const
{
    const PlayerSession &session = PlayerSession::Instance();
    QUrlQuery form;
    // The query reads a '%' as the start of an escape: "ab%41" would reach
    // the site as "abA". A literal one goes in as its own escape.
    const auto add = [&form](const QString &key, const QString &value) {
        form.addQueryItem(key, QString(value).replace(QLatin1Char('%'), QLatin1String("%25")));
    };
    add(QStringLiteral("action"), QStringLiteral("mudarDispositivo"));
    add(QStringLiteral("username"), session.account);
    add(QStringLiteral("password"), session.GetPassword());
    add(QStringLiteral("device"), GetDeviceId());
    add(QStringLiteral("lang"), LanguageCode(language));
    add(QStringLiteral("name"), QString::fromUtf8(GetComputerNameText()));
    add(QStringLiteral("os"), QString::fromUtf8(GetOsVersionText()));
    return form;
}

bool GameConnection::PostDeviceForm()
{
    GameState *state = GameState::Current();
    if (!state)
        return false;
    return GetWebNetWork().PostForm(state->settings.deviceFormUrl, MakeDeviceForm(state->GetLanguage()));
}

void GameConnection::ParseDeviceAuthorization(const MessagePtr &message)
{
    if (!GameState::Current())
        return;
    AccountWindows *windows = AccountWindows::Instance();
    const std::uint8_t subCode = message->ReadU8();
    if (windows)
        windows->SetDeviceCodeStatus(subCode);
    switch (subCode) {
    case 2: {
        const std::uint32_t textId = message->ReadU32();
        if (windows)
            windows->SetDeviceCodeMessage(textId);
        break;
    }
    case 0:
    case 1:
        PostDeviceForm();
        if (subCode == 1) {
            PlayerSession::Instance().loginState = 2;
            if (windows)
                windows->ShowDeviceCode(true);
        }
        break;
    default:
        break;
    }
}

bool GameConnection::SendDeviceCode(const QString &code)
{
    BinaryData message;
    message.WriteU8(kDeviceCodeRequest);
    WriteCredentials(message);
    message.WriteString(code);
    return SendOnNewLoginConnection(message);
}
