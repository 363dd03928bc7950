#pragma once
// Widget style of a few tab bars: tabs and base line painted from skin keys, chosen by
// dynamic properties of the tab bar, so one style serves differently dressed bars.
// Install it on the tab bar only. Anything else asked of it paints nothing (no focus frames or
// tear indicators on these bars), except the bar's scroll buttons, which the application style
// paints and sizes: tabs past the bar's width must stay reachable.
//
// The scroll buttons lie at the bar's end, where the application style puts them, unless the bar
// asks for them at its start ("scrollButtonsAtStart"). A bar followed by a button wants them
// there: when such a bar first scrolls it grows towards the end of its row and the button moves
// on by less than a tab, so that the user's next click lands on the tab just added; a button at
// the bar's end would be there instead, or push that tab's close button there.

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
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget = nullptr) const override;
};
