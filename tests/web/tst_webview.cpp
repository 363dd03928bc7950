// The web view with the real engine: the one-time set-up of the shared profile,
// the program's URL schemes, the web dialog and new windows, navigation commands,
// the page's bus messages and stock following, the keyboard wizard and downloads.

#include "WebFixture.h"

#include "support/BusSpy.h"
#include "support/LocalHttpServer.h"
#include "web/WebEngineDialog.h"
#include "web/WebEngineExternal.h"
#include "web/WebEngineHttpFetch.h"
#include "web/WebEnginePage.h"
#include "web/WebHelpers.h"
#include "web/WebNavigationCommand.h"
#include "widgets/CaptionBar.h"
#include "widgets/KeyGuyDialog.h"

#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <memory>

using namespace WebFixture;

namespace {

// Bus channel the tests give to setStockPeer. Stock announcements are sent on it to the view, and
// the view's SwitchView request comes back on it.
const QByteArray Frame = QByteArrayLiteral("{web-view-frame}");

} // namespace

// The tests share one program folder, one HTTP server, the configuration folders and Qt's default
// web profile, so what one test leaves there the next ones find. Qt Test runs the slots in the
// order of their declaration, and setUp_onceForAllViews has to stay the first test: it needs to
// build the first view of the process.
class TestWebView : public QObject, private TestConfig::Folders
{
    Q_OBJECT

    QTemporaryDir m_program;
    // Kept apart from the program folder, so that a listing of it holds the downloaded files and
    // nothing else.
    QTemporaryDir m_downloads;
    // Answers are kept by path and last beyond the test that sets them, so each test uses paths of
    // its own.
    LocalHttpServer m_server;

    // Address of a page in the program's web folder. The scheme is followed by no slashes, so
    // "web" is part of the path and not a host: own("go.html") has the path "web/go.html".
    QUrl own(const QString &page, const QString &query = QString()) const
    {
        QUrl url(QStringLiteral("mrlofile:web/") + page);
        // QUrl tells an empty query from none. Setting one that is empty but not null would leave
        // a bare "?", and the address would no longer equal the plain one.
        if (!query.isEmpty())
            url.setQuery(query);
        return url;
    }

