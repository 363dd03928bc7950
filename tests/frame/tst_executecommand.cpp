// Command texts through a main window's interpreter: the view-command grammar,
// and the effects of "cmd", "web", "trade", "custom", "account" and "help" (a switch of
// account whose auto-login the file does not take back is told and not made).

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "frame/FramePages.h"
#include "frame/FrameTradeWindow.h"
#include "frame/MainFrameClient.h"
#include "frame/MenuViewCommand.h"
#include "frame/UpgradeNotes.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "support/BusSpy.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedPrompts.h"
#include "support/SilentPrompts.h"
#include "views/LayoutView.h"
#include "widgets/MessageBox.h"

#include <Quillon/UserListBounds.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>

#include <optional>

using FrameFixture::command;
using FrameFixture::TestFrame;

// Sends command texts to a main window and checks what follows: the view in front, the trade
// window, the addresses opened, the messages on the bus, the prompts and the restart flags. `init`
// gives every row a fresh window without views, and `cleanup` deletes it and resets the
// process-wide flags. The trade library outlives a row, so a test that needs it calls
// `loadTradeLibrary` first and the test of its absence unloads it. The folders and URL handlers
// set up in `initTestCase` are shared as well, and the help tests that swap them set the usual
// ones again at their end.
Q_DECLARE_METATYPE(Quillon::ViewCommand)

namespace {

// Makes one entry for `webfunctions.json`. Of the modes used in this test, 0 goes with the help
// files, 1 with the web dialog and 2 with the desktop's browser.
QJsonObject webFunction(const QString &url, int openMode)
{
    return QJsonObject{
        {QStringLiteral("url"), url}, {QStringLiteral("params"), QJsonArray()}, {QStringLiteral("openMode"), openMode}};
}

} // namespace

// `openUrl` has to remain an invokable slot, because `QDesktopServices` calls its handler by name;
// a rename must be repeated in the `setUrlHandler` calls. The test methods run in the order in
// which they are declared.
class TestExecuteCommand : public QObject
{
    Q_OBJECT

public slots:
    // Stands in for the desktop's URL handlers.
    void openUrl(const QUrl &url) { m_openedUrls << url; }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void parseMenuViewCommand_data();
    void parseMenuViewCommand();
    void parseMenuViewCommand_tooManyNumbers();

    void cmd_opensViews_data();
    void cmd_opensViews();
    void cmd_tooManyNumbersOpensNothing();
    void cmd_dialogIsShown();
    void web_byOpenMode();
    void web_unknownFunctionKeepsTradeWindow();
    void web_dialogWithUnusableAddressHidesTradeWindow();
    void trade_libraryMissing();
    void trade_toggles();
    void trade_lockedStillAnnounces();
    void trade_hiddenByOtherCommands_data();
    void trade_hiddenByOtherCommands();
    void trade_recreatedAfterClose();
    void custom_sendsAccountAndStock_data();
    void custom_sendsAccountAndStock();
    void custom_emptyLabelOpensCustomView();
    void custom_unknownPageSendsNothing();
    void account_switchRestarts();
    void account_switchNotSavedIsNotMade_data();
    void account_switchNotSavedIsNotMade();
    void account_closeAsksOnPrimary();
    void help_opensFiles_data();
    void help_opensFiles();
    void help_withoutWebFunction();
    void help_unopenableFileTellsTheUser_data();
    void help_unopenableFileTellsTheUser();

private:
    bool loadTradeLibrary();
    int tradeMessages(const BusSpy &spy) const;

    // Holds the `users.json` that the account tests write and read back.
    QTemporaryDir m_userDir;
    QTemporaryDir m_systemDir;
    // Its `webfunctions.json` is an empty object, so no help function is configured.
    QTemporaryDir m_bareSystemDir;
    // Holds the two empty help files that the configured functions lead to.
    QTemporaryDir m_helpDir;
    // Its help functions are configured but name a file that is not there, which is a different
    // failure from the bare folder's.
    QTemporaryDir m_missingHelpSystemDir;
    FrameFixture::Layouts m_layouts;
    // A `QPointer`, because the account tests let the window delete itself on closing; it then
    // reads as null and is not left dangling.
    QPointer<TestFrame> m_frame;
    // Filled by `openUrl` and emptied by `init`, so it holds only what the current row opened.
    QList<QUrl> m_openedUrls;
};

