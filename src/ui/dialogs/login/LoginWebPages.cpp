#include "ui/dialogs/login/LoginWebPages.h"

#include "core/GameState.h"
#include "ui/main/MainWindow.h"

#include <QDesktopServices>
#include <QUrl>

namespace LoginWebPages {

QString PageUrl(const QString &path)
{
    const GameState *state = GameState::Current();
    if (!state)
        return QString();
    QString site = state->settings.webSiteUrl.trimmed();
    if (site.isEmpty())
        return QString();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    // Only web addresses reach the browser; a setting naming a file or a
    // program gives no page.
    const QUrl url(site + path);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return QString();
    return url.toString();
}

bool Open(const QString &path)
{
    const QString page = PageUrl(path);
    return !page.isEmpty() && QDesktopServices::openUrl(QUrl(page));
}

} // namespace LoginWebPages
