// The restore budget on its own: each kind bounded over the whole restore and not per list,
// panels per page as well, one warning per file when the restore ends naming what was dropped
// and the limits, user files marked so that their next save keeps the original, windows of a
// scheme keeping a view for those after them, and nothing bounded outside a restore.

#include "support/TestSupport.h"

#include "core/LayoutBounds.h"
#include "core/RestoreBudget.h"

#include <SaveFile.h>

#include <QTemporaryDir>

#include <climits>
#include <optional>

using Kind = CRestoreBudget::Kind;
using Source = CRestoreBudget::Source;
using Scope = CRestoreBudget::Scope;

Q_DECLARE_METATYPE(CRestoreBudget::Kind)

class TestRestoreBudget : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file(const QString &name) const { return QDir(m_dir.path()).absoluteFilePath(name); }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_dir.isValid());
    }

    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    // Each kind at its limit and one past it, within one restore of one user file: the one
    // past is refused, and the end of the restore names the file, the count and the limit.
    void eachKindStopsAtItsLimit_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("dropped");
        QTest::newRow("windows") << Kind::Frame << int(CRestoreBudget::MaxFrames)
                                 << QStringLiteral("1 windows (at most %1)").arg(CRestoreBudget::MaxFrames);
        QTest::newRow("views") << Kind::View << int(CRestoreBudget::MaxViews)
                               << QStringLiteral("1 views (at most %1 in all)").arg(CRestoreBudget::MaxViews);
        QTest::newRow("pages") << Kind::Page << int(CRestoreBudget::MaxPages)
                               << QStringLiteral("1 pages (at most %1 in all)").arg(CRestoreBudget::MaxPages);
        QTest::newRow("panels") << Kind::Panel << int(CRestoreBudget::MaxPanels)
                                << QStringLiteral("1 panels (at most %1 in all, the floating dialogs' among them)")
                                       .arg(CRestoreBudget::MaxPanels);
        QTest::newRow("dialogs") << Kind::Dialog << int(CRestoreBudget::MaxDialogs)
                                 << QStringLiteral("1 floating dialogs (at most %1)").arg(CRestoreBudget::MaxDialogs);
        QTest::newRow("notices") << Kind::Notice << int(CRestoreBudget::MaxNotices)
                                 << QStringLiteral("1 notices (at most %1)").arg(CRestoreBudget::MaxNotices);
        QTest::newRow("layout nodes")
            << Kind::Node << int(CRestoreBudget::MaxNodes)
            << QStringLiteral("1 layout nodes (at most %1 in all)").arg(CRestoreBudget::MaxNodes);
        QTest::newRow("web views")
            << Kind::WebView << int(CRestoreBudget::MaxWebViews)
            << QStringLiteral("1 web views (at most %1 in all)").arg(CRestoreBudget::MaxWebViews);
        QTest::newRow("workspaces")
            << Kind::Workspace << int(CRestoreBudget::MaxFrames)
            << QStringLiteral("1 workspaces (at most %1, one per window)").arg(CRestoreBudget::MaxFrames);
    }

    void eachKindStopsAtItsLimit()
    {
        QFETCH(Kind, kind);
        QFETCH(int, limit);
        QFETCH(QString, dropped);
        CRestoreBudget budget;
        // A file of its own per row: a mark stays for the process.
        const QString path = file(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".json"));
        const QString warning = path + QStringLiteral(": only part of it loaded (the start): ") + dropped;
        TestSupport::WarningGuard::expect(warning);
        {
            const Scope start(budget, Source::Restore, QStringLiteral("the start"));
            const Scope user(budget, Source::UserFile, path);
            for (int i = 0; i < limit; ++i)
                QVERIFY2(budget.take(kind), qPrintable(QString::number(i)));
            QCOMPARE(budget.remaining(kind), 0);
            QVERIFY(TestSupport::WarningGuard::awaits(warning));
            QVERIFY(!SaveFile::isMarkedTrimmed(path));
            QVERIFY(!budget.take(kind));
            QVERIFY(SaveFile::isMarkedTrimmed(path));
            // Reported when the restore ends, not when the item is dropped.
            QVERIFY(TestSupport::WarningGuard::awaits(warning));
        }
        QVERIFY(!TestSupport::WarningGuard::awaits(warning));
        HOST_VERIFY_NO_WARNINGS();
        // The next restore has the whole budget again.
        const Scope next(budget, Source::Part, QStringLiteral("next"));
        QCOMPARE(budget.remaining(kind), limit);
    }

    // Whatever the kinds are, each one is spent within a restore: a kind that take() let
    // through without end would build whatever a file asks of it.
    void everyKindIsBoundedInARestore()
    {
        const QString path = file(QStringLiteral("every-kind.json"));
        for (int k = 0; k < int(Kind::Count); ++k) {
            const Kind kind = Kind(k);
            CRestoreBudget budget;
            const QString told = path + QStringLiteral(": only part of it loaded (the start): 1 ");
            TestSupport::WarningGuard::expect(told);
            {
                const Scope start(budget, Source::Restore, QStringLiteral("the start"));
                const Scope user(budget, Source::UserFile, path);
                const int limit = budget.remaining(kind);
                QVERIFY2(limit < INT_MAX, qPrintable(QStringLiteral("kind %1").arg(k)));
                for (int i = 0; i < limit; ++i)
                    QVERIFY2(budget.take(kind), qPrintable(QStringLiteral("kind %1, item %2").arg(k).arg(i)));
                QVERIFY2(!budget.take(kind), qPrintable(QStringLiteral("kind %1 past %2").arg(k).arg(limit)));
                QCOMPARE(start.dropped(), 1);
            }
            QVERIFY(!TestSupport::WarningGuard::awaits(told));
        }
    }

    // One budget for the whole restore, however the lists nest: items of inner scopes and of
    // several files count together; what each file lost is told once, under its own name.
    void oneBudgetAcrossScopesAndFiles()
    {
        CRestoreBudget budget;
        const QString scheme = file(QStringLiteral("scheme.json"));
        const QString dialogs = file(QStringLiteral("toolboxLayoutDlg.json"));
        TestSupport::WarningGuard::expect(
            scheme
            + QStringLiteral(
                  ": only part of it loaded (the start): 3 views (at most %1 in all), 2 workspace entries "
                  "(one workspace per window), 1 panels (at most %2 per page) dropped; the file as it is now is "
                  "kept beside it (\"%3\") when it is next saved")
                  .arg(CRestoreBudget::MaxViews)
                  .arg(CRestoreBudget::MaxPagePanels)
                  .arg(scheme + QStringLiteral(".full")));
        TestSupport::WarningGuard::expect(dialogs
                                          + QStringLiteral(": only part of it loaded (the start): 1 floating "
                                                           "dialogs (no panel left of the %1 in all)")
                                                .arg(CRestoreBudget::MaxPanels));
        {
            const Scope start(budget, Source::Restore, QStringLiteral("the start"));
            {
                const Scope file(budget, Source::UserFile, scheme);
                int views = 0;
                const int windows = 4;
                for (int window = 0; window < windows; ++window) {
                    const Scope frame(budget, Source::Part, QStringLiteral("a window's views"));
                    const int share = CRestoreBudget::MaxViews / windows
                                      + (window == windows - 1 ? CRestoreBudget::MaxViews % windows : 0);
                    for (int i = 0; i < share; ++i)
                        views += budget.take(Kind::View) ? 1 : 0;
                }
                QCOMPARE(views, CRestoreBudget::MaxViews);
                const Scope frame(budget, Source::Part, QStringLiteral("a window's views"));
                for (int i = 0; i < 3; ++i)
                    QVERIFY(!budget.take(Kind::View));
                budget.drop(Kind::Workspace, 2);
                {
                    const Scope page(budget, Source::Page, QStringLiteral("page \"a\""));
                    for (int i = 0; i < CRestoreBudget::MaxPagePanels; ++i)
                        QVERIFY(budget.take(Kind::Panel));
                    QVERIFY(!budget.take(Kind::Panel));
                }
                // Every other page has the per-page bound to itself, the total goes on.
                for (int k = 0; budget.remaining(Kind::Panel) > 0; ++k) {
                    const Scope page(budget, Source::Page, QStringLiteral("page %1").arg(k));
                    for (int i = 0; i < CRestoreBudget::MaxPagePanels && budget.remaining(Kind::Panel) > 0; ++i)
                        QVERIFY(budget.take(Kind::Panel));
                }
            }
            // Every dialog holds a panel of its own: with none left, none opens.
            const Scope file(budget, Source::UserFile, dialogs);
            QVERIFY(budget.remaining(Kind::Dialog) > 0);
            QVERIFY(!budget.take(Kind::Dialog));
        }
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(SaveFile::isMarkedTrimmed(scheme));
        QVERIFY(SaveFile::isMarkedTrimmed(dialogs));
    }

    // What each file lost is counted against that file, whatever scope encloses it: a view's
    // layout read from layout.xml within the scheme's windows loses its nodes and web views
    // to layout.xml. A file whose writes lose nothing of it (the program's own, or one its
    // store writes back whole) is named with what it lost, every rule of the descriptions
    // among it, and never marked; the enclosing user file, which lost nothing, is neither
    // told nor marked.
    void eachFileCountsWhatItLost()
    {
        CRestoreBudget budget;
        const QString scheme = file(QStringLiteral("counted-scheme.json"));
        const QString layout = file(QStringLiteral("layout.xml"));
        const QString told =
            layout
            + QStringLiteral(": only part of it loaded (the start): 2 layout nodes (at most %1 in all), "
                             "3 layout nodes (at most %2 in one description), 1 web views (at most %3 "
                             "in all), 4 web views (at most %4 in one description) dropped")
                  .arg(CRestoreBudget::MaxNodes)
                  .arg(LayoutBounds::MaxNodes)
                  .arg(CRestoreBudget::MaxWebViews)
                  .arg(LayoutBounds::MaxWebViews);
        TestSupport::WarningGuard::expect(told);
        {
            const Scope start(budget, Source::Restore, QStringLiteral("the start"));
            const Scope user(budget, Source::UserFile, scheme);
            const Scope views(budget, Source::Part, QStringLiteral("a window's views"));
            for (int view = 0; view < 2; ++view) {
                const Scope read(budget, Source::File, layout);
                QCOMPARE(read.dropped(), 0);
                if (view == 0) {
                    while (budget.take(Kind::Node)) {}
                    QVERIFY(!budget.take(Kind::Node));
                    while (budget.take(Kind::WebView)) {}
                    budget.drop(Kind::Node, 3);
                    budget.drop(Kind::WebView, 4);
                    QCOMPARE(read.dropped(), 2 + 1 + 3 + 4);
                }
            }
            QCOMPARE(views.dropped(), 2 + 1 + 3 + 4);
            QVERIFY(!SaveFile::isMarkedTrimmed(layout));
            QVERIFY(!SaveFile::isMarkedTrimmed(scheme));
        }
        QVERIFY(!TestSupport::WarningGuard::awaits(told));
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!SaveFile::isMarkedTrimmed(layout));
        QVERIFY(!SaveFile::isMarkedTrimmed(scheme));
    }

    // A part loaded on its own (a page chosen from the gallery, an imported one) is a restore
    // of its own, named by the part; it is no user file, so nothing is marked.
    void partOnItsOwnIsBoundedAndNamed()
    {
        CRestoreBudget budget;
        const QString warning = QStringLiteral("page \"行情\": only part of it loaded: 5 panels (at most %1 per page)")
                                    .arg(CRestoreBudget::MaxPagePanels);
        TestSupport::WarningGuard::expect(warning);
        {
            const Scope page(budget, Source::Page, QStringLiteral("page \"行情\""));
            for (int i = 0; i < CRestoreBudget::MaxPagePanels + 5; ++i)
                budget.take(Kind::Panel);
        }
        QVERIFY(!TestSupport::WarningGuard::awaits(warning));
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!SaveFile::isMarkedTrimmed(QStringLiteral("page \"行情\"")));
    }

    // Outside every scope the user builds by hand: nothing is bounded, counted or told.
    void nothingIsBoundedOutsideARestore()
    {
        CRestoreBudget budget;
        QVERIFY(!budget.isRestoring());
        for (int i = 0; i < CRestoreBudget::MaxPanels + 1; ++i)
            QVERIFY(budget.take(Kind::Panel));
        QCOMPARE(budget.remaining(Kind::View), INT_MAX);
        budget.drop(Kind::Workspace, 3);
        const Scope restore(budget, Source::Part, QStringLiteral("after"));
        QCOMPARE(budget.remaining(Kind::Panel), int(CRestoreBudget::MaxPanels));
    }

    // room() is what take() grants from now on: the restore's bound less what is kept back,
    // the page's bound within a page, and no dialog once no panel is left.
    void roomIsWhatTakeGrants_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("inPage");
        QTest::addColumn<int>("room");
        const int panels = CRestoreBudget::MaxPanels;
        QTest::newRow("panels of the restore") << Kind::Panel << 10 << 0 << false << panels - 10;
        QTest::newRow("panels kept back") << Kind::Panel << 10 << 20 << false << panels - 30;
        QTest::newRow("panels of a page") << Kind::Panel << 10 << 0 << true << int(CRestoreBudget::MaxPagePanels);
        QTest::newRow("the restore's last panels on a page") << Kind::Panel << panels - 5 << 0 << true << 5;
        QTest::newRow("nodes") << Kind::Node << 100 << 0 << true << int(CRestoreBudget::MaxNodes) - 100;
        QTest::newRow("dialogs with no panel left") << Kind::Dialog << panels << 0 << false << 0;
    }

    void roomIsWhatTakeGrants()
    {
        QFETCH(Kind, kind);
        QFETCH(int, taken);
        QFETCH(int, kept);
        QFETCH(bool, inPage);
        QFETCH(int, room);
        CRestoreBudget budget;
        QCOMPARE(budget.room(kind), INT_MAX);
        TestSupport::WarningGuard::expect(QStringLiteral("only part of it loaded"));
        {
            const Scope restore(budget, Source::Restore, QStringLiteral("the start"));
            const Kind spent = kind == Kind::Dialog ? Kind::Panel : kind;
            for (int i = 0; i < taken; ++i)
                QVERIFY(budget.take(spent));
            budget.reserve(kind, kept);
            std::optional<Scope> page;
            if (inPage)
                page.emplace(budget, Source::Page, QStringLiteral("page"));
            QCOMPARE(budget.room(kind), room);
            for (int i = 0; i < room; ++i)
                QVERIFY2(budget.take(kind), qPrintable(QString::number(i)));
            QCOMPARE(budget.room(kind), 0);
            QVERIFY(!budget.take(kind));
        }
        QVERIFY(!TestSupport::WarningGuard::awaits(QStringLiteral("only part of it loaded")));
    }

    // The windows still to come keep a view each: a first window listing every view of the
    // budget leaves one view for each later window.
    void reservedViewsAreKeptForLaterWindows()
    {
        CRestoreBudget budget;
        const int windows = 4;
        const QString warning =
            QStringLiteral("%1 views (at most %2 in all)").arg(windows - 1).arg(CRestoreBudget::MaxViews);
        TestSupport::WarningGuard::expect(warning);
        {
            const Scope restore(budget, Source::Restore, QStringLiteral("the start"));
            budget.reserve(Kind::View, windows - 1);
            int first = 0;
            for (int i = 0; i < CRestoreBudget::MaxViews; ++i)
                first += budget.take(Kind::View) ? 1 : 0;
            QCOMPARE(first, CRestoreBudget::MaxViews - (windows - 1));
            for (int later = windows - 2; later >= 0; --later) {
                budget.reserve(Kind::View, later);
                QVERIFY(budget.take(Kind::View));
            }
            QCOMPARE(budget.remaining(Kind::View), 0);
        }
        QVERIFY(!TestSupport::WarningGuard::awaits(warning));
    }
};

HOST_TEST_GUILESS_MAIN(TestRestoreBudget)
#include "tst_restorebudget.moc"