void TestExecuteCommand::initTestCase()
{
    TestSupport::WarningGuard::install();
    // Frames built without the layout lookups show an empty default scheme.
    TestSupport::WarningGuard::allow(QStringLiteral("the default frame scheme opened no view"));
    qRegisterMetaType<Quillon::ViewCommand>();
    QVERIFY(m_userDir.isValid() && m_systemDir.isValid() && m_bareSystemDir.isValid() && m_helpDir.isValid()
            && m_missingHelpSystemDir.isValid());

    // Help files are named relative to the program folder; these lie in a folder of the test's own.
    const QDir programDir(QCoreApplication::applicationDirPath());
    // Opening for writing is enough to create the file, and the `QFile` closes it at the end of
    // the pass. The files stay empty, since only their paths are compared.
    for (const char *name : {"manual.html", "shortcuts.html"}) {
        QFile help(m_helpDir.filePath(QLatin1String(name)));
        QVERIFY(help.open(QIODevice::WriteOnly));
    }
    const auto helpFile = [&](const QString &name) { return programDir.relativeFilePath(m_helpDir.filePath(name)); };
    // One entry for each way a web function can go. The last address lacks the closing bracket of
    // its IPv6 host, so it is no valid URL, while the function itself is properly configured.
    QJsonObject functions{
        {QStringLiteral("helpManual_vrn"), webFunction(helpFile(QStringLiteral("manual.html")), 0)},
        {QStringLiteral("commonShortcuts_vrn"), webFunction(helpFile(QStringLiteral("shortcuts.html")), 0)},
        {QStringLiteral("外部浏览"), webFunction(QStringLiteral("https://example.com/page"), 2)},
        {QStringLiteral("坏地址"), webFunction(QStringLiteral("http://[::1"), 1)},
    };
    QVERIFY(FrameFixture::copySystemDir(m_systemDir, {{QStringLiteral("webfunctions.json"), functions}}));
    QVERIFY(FrameFixture::copySystemDir(m_bareSystemDir, {{QStringLiteral("webfunctions.json"), QJsonObject()}}));
    const QJsonObject missing{
        {QStringLiteral("helpManual_vrn"), webFunction(helpFile(QStringLiteral("gone.html")), 0)},
        {QStringLiteral("commonShortcuts_vrn"), webFunction(helpFile(QStringLiteral("gone.html")), 0)},
    };
    // `gone.html` is not created anywhere, so the function is found and its file is not.
    QVERIFY(FrameFixture::copySystemDir(m_missingHelpSystemDir, {{QStringLiteral("webfunctions.json"), missing}}));
    FrameFixture::useFolders(m_systemDir.path(), m_userDir);

    QVERIFY(m_layouts.load());
    // Adds a page that has nothing but a label. The "custom" tests need a page they can open under
    // this name.
    m_layouts.templates.insert(QStringLiteral("证券交易"),
                               QJsonObject{{QStringLiteral("label"), QStringLiteral("证券交易")}});
    QApplication::setQuitOnLastWindowClosed(false);
    // Both schemes are caught here, so nothing opens on the desktop and the addresses can be
    // compared afterwards.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
}

void TestExecuteCommand::init()
{
    m_openedUrls.clear();
    m_frame = new TestFrame();
    m_frame->viewContainer()->setLookups(m_layouts.lookups());
    // Starts the row with no view open. The tests count pages from zero, so one left over would
    // spoil checks such as "one page after one command".
    m_frame->clearViews();
    m_frame->resize(1280, 800);
    m_frame->show();
}

void TestExecuteCommand::cleanup()
{
    // The windows go first and the warnings are checked last, so a warning raised while a window
    // is torn down still counts against the row.
    FrameFixture::deleteFrames();
    CHostContext &global = CHostContext::instance();
    // These flags belong to the one `CHostContext` of the process. A restart or lock left set by
    // one row would otherwise carry over into the next.
    global.setTradeLockedFlag(false);
    global.setQuittingFlag(false);
    global.setRestartFlag(false);
    global.schemes().setAutoSaveSchemeFlag(true);
    HOST_VERIFY_NO_WARNINGS();
}

// Loads the library only if it is not loaded yet, so tests may call this in any order. It returns
// false when loading fails, and callers check that before they use the trade window.
bool TestExecuteCommand::loadTradeLibrary()
{
    CHostContext &global = CHostContext::instance();
    return global.tradeLibrary().isLoaded()
           || global.tradeLibrary().load(TestSupport::programDir() + QStringLiteral("/librevod.so"));
}

// Counts only this window's messages on the "Trade" topic.
int TestExecuteCommand::tradeMessages(const BusSpy &spy) const
{
    return spy.messagesOn(m_frame->frameId(), QByteArrayLiteral("Trade")).size();
}

// --- Grammar ------------------------------------------------------------------

void TestExecuteCommand::parseMenuViewCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Quillon::ViewCommand>("expected");

    // Fields start at 9 so that the untouched ones show.
    QTest::newRow("two numbers") << "cmd:2,502" << true << command(2, 502, 9, 9, 9);
    QTest::newRow("upper case") << "CMD:2,502" << true << command(2, 502, 9, 9, 9);
    QTest::newRow("mixed case") << "Cmd:2,502" << true << command(2, 502, 9, 9, 9);
    // The character after "cmd" is skipped whatever it is, so "cmdX5" reads as the number 5.
    QTest::newRow("any separator") << "cmdX5" << true << command(5, 9, 9, 9, 9);
    // Nothing follows the separator, which still makes one empty part. It is read as 0, so the
    // first field becomes 0 while the others keep their 9.
    QTest::newRow("one empty part") << "cmd:" << true << command(0, 9, 9, 9, 9);
    QTest::newRow("no separator") << "cmd" << true << command(0, 9, 9, 9, 9);
    // An empty part in the middle counts as 0, unlike a part missing at the end, which leaves its
    // field untouched.
    QTest::newRow("empty middle part") << "cmd:1,,3" << true << command(1, 0, 3, 9, 9);
    QTest::newRow("five numbers") << "cmd:16,9002,-1,7,8" << true << command(16, 9002, -1, 7, 8);
    // Only plain decimal whole numbers are read. "a", "0x10" and "1.5" each give 0, and the
    // command is still accepted.
    QTest::newRow("not numbers") << "cmd:a,0x10,1.5" << true << command(0, 0, 0, 9, 9);
    QTest::newRow("spaces") << "cmd: 3, 4" << true << command(3, 4, 9, 9, 9);
    QTest::newRow("web") << "web" << false << command(9, 9, 9, 9, 9);
    QTest::newRow("empty") << "" << false << command(9, 9, 9, 9, 9);
    // Blanks are accepted around a number but not before the word itself.
    QTest::newRow("leading blank") << " cmd:1" << false << command(9, 9, 9, 9, 9);
    // The word has to stand at the very start; a "cmd:" further on is not looked for.
    QTest::newRow("custom") << "custom:cmd:1" << false << command(9, 9, 9, 9, 9);
}

