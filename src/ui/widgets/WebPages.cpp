#include "ui/widgets/WebPages.h"

#include "core/GameState.h"

#include <QDesktopServices>
#include <QUrl>

namespace WebPages {

QString PageUrl(const QString &path)
{
    const GameState *state = GameState::Current();
    if (!state)
        return QString();
    // Only the host of a web address reaches the browser: a setting naming a
    // file, a program or a page of its own gives no page.
    const QUrl site(state->settings.webSiteUrl.trimmed(), QUrl::StrictMode);
    if (!site.isValid() || site.host().isEmpty()
        || (site.scheme() != QLatin1String("https") && site.scheme() != QLatin1String("http"))) {
        qWarning("The web site setting is no http or https address; no page opens.");
        return QString();
    }
    QUrl page;
    page.setScheme(site.scheme());
    page.setHost(site.host());
    page.setPort(site.port());
    page.setPath(path);
    return page.toString();
}

bool Open(const QString &path)
{
    const QString page = PageUrl(path);
    return !page.isEmpty() && QDesktopServices::openUrl(QUrl(page));
}

bool OpenShop(std::uint8_t language)
{
    return Open(language != 0 ? QStringLiteral("/en/loja/") : QStringLiteral("/pt/loja/"));
}

} // namespace WebPages
