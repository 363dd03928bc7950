#pragma once
// The user files the start benchmarks restore: arrangements of windows, views, workspace pages
// and floating dialogs from an ordinary one to files far past every bound of the restore
// budget, the other lists a start reads, their writing into the sandbox's user folder, and a
// start run until the event loop is idle after it.

#include "BenchSupport.h"

#include "app/HostGlobal.h"
#include "core/HostContext.h"
#include "core/IMainWindow.h"
#include "core/IdleWorkQueue.h"
#include "core/JsonConvert.h"
#include "core/LayoutBounds.h"
#include "core/MenuStore.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "core/ShortcutKeys.h"
#include "core/ViewTemplateStore.h"
#include "core/WindowShowQueue.h"
#include "frame/MainFrame.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "ToolBox/TimeClockMonitor.h"
#include "views/LayoutImplement.h"
#include "views/LayoutView.h"
#include "views/ViewContainer.h"

#include <Quillon/Quillon.h>
#include <Quillon/SystemConfig.h>
#include <Quillon/UserListBounds.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <unistd.h>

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

// The other lists a start reads from the user folder, one count each; a list of none leaves
// its file out.
struct Lists
{
    // <web> nodes of one view of the user's layout.xml, which the first window shows.
    int webNodes = 0;
    // Pages of the user's templates (custom_view.json).
    int templates = 0;
    // Notices of timenotice.json, the four the framework ships among them.
    int timeNotices = 0;
    // Entries of shortcuts.json (of the shipped identifiers, in turn), price notices
    // (pricenotice.json), stocks of the watch list (optional.json), blocks (blocks.json), names
    // of the common menu (comm_menu.dat).
    int shortcuts = 0;
    int priceNotices = 0;
    int watchList = 0;
    int blocks = 0;
    int commonMenu = 0;
    // The settings lists (time notices to the common menu) made to fill their files just
    // inside the size they are read at (Quillon::UserListBounds::maxFileBytes): a list of its
    // bound of entries padded to it, or of more than fit as many as fit, the most a start parses.
    bool fillReadBound = false;
};

// Each list at its bound, as files at every bound hold it.
namespace ListAtTheBound {
// One description's web views; views enough of it reach the restore's bound too.
constexpr int WebNodes = LayoutBounds::MaxWebViews;
constexpr int Templates = CViewTemplateStore::MaxUserTemplates;
// The notices the monitor watches.
constexpr int TimeNotices = Quillon::UserListBounds::MaxTimeNotices;
constexpr int Shortcuts = Quillon::UserListBounds::MaxShortCuts;
constexpr int PriceNotices = Quillon::UserListBounds::MaxPriceNotices;
constexpr int WatchList = Quillon::UserListBounds::MaxWatchList;
constexpr int Blocks = Quillon::UserListBounds::MaxBlocks;
constexpr int CommonMenu = CMenuStore::MaxCustomMenuItems;
static_assert(TimeNotices == CRestoreBudget::MaxNotices, "the monitor watches every notice read");
} // namespace ListAtTheBound

// Each list far past its bound: the sizes of the files that showed what an unbounded list
// costs. Only lists that have a bound are made that large.
namespace ListFarPast {
constexpr int WebNodes = 999;
constexpr int Templates = 10000;
constexpr int TimeNotices = 100000;
constexpr int SettingsEntries = 300000;
} // namespace ListFarPast

// The framework's lists at their bound of entries, their files just inside the size read.
inline Lists listsAtTheBounds()
{
    using namespace ListAtTheBound;
    return Lists{WebNodes, Templates, TimeNotices, Shortcuts, PriceNotices, WatchList, Blocks, CommonMenu, true};
}

// Each list far past its bound; the framework's files as large as they are still read (just
// inside their size bound), parsed whole, unless pastReadBound: then as large as the files that
// showed what an unbounded list costs (26 MB of shortcuts, 60 MB of price notices), which are
// not read at all.
inline Lists listsFarPast(bool pastReadBound = false)
{
    const Lists bound = listsAtTheBounds();
    const auto past = [](int atTheBound, int farPast) { return atTheBound > 0 ? farPast : 0; };
    using namespace ListFarPast;
    return Lists{past(bound.webNodes, WebNodes),
                 past(bound.templates, Templates),
                 past(bound.timeNotices, TimeNotices),
                 past(bound.shortcuts, SettingsEntries),
                 past(bound.priceNotices, SettingsEntries),
                 past(bound.watchList, SettingsEntries),
                 past(bound.blocks, SettingsEntries),
                 past(bound.commonMenu, SettingsEntries),
                 !pastReadBound};
}

