#pragma once
// The pages of the game's web site that the login windows open in the
// system browser. The site's address is the "WebSiteUrl" setting; while it
// is empty, or no browser is there, nothing opens.

#include <QString>

namespace LoginWebPages {

// The address of that path on the web site; empty without a site setting
// or when the setting is no http or https address.
QString PageUrl(const QString &path);
// Opens it in the system browser; false when nothing was opened.
bool Open(const QString &path);

} // namespace LoginWebPages
