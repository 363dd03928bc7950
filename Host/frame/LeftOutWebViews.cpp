/*
 * Turns the counts of web views that view containers left out into one warning and queues it on a
 * main window. tellRestored() collects from the windows at once and builds the text before
 * queuing, while tellOpened() queues first and collects when its turn comes. Both go through
 * notice(), which lists titles with names(), and whenShown(), which delays the box. An empty
 * notice shows no box.
 */
#include "frame/LeftOutWebViews.h"

#include "core/HostContext.h"
#include "core/IdleSteps.h"
#include "core/IHostPrompts.h"
#include "core/LayoutBounds.h"
#include "core/RestoreBudget.h"
#include "frame/MainFrame.h"

#include <QPointer>
#include <QWidget>

QString CLeftOutWebViews::names(const QStringList &titles)
{
    // Views of one layout share a title: each title is shown once, and every view counted.
    QStringList shown;
    for (const QString &title : titles) {
        if (shown.size() == MaxNamesShown)
            break;
        if (!shown.contains(title))
            shown << title;
    }
    // Quoted only after the loop, so that contains() above compares bare titles.
    for (QString &title : shown)
        title = tr("“%1”", "a view's name in a list").arg(title);
    const QString list = shown.join(tr("、", "between the names of a list"));
    // The number counts views, not titles, so repeats bring it in too: titles A, A, B give two
    // names and the number 3, while A, B give the names alone.
    return titles.size() > shown.size() ? tr("%1等%2个视图").arg(list).arg(titles.size()) : list;
}

QString CLeftOutWebViews::notice(const QList<WebViewsLeftOut> &views, const QString &scheme)
{
    // A view past both bounds goes into both lists. The totals add up web views, not views: two
    // views missing 2 and 3 give two titles and the number 5.
    QStringList pastView;
    QStringList pastRestore;
    int leftOutByView = 0;
    int leftOutByRestore = 0;
    for (const WebViewsLeftOut &view : views) {
        if (view.pastView > 0) {
            pastView << view.title;
            leftOutByView += view.pastView;
        }
        if (view.pastRestore > 0) {
            pastRestore << view.title;
            leftOutByRestore += view.pastRestore;
        }
    }
    if (pastView.isEmpty() && pastRestore.isEmpty())
        return QString();
    QStringList parts;
    if (!scheme.isNull())
        parts
            << tr("屏幕方案“%1”中保存的网页没有全部打开，文件中保存的内容不变。").arg(LayoutBounds::shownName(scheme));
    if (!pastRestore.isEmpty())
        parts << tr("程序同时最多打开%1个网页视图：视图%2中的%3个网页视图未打开。请减少方案各窗口中含网页的视图。")
                     .arg(CRestoreBudget::MaxWebViews)
                     .arg(names(pastRestore))
                     .arg(leftOutByRestore);
    if (!pastView.isEmpty())
        parts << tr("一个视图最多显示%1个网页视图：视图%2中的%3个网页视图未显示。请把多出的网页移到其他视图的版面中。")
                     .arg(LayoutBounds::MaxWebViews)
                     .arg(names(pastView))
                     .arg(leftOutByView);
    return parts.join(QLatin1Char('\n'));
}

void CLeftOutWebViews::tellRestored(const QString &scheme)
{
    // Window by window, primary first: the box lies over the window of the first view it names.
    QList<WebViewsLeftOut> views;
    QWidget *window = nullptr;
    const QList<IMainWindow *> windows = CHostContext::instance().mainWindows();
    for (IMainWindow *main : windows) {
        auto *frame = dynamic_cast<CMainFrame *>(main);
        if (!frame || !frame->viewContainer())
            continue;
        const QList<WebViewsLeftOut> left = frame->viewContainer()->takeLeftOutWebViews();
        if (!window && !left.isEmpty())
            window = frame;
        views += left;
    }
    const QString text = notice(views, scheme);
    if (text.isEmpty())
        return;
    // window is not null here: a text needs at least one entry, and the first window with entries
    // was kept.
    whenShown(window, [window, text] { CHostContext::instance().prompts().warn(window, QString(), text); });
}

void CLeftOutWebViews::tellOpened(QWidget *window, CViewContainer &views)
{
    if (CHostContext::instance().restoreBudget().isRestoring())
        return;
    // The frame deletes its container in its destructor, before the queued steps go with the
    // window, so the container may be gone first.
    const QPointer<CViewContainer> container(&views);
    // Taken when the box's turn comes: the views of one action (a screen added) make one box.
    whenShown(window, [window, container] {
        const QString text = container ? notice(container->takeLeftOutWebViews()) : QString();
        if (!text.isEmpty())
            CHostContext::instance().prompts().warn(window, tr("打开视图"), text);
    });
}

void CLeftOutWebViews::whenShown(QWidget *window, std::function<void()> tell)
{
    // The steps are the window's: they go with it, the box untold.
    auto *steps = new CIdleSteps(window, CHostContext::instance().windowShowQueue());
    // Without this, each box told would leave its steps object behind until the window goes.
    QObject::connect(steps, &CIdleSteps::finished, steps, &QObject::deleteLater);
    steps->add([tell = std::move(tell)] {
        tell();
        return false;
    });
}
