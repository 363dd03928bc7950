// A start restores at most the restore budget of what the user's files describe, however
// the lists in them nest: windows, views over all windows, one workspace per window however
// many entries name it, pages over every workspace and window, panels per page and over all
// pages, floating dialogs. A table of files at each bound and one past it: the start
// completes with the files trimmed to the bound, one warning names the file and what was
// dropped, nothing is written, and the first save keeps the user's file aside before it
// writes the trimmed arrangement (a file at the bound is only replaced).

#include "FrameFixture.h"

#include "core/JsonConvert.h"
#include "core/RestoreBudget.h"
#include "core/ViewTemplateStore.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "support/SavedScheme.h"
#include "support/SilentPrompts.h"

#include <SaveFile.h>

#include <QJsonArray>

using Budget = CRestoreBudget;
using FrameFixture::showPrimaryFrame;
using TestConfig::readFile;
using TestConfig::writeFile;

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
            r.panels += workspace->page(k)->panels().size();
        if (r.firstPage.isEmpty() && workspace->pageCount() > 0)
            r.firstPage = workspace->page(0)->label();
    }
    return r;
}

} // namespace

class TestStartBudget : public QObject
{
    Q_OBJECT

    TestSupport::SilentPrompts m_prompts;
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

    // A page of its own names a user template: the panels it lost came from the templates'
    // file, which the warning names and the next save of the templates keeps aside.
    void userTemplatePageKeepsItsFile()
    {
        const QJsonObject full = page(QStringLiteral("满页"), Budget::MaxPagePanels + 1);
        const QByteArray templates = QJsonDocument(QJsonArray{full}).toJson();
        writeFile(userFile("custom_view.json"), templates);
        CViewTemplateStore &store = CHostContext::instance().templates();
        QVERIFY(store.loadViews());
        QVERIFY(store.hasCustomView(QStringLiteral("满页")));
        QJsonArray views = fixedViews(0, 1);
        views.append(QJsonObject{{"class", "CLayoutEditWidget"}, {"label", "满页"}});
        m_case.writeScheme(QStringLiteral("我的"), QJsonArray{frameOf(views, 1)});
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        const QByteArray scheme = readFile(userFile("scheme.json"));

        const QString warning = userFile("custom_view.json")
                                + QStringLiteral(": only part of it loaded (the start): 1 panels (at most %1 per "
                                                 "page) dropped;")
                                      .arg(Budget::MaxPagePanels);
        TestSupport::WarningGuard::expect(warning);
        FrameFixture::TestFrame *primary = showPrimaryFrame();
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(warning));
        auto *shown = qobject_cast<CLayoutEditWidget *>(primary->currentPage());
        QVERIFY(shown);
        QCOMPARE(shown->panels().size(), Budget::MaxPagePanels);
        QCOMPARE(readFile(userFile("custom_view.json")), templates);

        // The scheme itself lost nothing: its save replaces it.
        QVERIFY(!SaveFile::isMarkedTrimmed(userFile("scheme.json")));
        TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as ")
                                          + userFile("custom_view.json.full"));
        QVERIFY(store.saveCustomViews());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(userFile("custom_view.json.full")), templates);
        QCOMPARE(readFile(userFile("scheme.json")), scheme);

        // Later tests start without user templates.
        QVERIFY(QFile::remove(userFile("custom_view.json")));
        QVERIFY(store.loadViews());
    }
};

HOST_TEST_MAIN(TestStartBudget)
#include "tst_startbudget.moc"