void TestExecuteCommand::parseMenuViewCommand()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(Quillon::ViewCommand, expected);
    Quillon::ViewCommand cmd = command(9, 9, 9, 9, 9);
    // The leading `::` is needed: inside the class the plain name means this test method, which
    // hides the function under test.
    QCOMPARE(::parseMenuViewCommand(text, cmd), ok);
    // Compared for refused texts too, where the command must come back with its five nines
    // unchanged.
    QVERIFY(cmd == expected);
}

void TestExecuteCommand::parseMenuViewCommand_tooManyNumbers()
{
    TestSupport::WarningGuard::expect(QStringLiteral("parseMenuViewCommand() fail:cmd=cmd:1,2,3,4,5,6"));
    Quillon::ViewCommand cmd = command(9, 9, 9, 9, 9);
    // Six numbers are one more than a command has fields. The text is refused as a whole: the
    // first five are not taken over, and the caller's command stays as it was.
    QVERIFY(!::parseMenuViewCommand(QStringLiteral("cmd:1,2,3,4,5,6"), cmd));
    QVERIFY(cmd == command(9, 9, 9, 9, 9));
}

// --- "cmd" ----------------------------------------------------------------------

void TestExecuteCommand::cmd_opensViews_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::newRow("stock analysis") << "cmd:2,0,0,0,0" << 2;
    QTest::newRow("quotes") << "cmd:16,9002,-1,0,0" << 16;
    QTest::newRow("upper case prefix") << "CMD:5" << 5;
}

void TestExecuteCommand::cmd_opensViews()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QVERIFY(m_frame->executeCommand(text, QString()));
    // The cast gives null when some other kind of page is in front, so it checks the kind of view
    // as well as its place.
    auto *view = qobject_cast<CLayoutView *>(m_frame->client()->centralWidget->currentWidget());
    QVERIFY(view);
    QCOMPARE(view->viewType(), type);
    QCOMPARE(m_frame->viewPages().size(), 1);

    // The same text again reuses the view.
    QVERIFY(m_frame->executeCommand(text, QString()));
    // Still one page: a second would mean that the view was built again and not found.
    QCOMPARE(m_frame->viewPages().size(), 1);
}

void TestExecuteCommand::cmd_tooManyNumbersOpensNothing()
{
    QVERIFY(loadTradeLibrary());
    QVERIFY(m_frame->executeCommand(QStringLiteral("trade"), QString()));
    QVERIFY(m_frame->tradeWindow()->isVisible());

    TestSupport::WarningGuard::expect(QStringLiteral("parseMenuViewCommand() fail"));
    // The result is true although the numbers are refused. The word "cmd" was recognised, and that
    // alone is enough to hide the trade window; only the opening of a view is dropped.
    QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:2,0,0,0,0,0"), QString()));
    QVERIFY(m_frame->viewPages().isEmpty());
    QVERIFY(!m_frame->tradeWindow()->isVisible());

    // Type 6 asks for the F10 view, which opens nothing.
    QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:6"), QString()));
    QVERIFY(m_frame->viewPages().isEmpty());
}

void TestExecuteCommand::cmd_dialogIsShown()
{
    // With 0 as the first number the second names a dialog, here 942. It opens beside the views,
    // so the page count stays at zero.
    QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:0,942"), QString()));
    QWidget *dialog = m_frame->viewContainer()->layoutDialog(942);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(m_frame->viewPages().isEmpty());

    // Dialog number 0 has no definition: nothing opens.
    QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:"), QString()));
    // "cmd:" is read as 0 in its first field, which leads to the dialog branch as well, this time
    // without a definition to build from.
    QVERIFY(!m_frame->viewContainer()->layoutDialog(0));
    delete dialog;
}

// --- "web" ----------------------------------------------------------------------

