// A start restores at most the restore budget of what the user's files describe, however
// the lists in them nest: windows, views over all windows, one workspace per window however
// many entries name it, pages over every workspace and window, panels per page and over all
// pages, floating dialogs. A table of files at each bound and one past it: the start
// completes with the files trimmed to the bound, one warning names the file and what was
// dropped, nothing is written, and the first save keeps the user's file aside before it
// writes the trimmed arrangement (a file at the bound is only replaced). The windows and the
// floating dialogs of a start show one per turn of the event loop, after the primary window;
// a window shown so paints its panels once, and what a window promises to paint whole (a
// widget marked opaque) it fills whole, in every skin.

#include "FrameFixture.h"

#include "core/JsonConvert.h"
#include "core/LayoutBounds.h"
#include "core/LayoutDocuments.h"
#include "core/RestoreBudget.h"
#include "core/ViewTemplateStore.h"
#include "frame/SchemeMenu.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "pages/PageTemplateActions.h"
#include "panels/PanelEditor.h"
#include "support/SavedScheme.h"
#include "support/SilentPrompts.h"
#include "support/UserLayout.h"
#include "views/LayoutView.h"
#include "views/ViewContainer.h"
#include "views/WebViewHolder.h"
#include "web/WebEngineWidget.h"
#include "widgets/PaintRecorder.h"
#include "widgets/PolishWhenShown.h"

#include <Quillon/QuillonWidget.h>
#include <SaveFile.h>
#include <Skin.h>

#include <QAbstractEventDispatcher>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTabBar>

#include <algorithm>

using Budget = CRestoreBudget;
using FrameFixture::idleStepsDone;
using FrameFixture::showPrimaryFrame;
using TestConfig::readFile;
using TestConfig::writeFile;
using TestSupport::UserLayout;

namespace {

// Views 5 and 18 make a view of their own for every command.
QJsonObject fixedView(int window, int index)
{
    Quillon::ViewCommand cmd{};
    cmd.type = index % 2 == 0 ? 5 : 18;
    cmd.param1 = window * 10000 + index;
    return QJsonObject{{"class", "CLayoutView"}, {"cmd", viewCommandToJson(cmd)}};
}

QJsonArray fixedViews(int window, int count)
{
    QJsonArray views;
    for (int i = 0; i < count; ++i)
        views.append(fixedView(window, i));
    return views;
}

QJsonObject panel(int index)
{
    return QJsonObject{{"viewtype", 101},
                       {"x", 10 + index % 10 * 20},
                       {"y", 10 + index / 10 % 10 * 20},
                       {"iniw", 200},
                       {"inih", 100},
                       {"content", QJsonObject{{"PanelType", "Quote"}, {"type", 7}, {"style", 2}, {"title", "分时"}}}};
}

QJsonObject page(const QString &label, int panels)
{
    QJsonArray items;
    for (int i = 0; i < panels; ++i)
        items.append(panel(i));
    return QJsonObject{{"label", label}, {"text", label}, {"items", items}};
}

// A workspace entry of that many pages of that many panels.
QJsonObject workspace(int pages, int panels, const QString &prefix = QStringLiteral("页"))
{
    QJsonArray list;
    for (int k = 0; k < pages; ++k)
        list.append(page(prefix + QString::number(k), panels));
    return QJsonObject{{"class", "CLayoutEditView"}, {"panels", list}, {"current", 0}};
}

QJsonObject frameOf(const QJsonArray &views, int current = 0)
{
    return QJsonObject{
        {"views", views}, {"screen", 0}, {"current", current}, {"menus", QJsonObject{{"main_title_select", 0}}}};
}

QJsonArray windowsOfOneView(int count)
{
    QJsonArray frames;
    for (int i = 0; i < count; ++i)
        frames.append(frameOf(fixedViews(i, 1)));
    return frames;
}

// One window: a fixed view in front of the workspace of those pages.
QJsonArray windowWithPages(const QJsonObject &pages)
{
    QJsonArray views = fixedViews(0, 1);
    views.append(pages);
    return QJsonArray{frameOf(views)};
}

QJsonArray windowsWithPanels(int pages, int panelsEach, int lastPagePanels)
{
    QJsonObject pagesEntry = workspace(pages, panelsEach);
    if (lastPagePanels > 0) {
        QJsonArray list = pagesEntry.value("panels").toArray();
        list.append(page(QStringLiteral("末页"), lastPagePanels));
        pagesEntry.insert("panels", list);
    }
    return windowWithPages(pagesEntry);
}

QJsonObject dialog(int index)
{
    QJsonObject entry = panel(index);
    entry.insert("class", "CToolBoxLayoutDlg");
    entry.insert("label", "分时走势");
    entry.insert("geometry", QStringLiteral("%1,%1,300,200").arg(20 + index % 30 * 10));
    entry.insert("setcode", 1);
    entry.insert("code", "600000");
    return entry;
}

QJsonArray dialogs(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(dialog(i));
    return list;
}

// A view of that type with that command parameter.
QJsonObject viewOf(int type, int param1)
{
    Quillon::ViewCommand cmd{};
    cmd.type = type;
    cmd.param1 = param1;
    return QJsonObject{{"class", "CLayoutView"}, {"cmd", viewCommandToJson(cmd)}};
}

// A View element of the user's layout.xml holding count copies of node.
QByteArray layoutView(int id, const QByteArray &node, int count)
{
    QByteArray view = "<View id=\"" + QByteArray::number(id) + "\" type=\"0\" margin=\"0\" space=\"0\">";
    for (int i = 0; i < count; ++i)
        view += node;
    return view + "</View>";
}

QByteArray layoutFile(const QByteArray &views)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><config>" + views + "</config>";
}

const QByteArray kWebNode = "<web/>";
const QByteArray kPanelNode = "<panel type=\"7\" style=\"2\"/>";

// A View element of the user's layout.xml of that name holding that many web nodes. Its
// layout is a stack showing a panel: a web view is built once its place shows, and this test
// has no web engine.
QByteArray namedView(int id, const QByteArray &name, int webNodes)
{
    return "<View id=\"" + QByteArray::number(id) + "\" name=\"" + name + "\" type=\"3\" margin=\"0\" space=\"0\">"
           + kPanelNode + kWebNode.repeated(webNodes) + "</View>";
}

// Views of these names, the titles they show: web views at a description's bound, one web
// view, one past a description's bound, none, and four more of one web view each.
enum NamedView { AtItsBound = 600, OneWeb, PastItsBound, NoWeb, FirstOfOne };
constexpr int OfOneWeb = 4;

QByteArray namedViewsLayout()
{
    QByteArray views = namedView(AtItsBound, "四页资讯", LayoutBounds::MaxWebViews) + namedView(OneWeb, "公告", 1)
                       + namedView(PastItsBound, "五页研报", LayoutBounds::MaxWebViews + 1)
                       + namedView(NoWeb, "行情", 0);
    const char *names[OfOneWeb] = {"甲", "乙", "丙", "丁"};
    for (int i = 0; i < OfOneWeb; ++i)
        views += namedView(FirstOfOne + i, names[i], 1);
    return layoutFile(views);
}

// The web views and panels the fixed views of every window hold.
int builtOf(const char *className)
{
    int count = 0;
    for (CMainFrame *frame : FrameFixture::frames()) {
        const QList<QWidget *> pages = frame->viewPages();
        for (QWidget *page : pages) {
            if (!qobject_cast<CLayoutView *>(page))
                continue;
            const QList<QWidget *> widgets = page->findChildren<QWidget *>();
            count += int(std::count_if(widgets.begin(), widgets.end(),
                                       [className](QWidget *w) { return w->inherits(className); }));
        }
    }
    return count;
}

// No copy of a user file kept aside in folder.
QStringList keptCopies(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.full*"), QStringLiteral("*.bad*")}, QDir::Files);
}

// A warning that is this text, whole.
QRegularExpression whole(const QString &text)
{
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(text) + QStringLiteral("$"));
}

// What the windows show after the start.
struct Restored
{
    int windows = 0;
    int views = 0;
    int workspaces = 0;
    int pages = 0;
    int panels = 0;
    int dialogs = 0;
    QString firstPage;
};

Restored restored()
{
    Restored r;
    const QList<CMainFrame *> frames = FrameFixture::frames();
    r.windows = frames.size();
    for (CMainFrame *frame : frames) {
        r.views += frame->viewPages().size();
        r.dialogs += frame->viewContainer()->toolBoxDialogs().size();
        CLayoutEditView *workspace = frame->viewContainer()->customView();
        if (!workspace)
            continue;
        ++r.workspaces;
        r.pages += workspace->pageCount();
        for (int k = 0; k < workspace->pageCount(); ++k)
            r.panels += workspace->page(k)->arrangement().panels;
        if (r.firstPage.isEmpty() && workspace->pageCount() > 0)
            r.firstPage = workspace->page(0)->label();
    }
    return r;
}