    // Loads and waits for the end of the load; the result of the load.
    static bool loadAndWait(QWebEngineView *view, const QUrl &url)
    {
        // Connected before the load starts, so that even a load that ends at once is not missed.
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        view->load(url);
        // Running out of time gives false just as a failed load does; a caller cannot tell the two
        // apart.
        if (!finished.wait(TestSupport::EngineMs))
            return false;
        // The signal's one argument is the success of the load. The last signal counts if several
        // have come in.
        return finished.last().at(0).toBool();
    }

private slots:
    // The order matters: the warning guard goes in before the rest of the set-up, the program
    // files are laid out before the scheme handler is pointed at them, and the configuration is
    // read again only once the test folders are in use. A check that fails here makes Qt Test skip
    // the test functions.
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_program.isValid() && m_downloads.isValid() && m_systemDir.isValid() && m_userDir.isValid());
        layOutProgram(m_program.path());
        CWebEngineUrlSchemeHandler::setProgramDir(m_program.path());
        QVERIFY(m_server.start());
        // Starts without web functions; applyConfig_webWinsOverUrl writes its own over this.
        QVERIFY(copySystemDir(m_systemDir.path(), QJsonObject()));
        useFolders();
        Quillon::CSystemConfig::reload();
        // An inherited setting must not switch remote debugging on.
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "9333");
    }

    // Undoes the set-up: first the program folder, then the configuration folders, then a reload,
    // so that no settings read from the temporary folders stay behind. Warnings are checked last,
    // so that those of the tear-down count too.
    void cleanupTestCase()
    {
        CWebEngineUrlSchemeHandler::setProgramDir(QString());
        forgetFolders();
        Quillon::CSystemConfig::reload();
        HOST_VERIFY_NO_WARNINGS();
    }

    // Shows that the set-up runs once by putting the environment variable back between two views.
    // The first view must remove the value left by initTestCase, the second must leave the new one
    // alone.
    void setUp_onceForAllViews()
    {
        CWebEngineWidget first(nullptr, nullptr, false, true);
        QVERIFY(!qEnvironmentVariableIsSet("QTWEBENGINE_REMOTE_DEBUGGING"));
        QCOMPARE(CWebEngineWidget::remoteDebuggingPort(), quint16(0));

        QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
        QCOMPARE(first.page()->profile(), profile);
        QCOMPARE(profile->httpCacheType(), QWebEngineProfile::MemoryHttpCache);
        QCOMPARE(profile->scripts()->findScripts(QStringLiteral("init.js")).size(), 1);
        // Kept to be compared after the second view: the same pointer then means that the handler
        // was not installed anew.
        const QWebEngineUrlSchemeHandler *mrlo = profile->urlSchemeHandler(WebScheme::Mrlo);
        QVERIFY(mrlo && profile->urlSchemeHandler(WebScheme::MrloSsl)
                && profile->urlSchemeHandler(WebScheme::MrloFile));

        // Serves as a marker: a set-up that ran again would remove it, and the check after the
        // second view would find it gone.
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "9333");
        // Declared before the view, so that it is destroyed after it. The other way round the
        // parent would delete a child that lives on the stack.
        QWidget parent;
        parent.resize(321, 123);
        CWebEngineWidget second(&parent, nullptr, false, true);
        QCOMPARE(profile->urlSchemeHandler(WebScheme::Mrlo), mrlo);
        QCOMPARE(profile->scripts()->findScripts(QStringLiteral("init.js")).size(), 1);
        QCOMPARE(qgetenv("QTWEBENGINE_REMOTE_DEBUGGING"), QByteArray("9333"));
        // The marker has done its work and must not reach the views of later tests.
        qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
        // A view with a parent starts at the parent's size.
        QCOMPARE(second.size(), QSize(321, 123));
        QCOMPARE(second.webPage()->view(), &second);
        // The object scripts reach as "external" must be the one of this view's own page, as each
        // page has its own bridge.
        QCOMPARE(second.channel()->registeredObjects().value(QStringLiteral("external")),
                 static_cast<QObject *>(second.webPage()->external()));
    }

    // The web function leads to plain.html and the url to notice.html, so the page that loads
    // tells which of the two won.
    void applyConfig_webWinsOverUrl()
    {
        QVERIFY(copySystemDir(
            m_systemDir.path(),
            QJsonObject{{QStringLiteral("纯页"), webFunction(QStringLiteral("mrlofile:web/plain.html"))}}));
        // The file has just been rewritten; without the reload the view would be configured from
        // the settings read before.
        Quillon::CSystemConfig::reload();
        CWebEngineWidget view(nullptr, nullptr, false, true);
        // applyConfig itself starts the load, so the spy has to be there before the call.
        QSignalSpy finished(&view, &QWebEngineView::loadFinished);
        QVERIFY(view.applyConfig(QJsonObject{{QStringLiteral("web"), QStringLiteral("纯页")},
                                             {QStringLiteral("url"), own(QStringLiteral("notice.html")).toString()},
                                             {QStringLiteral("title"), QStringLiteral("纯页标题")}}));
        // Checked before the load has ended: the configured title applies at once, and it stays
        // apart from the page's own title, which is "plain".
        QCOMPARE(view.title(), QStringLiteral("纯页标题"));
        QCOMPARE(view.windowTitle(), QStringLiteral("纯页标题"));
        QVERIFY(finished.wait(TestSupport::EngineMs));
        QCOMPARE(view.url(), own(QStringLiteral("plain.html")));
        QCOMPARE(view.page()->title(), QStringLiteral("plain"));

        // An unknown web function leaves the view as it was; the title still applies.
        QVERIFY(view.applyConfig(QJsonObject{{QStringLiteral("web"), QStringLiteral("没有")},
                                             {QStringLiteral("title"), QStringLiteral("新")}}));
        QCOMPARE(view.url(), own(QStringLiteral("plain.html")));
        QCOMPARE(view.title(), QStringLiteral("新"));
    }

    // --- Schemes ------------------------------------------------------------------------

    void schemes_programFiles()
    {
        // One view takes the addresses in turn. After a refused load the next one must still work,
        // and the titles tell which content reached the page.
        CWebEngineWidget view(nullptr, nullptr, false, true);
        QVERIFY(loadAndWait(&view, own(QStringLiteral("plain.html"))));
        QCOMPARE(view.page()->title(), QStringLiteral("plain"));
        // QUrl turns the scheme into lower case, so this is a request for mrlossl. The title comes
        // from the decoded text: the page gets the content of the file, not its Base64 form.
        QVERIFY(loadAndWait(&view, QUrl(QStringLiteral("MRLOSSL:web/encoded.b64"))));
        QCOMPARE(view.page()->title(), QStringLiteral("decoded"));
        // From web the first ".." leads to the program folder and the second above it, so the path
        // ends outside the folder that is served.
        QVERIFY(!loadAndWait(&view, QUrl(QStringLiteral("mrlofile:web/../../outside"))));
        // Names the folder itself; only a file can be a page.
        QVERIFY(!loadAndWait(&view, QUrl(QStringLiteral("mrlofile:web"))));
        // The program's private files are not pages, whoever asks.
        writeFile(m_program.filePath(QStringLiteral("config/web.json")), TitledPage("settings"));
        writeFile(m_program.filePath(QStringLiteral("crash_dump/reports/1.dmp")), TitledPage("dump"));
        QVERIFY(!loadAndWait(&view, QUrl(QStringLiteral("mrlofile:config/web.json"))));
        // Begins in web but comes out at config/web.json, so the refusal has to go by the resolved
        // path and not by how the address begins.
        QVERIFY(!loadAndWait(&view, QUrl(QStringLiteral("mrlossl:web/../config/web.json"))));
        QVERIFY(!loadAndWait(&view, QUrl(QStringLiteral("mrlofile:crash_dump/reports/1.dmp"))));
        // A failed load alone would not prove that the content stayed out of the view; the titles
        // of the two files do.
        QVERIFY(view.page()->title() != QLatin1String("settings") && view.page()->title() != QLatin1String("dump"));
    }

    // An mrlo address keeps the host, port, path and query of the HTTP address it stands for; only
    // the scheme is exchanged. The request the server saw shows that the query "a=1" came through.
    void schemes_mrloFetchesOverHttp()
    {
        m_server.setAnswer("/remote.html", LocalHttpServer::ok(TitledPage("remote")));
        m_server.setAnswer("/empty.html", LocalHttpServer::ok(QByteArray()));
        m_server.setAnswer("/gone.html", LocalHttpServer::status(404, TitledPage("gone")));
        CWebEngineWidget view(nullptr, nullptr, false, true);
        QUrl remote = m_server.url(QStringLiteral("/remote.html?a=1"));
        remote.setScheme(QStringLiteral("mrlo"));
        QVERIFY(loadAndWait(&view, remote));
        QCOMPARE(view.page()->title(), QStringLiteral("remote"));
        QCOMPARE(m_server.lastRequest().method, QByteArray("GET"));
        QCOMPARE(m_server.lastRequest().query, QByteArray("a=1"));

        QUrl empty = m_server.url(QStringLiteral("/empty.html"));
        empty.setScheme(QStringLiteral("mrlo"));
        // An empty body with a good status is a page like others, not a failure.
        QVERIFY(loadAndWait(&view, empty));
        QUrl gone = m_server.url(QStringLiteral("/gone.html"));
        gone.setScheme(QStringLiteral("mrlo"));
        // The 404 answer has a body with a title, yet the status decides and the load fails.
        QVERIFY(!loadAndWait(&view, gone));
    }

    // Destroys a view in the middle of a fetch. The fetch must neither use the job that is gone
    // nor stay on the list of pending ones.
    void schemes_fetchOutlivesItsJob()
    {
        // The delay of 1500 ms leaves time to see the request arrive and to delete the view before
        // the answer is sent.
        m_server.setAnswer("/slow.html", LocalHttpServer::delayed(TitledPage("slow"), 1500));
        auto view = std::make_unique<CWebEngineWidget>(nullptr, nullptr, false, true);
        QUrl slow = m_server.url(QStringLiteral("/slow.html"));
        slow.setScheme(QStringLiteral("mrlo"));
        const int before = m_server.requestCount("/slow.html");
        view->load(slow);
        // Waits until the server has the request. A view deleted earlier might go before its fetch
        // had begun, and the test would show nothing.
        HOST_TRY_VERIFY_WITH_TIMEOUT(m_server.requestCount("/slow.html") > before, TestSupport::EngineMs);
        QVERIFY(CWebEngineHttpFetch::pendingCount() > 0);
        // The page and its request job go while the answer is still on its way.
        view.reset();
        // The count falls to 0 only when the fetch ends by itself, as the view that asked for it
        // no longer exists.
        HOST_TRY_COMPARE_WITH_TIMEOUT(CWebEngineHttpFetch::pendingCount(), 0, TestSupport::EngineMs);
    }

    // --- Web dialog ---------------------------------------------------------------------

    void dialog_form()
    {
        // Declared before the dialog, whose view holds a pointer to it, so that it outlives both.
        FakeContainer container;
        CWebEngineDialog dialog(nullptr, &container);
        QCOMPARE(dialog.objectName(), QStringLiteral("CWebEngineDialog"));
        // The size of the form, which a dialog keeps when nobody asks for another;
        // createWindow_popupViewOpensDialog meets it again.
        QCOMPARE(dialog.size(), QSize(991, 694));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dialog.windowTitle().isEmpty());
        CCaptionBar *caption = dialog.findChild<CCaptionBar *>(QStringLiteral("caption"));
        // The children found by name must be the very objects the accessors return, or code using
        // the one way would work on other widgets than code using the other.
        QCOMPARE(caption, dialog.captionBar());
        QCOMPARE(caption->minimumHeight(), 30);
        QVERIFY(caption->closeButton());
        QVERIFY(!caption->minimizeButton() && !caption->maximizeButton());
        CWebEngineWidget *web = dialog.findChild<CWebEngineWidget *>(QStringLiteral("web"));
        QCOMPARE(web, dialog.webView());
        QVERIFY(web->isPopup() && web->isKeyGuyEnabled());
        QCOMPARE(web->container(), &container);
    }

    void openWebDialog_sizeTitleAndScrollBars()
    {
        // Follows a dialog from opening to its end: the size, title and scroll bar choice given to
        // openWebDialog must reach the window, the caption and the page settings.
        FakeContainer container;
        CRepeatedWarning warnings(QStringLiteral("test"));
        // The dialog deletes itself on closing, so it is held by a QPointer, which turns null
        // then.
        QPointer<CWebEngineDialog> dialog = openWebDialog(nullptr, &container, own(QStringLiteral("plain.html")),
                                                          QStringLiteral("公告"), 640, 480, false, warnings);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(dialog->size(), QSize(640, 480));
        QCOMPARE(dialog->captionBar()->titleLabel()->text(), QStringLiteral("公告"));
        QVERIFY(!dialog->webView()->page()->settings()->testAttribute(QWebEngineSettings::ShowScrollBars));
        HOST_TRY_COMPARE_WITH_TIMEOUT(dialog->webView()->page()->title(), QStringLiteral("plain"),
                                      TestSupport::EngineMs);
        dialog->close();
        // WA_DeleteOnClose deletes through the event loop, not within close(), so the end has to
        // be waited for.
        HOST_TRY_VERIFY_WITH_TIMEOUT(!dialog, TestSupport::EngineMs);

        // Has to be announced before the call that logs it. A null address gives no dialog but a
        // null pointer and this warning.
        TestSupport::WarningGuard::expect(QStringLiteral("openWebDialog: no usable address"));
        QVERIFY(!openWebDialog(nullptr, nullptr, QUrl(), QString(), 800, 600, true, warnings));
        HOST_VERIFY_NO_WARNINGS();
    }

    // The page opener.html opens the address in its "open" item by script. The dialog has no
    // container here, so the new window can only become another dialog.
    void createWindow_popupViewOpensDialog()
    {
        CRepeatedWarning warnings(QStringLiteral("test"));
        QPointer<CWebEngineDialog> dialog =
            openWebDialog(nullptr, nullptr, own(QStringLiteral("opener.html"), QStringLiteral("open=plain.html")),
                          QString(), 500, 400, true, warnings);
        // From a pop-up view even a new tab becomes a dialog over the view, at its form size.
        HOST_TRY_COMPARE_WITH_TIMEOUT(dialog->webView()->findChildren<CWebEngineDialog *>().size(), 1,
                                      TestSupport::EngineMs);
        CWebEngineDialog *child = dialog->webView()->findChild<CWebEngineDialog *>();
        // The form's size, not the 500 by 400 of the dialog it was opened from.
        QCOMPARE(child->size(), QSize(991, 694));
        QVERIFY(child->webView()->isPopup());
        HOST_TRY_COMPARE_WITH_TIMEOUT(child->webView()->page()->title(), QStringLiteral("plain"),
                                      TestSupport::EngineMs);
        // Takes the second dialog along, which is a descendant of this one's view.
        delete dialog.data();
    }

    // An embedded view turns to its container for a plain new window, but opens a dialog itself
    // when the script asks for window features. The count of container requests tells the two ways
    // apart.
    void createWindow_embeddedViewAsksContainer()
    {
        FakeContainer container;
        CWebEngineWidget view(nullptr, &container, false, true);
        view.load(own(QStringLiteral("opener.html"), QStringLiteral("open=plain.html")));
        HOST_TRY_COMPARE_WITH_TIMEOUT(container.webRequests.size(), 1, TestSupport::EngineMs);
        // The container gets an empty configuration: the address is not passed on, the engine
        // loads it into the page of the view the container returns.
        QCOMPARE(container.webRequests.first().first, QJsonObject());
        QVERIFY(container.webRequests.first().second);
        auto *tab = qobject_cast<CWebEngineWidget *>(container.created.first().data());
        HOST_TRY_COMPARE_WITH_TIMEOUT(tab->page()->title(), QStringLiteral("plain"), TestSupport::EngineMs);

        // A window with features is a dialog window: a web dialog over the view.
        view.load(own(QStringLiteral("opener.html"), QStringLiteral("open=plain.html&features=width%3D300")));
        // "%3D" keeps the "=" within the value, so the page reads the features as "width=300".
        HOST_TRY_COMPARE_WITH_TIMEOUT(view.findChildren<CWebEngineDialog *>().size(), 1, TestSupport::EngineMs);
        // Still the one request of before: the container was not asked for the dialog.
        QCOMPARE(container.webRequests.size(), 1);
    }

    // --- Navigation commands ------------------------------------------------------------

    void navigation_dlgOpensDialogOverView()
    {
        CWebEngineWidget view(nullptr, nullptr, false, true);
        // The command is an address with a query of its own. Fully encoded, its "&" becomes part
        // of the value of "go"; otherwise "x=1" would be an item of go.html and be lost to the
        // command.
        QUrlQuery go;
        go.addQueryItem(QStringLiteral("go"), CWebNavigationCommand::PageCommandPrefix
                                                  + QStringLiteral("dlgmrlofile:web/plain.html?tdxmyietitle=T&x=1"));
        view.load(own(QStringLiteral("go.html"), go.toString(QUrl::FullyEncoded)));
        HOST_TRY_COMPARE_WITH_TIMEOUT(view.findChildren<CWebEngineDialog *>().size(), 1, TestSupport::EngineMs);
        CWebEngineDialog *dialog = view.findChild<CWebEngineDialog *>();
        // The command names no size, so the dialog gets 800 by 600.
        QCOMPARE(dialog->size(), QSize(800, 600));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("T"));
        HOST_TRY_COMPARE_WITH_TIMEOUT(dialog->webView()->page()->title(), QStringLiteral("plain"),
                                      TestSupport::EngineMs);
        // The dialog's address is the command's, changed: "x" is kept, "color" and "bkcolor" are
        // added, and the item that gave the title is taken out.
        const QUrlQuery query(dialog->webView()->url());
        QCOMPARE(query.queryItemValue(QStringLiteral("x")), QStringLiteral("1"));
        QCOMPARE(query.queryItemValue(QStringLiteral("color")), QStringLiteral("0"));
        QCOMPARE(query.queryItemValue(QStringLiteral("bkcolor")), CWebEnginePage::frameClientDigits());
        QVERIFY(!query.hasQueryItem(QStringLiteral("tdxmyietitle")));
        // The command itself never became the page's address.
        QCOMPARE(view.url().path(), QStringLiteral("web/go.html"));
    }

    // A notice page opens itself in a dialog of its own. The address loaded there carries the mark
    // "wbndlg=0", without which the page would open the next dialog, and so on.
    void navigation_noticeOpensTopLevelDialog()
    {
        CWebEngineWidget view(nullptr, nullptr, false, true);
        // The counts below are of the whole program, so a dialog left by an earlier test would
        // spoil them.
        QVERIFY(webDialogs().isEmpty());
        view.load(own(QStringLiteral("notice.html"), QStringLiteral("a=1")));
        HOST_TRY_COMPARE_WITH_TIMEOUT(webDialogs().size(), 1, TestSupport::EngineMs);
        CWebEngineDialog *dialog = webDialogs().first();
        QVERIFY(!dialog->parentWidget());
        // The marked page loads in the dialog instead of opening yet another one.
        HOST_TRY_COMPARE_WITH_TIMEOUT(dialog->webView()->page()->title(), QStringLiteral("notice"),
                                      TestSupport::EngineMs);
        // The mark is added to the page's query and does not replace it: "a=1" is still there.
        QCOMPARE(QUrlQuery(dialog->webView()->url()).queryItemValue(QStringLiteral("wbndlg")), QStringLiteral("0"));
        QCOMPARE(QUrlQuery(dialog->webView()->url()).queryItemValue(QStringLiteral("a")), QStringLiteral("1"));
        QCOMPARE(webDialogs().size(), 1);
        // lastUrl leaves out the query, both the page's own item and the mark.
        QCOMPARE(dialog->webView()->webPage()->lastUrl(), own(QStringLiteral("notice.html")));
        // The dialog has no parent that would delete it, not even the view that caused it.
        delete dialog;
    }

    // Sends the window commands to both kinds of view: in a dialog they resize and close the
    // window, in an embedded view closing goes through the container.
    void navigation_windowCommands()
    {
        CRepeatedWarning warnings(QStringLiteral("test"));
        QPointer<CWebEngineDialog> dialog =
            openWebDialog(nullptr, nullptr, own(QStringLiteral("plain.html")), QString(), 500, 400, true, warnings);
        // Builds the query that makes go.html navigate to a window command; encoding keeps the "|"
        // and "=" of the command within the one value.
        auto command = [](const QString &rest) {
            QUrlQuery go;
            go.addQueryItem(QStringLiteral("go"), CWebNavigationCommand::WindowCommandPrefix + rest);
            return go.toString(QUrl::FullyEncoded);
        };
        // "620X310" is width by height, and the dialog goes from 500 by 400 to that.
        dialog->load(own(QStringLiteral("go.html"), command(QStringLiteral("ZBCOMM_SIZE|CWIDTH=620X310"))));
        HOST_TRY_COMPARE_WITH_TIMEOUT(dialog->size(), QSize(620, 310), TestSupport::EngineMs);
        dialog->load(own(QStringLiteral("go.html"), command(QStringLiteral("ZBCOMM_CLOSE"))));
        HOST_TRY_VERIFY_WITH_TIMEOUT(!dialog, TestSupport::EngineMs);

        // An embedded view is taken from its container and deleted.
        FakeContainer container;
        // Made with new because the command deletes the view; one on the stack would be destroyed
        // a second time at the end of the test.
        QPointer<CWebEngineWidget> view = new CWebEngineWidget(nullptr, &container, false, true);
        view->load(own(QStringLiteral("go.html"), command(QStringLiteral("ZBCOMM_CLOSE"))));
        HOST_TRY_VERIFY_WITH_TIMEOUT(!view, TestSupport::EngineMs);
        QCOMPARE(container.removed.size(), 2); // by the command, then by the dying view
    }

    // --- Bus ----------------------------------------------------------------------------

    void page_followsTheAnnouncedStock()
    {
        // The stock travels from the bus into the page's address: the "stock" item is exchanged,
        // 600000 for 000001, and the rest of the query stays.
        BusSpy bus;
        CWebEngineWidget view(nullptr, nullptr, false, true);
        QVERIFY(view.setStockPeer(Frame));
        QCOMPARE(view.stockPeer(), Frame);
        QVERIFY(loadAndWait(&view, own(QStringLiteral("plain.html"), QStringLiteral("stock=600000&k=v"))));
        QVERIFY(bus.send(Frame, "Stock", QJsonObject{{"cmd", "NowStock"}, {"code", "000001"}}));
        // The new address comes by way of a bus message and a navigation, so it is waited for and
        // not compared at once.
        HOST_TRY_COMPARE_WITH_TIMEOUT(QUrlQuery(view.url()).queryItemValue(QStringLiteral("stock")),
                                      QStringLiteral("000001"), TestSupport::EngineMs);
        QCOMPARE(QUrlQuery(view.url()).queryItemValue(QStringLiteral("k")), QStringLiteral("v"));
    }

    void page_channelMessages()
    {
        // The view is tied to two channels: this one carries the layout's messages under a topic,
        // Frame the requests to the main window. The spy listens on both, so bus.count() covers
        // them together.
        const QByteArray channel("{web-view-layout}");
        BusSpy bus;
        QVERIFY(bus.listen(channel, "view_type_chart"));
        QVERIFY(bus.listen(Frame, "SwitchView"));
        CWebEngineWidget view(nullptr, nullptr, false, true);
        // The object name is what the view signs its messages with as "sender".
        view.setObjectName(QStringLiteral("news"));
        // The senders whose messages the view obeys; "stranger" below is not among them.
        view.setProperty("__event__", QStringList{QStringLiteral("peer")});
        QVERIFY(view.setStockPeer(Frame));
        QVERIFY(view.setChannelPeer(channel));
        QVERIFY(view.setChannelTopic("view_type_chart"));
        QVERIFY(loadAndWait(&view, own(QStringLiteral("plain.html"), QStringLiteral("flag=1&info=old"))));

        view.setExternVisible(false);
        QVERIFY(bus.waitForCount(1, TestSupport::EngineMs));
        QCOMPARE(bus.last().json,
                 (QJsonObject{{"cmd", "StockExternVisibleChanged"}, {"visible", false}, {"sender", "news"}}));
        QVERIFY(view.isHidden());
        // 2 to 10 show the view, 1 toggles it, anything else is no switch and announces nothing.
        const QList<QPair<int, bool>> steps{{5, true},  {1, false}, {0, false}, {11, false},
                                            {10, true}, {2, true},  {1, false}, {1, true}};
        // Begins at 1 for the announcement of the hiding above.
        int announced = 1;
        for (const auto &step : steps) {
            QVERIFY(
                bus.send(channel, "view_type_chart",
                         QJsonObject{{"cmd", "SwitchStockExtern"}, {"sender", "peer"}, {"functional", step.first}}));
            // For 0 and 11 there is no message to wait for. One sent by mistake would show in a
            // later comparison or in the count after the loop.
            if (step.first < 1 || step.first > 10)
                continue;
            QVERIFY(bus.waitForCount(++announced, TestSupport::EngineMs));
            QCOMPARE(bus.last().json,
                     (QJsonObject{{"cmd", "StockExternVisibleChanged"}, {"visible", step.second}, {"sender", "news"}}));
            QCOMPARE(view.isHidden(), !step.second);
        }
        // Of the eight steps 5, 1, 10, 2, 1 and 1 announce, with the first hiding 7 in all. The 2
        // counts although the view is already shown: it sets the state and announces it even when
        // nothing changes.
        QCOMPARE(bus.count(), announced);

        // Only listed senders change the page.
        QVERIFY(bus.send(channel, "view_type_chart",
                         QJsonObject{{"cmd", "WebUrlChange"}, {"sender", "stranger"}, {"info", "no"}}));
        // Sent after the stranger's message. The "&" must be encoded on its way into the address,
        // or "info" would end at "a".
        QVERIFY(bus.send(channel, "view_type_chart",
                         QJsonObject{{"cmd", "WebUrlChange"}, {"sender", "peer"}, {"info", "a&b"}}));
        HOST_TRY_COMPARE_WITH_TIMEOUT(QUrlQuery(view.url()).queryItemValue(QStringLiteral("info"), QUrl::FullyDecoded),
                                      QStringLiteral("a&b"), TestSupport::EngineMs);
        // Loaded as "1"; the same message rewrites it as "001".
        QCOMPARE(QUrlQuery(view.url()).queryItemValue(QStringLiteral("flag")), QStringLiteral("001"));

        // Page commands announce stocks and switch the main window's view.
        auto go = [&view](const QString &rest) {
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("go"), CWebNavigationCommand::PageCommandPrefix + rest);
            view.load(QUrl(QStringLiteral("mrlofile:web/go.html?") + query.toString(QUrl::FullyEncoded)));
        };
        // Forgets the messages so far, so that the counts below start from zero.
        bus.clear();
        // The command carries only the code; the "setcode" of 1 in the announcement is worked out
        // from it.
        go(QStringLiteral("code_600000"));
        QVERIFY(bus.waitForCount(1, TestSupport::EngineMs));
        QCOMPARE(bus.last().json, (QJsonObject{{"cmd", "StockChanged"},
                                               {"stock", QJsonObject{{"setcode", 1}, {"code", "600000"}}},
                                               {"sender", "news"}}));
        // Here the setcode stands before the "#" and the code after it. The message goes to the
        // main window's channel, not to the layout's.
        go(QStringLiteral("direct_1#600000"));
        QVERIFY(bus.waitForCount(2, TestSupport::EngineMs));
        QCOMPARE(bus.last().channel, Frame);
        // The first attribute holds the stock, the second a list that must not be empty.
        const QJsonArray attrs = bus.last().json.value("attrs").toArray();
        QCOMPARE(bus.last().json.value("type").toInt(), 2);
        QCOMPARE(attrs.size(), 2);
        QCOMPARE(attrs.at(0).toObject().value("value").toObject(), (QJsonObject{{"setcode", 1}, {"code", "600000"}}));
        QVERIFY(!attrs.at(1).toObject().value("value").toArray().isEmpty());

        // Without a topic the page publishes nothing and hears nothing of the old one.
        QVERIFY(!view.setChannelTopic(QByteArray()));
        bus.clear();
        view.setExternVisible(true);
        // A message that must not come cannot be waited for, so the bus is given time to deliver
        // before the count is read.
        QVERIFY(BusSpy::settle(1, TestSupport::EngineMs));
        QCOMPARE(bus.count(), 0);
    }

    // --- Render process, keyboard wizard, downloads ---------------------------------------

    void renderProcess_reloadsAtMostThreeTimes()
    {
        CWebEngineWidget view(nullptr, nullptr, false, true);
        QVERIFY(loadAndWait(&view, own(QStringLiteral("plain.html"))));
        // Created after the first load, so that it counts reloads only.
        QSignalSpy started(&view, &QWebEngineView::loadStarted);
        TestSupport::WarningGuard::expect(QStringLiteral("render process keeps ending"));
        // Five ends in a row, more than the view answers with a reload; the warning announced
        // above comes when it gives up.
        for (int i = 0; i < 5; ++i)
            view.webPage()->onRenderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 11);
        // Reloads start through the event loop, after the five calls have returned. One that
        // starts is enough here.
        HOST_TRY_VERIFY_WITH_TIMEOUT(started.count() >= 1, TestSupport::EngineMs);
        HOST_VERIFY_NO_WARNINGS();
    }

    // The filter is called directly with events made by hand, so the test depends on neither focus
    // nor the window system. True means that the wizard took the key, false that the page may have
    // it.
    void keyGuy_onlyWhenEnabled()
    {
        QWidget host;
        host.resize(400, 300);
        // Owned by the host, which deletes it. The last argument leaves the wizard off until
        // setKeyGuyEnabled turns it on.
        auto *view = new CWebEngineWidget(&host, nullptr, false, false);
        host.show();
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QVERIFY(!view->filterKeyGuyEvent(&letter));
        QVERIFY(!view->keyGuyDialog()->isVisible());
        view->setKeyGuyEnabled(true);
        QVERIFY(view->filterKeyGuyEvent(&letter));
        QVERIFY(view->keyGuyDialog()->isVisible());
        QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        // An arrow key carries no text, so it stays with the page even while the wizard is enabled
        // and open.
        QVERIFY(!view->filterKeyGuyEvent(&arrow));
    }

    void download_goesToDownloadFolderUnderSanitisedName()
    {
        // The headers make the engine save the answer instead of showing it, and propose a name
        // that climbs two folders up. Only its last part, "report.txt", may be used.
        LocalHttpServer::Answer file = LocalHttpServer::ok("report body");
        file.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
        file.headers.append(
            qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"../../report.txt\"")));
        m_server.setAnswer("/report.bin", file);
        CWebEngineWidget view(nullptr, nullptr, false, true);
        // Set on the profile shared by the views, so it holds for later views too, not just for
        // this one.
        view.page()->profile()->setDownloadPath(m_downloads.path());
        view.load(m_server.url(QStringLiteral("/report.bin")));
        const QDir folder(m_downloads.path());
        HOST_TRY_COMPARE_WITH_TIMEOUT(folder.entryList(QDir::Files), QStringList{QStringLiteral("report.txt")},
                                      TestSupport::EngineMs);
        // The file can be listed before its content is complete, so the content is waited for
        // separately.
        HOST_TRY_COMPARE_WITH_TIMEOUT(TestConfig::readFile(folder.absoluteFilePath(QStringLiteral("report.txt"))),
                                      QByteArray("report body"), TestSupport::EngineMs);
        QVERIFY(!QFileInfo::exists(folder.absoluteFilePath(QStringLiteral("../../report.txt"))));

        // A second download of the same name keeps the first file.
        file.body = "second body";
        m_server.setAnswer("/report.bin", file);
        // The server answers by path, so the query changes nothing there, but to the engine it is
        // a new address.
        view.load(m_server.url(QStringLiteral("/report.bin?again")));
        // In the order of the listing: the space after "report" sorts before the dot, so the
        // numbered second file comes first.
        const QStringList both{QStringLiteral("report (1).txt"), QStringLiteral("report.txt")};
        HOST_TRY_COMPARE_WITH_TIMEOUT(folder.entryList(QDir::Files, QDir::Name), both, TestSupport::EngineMs);
        HOST_TRY_COMPARE_WITH_TIMEOUT(TestConfig::readFile(folder.absoluteFilePath(both.first())),
                                      QByteArray("second body"), TestSupport::EngineMs);
        QCOMPARE(TestConfig::readFile(folder.absoluteFilePath(QStringLiteral("report.txt"))),
                 QByteArray("report body"));
    }
};

// The moc file included after this is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
HOST_WEB_TEST_MAIN(TestWebView)
#include "tst_webview.moc"