void TestExecuteCommand::web_byOpenMode()
{
    // The word "web" carries no name of its own; the second argument picks the function. A page
    // for the desktop's browser leaves the window without a new view.
    QVERIFY(m_frame->executeCommand(QStringLiteral("web"), QStringLiteral("外部浏览")));
    QCOMPARE(m_openedUrls, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/page"))}));
    QVERIFY(m_frame->viewPages().isEmpty());
}

void TestExecuteCommand::web_unknownFunctionKeepsTradeWindow()
{
    QVERIFY(loadTradeLibrary());
    QVERIFY(m_frame->executeCommand(QStringLiteral("trade"), QString()));
    QVERIFY(m_frame->tradeWindow()->isVisible());

    // A name that is not configured makes the command fail, and a failed command leaves the trade
    // window alone. The next test shows the other case, where the entry exists and only its
    // address is bad.
    QVERIFY(!m_frame->executeCommand(QStringLiteral("WEB"), QStringLiteral("没有这个功能")));
    QVERIFY(m_frame->tradeWindow()->isVisible());
    QVERIFY(m_openedUrls.isEmpty());
    QVERIFY(m_frame->viewPages().isEmpty());
}

// A configured function is a web entry whatever its address: one the dialog cannot use
// opens nothing, the user is told which function and address (one box over the window),
// and the entry leaves the window as every web entry does.
void TestExecuteCommand::web_dialogWithUnusableAddressHidesTradeWindow()
{
    QVERIFY(loadTradeLibrary());
    QVERIFY(m_frame->executeCommand(QStringLiteral("trade"), QString()));
    QVERIFY(m_frame->tradeWindow()->isVisible());

    TestSupport::WarningGuard::expect(QStringLiteral("openWebDialog: no usable address"));
    TestSupport::ScriptedPrompts prompts;
    QVERIFY(m_frame->executeCommand(QStringLiteral("web"), QStringLiteral("坏地址")));
    QVERIFY(!m_frame->tradeWindow()->isVisible());
    // Checks that no half-built dialog was left behind as a child of the window.
    QVERIFY(m_frame->findChildren<QDialog *>().isEmpty());
    QVERIFY(m_openedUrls.isEmpty());
    QVERIFY(m_frame->viewPages().isEmpty());
    // A recorded prompt is the box's title, a bar and its text. Comparing the whole list also
    // proves that there was just one box.
    QCOMPARE(prompts.seen, QStringList{QCoreApplication::applicationName()
                                       + QStringLiteral("|无法打开网页“坏地址”：网址“http://[::1”无效。")});
    QCOMPARE(prompts.parents, QList<QWidget *>{m_frame.data()});
}

// --- "trade" --------------------------------------------------------------------

void TestExecuteCommand::trade_libraryMissing()
{
    CHostContext &global = CHostContext::instance();
    // Earlier tests may have loaded the library, so its absence has to be brought about here.
    global.tradeLibrary().unload();
    QVERIFY(!global.tradeLibrary().isLoaded());

    QString text;
    int answered = 0;
    {
        // The answer has to be in place before the call, because the call does not return until
        // the box is closed. The block ends its life before `again` takes over for the second box.
        TestSupport::AnswerModal<CMessageBox> first([&](CMessageBox *box) {
            text = box->msg->text();
            ++answered;
            box->accept();
        });
        // Called directly, the toggle reports the failure; the interpreter further down returns
        // true for the same case.
        QVERIFY(!m_frame->toggleTradeWindow());
    }
    QCOMPARE(answered, 1);
    QVERIFY(text.startsWith(QStringLiteral("加载交易模块失败:")));
    QVERIFY(!m_frame->tradeWindow());

    // Through the interpreter the result stays true; the user is told all the same.
    TestSupport::AnswerModal<CMessageBox> again([&](CMessageBox *box) {
        text = box->msg->text();
        box->accept();
    });
    // Emptied so that the check below cannot pass on the text of the first box.
    text.clear();
    QVERIFY(m_frame->executeCommand(QStringLiteral("trade"), QString()));
    QVERIFY(again.answered());
    QVERIFY(text.startsWith(QStringLiteral("加载交易模块失败:")));
    QVERIFY(!m_frame->tradeWindow());
}

void TestExecuteCommand::trade_toggles()
{
    QVERIFY(loadTradeLibrary());
    BusSpy spy;
    // Listens before the first command, so that no announcement can be missed.
    QVERIFY(spy.listen(m_frame->frameId(), QByteArrayLiteral("Trade")));
    QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:2,0,0,0,0"), QString()));
    // Two fixed views are opened and then a custom page on top of them. The "trade" command has to
    // bring back the later fixed view, so `quotes` must differ from `chart` for the check to mean
    // anything.
    QWidget *chart = m_frame->client()->centralWidget->currentWidget();
    QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:16,9002,-1,0,0"), QString()));
    QVERIFY(m_frame->executeCommand(QStringLiteral("custom:证券交易"), QString()));
    QVERIFY(qobject_cast<CLayoutEditWidget *>(m_frame->client()->centralWidget->currentWidget()));
    QWidget *quotes = m_frame->pages().currentLayoutView();
    QVERIFY(quotes && quotes != chart);

    // First: created, shown, announced; the last fixed view came to the front.
    QVERIFY(m_frame->executeCommand(QStringLiteral("trade"), QString()));
    // The pointer follows the widget across the three toggles and shows whether the same window is
    // kept.
    QPointer<QWidget> trade = m_frame->tradeWindow();
    QVERIFY(trade);
    QVERIFY(trade->isVisible());
    // The trade window is a top-level window of its own and is not owned by the main window
    // through Qt's parent link.
    QVERIFY(!trade->parent());
    QCOMPARE(m_frame->client()->centralWidget->currentWidget(), quotes);
    QVERIFY(spy.waitForCount(1));
    QCOMPARE(spy.last().payload, QByteArrayLiteral("{\"cmd\":\"ShowTrade\"}"));

    // Second: hidden, not announced.
    QVERIFY(m_frame->executeCommand(QStringLiteral("Trade"), QString()));
    QVERIFY(!trade->isVisible());
    // That nothing was sent can only be told after late messages had time to arrive. Without the
    // wait the count would be 1 even if a second were on its way.
    QVERIFY(BusSpy::settle());
    QCOMPARE(tradeMessages(spy), 1);

    // Third: the same window shown and announced again.
    QVERIFY(m_frame->toggleTradeWindow());
    // Hiding does not destroy the window; the third command shows the one made by the first.
    QCOMPARE(m_frame->tradeWindow(), trade.data());
    QVERIFY(trade->isVisible());
    QVERIFY(spy.waitForCount(2));
}

void TestExecuteCommand::trade_lockedStillAnnounces()
{
    QVERIFY(loadTradeLibrary());
    BusSpy spy;
    QVERIFY(spy.listen(m_frame->frameId(), QByteArrayLiteral("Trade")));
    CHostContext::instance().setTradeLockedFlag(true);

    QVERIFY(m_frame->executeCommand(QStringLiteral("trade"), QString()));
    QVERIFY(m_frame->tradeWindow());
    // While trading is locked the window is made but stays hidden, and the message goes out all
    // the same. A listener must therefore not take "ShowTrade" to mean that the window can be
    // seen.
    QVERIFY(!m_frame->tradeWindow()->isVisible());
    QVERIFY(spy.waitForCount(1));
    QCOMPARE(spy.last().json.value(QStringLiteral("cmd")).toString(), QStringLiteral("ShowTrade"));
}

// Lists texts that hide the trade window, among them an unknown word, an empty text and numbers
// that do nothing else visible. The commands that fail keep it and are tested elsewhere.
void TestExecuteCommand::trade_hiddenByOtherCommands_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown prefix") << "hello";
    QTest::newRow("empty") << "";
    QTest::newRow("view") << "cmd:2,0,0,0,0";
    QTest::newRow("account without number") << "account";
    QTest::newRow("account other number") << "account:7";
    QTest::newRow("help 5") << "help:5";
    QTest::newRow("help 2") << "help:2";
    QTest::newRow("help 3") << "help:3";
    QTest::newRow("help without number") << "help";
}