// The view of the user's layout.xml that holds the web nodes: an id the shipped layouts
// leave free.
constexpr int WebViewType = 90;

// One view of it: each index its own command, so that the restore makes a view of each (a
// command already shown is shown again, not built twice).
inline QJsonObject webView(int index)
{
    Quillon::ViewCommand cmd{};
    cmd.type = WebViewType;
    cmd.param1 = index;
    return QJsonObject{{"class", "CLayoutView"}, {"cmd", viewCommandToJson(cmd)}};
}

// Views of the web nodes that fill the restore's web views, each at the description's bound.
constexpr int WebViewsAtTheBound =
    (CRestoreBudget::MaxWebViews + LayoutBounds::MaxWebViews - 1) / LayoutBounds::MaxWebViews;

// What "scheme.json" (one scheme of these windows, current), "toolboxLayoutDlg.json" and the
// lists hold.
struct Files
{
    QJsonArray frames;
    QJsonArray dialogs;
    Lists lists;
};

inline QByteArray schemeText(const Files &files)
{
    const QString name = QStringLiteral("bench");
    const QJsonObject scheme{{"name", name}, {"frames", files.frames}};
    return QJsonDocument(QJsonObject{{"names", QJsonArray{name}}, {"current", name}, {name, scheme}}).toJson();
}

// Written through to the disk before the start that reads it: a user's files lie there
// already, and the kernel writing back the benchmark's own tens of megabytes would otherwise
// share the machine with the start it measures.
inline void writeAll(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush()
        || ::fsync(file.handle()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
}

// The file of a list: written when it holds any, removed when it holds none.
inline void writeList(const Bench::Sandbox &sandbox, const char *name, int count, const QByteArray &text)
{
    const QString path = sandbox.userFile(QLatin1String(name));
    if (count > 0)
        writeAll(path, text);
    else
        QFile::remove(path);
}

inline QByteArray listDocument(const char *member, const QJsonArray &items)
{
    return QJsonDocument(QJsonObject{{QLatin1String(member), items}}).toJson();
}

// A framework list of count entries made by entry(i), as the program writes it; with
// readBound, its file just inside the size that list is read at: entries of its bound (or
// fewer) padded by a text member the readers pass over, of more only as many as fit, and
// blanks at the end up to the size itself.
inline QByteArray frameworkList(const char *member, int count, int bound, qint64 entryBytes, bool readBound,
                                const std::function<QJsonObject(int)> &entry)
{
    const auto document = [&](int entries, int padding) {
        QJsonArray items;
        for (int i = 0; i < entries; ++i) {
            QJsonObject o = entry(i);
            if (padding > 0)
                o.insert(QStringLiteral("memo"), QString(padding, QLatin1Char('.')));
            items.append(o);
        }
        return listDocument(member, items);
    };
    if (!readBound || count <= 0)
        return document(count, 0);
    const qint64 maxBytes = Quillon::UserListBounds::maxFileBytes(bound, entryBytes);
    QByteArray text;
    if (count <= bound) {
        // What the member itself takes in each entry, then the padding that fills its share.
        const QByteArray bare = document(count, 0);
        const QByteArray once = document(count, 1);
        const qint64 memo = (once.size() - bare.size()) / count - 1;
        int padding = int((maxBytes - bare.size()) / count - memo);
        text = padding > 0 ? document(count, padding) : bare;
        while (text.size() > maxBytes && padding > 0)
            text = document(count, --padding);
    } else {
        const QByteArray sample = document(bound, 0);
        int fit = int(qMin<qint64>(count, maxBytes * bound / qMax(1, sample.size())));
        text = document(fit, 0);
        while (text.size() > maxBytes && fit > 0) {
            fit -= qMax(1, fit / 100);
            text = document(fit, 0);
        }
    }
    if (text.size() < maxBytes)
        text += QByteArray(int(maxBytes - text.size()), ' ');
    return text;
}

inline QByteArray layoutXmlOfWebNodes(int count)
{
    QByteArray text = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n    <View id=\"")
                      + QByteArray::number(WebViewType)
                      + QByteArrayLiteral("\" name=\"资讯\" type=\"0\" margin=\"0\" space=\"0\">\n");
    for (int i = 0; i < count; ++i)
        text += QByteArrayLiteral("        <web object=\"web") + QByteArray::number(i)
                + QByteArrayLiteral("\" title=\"资讯中心\" policy=\"Expanding,Expanding\"/>\n");
    return text + QByteArrayLiteral("    </View>\n</config>\n");
}

