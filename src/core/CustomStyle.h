#pragma once
// The application style: the default style with an adjustable tooltip
// wake-up delay (100 ms at start; 300 ms while the pointer is over the
// minimap's drawing surface). Every other hint is the default style's.
// Check and radio marks keep the default text colour where a window's own
// text colour would draw them unseen on their light box (the system's own
// look draws them dark whatever the window's text).

#include <QProxyStyle>

class CustomStyle : public QProxyStyle
{
public:
    CustomStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    void SetToolTipDelay(int ms) { m_toolTipDelay = ms; }
    int GetToolTipDelay() const { return m_toolTipDelay; }

private:
    int m_toolTipDelay = 100;
};
