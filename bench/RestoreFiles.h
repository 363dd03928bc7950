#pragma once
// The user files the start benchmarks restore: arrangements of windows, views, workspace pages
// and floating dialogs from an ordinary one to files far past every bound of the restore
// budget, and their writing into the sandbox's user folder.

#include "BenchSupport.h"

#include "app/HostGlobal.h"
#include "core/HostContext.h"
#include "core/IMainWindow.h"
#include "core/JsonConvert.h"
#include "core/SchemeStore.h"

#include <Quillon/Quillon.h>

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace RestoreFiles {

// Views 5 and 18 are not single-view types: each command makes its own view.
inline QJsonObject fixedView(int frame, int view)
{
    Quillon::ViewCommand cmd{};
    cmd.type = view % 2 == 0 ? 5 : 18;
    cmd.param1 = frame * 10000 + view;
    return QJsonObject{{"class", "CLayoutView"}, {"cmd", viewCommandToJson(cmd)}};
}

// The market board (view 16) of a list of its own.
inline QJsonObject marketBoard(int frame, int view)
{
    Quillon::ViewCommand cmd{};
    cmd.type = 16;
    cmd.param1 = 9002;
    cmd.param2 = -1;
    cmd.param3 = frame * 10000 + view;
    return QJsonObject{{"class", "CLayoutView"}, {"cmd", viewCommandToJson(cmd)}};
}

inline QJsonObject emptyPage(int index)
{
    const QString label = QStringLiteral("空页%1").arg(index);
    return QJsonObject{{"label", label}, {"text", label}, {"items", QJsonArray()}};
}

inline QJsonObject workspace(const QJsonArray &pages)
{
    return QJsonObject{{"class", "CLayoutEditView"}, {"panels", pages}, {"current", 0}};
}

inline QJsonArray pagesOf(int pages, int panels)
{
    QJsonArray list;
    for (int k = 0; k < pages; ++k)
        list.append(Bench::customPage(QStringLiteral("页%1").arg(k), panels));
    return list;
}

// A window of those views, the last one in front.
inline QJsonObject frameOf(const QJsonArray &views)
{
    return QJsonObject{{"views", views},
                       {"screen", 0},
                       {"current", views.size() - 1},
                       {"menus", QJsonObject{{"main_title_select", 0}}}};
}

inline QJsonArray fixedViews(int frame, int count)
{
    QJsonArray views;
    for (int v = 0; v < count; ++v)
        views.append(fixedView(frame, v));
    return views;
}

// A floating dialog as the program saves one: a quote panel of the toolbox at its place.
inline QJsonObject dialog(int index)
{
    return QJsonObject{
        {"class", "CToolBoxLayoutDlg"},
        {"label", QStringLiteral("分时走势")},
        {"viewtype", 101},
        {"iniw", 480},
        {"inih", 320},
        {"content", Bench::quoteElement(7, QStringLiteral("分时走势"))},
        {"geometry", QStringLiteral("%1,%2,480,320").arg(40 + index % 20 * 10).arg(40 + index % 30 * 10)},
        {"setcode", 1},
        {"code", "600000"}};
}

inline QJsonArray dialogs(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(dialog(i));
    return list;
}

// What "scheme.json" (one scheme of these windows, current) and "toolboxLayoutDlg.json" hold.
struct Files
{
    QJsonArray frames;
    QJsonArray dialogs;
};

inline QByteArray schemeText(const Files &files)
{
    const QString name = QStringLiteral("bench");
    const QJsonObject scheme{{"name", name}, {"frames", files.frames}};
    return QJsonDocument(QJsonObject{{"names", QJsonArray{name}}, {"current", name}, {name, scheme}}).toJson();
}

inline void writeAll(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
}

// The files into the sandbox's user folder.
inline void write(const Bench::Sandbox &sandbox, const Files &files)
{
    writeAll(sandbox.userFile(QStringLiteral("scheme.json")), schemeText(files));
    writeAll(sandbox.userFile(QStringLiteral("toolboxLayoutDlg.json")), QJsonDocument(files.dialogs).toJson());
}

// One window of one view: what every per-item start is measured against.
inline Files minimal()
{
    return Files{QJsonArray{frameOf(fixedViews(0, 1))}, QJsonArray()};
}

inline Files withViews(int count)
{
    return Files{QJsonArray{frameOf(fixedViews(0, 1 + count))}, QJsonArray()};
}

inline Files withMarketBoards(int count)
{
    QJsonArray views = fixedViews(0, 1);
    for (int v = 0; v < count; ++v)
        views.append(marketBoard(0, v));
    return Files{QJsonArray{frameOf(views)}, QJsonArray()};
}

inline Files withEmptyPages(int count)
{
    QJsonArray pages;
    for (int k = 0; k < count; ++k)
        pages.append(emptyPage(k));
    QJsonArray views = fixedViews(0, 1);
    views.append(workspace(pages));
    return Files{QJsonArray{frameOf(views)}, QJsonArray()};
}

// The panels on the page in front, shown and painted.
inline Files withPanels(int count)
{
    QJsonArray views = fixedViews(0, 1);
    views.append(workspace(pagesOf(1, count)));
    return Files{QJsonArray{frameOf(views)}, QJsonArray()};
}

// Windows of one view each.
inline Files withWindows(int count)
{
    QJsonArray frames;
    for (int f = 0; f < count; ++f)
        frames.append(frameOf(fixedViews(f, 1)));
    return Files{frames, QJsonArray()};
}

inline Files withDialogs(int count)
{
    return Files{QJsonArray{frameOf(fixedViews(0, 1))}, dialogs(count)};
}

// An ordinary trader's arrangement.
inline Files normal()
{
    QJsonArray views = fixedViews(0, 6);
    views.append(workspace(pagesOf(3, 6)));
    return Files{QJsonArray{frameOf(views)}, dialogs(2)};
}

// A heavy one, made by hand over months.
inline Files heavy()
{
    QJsonArray frames;
    for (int f = 0; f < 4; ++f) {
        QJsonArray views = fixedViews(f, 10);
        if (f == 0)
            views.append(workspace(pagesOf(20, 20)));
        frames.append(frameOf(views));
    }
    return Files{frames, dialogs(10)};
}

// The limits of the budget, for files made to reach them.
struct Limits
{
    int frames;
    int views;
    int pages;
    int pagePanels;
    int panels;
    int dialogs;
};

// Pages of a workspace reaching the page bound and, with the dialogs, the panel bound: the
// first page full, the others sharing out what the first page and the dialogs leave.
inline QJsonArray pagesAtTheBounds(const Limits &limits, const QString &prefix)
{
    QJsonArray pages;
    pages.append(Bench::customPage(prefix + QStringLiteral("满"), limits.pagePanels));
    const int shared = limits.panels - limits.dialogs - limits.pagePanels;
    const int others = limits.pages - 1;
    for (int k = 1; k <= others; ++k)
        pages.append(Bench::customPage(prefix + QString::number(k), shared / others + (k <= shared % others ? 1 : 0)));
    return pages;
}

// Files at every bound at once: the most windows, each but the first with one view; the first
// with market boards up to the view bound and the workspace of pages at the page and panel
// bounds; the most floating dialogs.
inline Files atEveryBound(const Limits &limits)
{
    QJsonArray frames;
    QJsonArray first;
    first.append(workspace(pagesAtTheBounds(limits, QStringLiteral("页"))));
    for (int v = 0; v < limits.views - limits.frames; ++v)
        first.append(marketBoard(0, v));
    QJsonObject frame = frameOf(first);
    frame.insert("current", 0);
    frames.append(frame);
    for (int f = 1; f < limits.frames; ++f)
        frames.append(frameOf(QJsonArray{marketBoard(f, 0)}));
    return Files{frames, dialogs(limits.dialogs)};
}

// Files far past every bound at once, as a damaged or hostile file may be, made so that the
// start reaches every bound: 20 windows of 300 market-board views each; the first window's
// workspace entry holds a page of 10,000 panels in place of the full page of the pages at the
// bounds and 1,000 pages in all, and two more workspace entries follow it; every other window
// names a workspace of 50 pages as its current view; the dialogs' file lists 2,000.
inline Files pastEveryBound(const Limits &limits)
{
    const auto workspaceOf = [](int pages, int panels, const QString &prefix) {
        QJsonArray list;
        for (int k = 0; k < pages; ++k)
            list.append(Bench::customPage(prefix + QString::number(k), panels));
        return workspace(list);
    };
    QJsonArray pages = pagesAtTheBounds(limits, QStringLiteral("页"));
    pages.insert(0, Bench::customPage(QStringLiteral("万"), 10000));
    pages.removeAt(1);
    while (pages.size() < 1000)
        pages.append(Bench::customPage(QStringLiteral("页%1").arg(pages.size()), 5));
    QJsonArray frames;
    for (int f = 0; f < 20; ++f) {
        QJsonArray views;
        for (int v = 0; v < 300; ++v)
            views.append(marketBoard(f, v));
        if (f == 0) {
            views.insert(0, workspace(pages));
            views.insert(100, workspaceOf(50, 5, QStringLiteral("乙")));
            views.insert(200, workspaceOf(50, 5, QStringLiteral("丙")));
        } else {
            views.insert(0, workspaceOf(50, 5, QStringLiteral("窗%1页").arg(f)));
        }
        QJsonObject frame = frameOf(views);
        frame.insert("current", 0);
        frames.append(frame);
    }
    return Files{frames, dialogs(2000)};
}

// The main windows of the last start go, saving nothing.
inline void closeMainWindows()
{
    CHostContext &context = CHostContext::instance();
    context.schemes().setAutoSaveSchemeFlag(false);
    QList<QWidget *> frames;
    for (IMainWindow *window : context.mainWindows())
        frames.append(window->windowWidget());
    qDeleteAll(frames);
}

// Sees the first paint of the primary window.
class PrimaryWindowPaint : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == CHostContext::instance().primaryWindowWidget())
            painted = true;
        return false;
    }
};

// Opens the main windows as a login does, restoring the user's files, and runs events until
// the primary window first paints; ends the run when it never does.
inline void openMainWindow()
{
    constexpr int maxEventRounds = 1000000;
    PrimaryWindowPaint watch;
    qApp->installEventFilter(&watch);
    CHostGlobal::instance().createMainFrame();
    for (int i = 0; i < maxEventRounds && !watch.painted; ++i)
        QCoreApplication::processEvents();
    qApp->removeEventFilter(&watch);
    if (!watch.painted) {
        std::fprintf(stderr, "the main window never painted\n");
        std::exit(1);
    }
}

} // namespace RestoreFiles
