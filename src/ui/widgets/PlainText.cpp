#include "ui/widgets/PlainText.h"

QString PlainToolTip(const QString &text)
{
    // Said to be rich text, with the text itself escaped: Qt's guess can
    // then neither take a name's "<b>" for markup nor show "&lt;" for it.
    // Blanks are kept as typed, and a long text still wraps on screen.
    return text.isEmpty() ? QString()
                          : QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}