// Watches the shows of main windows and floating dialogs: at each it notes how many of the
// events it posted at the earlier shows have been handled, then posts one more.
class ShowTurns : public QObject
{
public:
    QList<QWidget *> shown;
    QList<int> handledAtShow;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show
            && (qobject_cast<CMainFrame *>(watched) || qobject_cast<QDialog *>(watched))) {
            shown.append(static_cast<QWidget *>(watched));
            handledAtShow.append(m_handled);
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        }
        return false;
    }
    void customEvent(QEvent *) override { ++m_handled; }

private:
    int m_handled = 0;
};

// Counts the paint events of the quote panels and notes those that took or lost the focus,
// which repaints them.
class PanelPaints : public QObject
{
public:
    QHash<QObject *, int> paints;
    QSet<QObject *> focused;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!qobject_cast<Quillon::CQuillonWidget *>(watched))
            return false;
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            focused.insert(watched);
        return false;
    }
};

// Runs the event loop until it has nothing left to do.
bool runUntilIdle()
{
    constexpr int maxTurns = 10000;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int turn = 0; turn < maxTurns; ++turn) {
        QCoreApplication::processEvents();
        if (!dispatcher->hasPendingEvents())
            return true;
    }
    return false;
}

// Widgets of ours (not Qt's own) shown in a window, marked to paint all of themselves.
QList<QWidget *> opaqueWidgetsOf(QWidget *window)
{
    QList<QWidget *> found;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const QByteArray name = widget->metaObject()->className();
        const bool qtOwn =
            name.startsWith('Q') && name.size() > 1 && QChar::isUpper(name.at(1)) && !name.contains("::");
        if (!qtOwn && widget->isVisible() && widget->testAttribute(Qt::WA_OpaquePaintEvent))
            found << widget;
    }
    return found;
}

// What the widget's own paint leaves unfilled by an opaque colour.
QRegion unfilled(QWidget *widget)
{
    QRegion left(widget->rect());
    for (const PaintOp &op : PaintRecorder::record(widget)) {
        if (op.kind == PaintOp::Fill && op.color.alpha() == 255 && qFuzzyCompare(op.opacity, 1.0))
            left -= op.rect.toRect();
    }
    return left;
}

} // namespace

// Answers the question of replacing a template with yes.
class ReplacingPrompts : public TestSupport::SilentPrompts
{
public:
    bool confirm(QWidget *, const QString &) override { return true; }
    void warn(QWidget *parent, const QString &title, const QString &text) override
    {
        SilentPrompts::warn(parent, title, text);
        warnedOverShown << (parent && parent->isVisible());
    }
    void clear()
    {
        warnings.clear();
        warningParents.clear();
        warningTitles.clear();
        warnedOverShown.clear();
    }

    // Whether the window of each warning had shown by then.
    QList<bool> warnedOverShown;
};

class TestStartBudget : public QObject
{
    Q_OBJECT

    ReplacingPrompts m_prompts;
    FrameFixture::SchemeCase m_case{&m_prompts};

    QString userFile(const QString &name) const { return m_case.userFile(name); }

private slots:
    void initTestCase() { m_case.initTestCase(); }
    void init() { m_case.init(); }
    void cleanup() { m_case.cleanup(); }
    void cleanupTestCase() { m_case.cleanupTestCase(); }

    void filesAtAndPastEachBound_data()
    {
        QTest::addColumn<QJsonArray>("frames");
        QTest::addColumn<QJsonArray>("dialogs");
        // windows, views, workspaces, pages, panels on pages, dialogs
        QTest::addColumn<QList<int>>("expected");
        // The file that loses items ("" for none) and what the warning says it lost.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("dropped");

        const int frames = Budget::MaxFrames;
        QTest::newRow("windows at the bound")
            << windowsOfOneView(frames) << QJsonArray() << QList<int>{frames, frames, 0, 0, 0, 0} << ""
            << "";
        QTest::newRow("windows past the bound")
            << windowsOfOneView(frames + 1) << QJsonArray() << QList<int>{frames, frames, 0, 0, 0, 0} << "scheme.json"
            << QStringLiteral("1 windows (at most %1)").arg(frames);

        // Views over all windows: a first window listing the whole budget still leaves the
        // second its view.
        const int views = Budget::MaxViews;
        QTest::newRow("views at the bound") << QJsonArray{frameOf(fixedViews(0, views - 1)), frameOf(fixedViews(1, 1))}
                                            << QJsonArray() << QList<int>{2, views, 0, 0, 0, 0} << ""
                                            << "";
        QTest::newRow("views past the bound") << QJsonArray{frameOf(fixedViews(0, views)), frameOf(fixedViews(1, 1))}
                                              << QJsonArray() << QList<int>{2, views, 0, 0, 0, 0} << "scheme.json"
                                              << QStringLiteral("1 views (at most %1 in all)").arg(views);
        QTest::newRow("views of every window past the bound")
            << QJsonArray{frameOf(fixedViews(0, views)), frameOf(fixedViews(1, views))} << QJsonArray()
            << QList<int>{2, views, 0, 0, 0, 0} << "scheme.json"
            << QStringLiteral("%1 views (at most %1 in all)").arg(views);

        // Each workspace entry of a window named the one workspace and reloaded it: the first
        // is kept, the others are dropped.
        QJsonArray once = fixedViews(0, 1);
        once.append(workspace(2, 1, QStringLiteral("甲")));
        QTest::newRow("workspace entry once")
            << QJsonArray{frameOf(once)} << QJsonArray() << QList<int>{1, 2, 1, 2, 2, 0} << ""
            << "";
        QJsonArray repeated = once;
        repeated.append(workspace(3, 1, QStringLiteral("乙")));
        repeated.append(fixedView(0, 1));
        repeated.append(workspace(4, 1, QStringLiteral("丙")));
        QTest::newRow("workspace entries repeated")
            << QJsonArray{frameOf(repeated)} << QJsonArray() << QList<int>{1, 3, 1, 2, 2, 0} << "scheme.json"
            << QStringLiteral("2 workspace entries (one workspace per window)");
        // The workspace in front is the one kept: the entries before it are dropped, not built
        // first and replaced.
        QJsonArray front = once;
        front.append(fixedView(0, 1));
        front.append(workspace(3, 1));
        QTest::newRow("front workspace among workspace entries")
            << QJsonArray{frameOf(front, 3)} << QJsonArray() << QList<int>{1, 3, 1, 3, 3, 0} << "scheme.json"
            << QStringLiteral("1 workspace entries (one workspace per window)");

        // Pages over the workspaces of all windows.
        const int pages = Budget::MaxPages;
        const auto twoWorkspaces = [](int first, int second) {
            QJsonArray a = fixedViews(0, 1);
            a.append(workspace(first, 1));
            QJsonArray b = fixedViews(1, 1);
            b.append(workspace(second, 1));
            return QJsonArray{frameOf(a), frameOf(b)};
        };
        QTest::newRow("pages at the bound")
            << twoWorkspaces(pages / 2, pages - pages / 2) << QJsonArray() << QList<int>{2, 4, 2, pages, pages, 0} << ""
            << "";
        QTest::newRow("pages past the bound")
            << twoWorkspaces(pages / 2, pages - pages / 2 + 1) << QJsonArray() << QList<int>{2, 4, 2, pages, pages, 0}
            << "scheme.json" << QStringLiteral("1 pages (at most %1 in all)").arg(pages);
        // A workspace whose pages are all past the bound still has a page to work on.
        QTest::newRow("pages of a window all past the bound")
            << twoWorkspaces(pages, 2) << QJsonArray() << QList<int>{2, 4, 2, pages + 1, pages, 0} << "scheme.json"
            << QStringLiteral("2 pages (at most %1 in all)").arg(pages);

        // A page of its own (a template named in the scheme) is one of the pages too.
        const auto withSinglePage = [](int workspacePages) {
            QJsonArray list = fixedViews(0, 1);
            list.append(workspace(workspacePages, 1));
            list.append(QJsonObject{{"class", "CLayoutEditWidget"}, {"label", "盯盘看板"}});
            return QJsonArray{frameOf(list)};
        };
        QTest::newRow("single page within the page bound")
            << withSinglePage(pages - 1) << QJsonArray() << QList<int>{1, 3, 1, pages - 1, pages - 1, 0} << ""
            << "";
        QTest::newRow("single page past the page bound")
            << withSinglePage(pages) << QJsonArray() << QList<int>{1, 2, 1, pages, pages, 0} << "scheme.json"
            << QStringLiteral("1 pages (at most %1 in all)").arg(pages);

        const int perPage = Budget::MaxPagePanels;
        QTest::newRow("panels of a page at the bound")
            << windowsWithPanels(1, perPage, 0) << QJsonArray() << QList<int>{1, 2, 1, 1, perPage, 0} << ""
            << "";
        QTest::newRow("panels of a page past the bound")
            << windowsWithPanels(1, perPage + 1, 0) << QJsonArray() << QList<int>{1, 2, 1, 1, perPage, 0}
            << "scheme.json" << QStringLiteral("1 panels (at most %1 per page)").arg(perPage);

        // Panels over all pages, as many as the panels over all leave to the floating dialogs'
        // own: full pages, then the rest on one page more.
        const int panels = Budget::MaxPanels - Budget::MaxDialogs;
        const int fullPages = panels / perPage;
        const int rest = panels % perPage;
        const auto panelsDropped = [](int count) {
            return QStringLiteral("%1 panels (at most %2 in all, the floating dialogs' among them)")
                .arg(count)
                .arg(Budget::MaxPanels);
        };
        QTest::newRow("panels in all at the bound")
            << windowsWithPanels(fullPages, perPage, rest) << QJsonArray()
            << QList<int>{1, 2, 1, fullPages + (rest > 0 ? 1 : 0), panels, 0} << ""
            << "";
        QTest::newRow("panels in all past the bound")
            << windowsWithPanels(fullPages, perPage, rest + 1) << QJsonArray()
            << QList<int>{1, 2, 1, fullPages + (rest > 0 ? 1 : 0), panels, 0} << "scheme.json" << panelsDropped(1);

        const int most = Budget::MaxDialogs;
        QTest::newRow("dialogs at the bound")
            << windowsOfOneView(1) << dialogs(most) << QList<int>{1, 1, 0, 0, 0, most} << ""
            << "";
        QTest::newRow("dialogs past the bound")
            << windowsOfOneView(1) << dialogs(most + 1) << QList<int>{1, 1, 0, 0, 0, most} << "toolboxLayoutDlg.json"
            << QStringLiteral("1 floating dialogs (at most %1)").arg(most);
        QTest::newRow("dialogs well past the bound")
            << windowsOfOneView(1) << dialogs(most + 3) << QList<int>{1, 1, 0, 0, 0, most} << "toolboxLayoutDlg.json"
            << QStringLiteral("3 floating dialogs (at most %1)").arg(most);
        // A dialog holds a panel, one of the panels over all, which pages asking for every panel
        // leave to it.
        QTest::newRow("pages leave the dialogs their panels")
            << windowsWithPanels(Budget::MaxPanels / perPage, perPage, 0) << dialogs(most)
            << QList<int>{1, 2, 1, Budget::MaxPanels / perPage, panels, most} << "scheme.json" << panelsDropped(most);
    }