inline QByteArray templatesOf(int count)
{
    QJsonArray pages;
    for (int i = 0; i < count; ++i)
        pages.append(Bench::customPage(QStringLiteral("模板%1").arg(i), 1));
    return QJsonDocument(pages).toJson();
}

namespace Bounds = Quillon::UserListBounds;

inline QByteArray timeNoticesOf(int count, bool readBound)
{
    return frameworkList("notices", count, Bounds::MaxTimeNotices, Bounds::TimeNoticeBytes, readBound, [](int i) {
        return QJsonObject{{"type", 1 + i},
                           {"content", QStringLiteral("提醒%1").arg(i)},
                           {"time", QTime(9, 0).addSecs(i % 28800).toString(QStringLiteral("hh:mm:ss"))},
                           {"enabled", true}};
    });
}

// The identifiers of the shipped shortcuts, the only ones a user's file changes.
inline QList<int> shippedShortcutIds()
{
    static const QList<int> ids = [] {
        QFile file(Quillon::CSystemConfig().systemConfigPath().absoluteFilePath(QStringLiteral("shortcuts.json")));
        QList<int> read;
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonArray shipped = QJsonDocument::fromJson(file.readAll()).object().value("shortcuts").toArray();
            for (const QJsonValue &entry : shipped)
                read << entry.toObject().value("id").toInt();
        }
        if (read.isEmpty()) {
            std::fprintf(stderr, "cannot read the shipped shortcuts\n");
            std::exit(2);
        }
        return read;
    }();
    return ids;
}

// Entries of the shipped identifiers in turn, each changing its key.
inline QByteArray shortcutsOf(int count, bool readBound)
{
    const QList<int> ids = shippedShortcutIds();
    return frameworkList("shortcuts", count, Bounds::MaxShortCuts, Bounds::ShortCutBytes, readBound, [&ids](int i) {
        return QJsonObject{{"id", ids.at(i % ids.size())},
                           {"key", QStringLiteral("Ctrl+Alt+Shift+F%1").arg(1 + i % 12)},
                           {"description", QStringLiteral("快捷键%1").arg(i)},
                           {"param", ""}};
    });
}

inline QByteArray priceNoticesOf(int count, bool readBound)
{
    return frameworkList("notices", count, Bounds::MaxPriceNotices, Bounds::PriceNoticeBytes, readBound, [](int i) {
        return QJsonObject{{"uID", QStringLiteral("n%1").arg(i)},
                           {"setcode", 1},
                           {"code", "600000"},
                           {"name", QStringLiteral("浦发银行")},
                           {"key", 0},
                           {"condition", 0},
                           {"price", 7.5 + i % 100 / 100.0},
                           {"decimals", 2},
                           {"active", true},
                           {"fired", false},
                           {"noticed", false},
                           {"fireTime", "0"}};
    });
}

inline QByteArray watchListOf(int count, bool readBound)
{
    return frameworkList("stocks", count, Bounds::MaxWatchList, Bounds::WatchListBytes, readBound, [](int) {
        return QJsonObject{{"setcode", 1}, {"code", "600000"}};
    });
}

inline QByteArray blocksOf(int count, bool readBound)
{
    return frameworkList("blocks", count, Bounds::MaxBlocks, Bounds::BlockBytes, readBound, [](int i) {
        return QJsonObject{{"block", i}, {"name", QStringLiteral("板块%1").arg(i)}};
    });
}

