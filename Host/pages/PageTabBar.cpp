#include "pages/PageTabBar.h"

#include <QRegion>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QToolButton>

CPageTabBar::CPageTabBar(QWidget *parent)
    : QTabBar(parent)
    , m_scrollButtons(findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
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

void CPageTabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    // Qt scrolls, when it does, after this call: the current tab is looked at once the
    // layout is done, and once for any number of layouts until then.
    if (m_bringingIntoSight || m_checkPending)
        return;
    m_checkPending = true;
    QMetaObject::invokeMethod(this, &CPageTabBar::keepCurrentTabInSight, Qt::QueuedConnection);
}

void CPageTabBar::keepCurrentTabInSight()
{
    m_checkPending = false;
    // A hidden bar is laid out again as it shows.
    if (!isVisible() || currentIndex() < 0)
        return;
    const QScopedValueRollback<bool> bringing(m_bringingIntoSight, true);
    QRegion shown(rect());
    for (const QToolButton *button : qAsConst(m_scrollButtons)) {
        if (!button->isHidden())
            shown -= button->geometry();
    }
    if ((QRegion(tabRect(currentIndex())) - shown).isEmpty())
        return;
    // Laid out again, which Qt ends by scrolling to the current tab (as far as a tab wider
    // than what the bar shows can be).
    setElideMode(elideMode());
}
