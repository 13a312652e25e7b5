#include "core/CustomStyle.h"

CustomStyle::CustomStyle() : QProxyStyle() {}

int CustomStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                           QStyleHintReturn *returnData) const
{
    if (hint == QStyle::SH_ToolTip_WakeUpDelay)
        return m_toolTipDelay;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