// The names of the shipped menu, again and again.
// With readBound, the file just inside the size it is read at: names of its bound (or fewer)
// followed by separators, which stand for no name, or of more only as many as fit.
inline QByteArray commonMenuOf(int count, bool readBound)
{
    const QStringList shipped = CHostContext::instance().menus().defaultMenuItems();
    const qint64 maxBytes =
        readBound ? Bounds::maxFileBytes(CMenuStore::MaxCustomMenuItems, CMenuStore::MaxCustomMenuItemBytes) : 0;
    QByteArray text;
    for (int i = 0; i < count && !shipped.isEmpty(); ++i) {
        const QByteArray name =
            (i > 0 ? QByteArrayLiteral(";") : QByteArray()) + shipped.at(i % shipped.size()).toUtf8();
        if (maxBytes > 0 && text.size() + name.size() > maxBytes)
            break;
        text += name;
    }
    if (maxBytes > 0 && text.size() < maxBytes)
        text += QByteArray(int(maxBytes - text.size()), ';');
    return text;
}

// The files into the sandbox's user folder.
inline void write(const Bench::Sandbox &sandbox, const Files &files)
{
    writeAll(sandbox.userFile(QStringLiteral("scheme.json")), schemeText(files));
    writeAll(sandbox.userFile(QStringLiteral("toolboxLayoutDlg.json")), QJsonDocument(files.dialogs).toJson());
    const Lists &lists = files.lists;
    writeList(sandbox, "layout.xml", lists.webNodes, layoutXmlOfWebNodes(lists.webNodes));
    writeList(sandbox, "custom_view.json", lists.templates, templatesOf(lists.templates));
    const bool fill = lists.fillReadBound;
    writeList(sandbox, "timenotice.json", lists.timeNotices, timeNoticesOf(lists.timeNotices, fill));
    writeList(sandbox, "shortcuts.json", lists.shortcuts, shortcutsOf(lists.shortcuts, fill));
    writeList(sandbox, "pricenotice.json", lists.priceNotices, priceNoticesOf(lists.priceNotices, fill));
    writeList(sandbox, "optional.json", lists.watchList, watchListOf(lists.watchList, fill));
    writeList(sandbox, "blocks.json", lists.blocks, blocksOf(lists.blocks, fill));
    writeList(sandbox, "comm_menu.dat", lists.commonMenu, commonMenuOf(lists.commonMenu, fill));
    // The texts made for the files far past every bound (a hundred megabytes) are freed, but
    // the allocator keeps that memory and hands it back to the system at whatever free comes
    // next: in the start measured, which a program's start never pays for.
    ::malloc_trim(0);
}

// The host started as main starts it once the application exists: the quote service's
// stand-in, the start-up, and no prompts (no box may wait for an answer in a benchmark).
// False, said on stderr, when the stand-in did not start.
inline bool startHost()
{
    if (!Quillon::CQuillonConnection::Instance().Initialize(nullptr)) {
        std::fprintf(stderr, "the quote service's stand-in did not start\n");
        return false;
    }
    CHostGlobal::instance().startup();
    CHostContext::instance().setPrompts(nullptr);
    return true;
}

// What the program reads before its login dialog, read again from the files written: the
// framework's lists (read on first use), the documents, the time notices and the shortcuts.
// The lists no login needs are read when a start is idle, or by their first use.
inline void readBeforeLogin()
{
    Quillon::CSystemConfig::reload();
    CHostContext &context = CHostContext::instance();
    context.templates().clear();
    context.menus().clear();
    if (!CHostGlobal::instance().loadConfigDocuments()) {
        std::fprintf(stderr, "cannot read the configuration documents\n");
        std::exit(1);
    }
    TimeClockMonitor::instance().start();
    context.shortcutKeys().prepare();
}

// One window of one view: what every per-item start is measured against.
inline Files minimal()
{
    return Files{QJsonArray{frameOf(fixedViews(0, 1))}, QJsonArray(), Lists()};
}

inline Files withViews(int count)
{
    return Files{QJsonArray{frameOf(fixedViews(0, 1 + count))}, QJsonArray(), Lists()};
}

