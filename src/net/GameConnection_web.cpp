// Web form requests.
#include "net/GameConnection.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/AccountWindows.h"
#include "net/DeviceIdentifier.h"

#include <QCoreApplication>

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

WebForm GameConnection::MakeDeviceForm(std::uint8_t language) const
{
    const PlayerSession &session = PlayerSession::Instance();
    return {
        {QStringLiteral("action"), QStringLiteral("mudarDispositivo")},
        {QStringLiteral("username"), session.account},
        {QStringLiteral("password"), session.GetPassword()},
        {QStringLiteral("device"), GetDeviceId()},
        {QStringLiteral("lang"), LanguageCode(language)},
        {QStringLiteral("name"), QString::fromUtf8(GetComputerNameText())},
        {QStringLiteral("os"), QString::fromUtf8(GetOsVersionText())},
    };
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