    void filesAtAndPastEachBound()
    {
        QFETCH(QJsonArray, frames);
        QFETCH(QJsonArray, dialogs);
        QFETCH(QList<int>, expected);
        QFETCH(QString, file);
        QFETCH(QString, dropped);
        CSchemeStore &schemes = CHostContext::instance().schemes();
        m_case.writeScheme(QStringLiteral("我的"), frames);
        writeFile(userFile("toolboxLayoutDlg.json"), QJsonDocument(dialogs).toJson());
        const QByteArray schemeBefore = readFile(userFile("scheme.json"));
        const QByteArray dialogsBefore = readFile(userFile("toolboxLayoutDlg.json"));

        const QString warning = userFile(file) + QStringLiteral(": only part of it loaded (the start): ") + dropped
                                + QStringLiteral(" dropped;");
        if (!file.isEmpty())
            TestSupport::WarningGuard::expect(warning);
        FrameFixture::TestFrame *primary = showPrimaryFrame();
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(warning) || file.isEmpty());
        QVERIFY(QTest::qWaitForWindowExposed(primary));

        const Restored r = restored();
        QCOMPARE((QList<int>{r.windows, r.views, r.workspaces, r.pages, r.panels, r.dialogs}), expected);
        if (r.workspaces > 0 && r.pages > 0 && !QByteArray(QTest::currentDataTag()).startsWith("workspace"))
            QCOMPARE(r.firstPage, QStringLiteral("页0"));
        if (QByteArray(QTest::currentDataTag()).startsWith("workspace"))
            QCOMPARE(r.firstPage, QStringLiteral("甲0"));

        // The start wrote nothing and kept nothing aside.
        QCOMPARE(readFile(userFile("scheme.json")), schemeBefore);
        QCOMPARE(readFile(userFile("toolboxLayoutDlg.json")), dialogsBefore);
        QVERIFY(!QFile::exists(userFile("scheme.json.full")));
        QVERIFY(!QFile::exists(userFile("toolboxLayoutDlg.json.full")));

