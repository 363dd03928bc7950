// What a page may open: web dialogs a page opens in a loop, by every road and trusted or not,
// stay within the page's limit, those its dialogs' pages open counted with its own, and each
// run of refusals is told once with its count. Web views are tst_webpageviews's.

#include "PageFloods.h"

#include "core/HostContext.h"
#include "support/WarningRecorder.h"
#include "web/WebEngineDialog.h"
#include "web/WebEnginePage.h"

#include <QPointer>

#include <algorithm>
#include <memory>

using namespace WebFixture;
using namespace PageFloods;

namespace {

// The calls of a flood page: far past the page's limit, yet few enough that a missing limit
// opens a few hundred dialogs, not ten thousand.
constexpr int DialogFloodCalls = 100;

} // namespace

class TestWebPageLimits : public QObject, private PageFloods::Case
{
    Q_OBJECT

private slots:
    void initTestCase() { setUp(); }
    void cleanupTestCase() { tearDown(); }
    // A failed check leaves no dialog, no run of warnings and no announced warning to the next row.
    void cleanup() { endRow(); }

    // A page opening web dialogs in a loop, trusted or not, by any road or a mix of them,
    // keeps at most MaxOpenDialogs open, those its dialogs' pages open counted with its
    // own (here the first dialog's page runs the same loop), and says so once; a dialog
    // closed makes room for another. Another page has a count of its own.
    void pageDialogs_floodKeepsTheLimit_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("via");
        QTest::newRow("popWin, stranger's page") << false << "popWin";
        QTest::newRow("popWin, own page") << true << "popWin";
        QTest::newRow("script windows") << true << "open";
        QTest::newRow("pop-up command") << true << "dlg";
        QTest::newRow("notice pages") << true << "notice";
        QTest::newRow("every road, stranger's page") << false << "popWin,open,dlg,notice";
        QTest::newRow("every road, own page") << true << "notice,dlg,open,popWin";
    }

    void pageDialogs_floodKeepsTheLimit()
    {
        QFETCH(bool, trusted);
        QFETCH(QString, via);
        const auto page = [&](const QString &name, const QUrlQuery &query) {
            return floodPageUrl(trusted, name, query);
        };
        const auto floodQuery = [&](int count) {
            QUrlQuery query = Case::floodQuery(count, via);
            query.addQueryItem(QStringLiteral("notice"), QStringLiteral("notice.html"));
            // An embedded view opens a dialog for a script's window with features only.
            query.addQueryItem(QStringLiteral("features"), QStringLiteral("width=300"));
            return query;
        };
        // The first dialog's page floods in turn; the rest show plain pages, so that a
        // missing limit opens a few hundred dialogs, not ten thousand.
        QUrlQuery inner = floodQuery(DialogFloodCalls);
        inner.removeAllQueryItems(QStringLiteral("features"));
        const QString firstPage =
            via.startsWith(QLatin1String("notice")) ? QStringLiteral("noticeflood.html") : QStringLiteral("flood.html");
        QUrlQuery outer = floodQuery(DialogFloodCalls);
        outer.addQueryItem(QStringLiteral("first"),
                           QString::fromUtf8(QUrl::toPercentEncoding(firstPage + QLatin1Char('?')
                                                                     + inner.toString(QUrl::FullyEncoded))));
        const auto settled = [](QWebEngineView *view) {
            // A flood page once it has tried all its calls, or the page a dialog opened.
            static const QStringList done{QStringLiteral("flooded"), QStringLiteral("plain"), QStringLiteral("notice")};
            return done.contains(view->page()->title());
        };
        const int cap = CWebEnginePage::MaxOpenDialogs;
        QVERIFY(webDialogs().isEmpty());
        CWebEngineWidget opener(nullptr, nullptr, false, true);
        TestSupport::WarningGuard::expect(Refused);
        opener.load(page(QStringLiteral("flood.html"), outer));
        QString waited = waitWithinCap([&] { return settled(&opener); }, openWebDialogs, cap);
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        // The engine may ask for a script's windows after the page's last answer: the
        // refusal tells that the limit was reached.
        waited = waitWithinCap([] { return !TestSupport::WarningGuard::awaits(Refused); }, openWebDialogs, cap);
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        QList<CWebEngineDialog *> popped = webDialogs();
        QCOMPARE(popped.size(), cap);
        // A script's window may be made after its opener reported, and the first dialog's
        // own dialogs may come before the rest of the opener's.
        waited = waitWithinCap(
            [&] {
                return std::all_of(popped.begin(), popped.end(),
                                   [&](CWebEngineDialog *dialog) { return settled(dialog->webView()); });
            },
            openWebDialogs, cap);
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        QVERIFY(std::any_of(popped.begin(), popped.end(), [](CWebEngineDialog *dialog) {
            return dialog->webView()->page()->title() == QLatin1String("flooded");
        }));
        QCOMPARE(webDialogs().size(), CWebEnginePage::MaxOpenDialogs);
        // Those that opened are what their road opens: a notice page a top-level dialog,
        // any other page a dialog over the view that opened it.
        for (CWebEngineDialog *dialog : popped) {
            const bool notice = dialog->webView()->url().path().contains(QLatin1String("notice"));
            QCOMPARE(!dialog->parentWidget(), notice);
            QCOMPARE(qobject_cast<CWebEngineWidget *>(dialog->parentWidget()) != nullptr, !notice);
        }
        HOST_VERIFY_NO_WARNINGS();

        // One closed (with no dialog over its page): one more opens, which ends the run of
        // refusals with their count, and the next refusal is told again (a run of one, with
        // nothing to count when the page's dialogs go).
        TestSupport::WarningGuard::expect(RunCount);
        QPointer<CWebEngineDialog> closed = *std::find_if(popped.begin(), popped.end(), [](CWebEngineDialog *dialog) {
            return dialog->findChildren<CWebEngineDialog *>().isEmpty();
        });
        closed->close();
        HOST_TRY_VERIFY_WITH_TIMEOUT(!closed, EngineMs);
        QUrlQuery again = floodQuery(2);
        again.addQueryItem(QStringLiteral("done"), QStringLiteral("again"));
        loadUntilRefused(&opener, page(QStringLiteral("flood.html"), again), QStringLiteral("again"), Refused,
                         openWebDialogs, cap);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(webDialogs().size(), cap);
        HOST_VERIFY_NO_WARNINGS();

        // The count is the page's: another page still opens one.
        CWebEngineWidget other(nullptr, nullptr, false, true);
        other.load(page(QStringLiteral("flood.html"), floodQuery(1)));
        const QString another =
            waitWithinCap([&] { return settled(&other) && openWebDialogs() == cap + 1; }, openWebDialogs, cap + 1);
        QVERIFY2(another.isEmpty(), qPrintable(another));
        closeWebDialogs();
    }

    // A notice page's dialog is a window of its own and outlives the view that opened it;
    // its page still counts with the dialogs of that view's page.
    void pageDialogs_outliveTheirOpenerAndStillCount()
    {
        QUrlQuery query =
            floodQuery(CWebEnginePage::MaxOpenDialogs, QStringLiteral("notice"), QStringLiteral("notice.html"));
        auto opener = std::make_unique<CWebEngineWidget>(nullptr, nullptr, false, true);
        opener->load(own(QStringLiteral("flood.html"), query.toString(QUrl::FullyEncoded)));
        HOST_TRY_COMPARE_WITH_TIMEOUT(opener->page()->title(), QStringLiteral("flooded"), EngineMs);
        HOST_TRY_COMPARE_WITH_TIMEOUT(webDialogs().size(), CWebEnginePage::MaxOpenDialogs, EngineMs);
        opener.reset();

        // One of them floods: the marked address loads in it and opens no dialog itself.
        CWebEngineDialog *dialog = webDialogs().first();
        query.addQueryItem(QStringLiteral("wbndlg"), QStringLiteral("1"));
        query.addQueryItem(QStringLiteral("done"), QStringLiteral("late"));
        loadUntilRefused(dialog->webView(), own(QStringLiteral("noticeflood.html"), query.toString(QUrl::FullyEncoded)),
                         QStringLiteral("late"), Refused, openWebDialogs, CWebEnginePage::MaxOpenDialogs);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(webDialogs().size(), CWebEnginePage::MaxOpenDialogs);
        HOST_VERIFY_NO_WARNINGS();
        // The count of the refusals goes with the last dialog of the page's.
        TestSupport::WarningGuard::expect(RunCount);
        closeWebDialogs();
        HOST_VERIFY_NO_WARNINGS();
    }

    // A page's refusals from its limit until one opens again are one run of repeats, told
    // once with its count when one opens; an open that fails in between opens nothing and
    // ends nothing.
    void pageOpens_refusalsAreOneRunUntilOneOpens_data()
    {
        QTest::addColumn<bool>("dialogs");
        QTest::newRow("dialogs") << true;
        QTest::newRow("web views") << false;
    }

    void pageOpens_refusalsAreOneRunUntilOneOpens()
    {
        QFETCH(bool, dialogs);
        CWebEngineWidget view(nullptr, nullptr, false, true);
        QWidget holder;
        CWebEnginePage *page = view.webPage();
        const int limit = dialogs ? CWebEnginePage::MaxOpenDialogs : CWebEnginePage::MaxOpenWebViews;
        const QString refused = dialogs ? Refused : RefusedView;
        QList<QPointer<QWidget>> opened;
        // What the page opens, or an open that fails (the address was no address).
        const auto open = [&](bool fails) -> QWidget * {
            QWidget *widget = nullptr;
            if (dialogs)
                widget = page->openDialog([&]() { return fails ? nullptr : new CWebEngineDialog(&holder, nullptr); });
            else
                widget = page->openWebView([&]() { return fails ? nullptr : new QWidget(&holder); });
            if (widget)
                opened.append(widget);
            return widget;
        };
        // The first refusal of each run, and the count of the first run, which has repeats.
        TestSupport::WarningGuard::expect(refused, 2);
        TestSupport::WarningGuard::expect(RunCount);
        WarningRecorder recorder;
        for (int i = 0; i < limit; ++i)
            QVERIFY(open(false));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!open(false));
        QCOMPARE(recorder.warnings(), QStringList{refused});

        delete opened.takeFirst().data();
        QVERIFY(!open(true));
        QCOMPARE(recorder.warnings(), QStringList{refused});
        QVERIFY(open(false));
        QCOMPARE(recorder.warnings().size(), 2);
        const QRegularExpressionMatch count = RunCount.match(recorder.warnings().last());
        QVERIFY2(count.hasMatch(), qPrintable(recorder.warnings().last()));
        QCOMPARE(count.captured(1).toInt(), 2);

        // At the limit again, the next refusal is news.
        QVERIFY(!open(false));
        QCOMPARE(recorder.warnings().size(), 3);
        QCOMPARE(recorder.warnings().last(), refused);
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_WEB_TEST_MAIN(TestWebPageLimits)
#include "tst_webpagelimits.moc"