inline Files withMarketBoards(int count)
{
    QJsonArray views = fixedViews(0, 1);
    for (int v = 0; v < count; ++v)
        views.append(marketBoard(0, v));
    return Files{QJsonArray{frameOf(views)}, QJsonArray(), Lists()};
}

inline Files withEmptyPages(int count)
{
    QJsonArray pages;
    for (int k = 0; k < count; ++k)
        pages.append(emptyPage(k));
    QJsonArray views = fixedViews(0, 1);
    views.append(workspace(pages));
    return Files{QJsonArray{frameOf(views)}, QJsonArray(), Lists()};
}

// The panels on the page in front, shown and painted.
inline Files withPanels(int count)
{
    QJsonArray views = fixedViews(0, 1);
    views.append(workspace(pagesOf(1, count)));
    return Files{QJsonArray{frameOf(views)}, QJsonArray(), Lists()};
}

// Windows of one view each.
inline Files withWindows(int count)
{
    QJsonArray frames;
    for (int f = 0; f < count; ++f)
        frames.append(frameOf(fixedViews(f, 1)));
    return Files{frames, QJsonArray(), Lists()};
}

// The one window showing a view of a description's web views in front.
inline Files withWebViews()
{
    Lists lists;
    lists.webNodes = LayoutBounds::MaxWebViews;
    QJsonArray views = fixedViews(0, 1);
    views.append(webView(0));
    return Files{QJsonArray{frameOf(views)}, QJsonArray(), lists};
}

inline Files withDialogs(int count)
{
    return Files{QJsonArray{frameOf(fixedViews(0, 1))}, dialogs(count), Lists()};
}

// An ordinary trader's arrangement.
inline Files normal()
{
    QJsonArray views = fixedViews(0, 6);
    views.append(workspace(pagesOf(3, 6)));
    return Files{QJsonArray{frameOf(views)}, dialogs(2), Lists()};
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
    return Files{frames, dialogs(10), Lists()};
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
    int nodes;
};

inline Limits budgetLimits()
{
    return Limits{CRestoreBudget::MaxFrames,     CRestoreBudget::MaxViews,  CRestoreBudget::MaxPages,
                  CRestoreBudget::MaxPagePanels, CRestoreBudget::MaxPanels, CRestoreBudget::MaxDialogs,
                  CRestoreBudget::MaxNodes};
}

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

// A panel's content of that many switched pages.
inline QJsonObject stackOf(int pages)
{
    QJsonArray stack;
    for (int k = 0; k < pages; ++k)
        stack.append(Bench::quoteElement(k % 2 ? 8 : 7, QStringLiteral("页%1").arg(k)));
    return QJsonObject{{"PanelType", "Layout"}, {"layout", "stacked"}, {"current", 0}, {"items", stack}};
}

// Adds that many layout nodes to the pages, shared out over the switched pages of their
// panels (the panels of two stacked pages): each node more is one more stacked page.
inline void addNodes(QJsonArray &pages, int nodes)
{
    const auto isStacked = [](const QJsonObject &content) {
        return content.value("PanelType").toString() == QLatin1String("Layout")
               && content.value("layout").toString() == QLatin1String("stacked");
    };
    int stacked = 0;
    for (const QJsonValue &page : qAsConst(pages)) {
        for (const QJsonValue &item : page.toObject().value("items").toArray())
            stacked += isStacked(item.toObject().value("content").toObject()) ? 1 : 0;
    }
    if (nodes <= 0 || stacked == 0)
        return;
    int index = 0;
    for (int p = 0; p < pages.size(); ++p) {
        QJsonObject page = pages.at(p).toObject();
        QJsonArray items = page.value("items").toArray();
        for (int i = 0; i < items.size(); ++i) {
            QJsonObject item = items.at(i).toObject();
            QJsonObject content = item.value("content").toObject();
            if (!isStacked(content))
                continue;
            const int more = nodes / stacked + (index < nodes % stacked ? 1 : 0);
            ++index;
            QJsonArray stack = content.value("items").toArray();
            for (int k = 0; k < more; ++k)
                stack.append(Bench::quoteElement(k % 2 ? 8 : 7, QStringLiteral("页%1").arg(stack.size())));
            content.insert("items", stack);
            item.insert("content", content);
            items.replace(i, item);
        }
        page.insert("items", items);
        pages.replace(p, page);
    }
}

