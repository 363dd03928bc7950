#include "pages/PageTabBar.h"

#include <QShowEvent>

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

void CPageTabBar::showEvent(QShowEvent *event)
{
    QTabBar::showEvent(event);
    if (event->spontaneous())
        return;
    // The bar lays itself out on show only when nothing asked for its layout while it was
    // hidden, and never tells the title row; the elide mode set again does both, shown.
    setElideMode(elideMode());
}
