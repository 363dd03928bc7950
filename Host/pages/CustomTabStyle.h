#pragma once
// Widget style of a few tab bars: tabs and base line painted from skin keys, chosen by
// dynamic properties of the tab bar, so one style serves differently dressed bars.
// Install it on the tab bar only; everything it does not paint is the application style's.

#include <QProxyStyle>

class CustomTabStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CustomTabStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                           const QWidget *widget = nullptr) const override;
};
