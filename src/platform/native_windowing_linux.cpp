#include "platform/NativeWindowing.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <QWindow>

bool AbstractNativeEventFilterHelper::nativeEventFilter(const QByteArray &, void *, long *)
{
    return false;
}

namespace NativeWindowing {

bool KeepBorderInFullScreen(QWindow *window)
{
    using SetBorder = void (*)(QWindow *, bool);
    const QFunctionPointer function =
        QGuiApplication::platformFunction(QByteArrayLiteral("WindowsSetHasBorderInFullScreen"));
    // The lookup by name gives null when the platform plugin offers no such function, and the
    // caller then gets false.
    if (!function || !window)
        return false;
    reinterpret_cast<SetBorder>(function)(window, true);
    return true;
}

void InstallFontSubstitutes()
{
    const QStringList installed = QFontDatabase().families();
    auto firstInstalled = [&installed](const QStringList &wanted) {
        for (const QString &family : wanted)
            if (installed.contains(family))
                return family;
        // With none of them installed the first name is still returned, so every substitution has
        // a target. With only DejaVu Sans and Open Sans present, arialLike becomes DejaVu Sans.
        return wanted.front();
    };
    const QString arialLike = firstInstalled(
        {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Open Sans")});
    const QString verdanaLike = firstInstalled(
        {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Open Sans")});
    for (const QString &name :
         {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Sans Serif"), QStringLiteral("MS Shell Dlg 2")})
        QFont::insertSubstitution(name, arialLike);
    QFont::insertSubstitution(QStringLiteral("Verdana"), verdanaLike);
}

} // namespace NativeWindowing