// Files at every bound at once, with that many layout nodes more on the pages: the most
// windows, each but the first with one view; the first with market boards up to the view
// bound and the workspace of pages at the page and panel bounds; the most floating dialogs;
// the lists as given. When the lists hold web nodes, the next windows show views of them,
// each a view of its own, up to the restore's web views: shown at the start, built in it.
inline Files atEveryBound(const Limits &limits, const Lists &lists, int moreNodes)
{
    QJsonArray frames;
    QJsonArray first;
    QJsonArray pages = pagesAtTheBounds(limits, QStringLiteral("页"));
    addNodes(pages, moreNodes);
    first.append(workspace(pages));
    for (int v = 0; v < limits.views - limits.frames; ++v)
        first.append(marketBoard(0, v));
    QJsonObject frame = frameOf(first);
    frame.insert("current", 0);
    frames.append(frame);
    const int webViews = lists.webNodes > 0 ? WebViewsAtTheBound : 0;
    static_assert(WebViewsAtTheBound < CRestoreBudget::MaxFrames, "a window for each view of web nodes");
    for (int f = 1; f < limits.frames; ++f)
        frames.append(frameOf(QJsonArray{f <= webViews ? webView(f) : marketBoard(f, 0)}));
    return Files{frames, dialogs(limits.dialogs), lists};
}

// Files far past every bound at once, as a damaged or hostile file may be, made so that the
// start reaches every bound: 20 windows of 300 market-board views each; the first window's
// workspace entry holds a page of 10,000 panels in place of the full page of the pages at the
// bounds and 1,000 pages in all, and two more workspace entries follow it; every other window
// names a workspace of 50 pages as its current view; the dialogs' file lists 2,000, the first
// of them holding twice the node bound; the lists as given. When the lists hold web nodes
// (far past a description's bound), the next windows show views of them in front of their
// workspaces, one view more than the restore's web views take.
inline Files pastEveryBound(const Limits &limits, const Lists &lists)
{
    constexpr int nodeBounds = 2;
    QJsonArray floating = dialogs(2000);
    // The dialogs come last in a start: theirs are the nodes past the bound, not the pages'.
    for (int i = 0; i < limits.dialogs; ++i) {
        QJsonObject entry = floating.at(i).toObject();
        entry.insert("content", stackOf(nodeBounds * limits.nodes / limits.dialogs));
        floating.replace(i, entry);
    }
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
            if (lists.webNodes > 0 && f <= WebViewsAtTheBound + 1)
                views.insert(0, webView(f));
        }
        QJsonObject frame = frameOf(views);
        frame.insert("current", 0);
        frames.append(frame);
    }
    return Files{frames, floating, lists};
}

// The main windows of the last start go, saving nothing; so do the dialogs and whatever
// their going leaves for later.
inline void closeMainWindows()
{
    CHostContext &context = CHostContext::instance();
    context.schemes().setAutoSaveSchemeFlag(false);
    QList<QWidget *> frames;
    for (IMainWindow *window : context.mainWindows())
        frames.append(window->windowWidget());
    qDeleteAll(frames);
}

// Counts the warnings that tell of what a restore left out, and passes every message on.
class DroppedWarnings
{
public:
    DroppedWarnings()
    {
        s_count = 0;
        s_previous = qInstallMessageHandler(&DroppedWarnings::handle);
    }
    ~DroppedWarnings() { qInstallMessageHandler(s_previous); }
    DroppedWarnings(const DroppedWarnings &) = delete;
    DroppedWarnings &operator=(const DroppedWarnings &) = delete;

    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg
            && (text.contains(QLatin1String("only part of it loaded")) || text.contains(QLatin1String("not built"))))
            ++s_count;
        if (s_previous)
            s_previous(type, context, text);
    }

    static inline int s_count = 0;
    static inline QtMessageHandler s_previous = nullptr;
};

// What the windows of a start hold: windows, views, web views of layouts (each a place its
// view builds the web view into when shown), and of the first window, where the files put
// them, the workspace's pages and their panels and the floating dialogs (the other windows'
// workspaces show a blank page each).
struct Restored
{
    int frames = 0;
    int views = 0;
    int pages = 0;
    int panels = 0;
    int dialogs = 0;
    int webViews = 0;

