/*
 * Overrides two points of the proxied style, the tooltip delay hint and the colours of check and
 * radio marks; other requests pass through to QProxyStyle.
 */
#include "core/CustomStyle.h"

#include <QPalette>
#include <QStyleOption>
#include <cstdlib>

namespace {

// Too little apart in lightness to be told from each other at a glance.
bool Unseen(const QColor &mark, const QColor &box) { return std::abs(mark.lightness() - box.lightness()) < 96; }

} // namespace

CustomStyle::CustomStyle() : QProxyStyle() {}

int CustomStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                           QStyleHintReturn *returnData) const
{
    if (hint == QStyle::SH_ToolTip_WakeUpDelay)
        return m_toolTipDelay;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void CustomStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    // Null for a null option or one of another type, which is then drawn unchanged.
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (button && (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton)
        && Unseen(button->palette.color(QPalette::Text), button->palette.color(QPalette::Base))) {
        // The caller's option is const, so the colours change on a copy. Text and base are
        // replaced together, since a new mark colour alone could still vanish on the old box.
        QStyleOptionButton marked(*button);
        marked.palette.setColor(QPalette::Text, standardPalette().color(QPalette::Text));
        marked.palette.setColor(QPalette::Base, standardPalette().color(QPalette::Base));
        return QProxyStyle::drawPrimitive(element, &marked, painter, widget);
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