void TestExecuteCommand::trade_hiddenByOtherCommands()
{
    QFETCH(QString, text);
    QVERIFY(loadTradeLibrary());
    QVERIFY(m_frame->executeCommand(QStringLiteral("trade"), QString()));
    QVERIFY(m_frame->tradeWindow()->isVisible());

    // The about box and the upgrade notes are modal: closed as soon as they show.
    TestSupport::ExpectModal expected;
    // `executeCommand` does not return while a modal dialog is open, so the closing has to come
    // from inside that dialog's own event loop. The timer fires there every 5 ms and rejects the
    // active dialog. In rows without a dialog the active modal widget is null and nothing happens.
    QTimer closer;
    closer.setInterval(5);
    connect(&closer, &QTimer::timeout, this, []() {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start();
    QVERIFY(m_frame->executeCommand(text, QString()));
    closer.stop();
    QVERIFY(!m_frame->tradeWindow()->isVisible());
    // Rules out that "account:7" or "account" closed the main window along with the trade window.
    QVERIFY(m_frame->isVisible());
    QVERIFY(m_openedUrls.isEmpty());
}

void TestExecuteCommand::trade_recreatedAfterClose()
{
    QVERIFY(loadTradeLibrary());
    QVERIFY(m_frame->executeCommand(QStringLiteral("trade"), QString()));
    QPointer<QWidget> first = m_frame->tradeWindow();
    QVERIFY(first);

    m_frame->closeTradeWindow();
    // The frame forgets the window at once, while the widget itself goes only when the event loop
    // runs, which is why the next check waits.
    QVERIFY(!m_frame->tradeWindow());
    QTRY_VERIFY(!first);
    // With no trade window there is nothing to hide, and that counts as success.
    QVERIFY(m_frame->trade().hide());

    QVERIFY(m_frame->executeCommand(QStringLiteral("trade"), QString()));
    QVERIFY(m_frame->tradeWindow());
    QVERIFY(m_frame->tradeWindow()->isVisible());

    // A trade window deleted elsewhere is never touched.
    delete m_frame->tradeWindow();
    QVERIFY(!m_frame->tradeWindow());
    // This command tries to hide the trade window, which was deleted without the frame's doing. It
    // has to notice that the window is gone.
    QVERIFY(m_frame->executeCommand(QStringLiteral("hello"), QString()));
}

// --- "custom" -------------------------------------------------------------------

void TestExecuteCommand::custom_sendsAccountAndStock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("account"); // -1: no "AcountType" message
    QTest::addColumn<int>("bs");      // -1: no "bs" member

    // The account sent is the number in the text less one: 2 gives 1 and 1 gives 0. With 0, or
    // with something that is not a number, no account message goes out. The side comes from the
    // title and not from the text: 卖 gives 1, 买 gives 0, and without either the member is left
    // out.
    QTest::newRow("account 2") << "custom:证券交易:2"
                               << "证券交易" << 1 << -1;
    QTest::newRow("account 1, sell") << "custom:证券交易:1"
                                     << "证券交易卖出" << 0 << 1;
    QTest::newRow("account 0") << "custom:证券交易:0"
                               << "证券交易买入" << -1 << 0;
    QTest::newRow("account not a number") << "custom:证券交易:x"
                                          << "证券交易" << -1 << -1;
    // The title holds both characters, and the one for buying decides: the result is 0.
    QTest::newRow("no account") << "CUSTOM:证券交易"
                                << "买卖" << -1 << 0;
}

void TestExecuteCommand::custom_sendsAccountAndStock()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, account);
    QFETCH(int, bs);

    BusSpy spy;
    // One spy hears both topics, so the order between the two messages can be checked as well as
    // their content.
    QVERIFY(spy.listen(m_frame->frameId(), QList<QByteArray>{"AcountType", "99"}));
    QVERIFY(m_frame->executeCommand(text, title));
    auto *page = qobject_cast<CLayoutEditWidget *>(m_frame->client()->centralWidget->currentWidget());
    QVERIFY(page);
    QCOMPARE(page->label(), QStringLiteral("证券交易"));

    // The stock message is sent in every row, the account message only when there is an account.
    const int expected = account >= 0 ? 2 : 1;
    QVERIFY(spy.waitForCount(expected));
    // Gives a message too many the time to arrive, so that the exact count below would catch it.
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.count(), expected);
    if (account >= 0) {
        // The account has to come first and the stock after it.
        QCOMPARE(spy.messages().first().topic, QByteArrayLiteral("AcountType"));
        // Compared as bytes: for "custom:证券交易:2" the payload is {"cmd":1}.
        QCOMPARE(spy.messages().first().payload, QStringLiteral("{\"cmd\":%1}").arg(account).toUtf8());
    }
    const BusSpy::Message stock = spy.last();
    QCOMPARE(stock.topic, QByteArrayLiteral("99"));
    QCOMPARE(stock.cmd(), QStringLiteral("StockChanged"));
    QCOMPARE(stock.json.value(QStringLiteral("stock")).toObject(), stockToJson(Quillon::CurrentVisitStock()));
    // Without a side the member must be absent altogether; a 0 would be read as buying.
    QCOMPARE(stock.json.contains(QStringLiteral("bs")), bs >= 0);
    if (bs >= 0)
        QCOMPARE(stock.json.value(QStringLiteral("bs")).toInt(), bs);
}