    // Each bound reached exactly by what was built.
    bool atEveryBound(const Limits &limits) const
    {
        return frames == limits.frames && views == limits.views && pages == limits.pages
               && panels == limits.panels - limits.dialogs && dialogs == limits.dialogs
               && webViews == CRestoreBudget::MaxWebViews;
    }
    void print(const char *label) const
    {
        std::printf("    %s: restored %d windows, %d views, %d pages, %d panels on pages, %d dialogs, %d web views\n",
                    label, frames, views, pages, panels, dialogs, webViews);
    }
};

inline Restored restoredNow()
{
    CHostContext &context = CHostContext::instance();
    Restored r;
    const QList<IMainWindow *> windows = context.mainWindows();
    r.frames = int(windows.size());
    for (IMainWindow *window : windows) {
        const QList<QWidget *> views = window->viewPages();
        r.views += int(views.size());
        for (QWidget *view : views) {
            if (auto *layoutView = qobject_cast<CLayoutView *>(view))
                r.webViews += int(layoutView->layoutImplement()->webViewHolders().size());
        }
    }
    auto *primary = dynamic_cast<CMainFrame *>(context.primaryWindow());
    if (!primary)
        return r;
    r.dialogs = int(primary->viewContainer()->toolBoxDialogs().size());
    if (CLayoutEditView *workspace = primary->viewContainer()->customView()) {
        r.pages = workspace->pageCount();
        for (int k = 0; k < workspace->pageCount(); ++k)
            r.panels += workspace->page(k)->arrangement().panels;
    }
    return r;
}

// What a start of those files leaves of the budget, what it built, and the warnings of what
// it dropped: the start runs inside a restore of the benchmark's own, which the start's
// joins, read before it closes.
struct BudgetLeft
{
    int frames = 0;
    int views = 0;
    int pages = 0;
    int panels = 0;
    int dialogs = 0;
    int nodes = 0;
    int webViews = 0;
    int droppedWarnings = 0;
    Restored restored;

    bool everyBoundReached(const Limits &limits) const
    {
        return frames + views + pages + panels + dialogs + nodes + webViews == 0 && restored.atEveryBound(limits);
    }
    void print(const char *label) const
    {
        std::printf("    %s: left of the budget %d windows, %d views, %d pages, %d panels, %d dialogs, %d nodes, %d "
                    "web views; %d warnings of items dropped\n",
                    label, frames, views, pages, panels, dialogs, nodes, webViews, droppedWarnings);
        restored.print(label);
    }
};

inline BudgetLeft budgetLeftBy(const Bench::Sandbox &sandbox, const Files &files)
{
    using Kind = CRestoreBudget::Kind;
    write(sandbox, files);
    readBeforeLogin();
    CHostContext &context = CHostContext::instance();
    context.schemes().clear();
    BudgetLeft left;
    {
        const DroppedWarnings warnings;
        {
            CRestoreBudget &budget = context.restoreBudget();
            const CRestoreBudget::Scope bench(budget, CRestoreBudget::Source::Restore, QStringLiteral("the benchmark"));
            CHostGlobal::instance().createMainFrame();
            left.frames = budget.remaining(Kind::Frame);
            left.views = budget.remaining(Kind::View);
            left.pages = budget.remaining(Kind::Page);
            left.panels = budget.remaining(Kind::Panel);
            left.dialogs = budget.remaining(Kind::Dialog);
            left.nodes = budget.remaining(Kind::Node);
            left.webViews = budget.remaining(Kind::WebView);
        }
        left.droppedWarnings = warnings.count();
    }
    left.restored = restoredNow();
    closeMainWindows();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return left;
}

