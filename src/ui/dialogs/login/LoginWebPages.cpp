#include "ui/dialogs/login/LoginWebPages.h"

#include "core/GameState.h"
#include "ui/main/MainWindow.h"

#include <QDesktopServices>
#include <QUrl>

namespace LoginWebPages {

QString PageUrl(const QString &path)
{
    const MainWindow *window = MainWindow::Instance();
    const GameState *state = window ? window->GetGameState() : nullptr;
    if (!state)
        return QString();
    QString site = state->settings.webSiteUrl.trimmed();
    if (site.isEmpty())
        return QString();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + path;
}

bool Open(const QString &path)
{
    const QUrl url(PageUrl(path));
    // Only web addresses reach the browser; a setting naming a file or a
    // program opens nothing.
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace LoginWebPages