void TestExecuteCommand::custom_emptyLabelOpensCustomView()
{
    BusSpy spy;
    QVERIFY(spy.listen(m_frame->frameId(), QList<QByteArray>{"AcountType", "99"}));
    // The title would give a side on a named page. With an empty label the custom view opens
    // instead and neither message is sent.
    QVERIFY(m_frame->executeCommand(QStringLiteral("custom:"), QStringLiteral("买")));
    QVERIFY(qobject_cast<CLayoutEditView *>(m_frame->client()->centralWidget->currentWidget()));
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.count(), 0);
}

void TestExecuteCommand::custom_unknownPageSendsNothing()
{
    BusSpy spy;
    QVERIFY(spy.listen(m_frame->frameId(), QList<QByteArray>{"AcountType", "99"}));
    // The account number is given on purpose: with a page that exists it would lead to two
    // messages. The command still returns true.
    QVERIFY(m_frame->executeCommand(QStringLiteral("custom:没有的页面:2"), QString()));
    QVERIFY(m_frame->viewPages().isEmpty());
    QVERIFY(BusSpy::settle());
    QCOMPARE(spy.count(), 0);
}

// --- "account" -------------------------------------------------------------------

void TestExecuteCommand::account_switchRestarts()
{
    CHostContext &global = CHostContext::instance();
    Quillon::QuoteUserInfo user;
    user.user = "demo";
    user.autoLogin = true;
    QVERIFY(global.systemConfig().addUser(user));
    global.systemConfig().setCurrentUser(QStringLiteral("demo"));
    // Confirms the starting state; without it the later check for false could pass although the
    // user was never stored with auto-login on.
    QVERIFY(global.systemConfig().getCurrentUser().autoLogin);

    // The restart closes the window, and this attribute turns the closing into a deletion that the
    // `QPointer` can show.
    m_frame->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(m_frame->executeCommand(QStringLiteral("account:1"), QString()));
    QCOMPARE(global.systemConfig().getCurrentUser().user, std::string("demo"));
    QVERIFY(!global.systemConfig().getCurrentUser().autoLogin);
    QVERIFY(global.restartFlag());
    QVERIFY(global.quittingFlag());
    // The user has just chosen to switch, so the question asked before leaving is skipped, unlike
    // with "account:2".
    QCOMPARE(m_frame->asked, 0);
    QTRY_VERIFY(!m_frame);
    // The next start asks for the account.
    const QJsonObject users =
        QJsonDocument::fromJson(TestConfig::readFile(m_userDir.filePath(QStringLiteral("users.json")))).object();
    // Read from the file and not from the configuration object, since only what was written
    // reaches the next start.
    QCOMPARE(users.value(QStringLiteral("current")).toString(), QStringLiteral("demo"));
    QCOMPARE(users.value(QStringLiteral("users")).toArray().at(0).toObject().value(QStringLiteral("autoLogin")),
             QJsonValue(false));
}

// Three cases: the file would grow past its limit, the disk takes no write, and the disk takes no
// write but auto-login is already off. Only the first two stop the switch.
void TestExecuteCommand::account_switchNotSavedIsNotMade_data()
{
    QTest::addColumn<bool>("pastBound");
    QTest::addColumn<bool>("autoLogin");
    // Written compact at its bound: auto-login off takes one byte more.
    QTest::newRow("users.json past its bound as written") << true << true;
    QTest::newRow("a full disk") << false << true;
    // Nothing logs in by itself at the restart: the switch is made.
    QTest::newRow("auto-login off on a full disk") << false << false;
}

