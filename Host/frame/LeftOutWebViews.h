#pragma once
// Tells the user what a start, a scheme loaded from the menu, a window added or a view opened
// left out of the web views the views' descriptions hold: a description builds at most
// LayoutBounds::MaxWebViews and a restore CRestoreBudget::MaxWebViews in all, and an
// arrangement saved under larger bounds, or a layout edited by hand, may hold more. The view
// containers keep which of their views lost some (CViewContainer::takeLeftOutWebViews); one
// box per occasion names them (the first MaxNamesShown, the others counted), each bound passed
// and what to do, over the main window that holds the first it names, once the windows of the
// start have shown and the loop is idle (CIdleSteps): a start is neither held nor slowed by
// it. The log has the files' side (CRestoreBudget, CLayoutAssembly::Nodes).

#include "views/ViewContainer.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class CLeftOutWebViews
{
    Q_DECLARE_TR_FUNCTIONS(CLeftOutWebViews)

public:
    // Views named in one box; the others are counted.
    static constexpr int MaxNamesShown = 3;

    // The box's text for what views left out while the scheme of that name was restored, or,
    // for a null scheme, while no restore was under way; empty when they left nothing out.
    static QString notice(const QList<WebViewsLeftOut> &views, const QString &scheme = QString());

    // What the views of every main window left out while the scheme was restored.
    static void tellRestored(const QString &scheme);
    // What the views of window's container left out outside a restore (views the user opened,
    // a screen added), all that it holds when the box's turn comes. Nothing while a restore is
    // under way: its end tells them.
    static void tellOpened(QWidget *window, CViewContainer &views);

private:
    // The views' titles as one box lists them: each title once, at most MaxNamesShown, and the
    // number of views when that leaves some unnamed.
    static QString names(const QStringList &titles);
    // tell runs once window has shown, no window of the start is left to show and the loop is
    // idle; not at all when window goes first.
    static void whenShown(QWidget *window, std::function<void()> tell);
};
