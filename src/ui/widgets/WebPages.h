#pragma once
// The pages of the game's web site that windows open in the system browser:
// the login windows' account pages and the web shop of the world list and
// the store. The site is the host of the "WebSiteUrl" setting, http or
// https; the page's path is always the caller's own. While the setting is
// empty or another kind of address, nothing opens and a warning is logged.

#include <QString>
#include <cstdint>

namespace WebPages {

// The address of that path on the web site's host; empty without a site
// setting or when the setting is no http or https address.
QString PageUrl(const QString &path);
// Opens it in the system browser; false when nothing was opened.
bool Open(const QString &path);
// The web shop of the language: "/pt/loja/" for language 0, else "/en/loja/".
bool OpenShop(std::uint8_t language);

} // namespace WebPages
