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
    if (!function || !window)
        return false;
    reinterpret_cast<SetBorder>(function)(window, true);
    return true;
}

QString InstallFontSubstitutes()
{
    // DejaVu Sans is part of every Debian desktop; Open Sans comes with the
    // client's own resources when it is registered.
    const QStringList families = QFontDatabase().families();
    QString chosen = QStringLiteral("DejaVu Sans");
    if (!families.contains(chosen)) {
        for (const QString &candidate : {QStringLiteral("Open Sans"), QStringLiteral("Liberation Sans")}) {
            if (families.contains(candidate)) {
                chosen = candidate;
                break;
            }
        }
    }
    for (const QString &name :
         {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Verdana"), QStringLiteral("MS Shell Dlg 2")})
        QFont::insertSubstitution(name, chosen);
    return chosen;
}

} // namespace NativeWindowing
