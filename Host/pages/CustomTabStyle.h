#pragma once
// Widget style of a few tab bars: tabs and base line painted from skin keys, chosen by
// dynamic properties of the tab bar, so one style serves differently dressed bars.
// Install it on the tab bar only. Anything else asked of it paints nothing (no focus frames or
// tear indicators on these bars), except the bar's scroll buttons, which are the application
// style's: tabs past the bar's width must stay reachable.

#include <QProxyStyle>

class QTabBar;

class CustomTabStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CustomTabStyle();

    // A new style on the bar, owned by the bar: a widget does not own its style.
    static void installOn(QTabBar *bar);
    // The toolbox's and the template gallery's dress: rounded custom tabs over a base line.
    static void installClientStyle(QTabBar *bar);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                           const QWidget *widget = nullptr) const override;
};
