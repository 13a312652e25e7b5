/*
 * Forwards look-ups by id to one installed function; with none installed, Find fails and leaves
 * text untouched.
 */
#include "base/GameTexts.h"

namespace GameTexts {

namespace {
Source g_source = nullptr;
} // namespace

void SetSource(Source source) { g_source = source; }

bool Find(std::uint32_t id, QString &text)
{
    return g_source && g_source(id, text);
}

QString Text(std::uint32_t id)
{
    QString text;
    Find(id, text);
    return text;
}

} // namespace GameTexts
