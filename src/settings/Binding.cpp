/*
 * Maps Qt mouse buttons to binding numbers and spells bindings out in three notations, all of
 * which get key names from KeyText.
 */
#include "settings/Binding.h"

#include <QKeySequence>

namespace Binding {

uint8_t MouseButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::MiddleButton: return 3;
    case Qt::BackButton: return 4;
    case Qt::ForwardButton: return 5;
    default: return 0;
    }
}

namespace {

QString KeyText(int32_t key)
{
    // A key sequence names a modifier only together with another key.
    if (key == Qt::Key_Meta)
        return QStringLiteral("Meta");
    // Portable text does not change with the platform or the language.
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

} // namespace

QString Text(int32_t key, uint8_t mouseButton, bool control, bool shift, bool alt)
{
    // A button outside 3 to 5 counts as none, so the key is used; a valid button wins over a key.
    const bool mouse = IsBindableMouseButton(mouseButton);
    if (key == 0 && !mouse)
        return {};
    QString text;
    if (control)
        text += QStringLiteral("Control+");
    if (shift)
        text += QStringLiteral("Shift+");
    if (alt)
        text += QStringLiteral("Alt+");
    return text + (mouse ? QStringLiteral("MOUSE%1").arg(mouseButton) : KeyText(key));
}

QString MenuText(int32_t key, bool control, bool shift, bool alt)
{
    QString text;
    if (alt)
        text += QStringLiteral("ALT + ");
    if (control)
        text += QStringLiteral("CTRL + ");
    if (shift)
        text += QStringLiteral("SHIFT + ");
    // With key 0 the modifiers stand alone, for example "CTRL + ".
    return key != 0 ? text + KeyText(key) : text;
}

QString ShortText(int32_t key, uint8_t mouseButton, bool control, bool shift, bool alt)
{
    if (key == 0 && mouseButton == 0)
        return {};
    QString text;
    if (control)
        text += QLatin1Char('C');
    if (shift)
        text += QLatin1Char('S');
    if (alt)
        text += QLatin1Char('A');
    // Any non-zero button counts here, without the range check made in Text: Control and Shift
    // with button 4 give "CSM4".
    return text + (mouseButton != 0 ? QStringLiteral("M%1").arg(mouseButton) : KeyText(key));
}

} // namespace Binding