        // The first save of each file keeps a trimmed one aside first.
        const QString kept = userFile(file + QStringLiteral(".full"));
        if (!file.isEmpty())
            TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as ") + kept);
        schemes.markSchemeModified();
        QVERIFY(schemes.saveCurrentScheme());
        QString error;
        QVERIFY2(primary->saveToolBoxLayoutDlg(&error), qPrintable(error));
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(QStringLiteral("File restored in part kept as ")) || file.isEmpty());
        QCOMPARE(QFile::exists(userFile("scheme.json.full")), file == QLatin1String("scheme.json"));
        QCOMPARE(QFile::exists(userFile("toolboxLayoutDlg.json.full")), file == QLatin1String("toolboxLayoutDlg.json"));
        if (file == QLatin1String("scheme.json"))
            QCOMPARE(readFile(kept), schemeBefore);
        if (file == QLatin1String("toolboxLayoutDlg.json"))
            QCOMPARE(readFile(kept), dialogsBefore);
        // What was saved is what the windows show.
        QCOMPARE(TestSupport::savedFirstFrame(userFile("scheme.json")), primary->frameScheme());
        QCOMPARE(QJsonDocument::fromJson(readFile(userFile("toolboxLayoutDlg.json"))).array().size(), expected.at(5));

        // Kept once: the next save only replaces the file.
        schemes.markSchemeModified();
        QVERIFY(schemes.saveCurrentScheme());
        QVERIFY(primary->saveToolBoxLayoutDlg());
        QVERIFY(!QFile::exists(userFile("scheme.json.full.1")));
        QVERIFY(!QFile::exists(userFile("toolboxLayoutDlg.json.full.1")));
    }

    // The primary window shows first, then the other windows of the scheme, then the restored
    // dialogs, each in a turn of its own: what was posted as one showed is handled before the
    // next shows, so input reaches the windows already shown meanwhile.
    void windowsAndDialogsShowOnePerTurn()
    {
        constexpr int windows = 3;
        constexpr int floating = 3;
        m_case.writeScheme(QStringLiteral("我的"), windowsOfOneView(windows));
        writeFile(userFile("toolboxLayoutDlg.json"), QJsonDocument(dialogs(floating)).toJson());
        ShowTurns turns;
        qApp->installEventFilter(&turns);
        FrameFixture::TestFrame *primary = showPrimaryFrame();
        const QList<CMainFrame *> frames = FrameFixture::frames();
        QCOMPARE(frames.size(), windows);
        const QList<QWidget *> restoredDialogs = primary->viewContainer()->toolBoxDialogs();
        QCOMPARE(restoredDialogs.size(), floating);
        // Nothing but the primary window shows within the start itself.
        QCOMPARE(turns.shown, QList<QWidget *>{primary});

        QTRY_COMPARE(turns.shown.size(), windows + floating);
        qApp->removeEventFilter(&turns);
        QCOMPARE(CHostContext::instance().windowShowQueue().pending(), 0);
        QList<QWidget *> expected;
        for (CMainFrame *frame : frames)
            expected << frame;
        expected << restoredDialogs;
        QCOMPARE(turns.shown, expected);
        QList<int> oneEachTurn;
        for (int i = 0; i < windows + floating; ++i)
            oneEachTurn << i;
        QCOMPARE(turns.handledAtShow, oneEachTurn);
    }

    // A window shown through the queue paints its panels once: the paint requests of the
    // widgets shown with it do not repaint it all after its first paint.
    void aWindowShownPaintsItsPanelsOnce()
    {
        constexpr int panelCount = 6;
        constexpr int viewType = 90;
        // Panels of a kind that does not follow the simulated quotes, which repaint live ones.
        QByteArray layout = "<config><View id='90' name='资料' type='0' margin='0' space='0'>";
        for (int i = 0; i < panelCount; ++i)
            layout += "<panel object='profile" + QByteArray::number(i) + "' type='24' policy='Expanding,Expanding'/>";
        writeFile(userFile("layout.xml"), layout + "</View></config>");
        CLayoutDocuments &layouts = CHostContext::instance().layouts();
        QVERIFY(layouts.loadLayoutXml());
        m_case.writeScheme(QStringLiteral("我的"), windowsOfOneView(1));
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        showPrimaryFrame();
        QVERIFY(runUntilIdle());

        PanelPaints paints;
        qApp->installEventFilter(&paints);
        auto *second = new FrameFixture::TestFrame(QGuiApplication::primaryScreen());
        Quillon::ViewCommand cmd{};
        cmd.type = viewType;
        second->setFrameScheme(
            frameOf(QJsonArray{QJsonObject{{"class", "CLayoutView"}, {"cmd", viewCommandToJson(cmd)}}}));
        const QList<Quillon::CQuillonWidget *> panels = second->findChildren<Quillon::CQuillonWidget *>();
        QCOMPARE(panels.size(), panelCount);
        QTRY_VERIFY(second->isVisible());
        QTRY_VERIFY(paints.paints.value(panels.first()) > 0);
        QVERIFY(runUntilIdle());
        qApp->removeEventFilter(&paints);

        int counted = 0;
        for (Quillon::CQuillonWidget *panel : panels) {
            if (paints.focused.contains(panel))
                continue;
            ++counted;
            QVERIFY2(
                paints.paints.value(panel) == 1,
                qPrintable(
                    QStringLiteral("%1 painted %2 times").arg(panel->objectName()).arg(paints.paints.value(panel))));
        }
        QVERIFY(counted >= panelCount - 1);

        QVERIFY(QFile::remove(userFile("layout.xml")));
        QVERIFY(layouts.loadLayoutXml());
    }

    // The pages behind the one in front are styled when the user first brings them forward,
    // not during the start: a window is styled before its scheme builds into it, and what is
    // built into it is styled as it shows.
    void aPageBehindIsStyledWhenItComesForward()
    {
        CPolishWhenShown polishWhenShown;
        qApp->installEventFilter(&polishWhenShown);
        const auto removeFilter = qScopeGuard([&] { qApp->removeEventFilter(&polishWhenShown); });
        m_case.writeScheme(QStringLiteral("我的"), QJsonArray{frameOf(QJsonArray{workspace(2, 3)})});
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        FrameFixture::TestFrame *frame = showPrimaryFrame();
        QVERIFY(runUntilIdle());
        CLayoutEditView *pages = frame->viewContainer()->customView();
        QVERIFY(pages);
        QCOMPARE(pages->pageCount(), 2);
        const auto styled = [](CLayoutEditWidget *page) {
            int count = 0;
            for (CPanelEditor *panel : page->panels())
                count += panel->testAttribute(Qt::WA_WState_Polished) ? 1 : 0;
            return count;
        };
        QCOMPARE(styled(pages->page(0)), 3);
        // The page behind is held, counted, until it comes forward.
        QVERIFY(pages->page(1)->isDeferred());
        QCOMPARE(pages->page(1)->arrangement().panels, 3);

        pages->tabBar()->setCurrentIndex(1);
        QVERIFY(pages->page(1)->isVisible());
        QCOMPARE(pages->page(1)->panels().size(), 3);
        QCOMPARE(styled(pages->page(1)), 3);
    }

    // A restored view or page is built in the stack that shows it: one built elsewhere and
    // moved in would have all it holds styled again as it moved.
    void restoredViewsAndPagesAreBuiltWhereTheyAreShown()
    {
        // A view or page once built (not while its base class is made) moved to another parent.
        struct Moves : QObject
        {
            QStringList moved;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::ParentChange
                    && (qobject_cast<CLayoutView *>(watched) || qobject_cast<CLayoutEditWidget *>(watched)))
                    moved << QString::fromLatin1(watched->metaObject()->className());
                return false;
            }
        } moves;
        qApp->installEventFilter(&moves);
        const auto removeFilter = qScopeGuard([&] { qApp->removeEventFilter(&moves); });
        QJsonArray views = fixedViews(0, 2);
        views.append(workspace(3, 2));
        m_case.writeScheme(QStringLiteral("我的"), QJsonArray{frameOf(views)});
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        FrameFixture::TestFrame *frame = showPrimaryFrame();
        QVERIFY(runUntilIdle());
        CLayoutEditView *pages = frame->viewContainer()->customView();
        QVERIFY(pages);
        QCOMPARE(pages->pageCount(), 3);
        const QList<CLayoutView *> built = frame->findChildren<CLayoutView *>();
        QCOMPARE(built.size(), 2);
        QCOMPARE(moves.moved.join(","), QString());

        // The filter sees a move of either.
        QWidget *stack = built.first()->parentWidget();
        for (QWidget *moved : {static_cast<QWidget *>(built.first()), static_cast<QWidget *>(pages->page(2))}) {
            QWidget *parent = moved->parentWidget();
            moved->setParent(stack == parent ? nullptr : stack);
            moved->setParent(parent);
        }
        QCOMPARE(moves.moved.size(), 4);
    }

    // Whatever a start's windows and dialogs mark as painting all of itself (so that nothing is
    // painted under it first) fills all of its area with an opaque colour, in every skin.
    void whatIsMarkedOpaqueFillsItself()
    {
        QJsonArray views = fixedViews(0, 1);
        views.append(workspace(1, 3));
        views.append(fixedView(0, 1));
        m_case.writeScheme(QStringLiteral("我的"), QJsonArray{frameOf(views, 1), frameOf(fixedViews(1, 1))});
        writeFile(userFile("toolboxLayoutDlg.json"), QJsonDocument(dialogs(1)).toJson());
        FrameFixture::TestFrame *primary = showPrimaryFrame();
        QTRY_COMPARE(CHostContext::instance().windowShowQueue().pending(), 0);
        QList<QWidget *> windows;
        for (CMainFrame *frame : FrameFixture::frames())
            windows << frame;
        windows << primary->viewContainer()->toolBoxDialogs();
        QCOMPARE(windows.size(), 3);

        QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
        QVERIFY(skin.Load(TestSupport::programDir() + QStringLiteral("/skin")));
        const QString loaded = skin.skinName();
        QStringList classes;
        for (const QString &name : skin.SupportSkinTypes()) {
            QVERIFY(skin.ChangeSkin(name));
            for (QWidget *window : qAsConst(windows)) {
                for (QWidget *widget : opaqueWidgetsOf(window)) {
                    const QByteArray kind = widget->metaObject()->className();
                    if (!classes.contains(QString::fromLatin1(kind)))
                        classes << QString::fromLatin1(kind);
                    QVERIFY2(unfilled(widget).isEmpty(), kind + " in the skin " + name.toUtf8());
                }
            }
        }
        QVERIFY(skin.ChangeSkin(loaded));
        // The panels, their captions, the window's caption, its navigation strip and switch bars.
        for (const char *kind :
             {"Quillon::CQuillonWidget", "CPanelCaptionBar", "CCaptionBar", "NavigationBar", "Quillon::CSwitchEx"})
            QVERIFY2(classes.contains(QLatin1String(kind)), kind);
    }

    // A scheme loaded from the menu is a restore of its own, with the whole budget again and
    // its own name in the warning; the file keeps it whole at the next save.
    void schemeLoadedFromTheMenuHasABudgetOfItsOwn()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        m_case.writeScheme(QStringLiteral("甲"), QJsonArray{frameOf(fixedViews(0, Budget::MaxViews))});
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        FrameFixture::TestFrame *primary = showPrimaryFrame();
        QCOMPARE(restored().views, Budget::MaxViews);
        const QJsonObject loaded{{"name", "乙"}, {"frames", QJsonArray{frameOf(fixedViews(1, Budget::MaxViews + 1))}}};
        QVERIFY(schemes.addScheme(loaded));

        const QString warning =
            userFile("scheme.json")
            + QStringLiteral(
                  ": only part of it loaded (loading the scheme \"乙\"): 1 views (at most %1 in all) dropped;")
                  .arg(Budget::MaxViews);
        TestSupport::WarningGuard::expect(warning);
        QVERIFY(primary->LoadScheme(QStringLiteral("乙")));
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(warning));
        QCOMPARE(restored().views, Budget::MaxViews);
        QVERIFY(!QFile::exists(userFile("scheme.json.full")));

        TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as ")
                                          + userFile("scheme.json.full"));
        schemes.markSchemeModified();
        QVERIFY(schemes.saveCurrentScheme());
        HOST_VERIFY_NO_WARNINGS();
        const QJsonObject kept = QJsonDocument::fromJson(readFile(userFile("scheme.json.full"))).object();
        QCOMPARE(kept.value("乙").toObject(), loaded);
        QCOMPARE(TestSupport::savedFirstFrame(userFile("scheme.json")).value("views").toArray().size(),
                 Budget::MaxViews);
    }

    // Views of the user's layout.xml past the node bound of one description, restored and
    // saved three times over as a start and a view switch do: what the views lose is
    // layout.xml's, told under its name; its store writes back every element whole and the
    // scheme lost nothing, so no file is marked and no copy is kept.
    void layoutPastTheNodeBoundKeepsNoCopies()
    {
        const int asked = LayoutBounds::MaxNodes + 100;
        const QString layoutPath = userFile("layout.xml");
        const QByteArray layout = layoutFile(layoutView(5, kPanelNode, asked) + layoutView(18, kPanelNode, asked));
        const UserLayout user(layoutPath, layout);
        QVERIFY(user.loaded);
        m_case.writeScheme(QStringLiteral("我的"), QJsonArray{frameOf(QJsonArray{viewOf(5, 1), viewOf(18, 2)}, 1)});
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        CSchemeStore &schemes = CHostContext::instance().schemes();

        for (int run = 0; run < 3; ++run) {
            const QString left = QStringLiteral(": 100 layout nodes not built, nor what they hold (at most %1 in one "
                                                "description)")
                                     .arg(LayoutBounds::MaxNodes);
            TestSupport::WarningGuard::expect(QStringLiteral("layout 5") + left);
            TestSupport::WarningGuard::expect(QStringLiteral("layout 18") + left);
            const QRegularExpression told =
                whole(layoutPath
                      + QStringLiteral(": only part of it loaded (the start): 200 layout nodes (at most %1 in one "
                                       "description) dropped")
                            .arg(LayoutBounds::MaxNodes));
            TestSupport::WarningGuard::expect(told);
            showPrimaryFrame();
            HOST_VERIFY_NO_WARNINGS();
            QVERIFY(!TestSupport::WarningGuard::awaits(told));
            QCOMPARE(builtOf("Quillon::CQuillonWidget"), 2 * LayoutBounds::MaxNodes);
            QVERIFY(!SaveFile::isMarkedTrimmed(userFile("scheme.json")));
            QVERIFY(!SaveFile::isMarkedTrimmed(layoutPath));

            schemes.markSchemeModified();
            QVERIFY(schemes.saveCurrentScheme());
            HOST_VERIFY_NO_WARNINGS();
            QCOMPARE(keptCopies(QFileInfo(layoutPath).absolutePath()), QStringList());
            schemes.setAutoSaveSchemeFlag(false);
            FrameFixture::deleteFrames();
            schemes.setAutoSaveSchemeFlag(true);
        }
        QCOMPARE(readFile(layoutPath), layout);
        // What the store writes back is every node the file held.
        QVERIFY(CHostContext::instance().layouts().saveLayoutXml());
        QCOMPARE(readFile(layoutPath).count("<panel"), 2 * asked);
        QCOMPARE(keptCopies(QFileInfo(layoutPath).absolutePath()), QStringList());
    }

    // A page of its own names a user template past the panel bound of a page, restored and
    // saved three times over: the panels it lost are the templates' file's, told under its
    // name; the store writes back every template whole, so nothing is marked or kept. Only
    // the page saved over its template would lose them: that save keeps the file aside once.
    void templatePagePastThePanelBoundKeepsOneCopy()
    {
        const int asked = Budget::MaxPagePanels + 50;
        const QJsonObject full = page(QStringLiteral("满页"), asked);
        const QByteArray templates = QJsonDocument(QJsonArray{full}).toJson();
        const QString templatesPath = userFile("custom_view.json");
        writeFile(templatesPath, templates);
        CViewTemplateStore &store = CHostContext::instance().templates();
        QVERIFY(store.loadViews());
        QVERIFY(store.hasCustomView(QStringLiteral("满页")));
        QJsonArray views = fixedViews(0, 1);
        views.append(QJsonObject{{"class", "CLayoutEditWidget"}, {"label", "满页"}});
        m_case.writeScheme(QStringLiteral("我的"), QJsonArray{frameOf(views, 1)});
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        CSchemeStore &schemes = CHostContext::instance().schemes();

        for (int run = 0; run < 3; ++run) {
            const QRegularExpression told =
                whole(templatesPath
                      + QStringLiteral(": only part of it loaded (the start): 50 panels (at most %1 per page) dropped")
                            .arg(Budget::MaxPagePanels));
            TestSupport::WarningGuard::expect(told);
            FrameFixture::TestFrame *primary = showPrimaryFrame();
            HOST_VERIFY_NO_WARNINGS();
            QVERIFY(!TestSupport::WarningGuard::awaits(told));
            auto *shown = qobject_cast<CLayoutEditWidget *>(primary->currentPage());
            QVERIFY(shown);
            QCOMPARE(shown->panels().size(), Budget::MaxPagePanels);
            QVERIFY(!SaveFile::isMarkedTrimmed(templatesPath));
            QVERIFY(!SaveFile::isMarkedTrimmed(userFile("scheme.json")));

            schemes.markSchemeModified();
            QVERIFY(schemes.saveCurrentScheme());
            QVERIFY(store.saveCustomViews());
            HOST_VERIFY_NO_WARNINGS();
            QCOMPARE(keptCopies(QFileInfo(templatesPath).absolutePath()), QStringList());
            QCOMPARE(QJsonDocument::fromJson(readFile(templatesPath)).array().at(0).toObject(), full);
            if (run < 2) {
                schemes.setAutoSaveSchemeFlag(false);
                FrameFixture::deleteFrames();
                schemes.setAutoSaveSchemeFlag(true);
            }
        }

        // The page built in part saved over its template: the file as it was is kept first.
        auto *shown = qobject_cast<CLayoutEditWidget *>(FrameFixture::frames().first()->currentPage());
        QVERIFY(shown);
        const QString kept = templatesPath + QStringLiteral(".full");
        TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as ") + kept);
        QVERIFY(CPageTemplateActions(*shown).saveAsUserTemplate());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(kept), templates);
        QCOMPARE(store.findCustomView(QStringLiteral("满页")).value("items").toArray().size(), Budget::MaxPagePanels);
        // The template is what the page shows now: saved again, nothing more is kept.
        QVERIFY(CPageTemplateActions(*shown).saveAsUserTemplate());
        QCOMPARE(keptCopies(QFileInfo(templatesPath).absolutePath()), QStringList{"custom_view.json.full"});

        // Later tests start without user templates.
        QVERIFY(QFile::remove(templatesPath));
        QVERIFY(store.loadViews());
    }

    // Web views of the user's layout.xml at each of their bounds and one past: one view's
    // description builds at most LayoutBounds::MaxWebViews, a start at most MaxWebViews in
    // all. The start completes with the rest dropped and told once under the file's name
    // (and by the description past its own bound); the file keeps every node and is never
    // marked, the scheme neither.
    void webViewsAtAndPastTheirBounds_data()
    {
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<QJsonArray>("views");
        QTest::addColumn<int>("built");
        // The dropped part of the file's warning ("" for none), and the description's own.
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("description");

        const int one = LayoutBounds::MaxWebViews;
        const int all = Budget::MaxWebViews;
        const QString overOne = QStringLiteral("%1 web views (at most %2 in one description)");
        const QString byOne = QStringLiteral("layout 5: %1 web views not built (at most %2 in one description)");
        // Views 5 and 18 make a view of their own for every command.
        QTest::newRow("one view at its bound")
            << layoutFile(layoutView(5, kWebNode, one)) << QJsonArray{viewOf(5, 1)} << one << ""
            << "";
        QTest::newRow("one view one past its bound")
            << layoutFile(layoutView(5, kWebNode, one + 1)) << QJsonArray{viewOf(5, 1)} << one
            << overOne.arg(1).arg(one) << byOne.arg(1).arg(one);
        QTest::newRow("one view of 999") << layoutFile(layoutView(5, kWebNode, 999)) << QJsonArray{viewOf(5, 1)} << one
                                         << overOne.arg(999 - one).arg(one) << byOne.arg(999 - one).arg(one);

        static_assert(Budget::MaxWebViews % LayoutBounds::MaxWebViews == 0, "full views fill the start's bound");
        QJsonArray full;
        for (int v = 0; v < all / one; ++v)
            full.append(viewOf(5, v + 1));
        const QByteArray twoViews = layoutFile(layoutView(5, kWebNode, one) + layoutView(18, kWebNode, 1));
        QTest::newRow("a start at its bound") << twoViews << full << all << ""
                                              << "";
        QJsonArray past = full;
        past.append(viewOf(18, 1));
        QTest::newRow("a start one past its bound")
            << twoViews << past << all << QStringLiteral("1 web views (at most %1 in all)").arg(all) << "";
    }

    void webViewsAtAndPastTheirBounds()
    {
        QFETCH(QByteArray, layout);
        QFETCH(QJsonArray, views);
        QFETCH(int, built);
        QFETCH(QString, dropped);
        QFETCH(QString, description);
        const QString layoutPath = userFile("layout.xml");
        const UserLayout user(layoutPath, layout);
        QVERIFY(user.loaded);
        m_case.writeScheme(QStringLiteral("我的"), QJsonArray{frameOf(views, 0)});
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        if (!description.isEmpty())
            TestSupport::WarningGuard::expect(whole(description));
        const QRegularExpression told =
            whole(layoutPath + QStringLiteral(": only part of it loaded (the start): ") + dropped + " dropped");
        if (!dropped.isEmpty())
            TestSupport::WarningGuard::expect(told);

        showPrimaryFrame();
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(told));
        QVERIFY(description.isEmpty() || !TestSupport::WarningGuard::awaits(whole(description)));
        QCOMPARE(FrameFixture::frames().first()->viewPages().size(), views.size());
        // A web view is built once its view shows: what the restore allowed is its place.
        QCOMPARE(builtOf("CWebViewHolder"), built);
        QVERIFY(!SaveFile::isMarkedTrimmed(layoutPath));
        QVERIFY(!SaveFile::isMarkedTrimmed(userFile("scheme.json")));

        CSchemeStore &schemes = CHostContext::instance().schemes();
        schemes.markSchemeModified();
        QVERIFY(schemes.saveCurrentScheme());
        QVERIFY(CHostContext::instance().layouts().saveLayoutXml());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(keptCopies(QFileInfo(layoutPath).absolutePath()), QStringList());
        // What the store writes back is every node the file held.
        QCOMPARE(readFile(layoutPath).count("<web"), layout.count("<web"));
    }

    // A view the user opens that would take the program's web views past what a start
    // builds is refused whole, with one box naming the bound, so that the next start shows
    // everything saved; up to the bound it opens, and once a view of web views has closed the
    // refused one opens.
    void aViewPastTheStartsWebViewsIsRefused_data()
    {
        QTest::addColumn<int>("savedViews");
        QTest::addColumn<int>("opened");
        QTest::addColumn<bool>("refused");
        const int one = LayoutBounds::MaxWebViews;
        const int full = Budget::MaxWebViews / one;
        // View 5 holds one description's bound of web views, view 18 one web view.
        QTest::newRow("up to the bound") << full - 1 << 5 << false;
        QTest::newRow("one past the bound") << full << 18 << true;
        QTest::newRow("a whole view past the bound") << full << 5 << true;
    }

    void aViewPastTheStartsWebViewsIsRefused()
    {
        QFETCH(int, savedViews);
        QFETCH(int, opened);
        QFETCH(bool, refused);
        const int one = LayoutBounds::MaxWebViews;
        const UserLayout user(userFile("layout.xml"),
                              layoutFile(layoutView(5, kWebNode, one) + layoutView(18, kWebNode, 1)));
        QVERIFY(user.loaded);
        QJsonArray views;
        for (int v = 0; v < savedViews; ++v)
            views.append(viewOf(5, v + 1));
        m_case.writeScheme(QStringLiteral("我的"), QJsonArray{frameOf(views, 0)});
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        FrameFixture::TestFrame *primary = showPrimaryFrame();
        HOST_VERIFY_NO_WARNINGS();
        m_prompts.warnings.clear();
        m_prompts.warningParents.clear();
        const int saved = savedViews * one;
        QCOMPARE(CWebViewHolder::placesAlive(), saved);

        Quillon::ViewCommand cmd{};
        cmd.type = opened;
        cmd.param1 = 100;
        CViewContainer *container = primary->viewContainer();
        const int pages = primary->viewPages().size();
        QWidget *view = container->openView(cmd);
        const int added = opened == 5 ? one : 1;
        if (!refused) {
            QVERIFY(view);
            QVERIFY(m_prompts.warnings.isEmpty());
            QCOMPARE(CWebViewHolder::placesAlive(), saved + added);
            return;
        }
        QVERIFY(!view);
        QCOMPARE(m_prompts.warnings,
                 QStringList{QStringLiteral("无法打开视图“%1”：程序同时最多打开%2个网页视图，打开它将有%3个。"
                                            "请先关闭一个含网页的视图。")
                                 .arg(opened == 5 ? QStringLiteral("5") : QStringLiteral("18"))
                                 .arg(Budget::MaxWebViews)
                                 .arg(saved + added)});
        QCOMPARE(m_prompts.warningParents, QList<QWidget *>{primary});
        QCOMPARE(primary->viewPages().size(), pages);
        QCOMPARE(CWebViewHolder::placesAlive(), saved);

        // A view of web views closed leaves room for it.
        QList<QWidget *> webPages;
        for (QWidget *page : primary->viewPages()) {
            if (!page->findChildren<CWebViewHolder *>().isEmpty())
                webPages << page;
        }
        QCOMPARE(webPages.size(), savedViews);
        delete webPages.first();
        QVERIFY(container->openView(cmd));
        QCOMPARE(m_prompts.warnings.size(), 1);
        QCOMPARE(CWebViewHolder::placesAlive(), saved - one + added);
    }

    // What a start or a scheme loaded from the menu leaves out of the web views of its views'
    // descriptions is told once in the program, not only in the log: one box, whatever the
    // number of views that lost some, over the window of the first view it names, after that
    // window has shown. It names the scheme, the views by their titles (each title once, three
    // at most, the number of views when some are unnamed), each bound and what to do. Within
    // every bound nothing is told.
    void leftOutWebViewsAreToldOnce_data()
    {
        QTest::addColumn<QJsonArray>("frames");
        // Loaded from the menu after a start of one view without web views.
        QTest::addColumn<bool>("loaded");
        // The window the box lies over; -1 for no box.
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("text");

        const QString head = QStringLiteral("屏幕方案“%1”中保存的网页没有全部打开，文件中保存的内容不变。\n");
        const QString pastRestore = QStringLiteral("程序同时最多打开8个网页视图：视图%1中的%2个网页视图未打开。"
                                                   "请减少方案各窗口中含网页的视图。");
        const QString pastView = QStringLiteral("一个视图最多显示4个网页视图：视图%1中的%2个网页视图未显示。"
                                                "请把多出的网页移到其他视图的版面中。");
        static_assert(Budget::MaxWebViews == 8 && LayoutBounds::MaxWebViews == 4, "the texts' bounds");
        const QJsonObject full1 = viewOf(AtItsBound, 1);
        const QJsonObject full2 = viewOf(AtItsBound, 2);
        const QJsonObject one = viewOf(OneWeb, 1);
        const QJsonObject past = viewOf(PastItsBound, 1);
        // A window's views with the last in front: the one it builds last.
        const auto inOrder = [](const QJsonArray &views) { return frameOf(views, int(views.size()) - 1); };

        QTest::newRow("at every bound") << QJsonArray{inOrder(QJsonArray{full1, full2})} << false << -1 << QString();
        QTest::newRow("within every bound")
            << QJsonArray{inOrder(QJsonArray{full1, one, viewOf(OneWeb, 2)})} << false << -1 << QString();
        QTest::newRow("nine over a start's views") << QJsonArray{inOrder(QJsonArray{full1, full2, one})} << false << 0
                                                   << head.arg("我的") + pastRestore.arg("“公告”").arg(1);
        QTest::newRow("nine over two windows")
            << QJsonArray{inOrder(QJsonArray{full1, full2}), inOrder(QJsonArray{one})} << false << 1
            << head.arg("我的") + pastRestore.arg("“公告”").arg(1);
        QTest::newRow("five in one view's description") << QJsonArray{inOrder(QJsonArray{past})} << false << 0
                                                        << head.arg("我的") + pastView.arg("“五页研报”").arg(1);
        // The view past its description first, then every view past the restore: one view at
        // its bound, one more of it and the four of one web view each.
        QJsonArray many{past, full1, full2};
        for (int i = 0; i < OfOneWeb; ++i)
            many.append(viewOf(FirstOfOne + i, 1));
        QTest::newRow("past both, in many views")
            << QJsonArray{inOrder(many)} << false << 0
            << head.arg("我的") + pastRestore.arg("“四页资讯”、“甲”、“乙”等5个视图").arg(8) + "\n"
                   + pastView.arg("“五页研报”").arg(1);
        QTest::newRow("nine loaded from the menu") << QJsonArray{inOrder(QJsonArray{full1, full2, one})} << true << 0
                                                   << head.arg("九页") + pastRestore.arg("“公告”").arg(1);
    }

    void leftOutWebViewsAreToldOnce()
    {
        QFETCH(QJsonArray, frames);
        QFETCH(bool, loaded);
        QFETCH(int, window);
        QFETCH(QString, text);
        const UserLayout user(userFile("layout.xml"), namedViewsLayout());
        QVERIFY(user.loaded);
        const QString restored = loaded ? QStringLiteral("九页") : QStringLiteral("我的");
        const QJsonObject start{{"name", "我的"}, {"frames", QJsonArray{frameOf({viewOf(NoWeb, 1)})}}};
        const QJsonObject scheme{{"name", restored}, {"frames", frames}};
        writeFile(userFile("scheme.json"), QJsonDocument(QJsonObject{{"names", QJsonArray{"我的", "九页"}},
                                                                     {"current", "我的"},
                                                                     {"我的", loaded ? start : scheme},
                                                                     {"九页", scheme}})
                                               .toJson());
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        // The log's side is tested above; rows within every bound log nothing.
        TestSupport::WarningGuard::allow(QRegularExpression("web views not built"));
        TestSupport::WarningGuard::allow(QRegularExpression("only part of it loaded.*web views"));
        m_prompts.clear();

        FrameFixture::TestFrame *primary = showPrimaryFrame();
        if (loaded) {
            QTRY_VERIFY(idleStepsDone());
            QVERIFY(m_prompts.warnings.isEmpty());
            QVERIFY(primary->LoadScheme(restored));
        }
        // The box's turn comes once its window has shown; none comes after it.
        QTRY_VERIFY(idleStepsDone());
        if (window < 0) {
            QCOMPARE(m_prompts.warnings, QStringList());
            return;
        }
        QCOMPARE(m_prompts.warnings, QStringList{text});
        QCOMPARE(m_prompts.warningTitles, QStringList{QString()});
        const QList<CMainFrame *> windows = FrameFixture::frames();
        QCOMPARE(windows.size(), frames.size());
        QCOMPARE(m_prompts.warningParents, QList<QWidget *>{windows.at(window)});
        QCOMPARE(m_prompts.warnedOverShown, QList<bool>{true});
    }

    // A view the user opens whose description holds more web views than one builds opens with
    // those it builds and says so once, over its window once it shows; a view found open again,
    // and one within the bound, tell nothing; the next such view is told of alone.
    void aViewOpenedPastItsDescriptionIsToldOnce()
    {
        const UserLayout user(userFile("layout.xml"), namedViewsLayout());
        QVERIFY(user.loaded);
        m_case.writeScheme(QStringLiteral("我的"), QJsonArray{frameOf({viewOf(NoWeb, 1)})});
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        TestSupport::WarningGuard::expect(QRegularExpression("^layout 602: 1 web views not built"), 2);
        FrameFixture::TestFrame *primary = showPrimaryFrame();
        QTRY_VERIFY(idleStepsDone());
        m_prompts.clear();
        CViewContainer *container = primary->viewContainer();
        const QString told = QStringLiteral("一个视图最多显示4个网页视图：视图“五页研报”中的1个网页视图未显示。"
                                            "请把多出的网页移到其他视图的版面中。");
        // A view opened (or found) and the window's turn to tell what it left out.
        const auto open = [&](int type, int param1) {
            QWidget *view = container->openView(FrameFixture::command(type, param1));
            return view && TestSupport::waitUntil([] { return idleStepsDone(); }, TestSupport::BackstopMs);
        };
        QVERIFY(open(PastItsBound, 1));
        QVERIFY(open(PastItsBound, 1));
        QVERIFY(open(NoWeb, 2));
        QCOMPARE(m_prompts.warnings, QStringList{told});
        QCOMPARE(m_prompts.warningTitles, QStringList{QStringLiteral("打开视图")});
        QCOMPARE(m_prompts.warningParents, QList<QWidget *>{primary});
        QCOMPARE(m_prompts.warnedOverShown, QList<bool>{true});
        QCOMPARE(CWebViewHolder::placesAlive(), LayoutBounds::MaxWebViews);

        QVERIFY(open(PastItsBound, 2));
        QCOMPARE(m_prompts.warnings, (QStringList{told, told}));
        QCOMPARE(CWebViewHolder::placesAlive(), 2 * LayoutBounds::MaxWebViews);
    }

    // What the user adds past a figure of the start is refused where it is added, with one box
    // naming the figure; up to the figure it is added. Each row starts from saved files at (or
    // one below) the figure and adds one item of its kind.
    void whatTheUserAddsPastAFigureIsRefused_data()
    {
        QTest::addColumn<QJsonArray>("frames");
        QTest::addColumn<QJsonArray>("dialogs");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refusal");
        const auto row = [](const char *name, const QJsonArray &frames, const QJsonArray &dialogList,
                            const QString &action, const QString &refusal) {
            QTest::newRow(name) << frames << dialogList << action << refusal;
        };
        const QJsonArray none;
        row("window up to the figure", windowsOfOneView(Budget::MaxFrames - 1), none, "window", QString());
        row("window past the figure", windowsOfOneView(Budget::MaxFrames), none, "window",
            QStringLiteral("无法增加屏幕：一个方案最多%1个窗口，这样将有%2个。")
                .arg(Budget::MaxFrames)
                .arg(Budget::MaxFrames + 1));
        // Views a scheme keeps: none names a list that it never keeps.
        const auto keptViews = [](int count) {
            QJsonArray views;
            for (int i = 0; i < count; ++i)
                views.append(viewOf(i % 2 == 0 ? 5 : 18, 1000 + i));
            return QJsonArray{frameOf(views)};
        };
        row("view up to the figure", keptViews(Budget::MaxViews - 1), none, "view", QString());
        row("view past the figure", keptViews(Budget::MaxViews), none, "view",
            QStringLiteral("：一个方案最多%1个视图，这样将有%2个。请先关闭一个视图。")
                .arg(Budget::MaxViews)
                .arg(Budget::MaxViews + 1));
        row("page up to the figure", windowWithPages(workspace(Budget::MaxPages - 1, 0)), none, "page", QString());
        row("page past the figure", windowWithPages(workspace(Budget::MaxPages, 0)), none, "page",
            QStringLiteral("无法新建页：一个方案最多%1个自定义页，这样将有%2个。请先关闭一个页。")
                .arg(Budget::MaxPages)
                .arg(Budget::MaxPages + 1));
        // The pages hold what a start leaves of the panels once every floating dialog has one.
        const int perPage = Budget::MaxPagePanels;
        const int onPages = Budget::MaxPanels - Budget::MaxDialogs;
        const int fullPages = onPages / perPage;
        row("panel up to the figure", windowsWithPanels(fullPages, perPage, onPages % perPage - 1), none, "panel",
            QString());
        row("panel past the figure", windowsWithPanels(fullPages, perPage, onPages % perPage), none, "panel",
            QStringLiteral("无法添加面板“分时”：一个方案的页最多%1个面板，这样将有%2个。请先关闭一个面板。")
                .arg(onPages)
                .arg(onPages + 1));
        // A page that lays out its panels counts those of its nested layouts too.
        row("laid-out page up to the figure", windowsWithPanels(fullPages, perPage, onPages % perPage - 2), none,
            "laid-out page", QString());
        row("laid-out page past the figure", windowsWithPanels(fullPages, perPage, onPages % perPage - 1), none,
            "laid-out page",
            QStringLiteral("无法添加页“自适应”：一个方案的页最多%1个面板，这样将有%2个。请先关闭一个面板。")
                .arg(onPages)
                .arg(onPages + 1));
        // A template chosen on a page that offers the gallery brings its panels.
        row("template up to the figure", windowsWithPanels(fullPages, perPage, onPages % perPage - 1), none, "template",
            QString());
        row("template past the figure", windowsWithPanels(fullPages, perPage, onPages % perPage), none, "template",
            QStringLiteral("无法打开模板“模板”：一个方案的页最多%1个面板，这样将有%2个。请先关闭一个面板。")
                .arg(onPages)
                .arg(onPages + 1));
        row("panel past one page's figure", windowsWithPanels(0, 0, perPage), none, "panel",
            QStringLiteral("无法添加面板“分时”：一个页最多%1个面板，这样将有%2个。").arg(perPage).arg(perPage + 1));
        row("dialog up to the figure", windowsOfOneView(1), dialogs(Budget::MaxDialogs - 1), "dialog", QString());
        row("dialog past the figure", windowsOfOneView(1), dialogs(Budget::MaxDialogs), "dialog",
            QStringLiteral("无法打开浮动窗口“分时走势”：一个方案最多%1个浮动窗口，这样将有%2个。请先关闭一个浮动窗口。")
                .arg(Budget::MaxDialogs)
                .arg(Budget::MaxDialogs + 1));
    }

    void whatTheUserAddsPastAFigureIsRefused()
    {
        QFETCH(QJsonArray, frames);
        QFETCH(QJsonArray, dialogs);
        QFETCH(QString, action);
        QFETCH(QString, refusal);
        m_case.writeScheme(QStringLiteral("我的"), frames);
        writeFile(userFile("toolboxLayoutDlg.json"), QJsonDocument(dialogs).toJson());
        FrameFixture::TestFrame *primary = showPrimaryFrame();
        HOST_VERIFY_NO_WARNINGS();
        CViewContainer *container = primary->viewContainer();
        // The page that offers the gallery, added before the count.
        if (action == QLatin1String("template"))
            QVERIFY(container->customView()->addPage(QJsonObject()));
        m_prompts.warnings.clear();
        const Restored before = restored();
        QCOMPARE(before.windows, frames.size());

        QList<int> grown;
        if (action == QLatin1String("window")) {
            CSchemeMenu::addBlankScreen(*primary);
            grown = {1, 0, 0, 0, 0};
        } else if (action == QLatin1String("view")) {
            Quillon::ViewCommand cmd{};
            cmd.type = 5;
            cmd.param1 = 99999;
            container->openView(cmd);
            grown = {0, 1, 0, 0, 0};
        } else if (action == QLatin1String("page")) {
            container->customView()->addPage(QJsonObject());
            grown = {0, 0, 1, 0, 0};
        } else if (action == QLatin1String("laid-out page")) {
            QJsonObject embedded = panel(0);
            embedded.insert("target", "panel_editor");
            const QJsonObject inner{{"target", "vertical_layout"}, {"content", QJsonArray{embedded}}};
            const QJsonObject outer{{"target", "horizontal_layout"}, {"content", QJsonArray{embedded, inner}}};
            container->customView()->addPage(QJsonObject{
                {"label", "自适应"}, {"text", "自适应"}, {"self_adaption", true}, {"items", QJsonArray{outer}}});
            grown = {0, 0, 1, 2, 0};
        } else if (action == QLatin1String("template")) {
            CLayoutEditView *pages = container->customView();
            CLayoutEditWidget *offering = pages->page(pages->pageCount() - 1);
            QVERIFY(!offering->isTemplateChooserClosed());
            offering->chooseTemplate(page(QStringLiteral("模板"), 1));
            grown = {0, 0, 0, 1, 0};
        } else if (action == QLatin1String("panel")) {
            CLayoutEditView *pages = container->customView();
            CLayoutEditWidget *last = pages->page(pages->pageCount() - 1);
            QJsonObject added = panel(0);
            added.insert("label", "分时");
            last->createPanel(last, added, true, false);
            grown = {0, 0, 0, 1, 0};
        } else {
            container->openToolBoxDialog(dialog(Budget::MaxDialogs));
            grown = {0, 0, 0, 0, 1};
        }

        const Restored after = restored();
        const QList<int> counts{after.windows - before.windows, after.views - before.views, after.pages - before.pages,
                                after.panels - before.panels, after.dialogs - before.dialogs};
        if (refusal.isEmpty()) {
            QVERIFY2(m_prompts.warnings.isEmpty(), qPrintable(m_prompts.warnings.join('\n')));
            // A window comes with the views of the default scheme.
            if (action == QLatin1String("window"))
                QCOMPARE(counts.first(), 1);
            else
                QCOMPARE(counts, grown);
            return;
        }
        QCOMPARE(counts, (QList<int>{0, 0, 0, 0, 0}));
        QCOMPARE(m_prompts.warnings.size(), 1);
        // A view is named by its layout's name, which the shipped layout gives.
        if (action == QLatin1String("view"))
            QVERIFY2(m_prompts.warnings.first().startsWith(QStringLiteral("无法打开视图“"))
                         && m_prompts.warnings.first().endsWith(refusal),
                     qPrintable(m_prompts.warnings.first()));
        else
            QCOMPARE(m_prompts.warnings.first(), refusal);
    }

    // Layout nodes are known once built: a view, a page or a floating dialog the user adds that
    // would take the arrangement's nodes past what a start builds is refused whole, up to it it
    // is added.
    // View 5 of the user's layout holds nearly one description's bound of nodes.
    void aViewPageOrDialogPastTheStartsNodesIsRefused_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("past");
        QTest::newRow("view up to the figure") << "view" << false;
        QTest::newRow("view past the figure") << "view" << true;
        QTest::newRow("page up to the figure") << "page" << false;
        QTest::newRow("page past the figure") << "page" << true;
        QTest::newRow("floating dialog up to the figure") << "dialog" << false;
        QTest::newRow("floating dialog past the figure") << "dialog" << true;
    }

    void aViewPageOrDialogPastTheStartsNodesIsRefused()
    {
        QFETCH(QString, action);
        QFETCH(bool, past);
        const int heavy = LayoutBounds::MaxNodes - 5;
        const UserLayout user(userFile("layout.xml"), layoutFile(layoutView(5, kPanelNode, heavy)));
        QVERIFY(user.loaded);
        // As many heavy views as the figure holds, one fewer when one more is to fit.
        const int fit = Budget::MaxNodes / heavy;
        const int saved = action == QLatin1String("view") && !past ? fit - 1 : fit;
        QJsonArray views;
        for (int v = 0; v < saved; ++v)
            views.append(viewOf(5, 1000 + v));
        if (action == QLatin1String("page"))
            views.append(workspace(1, 0));
        m_case.writeScheme(QStringLiteral("我的"), QJsonArray{frameOf(views, 0)});
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        FrameFixture::TestFrame *primary = showPrimaryFrame();
        HOST_VERIFY_NO_WARNINGS();
        m_prompts.warnings.clear();
        CHostContext &context = CHostContext::instance();
        const int open = context.arrangement().nodes;
        QVERIFY2(open <= Budget::MaxNodes, qPrintable(QString::number(open)));
        const int pages = primary->viewPages().size();
        CViewContainer *container = primary->viewContainer();

        int added = 0;
        bool opened = false;
        if (action == QLatin1String("view")) {
            Quillon::ViewCommand cmd{};
            cmd.type = 5;
            cmd.param1 = 99999;
            opened = container->openView(cmd) != nullptr;
            added = open / saved;
        } else if (action == QLatin1String("dialog")) {
            // Its panel switches between quotes, each a node of its content.
            const int room = Budget::MaxNodes - open;
            const int stacked = past ? room + 1 : room;
            QVERIFY(stacked >= 1);
            QJsonArray quotes;
            QJsonObject description = dialog(0);
            for (int k = 0; k < stacked; ++k)
                quotes.append(description.value("content"));
            description.insert(
                "content",
                QJsonObject{{"PanelType", "Layout"}, {"layout", "stacked"}, {"current", 0}, {"items", quotes}});
            const int dialogs = container->toolBoxDialogs().size();
            opened = container->openToolBoxDialog(description) != nullptr;
            QCOMPARE(container->toolBoxDialogs().size(), dialogs + (opened ? 1 : 0));
            // What the dialog holds, counted as the next start counts it.
            added = stacked;
        } else {
            // A panel on a page is one node, its item: a quote's content is no layout.
            const int room = Budget::MaxNodes - open;
            QVERIFY(room < Budget::MaxPagePanels);
            CLayoutEditView *workspace = container->customView();
            const int before = workspace->pageCount();
            opened = workspace->addPage(page(QStringLiteral("重"), past ? room + 1 : room));
            QCOMPARE(workspace->pageCount(), before + (opened ? 1 : 0));
            added = past ? room + 1 : room;
        }
        if (!past) {
            QVERIFY2(opened, qPrintable(m_prompts.warnings.join('\n')));
            QVERIFY(m_prompts.warnings.isEmpty());
            QCOMPARE(context.arrangement().nodes, open + added);
            QVERIFY(context.arrangement().nodes <= Budget::MaxNodes);
            return;
        }
        QVERIFY(!opened);
        QCOMPARE(context.arrangement().nodes, open);
        QCOMPARE(primary->viewPages().size(), pages);
        QCOMPARE(m_prompts.warnings.size(), 1);
        const QString reason =
            QStringLiteral("：一个方案的视图和面板最多由%1个布局节点组成，这样将有%2个。请先关闭一个视图或面板。")
                .arg(Budget::MaxNodes)
                .arg(open + added);
        QVERIFY2(m_prompts.warnings.first().endsWith(reason), qPrintable(m_prompts.warnings.first()));
    }
};

HOST_TEST_MAIN(TestStartBudget)
#include "tst_startbudget.moc"