// The account's auto-login not taken back by its file, the next start would log in the same
// account again: one box over the window names the file and why, and nothing restarts.
void TestExecuteCommand::account_switchNotSavedIsNotMade()
{
    QFETCH(bool, pastBound);
    QFETCH(bool, autoLogin);
    CHostContext &global = CHostContext::instance();
    Quillon::CSystemConfig &config = global.systemConfig();
    const QString path = m_userDir.filePath(QStringLiteral("users.json"));
    // Runs on every way out, a failed check included, so that the oversized or leftover user list
    // does not reach the next row.
    const auto forget = qScopeGuard([&path] {
        QFile::remove(path);
        Quillon::CSystemConfig::reload();
    });
    const qint64 maxBytes =
        Quillon::UserListBounds::maxFileBytes(Quillon::UserListBounds::MaxUsers, Quillon::UserListBounds::UserBytes);
    if (pastBound) {
        // Every member the program writes, and a history it keeps as written.
        const auto written = [](int history) {
            // The members match what the program writes, so saving again changes no length but
            // that of the auto-login value. The history is plain ASCII, one byte for each
            // character.
            const QJsonObject demo{{"user", "demo"},
                                   {"autoLogin", true},
                                   {"savePassword", false},
                                   {"simulated", false},
                                   {"history", QString(history, QLatin1Char('h'))}};
            return QJsonDocument(QJsonObject{{"current", "demo"}, {"currentSub", ""}, {"users", QJsonArray{demo}}})
                .toJson(QJsonDocument::Compact);
        };
        // `written(0)` is the size without any history, and the rest up to `maxBytes` is filled
        // with "h", so the file lands exactly on the limit. Turning "true" into "false" then makes
        // it `maxBytes + 1`, the figure the message below has to name.
        TestConfig::writeFile(path, written(int(maxBytes - written(0).size())));
        Quillon::CSystemConfig::reload();
    } else {
        Quillon::QuoteUserInfo user;
        user.user = "demo";
        user.autoLogin = autoLogin;
        config.setCurrentUser(QStringLiteral("demo"));
        QVERIFY(config.addUser(user));
    }
    QCOMPARE(config.getCurrentUser().autoLogin, autoLogin);
    // Kept to show that a failed save leaves the old file byte for byte as it was.
    const QByteArray before = TestConfig::readFile(path);

    TestSupport::ScriptedPrompts prompts;
    m_frame->setAttribute(Qt::WA_DeleteOnClose);
    // The third row expects the disk warning too: the save is tried and fails there as well, but
    // does not hold up the switch.
    TestSupport::WarningGuard::expect(pastBound ? path + QStringLiteral(": not written: ")
                                                : QStringLiteral("Fail to write file: ") + path);
    {
        // An optional, so that the full disk is simulated in two of the three rows only. The block
        // ends it right after the command, before the file is read back.
        std::optional<TestConfig::FullDisk> full;
        if (!pastBound)
            full.emplace();
        QVERIFY(m_frame->executeCommand(QStringLiteral("account:1"), QString()));
    }
    // Checked at once, so that the result covers the command and not the reloads and waits that
    // follow.
    HOST_VERIFY_NO_WARNINGS();
    QCOMPARE(TestConfig::readFile(path), before);
    // The third row ends here: no box, both flags set and the window gone, although nothing could
    // be written.
    if (!autoLogin) {
        QVERIFY(prompts.seen.isEmpty());
        QVERIFY(global.restartFlag() && global.quittingFlag());
        QTRY_VERIFY(!m_frame);
        return;
    }
    // The path and the system's reason are escaped because they become part of a regular
    // expression, where a dot or a backslash would have a meaning of its own.
    const QString cause =
        pastBound ? QStringLiteral("保存后文件将有%1字节，超过下次启动能读取的%2字节。请先从%3中删除不再需要的内容。")
                        .arg(maxBytes + 1)
                        .arg(maxBytes)
                        .arg(QRegularExpression::escape(QDir::toNativeSeparators(path)))
                  : QRegularExpression::escape(TestConfig::FullDisk::cause());
    // The anchors make the pattern cover the whole prompt, so extra text before or after it fails.
    // The escaped bar is the one that separates title from text.
    const QRegularExpression told(QStringLiteral("^%1\\|以下内容未能保存：\n账号“demo” \\(users.json\\): %2\n\n"
                                                 "没有切换账号：这个账号的自动登录未能取消，重启后会再次自动登录。$")
                                      .arg(QRegularExpression::escape(QCoreApplication::applicationName()), cause));
    QCOMPARE(prompts.seen.size(), 1);
    QVERIFY2(told.match(prompts.seen.first()).hasMatch(), qPrintable(prompts.seen.first()));
    QCOMPARE(prompts.parents, QList<QWidget *>{m_frame.data()});
    QVERIFY(!global.restartFlag());
    QVERIFY(!global.quittingFlag());
    // Gives a close or restart that was only put off by a timer the chance to happen; checking the
    // window straight away could miss it.
    QVERIFY(TestSupport::passTimers(50));
    QVERIFY(m_frame && m_frame->isVisible());
    // The setting must be back in memory too. Otherwise the running program would hold auto-login
    // as off while the file still says on.
    QVERIFY(config.getCurrentUser().autoLogin);
    // The next start logs in as before: the user is not left thinking the account switched.
    Quillon::CSystemConfig::reload();
    QVERIFY(config.getCurrentUser().autoLogin);
}

void TestExecuteCommand::account_closeAsksOnPrimary()
{
    // The test window gives this answer in place of a user and counts how often it was asked.
    // Cancel has to keep the window open.
    m_frame->answer = QMessageBox::Cancel;
    QVERIFY(m_frame->executeCommand(QStringLiteral("account:2"), QString()));
    QCOMPARE(m_frame->asked, 1);
    QVERIFY(m_frame->isVisible());

    // A secondary window closes without a question.
    QPointer<TestFrame> secondary = new TestFrame(QGuiApplication::primaryScreen());
    secondary->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(secondary->executeCommand(QStringLiteral("account:2"), QString()));
    // The window may already be deleted at this point, so its counter is read only while the
    // pointer still holds; a window that is gone counts as not having asked.
    QCOMPARE(secondary ? secondary->asked : 0, 0);
    QTRY_VERIFY(!secondary);
}

