#include "pages/CustomTabStyle.h"

#include <Skin.h>

#include <QPainter>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

namespace {

const double kRoundRadius = 2.0;
const int kClientRoundCorner = 2;
// Extra tab length per started group of text characters.
const int kGrowthPerGroup = 15;
const int kCharactersPerGroup = 5;

bool flag(const QWidget *widget, const char *name)
{
    if (!widget)
        return false;
    const QVariant value = widget->property(name);
    return value.isValid() && value.toBool();
}

int roundCorner(const QWidget *widget)
{
    if (!widget)
        return 0;
    const QVariant value = widget->property("roundCorner");
    return value.isValid() ? value.toInt() : 0;
}

bool isVertical(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest
           || shape == QTabBar::TriangularEast;
}

void fill(QPainter *painter, const QRect &rect, bool rounded, const QString &key)
{
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    if (rounded)
        skin.fillRoundRect(painter, QRectF(rect), kRoundRadius, key);
    else
        skin.fillRect(painter, QRectF(rect), key);
}

// The current tab's bar, three pixels on the content side of r.
QRect selectionBar(QRect r, QTabBar::Shape shape)
{
    switch (shape) {
    case QTabBar::RoundedSouth:
    case QTabBar::TriangularSouth: r.setHeight(2); break;
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest: r.setLeft(r.right() - 2); break;
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast: r.setWidth(2); break;
    default: r.setTop(r.bottom() - 2); break;
    }
    return r;
}

// One of a tab bar's scroll buttons: a widget of its own, which the application style paints
// and sizes; drawn by nobody, the tabs past the bar's width could not be reached.
bool isScrollButton(const QWidget *widget)
{
    return qobject_cast<const QToolButton *>(widget) && qobject_cast<const QTabBar *>(widget->parentWidget());
}

} // namespace

CustomTabStyle::CustomTabStyle() = default;

void CustomTabStyle::installOn(QTabBar *bar)
{
    // A style sheet rule for the class of plain tab bars (".QTabBar::tab" with padding or a
    // border, as skins have) would size and paint these tabs itself and never ask this
    // style: the bar names another class for style sheets.
    bar->setProperty("class", QStringLiteral("CustomTabStyle"));
    auto *style = new CustomTabStyle;
    style->setParent(bar);
    bar->setStyle(style);
}

void CustomTabStyle::installClientStyle(QTabBar *bar)
{
    bar->setDrawBase(true);
    bar->setProperty("customWidegt", true);
    bar->setProperty("roundCorner", kClientRoundCorner);
    bar->setProperty("ClientTabBarStyle", true);
    installOn(bar);
}

void CustomTabStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (isScrollButton(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (!qstyleoption_cast<const QStyleOptionTabBarBase *>(option) || !widget || !painter)
        return;
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    const QRectF whole(widget->rect());
    if (flag(widget, "hasBackground"))
        skin.fillRect(painter, whole, QStringLiteral("QTabBarBack"));
    if (flag(widget, "hasBorder"))
        skin.drawRect(painter, whole, QStringLiteral("QTabBarBorder"), Qt::SolidLine, 1.0);
    if (flag(widget, "Layout_Widget"))
        skin.drawRect(painter, whole, QStringLiteral("QTabBarCustomBack"), Qt::SolidLine, 1.0);
}

void CustomTabStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (isScrollButton(widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option);
    if (!tab || !painter)
        return;
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    const bool selected = tab->state & QStyle::State_Selected;
    const bool vertical = isVertical(tab->shape);
    const bool rounded = roundCorner(widget) >= 1;
    const bool custom = flag(widget, "customWidegt");

    QRect r = tab->rect;
    painter->save();
    if (flag(widget, "ClientTabBarStyle"))
        r.adjust(r.x() < 1 ? 0 : 2, 4, -2, -4);
    else
        r.adjust(1, 1, -1, -1);

    if (flag(widget, "QTabBarTabBack"))
        fill(painter, r, rounded, QStringLiteral("QTabBarTabBack"));
    if (custom)
        fill(painter, r, rounded, QStringLiteral("QTabBarCustomTabBack"));
    if (selected) {
        const QRect bar = selectionBar(r, tab->shape);
        if (flag(widget, "drawSelectBack"))
            fill(painter, r, rounded, QStringLiteral("QTabBarSelectBack"));
        if (custom)
            fill(painter, r, rounded, QStringLiteral("QTabBarCustomSelectBack"));
        if (flag(widget, "drawSelectLine"))
            skin.fillRect(painter, QRectF(bar), QStringLiteral("QTabBarSelectLine"));
    }

    if (vertical) {
        // Turned so that text runs along the tab; r is then laid out in the turned painter.
        if (tab->shape == QTabBar::RoundedEast || tab->shape == QTabBar::TriangularEast) {
            painter->translate(r.topRight());
            painter->rotate(90);
        } else {
            painter->translate(r.bottomLeft());
            painter->rotate(-90);
        }
        r = QRect(0, 0, r.height(), r.width());
    }

    if (flag(widget, "hasBorder"))
        skin.drawRect(painter, QRectF(r), QStringLiteral("QTabBarBorder"), Qt::SolidLine, 1.0);

    // Room for the tab's buttons (a closable tab's close button).
    const QRect textRect = r.adjusted(tab->leftButtonSize.width() > 0 ? tab->leftButtonSize.width() : 0, 0,
                                      tab->rightButtonSize.width() > 0 ? -tab->rightButtonSize.width() : 0, 0);
    QString colorKey;
    if (custom)
        colorKey = selected ? QStringLiteral("QTabBarCustomSelectText") : QStringLiteral("QTabBarCustomText");
    else
        colorKey = selected ? QStringLiteral("QTabBarSelectText") : QStringLiteral("QTabBarText");
    skin.drawText(painter, QRectF(textRect), Qt::AlignCenter, colorKey, QStringLiteral("TabBar"), tab->text);
    painter->restore();
}

void CustomTabStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                        const QWidget *widget) const
{
    if (isScrollButton(widget))
        QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QSize CustomTabStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                                       const QWidget *widget) const
{
    if (isScrollButton(widget))
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option);
    if (!tab)
        return contentsSize;
    QSize size = contentsSize;
    if (isVertical(tab->shape)) {
        if (widget)
            size.setWidth(widget->width());
        size.rheight() += kGrowthPerGroup;
    } else {
        if (widget)
            size.setHeight(widget->height());
        const int groups = (tab->text.size() + kCharactersPerGroup - 1) / kCharactersPerGroup;
        size.rwidth() += kGrowthPerGroup * groups;
    }
    return size;
}

QRect CustomTabStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    if (!option || !flag(widget, "scrollButtonsAtStart"))
        return QProxyStyle::subElementRect(element, option, widget);
    switch (element) {
    case SE_TabBarScrollLeftButton:
    case SE_TabBarScrollRightButton: {
        // Side by side from the bar's start in its direction, the one back to the first tabs first.
        const QRect whole = option->rect;
        const int width = proxy()->pixelMetric(PM_TabBarScrollButtonWidth, option, widget);
        const int x = whole.left() + (element == SE_TabBarScrollLeftButton ? 0 : width);
        return visualRect(option->direction, whole, QRect(x, whole.top(), width, whole.height()));
    }
    case SE_TabBarTearIndicatorLeft:
    case SE_TabBarTearIndicatorRight:
        // None is painted; where the application style would put one, under the buttons now, Qt
        // would scroll a tab to, half hidden.
        return QRect();
    default: return QProxyStyle::subElementRect(element, option, widget);
    }
}