// Files at every bound at once, the node bound included: a start of the files as the other
// bounds make them tells how many nodes they leave, which the pages then add. Ends the run
// when the files do not reach every bound, or lose anything.
inline Files atEveryBound(const Bench::Sandbox &sandbox, const Limits &limits, const Lists &lists)
{
    const BudgetLeft before = budgetLeftBy(sandbox, atEveryBound(limits, lists, 0));
    const Files files = atEveryBound(limits, lists, before.nodes);
    const BudgetLeft after = budgetLeftBy(sandbox, files);
    if (!after.everyBoundReached(limits) || after.droppedWarnings > 0) {
        before.print("files at every bound but the nodes'");
        after.print("files at every bound");
        std::fprintf(stderr, "the files at every bound do not reach every bound exactly\n");
        std::exit(1);
    }
    return files;
}

// Files far past every bound at once; ends the run when they do not reach every bound.
inline Files pastEveryBound(const Bench::Sandbox &sandbox, const Limits &limits, const Lists &lists)
{
    const Files files = pastEveryBound(limits, lists);
    const BudgetLeft left = budgetLeftBy(sandbox, files);
    if (!left.everyBoundReached(limits) || left.droppedWarnings == 0) {
        left.print("files far past every bound");
        std::fprintf(stderr, "the files far past every bound do not reach every bound\n");
        std::exit(1);
    }
    return files;
}

// Sees the paints of the top-level windows: a window has painted once any widget of it has.
class WindowPaints : public QObject
{
public:
    bool painted(QWidget *window) const { return m_painted.contains(window); }
    bool primaryPainted() const { return m_primary; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            m_painted.insert(window);
            m_primary = m_primary || window == CHostContext::instance().primaryWindowWidget();
        }
        return false;
    }

private:
    QSet<QWidget *> m_painted;
    bool m_primary = false;
};

// When the start's windows showed and the loop went idle, and when the web views the start
// left for the idle loop were built and it went idle again, on the clock given.
struct StartTimes
{
    qint64 primaryPainted = 0;
    qint64 idle = 0;
    qint64 webViewsBuilt = 0;
};

// Opens the main windows as a login does, restoring the user's files, and runs the event loop
// until it is idle after the start: every window and dialog the start queued has shown, every
// shown top-level window has painted, and the loop, about to wait, finds nothing to do. Then
// on until the web views of the views shown, which wait for that (CIdleWorkQueue), are built
// and the loop is idle again. Ends the run when that does not come within a minute.
inline StartTimes openMainWindow(const QElapsedTimer &clock)
{
    constexpr int maxWaitMs = 60000;
    StartTimes times;
    WindowPaints paints;
    qApp->installEventFilter(&paints);
    QEventLoop loop;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const CWindowShowQueue &queue = CHostContext::instance().windowShowQueue();
    const CIdleWorkQueue &idleWork = CHostContext::instance().idleWorkQueue();
    // The windows shown when the queue has emptied, taken once: looking through every widget
    // at each turn would cost the loop more than the start it measures.
    QList<QPointer<QWidget>> shown;
    bool drained = false;
    const auto idle = [&] {
        if (!paints.primaryPainted() || queue.pending() > 0)
            return false;
        if (!drained) {
            drained = true;
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows) {
                if (window->isVisible() && !window->isMinimized())
                    shown.append(window);
            }
        }
        for (const QPointer<QWidget> &window : qAsConst(shown)) {
            if (window && window->isVisible() && !paints.painted(window))
                return false;
        }
        return !dispatcher->hasPendingEvents();
    };
    // Connected before the start queues any work for the idle loop: told of each idle moment
    // before that work is.
    const QMetaObject::Connection watch =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (!times.primaryPainted && paints.primaryPainted())
                times.primaryPainted = clock.nsecsElapsed();
            if (!idle())
                return;
            if (!times.idle)
                times.idle = clock.nsecsElapsed();
            if (idleWork.pending() == 0) {
                times.webViewsBuilt = clock.nsecsElapsed();
                loop.quit();
            }
        });
    QTimer::singleShot(maxWaitMs, &loop, [&] { loop.exit(1); });
    CHostGlobal::instance().createMainFrame();
    const int result = loop.exec();
    QObject::disconnect(watch);
    qApp->removeEventFilter(&paints);
    if (result != 0) {
        std::fprintf(stderr, "the start never became idle (primary window %s, %d windows still to show)\n",
                     paints.primaryPainted() ? "painted" : "never painted", queue.pending());
        std::exit(1);
    }
    return times;
}

} // namespace RestoreFiles
