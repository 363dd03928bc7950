#include "pages/PageTabBar.h"

CPageTabBar::CPageTabBar(QWidget *parent)
    : QTabBar(parent)
{
    // Up to the room the row has; past it the tabs scroll, whole, never elided.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
}

QSize CPageTabBar::minimumSizeHint() const
{
    const QSize scrolling = QTabBar::minimumSizeHint();
    return QSize(qMin(scrolling.width(), sizeHint().width()), scrolling.height());
}