// --- "help" ----------------------------------------------------------------------

void TestExecuteCommand::help_opensFiles_data()
{
    // Numbers 1 and 4 are the ones that lead to files. They are looked up as `helpManual_vrn` and
    // `commonShortcuts_vrn` in the web functions.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("file");
    QTest::newRow("manual") << "help:1"
                            << "manual.html";
    QTest::newRow("shortcuts") << "HELP:4"
                               << "shortcuts.html";
}

void TestExecuteCommand::help_opensFiles()
{
    QFETCH(QString, text);
    QFETCH(QString, file);
    TestSupport::SilentPrompts prompts;
    CHostContext::instance().setPrompts(&prompts);
    QVERIFY(m_frame->executeCommand(text, QString()));
    CHostContext::instance().setPrompts(nullptr);
    QCOMPARE(m_openedUrls.size(), 1);
    QVERIFY(m_openedUrls.first().isLocalFile());
    // The configured path is relative and climbs out of the program folder, and the temporary
    // folder may lie behind a link. Canonical paths make the two spellings comparable.
    QCOMPARE(QFileInfo(m_openedUrls.first().toLocalFile()).canonicalFilePath(),
             QFileInfo(m_helpDir.filePath(file)).canonicalFilePath());
    QCOMPARE(prompts.warnings, QStringList());
}

void TestExecuteCommand::help_withoutWebFunction()
{
    QVERIFY(loadTradeLibrary());
    QVERIFY(m_frame->executeCommand(QStringLiteral("trade"), QString()));
    // Switched only after the trade window is open, so that the commands below run with no help
    // function configured.
    FrameFixture::useFolders(m_bareSystemDir.path(), m_userDir);
    // Two are expected, one for each of the commands below.
    TestSupport::WarningGuard::expect(QStringLiteral("no help file configured"), 2);
    TestSupport::SilentPrompts prompts;
    CHostContext::instance().setPrompts(&prompts);

    QVERIFY(!m_frame->executeCommand(QStringLiteral("help:1"), QString()));
    QVERIFY(!m_frame->executeCommand(QStringLiteral("help:4"), QString()));
    CHostContext::instance().setPrompts(nullptr);
    QVERIFY(m_openedUrls.isEmpty());
    // Both commands failed, so the trade window stays, just as with an unknown web function.
    QVERIFY(m_frame->tradeWindow()->isVisible());
    QCOMPARE(prompts.warnings, (QStringList{QStringLiteral("未配置帮助文件“帮助手册”。"),
                                            QStringLiteral("未配置帮助文件“常见快捷键”。")}));

    FrameFixture::useFolders(m_systemDir.path(), m_userDir);
}

void TestExecuteCommand::help_unopenableFileTellsTheUser_data()
{
    // Crosses the two places that open the shortcuts file with two reasons for failing. The title
    // column is needed because the menu and the upgrade notes name the same file differently.
    QTest::addColumn<bool>("fromUpgradeNotes");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<QString>("title");
    QTest::newRow("menu, file missing") << false << false << "常见快捷键";
    QTest::newRow("menu, no handler") << false << true << "常见快捷键";
    QTest::newRow("upgrade notes, file missing") << true << false << "常用快捷键";
    QTest::newRow("upgrade notes, no handler") << true << true << "常用快捷键";
}

void TestExecuteCommand::help_unopenableFileTellsTheUser()
{
    QFETCH(bool, fromUpgradeNotes);
    QFETCH(bool, fileThere);
    QFETCH(QString, title);
    // Used only for the check at the end, which looks for the file's name in the warning. The
    // program finds its own path through the configured function.
    const QString file = fileThere ? m_helpDir.filePath(QStringLiteral("shortcuts.html"))
                                   : m_helpDir.filePath(QStringLiteral("gone.html"));
    if (!fileThere)
        FrameFixture::useFolders(m_missingHelpSystemDir.path(), m_userDir);
    else
        QDesktopServices::unsetUrlHandler(QStringLiteral("file")); // the platform has none either
    // (Where no handler opens the file, the platform says so too: noise the guard leaves aside.)
    TestSupport::WarningGuard::expect(QStringLiteral("cannot open the help file"));
    TestSupport::SilentPrompts prompts;
    CHostContext::instance().setPrompts(&prompts);

    if (fromUpgradeNotes) {
        // The slot is called directly; the notes need not be shown for it, and no modal dialog has
        // to be answered.
        UpgradeNotes notes;
        notes.onCommonShortcuts();
    } else {
        QVERIFY(!m_frame->executeCommand(QStringLiteral("help:4"), QString()));
    }

    CHostContext::instance().setPrompts(nullptr);
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    FrameFixture::useFolders(m_systemDir.path(), m_userDir);
    QVERIFY(m_openedUrls.isEmpty());
    // Exactly one warning: the user is told, and not told twice.
    QCOMPARE(prompts.warnings.size(), 1);
    QVERIFY2(prompts.warnings.first().startsWith(QStringLiteral("无法打开帮助文件“%1”").arg(title)),
             qPrintable(prompts.warnings.first()));
    QVERIFY2(prompts.warnings.first().contains(QFileInfo(file).fileName()), qPrintable(prompts.warnings.first()));
}

HOST_TEST_MAIN(TestExecuteCommand)
#include "tst_executecommand.moc"
