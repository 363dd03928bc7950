/*
 * Drives the single CHostGlobal instance through its initial state, embedded resources,
 * translations, start-up and shut-down, main windows and trade library. The functions run in their
 * declared order in one process, so constructedState() comes first, while nothing has changed the
 * values it expects. Later functions put back what the next ones rely on, such as removed
 * translators, cleared flags and an unloaded library. The locale check is the exception: it runs a
 * copy of this program in a process of its own. The trade library is tried absent, complete, with
 * entries missing and, where there is one, as shipped.
 */
#include "support/TestSupport.h"

#include "app/HostGlobal.h"
#include "core/VersionText.h"
#include "frame/MainFrame.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <memory>

namespace {

// Counts the language-change events that every installed or removed translator sends.
class LanguageChangeCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter on the application object sees the events of other objects too, and the
        // application passes a language change on to its windows. Without the comparison with qApp
        // one change could count several times.
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        // False lets the event go on to its receiver: the counter watches and does not intercept.
        return false;
    }
};

// Gives 0 for a variable that is not set, so a count can be read before the fake library has ever
// written one. Kept in the environment, the count can still be read after the library is unloaded.
int envCount(const char *name)
{
    return qEnvironmentVariableIntValue(name);
}

// Carries out pending deleteLater() calls. processEvents() alone leaves those requests waiting
// when no event loop has been entered, as in a test function, so they are sent explicitly, for
// every receiver. The second call then handles what the deletions have posted.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// The temporary user folder starts empty and is removed together with the test object, so no
// settings of the person running the test take part.
class TestHostGlobal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;

private slots:
    void initTestCase()
    {
        // Installed before anything else, so that messages of the set-up are caught as well.
        TestSupport::WarningGuard::install();
        // The system documents come from the program folder as they are, while the user's side is
        // the temporary folder.
        qputenv("KORVEX_SYSTEM_CONFIG_DIR",
                QDir(TestSupport::programDir()).absoluteFilePath(QStringLiteral("quillon/system")).toUtf8());
        qputenv("KORVEX_USER_CONFIG_DIR", m_userDir.path().toUtf8());
    }

    void constructedState()
    {
        CHostGlobal &global = CHostGlobal::instance();
        QCOMPARE(&global, &CHostGlobal::instance());
        // The cast gives both sides of QCOMPARE the same type, which the macro asks for, and shows
        // the value as a number on failure.
        QCOMPARE(int(global.emptyStock().setcode), -1);
        QCOMPARE(global.emptyStock().key, qint64(0));
        QCOMPARE(global.emptyStock().code[0], '\0');
        QCOMPARE(global.emptyStock().name[0], '\0');
        QVERIFY(global.emptyStock() == Quillon::tagCodeWithName());
        QCOMPARE(global.defaultFrameSize(), QSize(1024, 768));
        QVERIFY(!global.tradeLockedFlag());
        QVERIFY(!global.isClipboardMonitorOn());
        global.toggleClipboardFlag();
        QVERIFY(global.isClipboardMonitorOn());
        // Toggled a second time to leave the shared instance with the monitor off, as it was
        // found.
        global.toggleClipboardFlag();
        QVERIFY(!global.mainFrame());
        // With no window at all the search gives null. Once a primary window exists, an unknown id
        // gives that window instead, as mainWindows() checks.
        QVERIFY(!global.findMainFrame("{nothing}"));
    }

    void resourcesAreEmbedded()
    {
        // Called for its effect alone: the resources are looked up once the instance exists.
        CHostGlobal::instance();
        QVERIFY(!QIcon(QStringLiteral(":/logoIcon")).isNull());
        QVERIFY(QFileInfo(QStringLiteral(":/QM/en_US/host")).size() > 0);
    }

    void versionTextIsTranslatedOnce()
    {
        CHostGlobal &global = CHostGlobal::instance();
        // A translator left installed would change the first text, which is expected in the source
        // language.
        global.removeTranslators();
        initVersionText();
        QCOMPARE(versionText, QStringLiteral("V1.3.4 2025年9月17日"));
        QVERIFY(global.loadLanguageTranslator(QStringLiteral("en_US")));
        // The text is composed again after the language has changed, and now carries the English
        // form of the same date.
        initVersionText();
        QCOMPARE(versionText, QStringLiteral("V1.3.4 September 17, 2025"));
        global.removeTranslators();
    }

    // The release date does not follow the user's locale (the program names its months only
    // through its translation): the function above, run again by a copy of this test under
    // another locale.
    void versionTextIsTheSameInEveryLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("French") << "fr_FR.UTF-8";
        QTest::newRow("Spanish") << "es_ES.UTF-8";
        QTest::newRow("Russian") << "ru_RU.UTF-8";
    }

    void versionTextIsTheSameInEveryLocale()
    {
        QFETCH(QString, locale);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL takes precedence over LC_TIME, and that over LANG. Setting the three together
        // keeps an inherited value from deciding.
        for (const char *name : {"LC_ALL", "LC_TIME", "LANG"})
            env.insert(QLatin1String(name), locale);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // A function name as argument makes Qt Test run that function alone, besides the set-up.
        // The copy therefore does not reach this function and start further copies.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("versionTextIsTranslatedOnce")});
        const bool finished = child.waitForFinished(60000);
        // The output is read after this, so a copy that hangs still shows how far it came.
        if (!finished)
            child.kill();
        const QByteArray output = child.readAll();
        QVERIFY2(finished, output.constData());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        // An exit code of 0 would also come from a skipped function, so the line that reports the
        // pass is looked for too.
        QVERIFY2(output.contains("PASS   : TestHostGlobal::versionTextIsTranslatedOnce()"), output.constData());
    }

    void loaderChainStopsAtFirstFailure_data()
    {
        QTest::addColumn<int>("failing");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QVector<int>>("calls");
        // No loader has the index -1, so none of them fails in this row.
        QTest::newRow("all load") << -1 << true << QVector<int>{1, 1, 1, 1};
        QTest::newRow("common menu fails") << 0 << false << QVector<int>{1, 0, 0, 0};
        // Loader 0 answers true and is counted, loader 1 is counted and answers false, and loaders
        // 2 and 3 are not reached: {1, 1, 0, 0}.
        QTest::newRow("panel toolbox fails") << 1 << false << QVector<int>{1, 1, 0, 0};
        QTest::newRow("views fail") << 2 << false << QVector<int>{1, 1, 1, 0};
        // The counts equal those of the row where everything loads. The result alone tells the two
        // apart.
        QTest::newRow("layout xml fails") << 3 << false << QVector<int>{1, 1, 1, 1};
    }

    void loaderChainStopsAtFirstFailure()
    {
        QFETCH(int, failing);
        QFETCH(bool, result);
        QFETCH(QVector<int>, calls);
        QVector<int> seen(4, 0);
        QVector<std::function<bool()>> loaders;
        // The index is captured by value because the loaders run after the loop has ended. The
        // counters are captured by reference, so the calls show in the vector compared below.
        for (int i = 0; i < 4; ++i)
            loaders << [i, failing, &seen] {
                ++seen[i];
                return i != failing;
            };
        QCOMPARE(CHostGlobal::runLoaderChain(loaders), result);
        QCOMPARE(seen, calls);
    }

    void startupAndShutdown()
    {
        CHostGlobal &global = CHostGlobal::instance();
        // The test folder holds no trade library.
        TestSupport::WarningGuard::expect(QStringLiteral("load wtdll failed:"));
        // The start sets it on its own, as the program starts: nothing earlier may stand in.
        versionText.clear();
        QVERIFY(global.startup());
        QVERIFY(!global.isWtLoaded());
        QVERIFY(!global.restartFlag());
        QVERIFY(!global.quittingFlag());
        QVERIFY(global.autoSaveSchemeFlag());
        // The start takes the system's locale if a translation for it is shipped, and English
        // otherwise: zh_TW stays zh_TW, fr_FR becomes en_US.
        const QString system = QLocale::system().name();
        const QStringList shipped{QStringLiteral("en_US"), QStringLiteral("zh_CN"), QStringLiteral("zh_TW")};
        QCOMPARE(global.currentLocale(), shipped.contains(system) ? system : QStringLiteral("en_US"));
        // The about box's version line, in the language just loaded.
        QCOMPARE(versionText, global.currentLocale() == QLatin1String("en_US")
                                  ? QStringLiteral("V1.3.4 September 17, 2025")
                                  : QStringLiteral("V1.3.4 2025年9月17日"));
        QVERIFY(versionText.startsWith(QStringLiteral("V1.3.4 ")));

        QVERIFY(global.shutdown());
        // The start turned this flag on and the shut-down turns it off again.
        QVERIFY(!global.autoSaveSchemeFlag());
        QVERIFY(!global.restartFlag());
        QVERIFY(global.currentLocale().isEmpty());
        // Without a translator, translate() gives back its source text, so this shows that the
        // shut-down removed them.
        QCOMPARE(QCoreApplication::translate("CMainFrame", "语言"), QStringLiteral("语言"));
        HOST_VERIFY_NO_WARNINGS();
    }

    void translatorsPerLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("secondScreen");
        QTest::addColumn<QString>("qtCancel");
        QTest::newRow("en_US") << "en_US" << QStringList{"host", "qt", "qtwebengine"} << "Language"
                               << "%1[Secondary screen]"
                               << "Cancel";
        // The program's source texts are already simplified Chinese, so its two columns would look
        // the same with no translator at all. Qt's own "Cancel" is what proves in this row that
        // something was installed.
        QTest::newRow("zh_CN") << "zh_CN" << QStringList{"host", "qt"} << "语言"
                               << "%1[副屏]"
                               << "取消";
        QTest::newRow("zh_TW") << "zh_TW" << QStringList{"host", "qt"} << "語言"
                               << "%1[副螢幕]"
                               << "取消";
    }

    void translatorsPerLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, entries);
        QFETCH(QString, language);
        QFETCH(QString, secondScreen);
        QFETCH(QString, qtCancel);
        CHostGlobal &global = CHostGlobal::instance();

        // The exact list is compared: a translation file added to or lost from the resources fails
        // here, not later as an untranslated text.
        QCOMPARE(QDir(QStringLiteral(":/QM/") + locale).entryList(), entries);
        QVERIFY(global.loadLanguageTranslator(locale));
        QCOMPARE(global.currentLocale(), locale);
        QCOMPARE(QCoreApplication::translate("CMainFrame", "语言"), language);
        QCOMPARE(QCoreApplication::translate("CHostGlobal", "%1[副屏]"), secondScreen);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);

        // The same locale again changes nothing.
        LanguageChangeCounter counter;
        // Installing or removing a translator sends the application a language change, so a count
        // of 0 means that the second call did neither.
        qApp->installEventFilter(&counter);
        QVERIFY(global.loadLanguageTranslator(locale));
        qApp->removeEventFilter(&counter);
        QCOMPARE(counter.count, 0);

        global.removeTranslators();
        QVERIFY(global.currentLocale().isEmpty());
    }

    void unknownLocaleInstallsNothing()
    {
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY(global.loadLanguageTranslator(QStringLiteral("en_US")));
        QVERIFY(!global.loadLanguageTranslator(QStringLiteral("de_DE")));
        // The call fails, yet the locale asked for is recorded as the current one. The removal at
        // the end clears it for the functions that follow.
        QCOMPARE(global.currentLocale(), QStringLiteral("de_DE"));
        // The English translators went away with the switch.
        QCOMPARE(QCoreApplication::translate("CMainFrame", "语言"), QStringLiteral("语言"));
        global.removeTranslators();
    }

    void mainWindows()
    {
        CHostGlobal &global = CHostGlobal::instance();
        QSignalSpy visible(&global, &CHostGlobal::mainframeVisible);
        CMainFrame *primary = global.createMainFrame();
        QVERIFY(primary);
        // A second call makes no further window but hands back the existing one.
        QCOMPARE(global.createMainFrame(), primary);
        QCOMPARE(global.mainFrames().size(), 1);
        QCOMPARE(global.mainFrame(), primary);
        QVERIFY(primary->isVisible());
        QVERIFY(primary->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(primary->minimumSize() == QSize(1024, 768));
        QVERIFY(!visible.isEmpty() && visible.last().at(0).toBool());

        // Secondary windows made directly: what a scheme would open in them is not the point here.
        QScreen *screen = QGuiApplication::primaryScreen();
        // The constructor alone enters a window in mainFrames(), in the order of creation, and the
        // list compared below relies on that.
        auto *second = new CMainFrame(Quillon::CQuillonConnection::Instance(), screen);
        auto *third = new CMainFrame(Quillon::CQuillonConnection::Instance(), screen);
        // These windows did not come from createMainFrame(), so the attribute checked on the
        // primary one is set here by hand. With it, closing them also deletes them.
        second->setAttribute(Qt::WA_DeleteOnClose);
        third->setAttribute(Qt::WA_DeleteOnClose);
        QCOMPARE(global.mainFrames(), (QList<CMainFrame *>{primary, second, third}));
        // The primary window gets the bare application name, the others the name with a suffix.
        // The suffix has no number, so the second and the third carry the same title and are told
        // apart by their ids.
        global.updateWindowTitles();
        QVERIFY(primary->frameId() != second->frameId());

        const QString appName = global.systemConfig().getAppName();
        QVERIFY(!appName.isEmpty());
        QCOMPARE(primary->windowTitle(), appName);
        QCOMPARE(second->windowTitle(), QStringLiteral("%1[副屏]").arg(appName));
        QCOMPARE(third->windowTitle(), QStringLiteral("%1[副屏]").arg(appName));

        QCOMPARE(global.findMainFrame(second->frameId()), second);
        QCOMPARE(global.findMainFrame(third->frameId()), third);
        QCOMPARE(global.findMainFrame("{unknown}"), primary);

        // The answer is not the number of windows closed: two are closed here and none by the next
        // call, and both calls answer 1.
        QCOMPARE(global.closeSubFrames(), 1);
        QCOMPARE(global.mainFrames(), QList<CMainFrame *>{primary});
        QCOMPARE(global.closeSubFrames(), 1);
        // The closed windows left the list before this point, while their deletion was still
        // pending. Carrying it out must not change the list again.
        flushDeletes();
        QCOMPARE(global.mainFrames(), QList<CMainFrame *>{primary});

        // Quitting with an empty message closes the primary window without a box.
        QPointer<CMainFrame> watched(primary);
        // The second argument becomes the restart flag: true here, false in the call without a
        // window below.
        global.quitApplication(QString(), true);
        QVERIFY(global.restartFlag());
        QVERIFY(global.quittingFlag());
        flushDeletes();
        QVERIFY(watched.isNull());
        QVERIFY(global.mainFrames().isEmpty());
        QVERIFY(!global.mainFrame());
        QVERIFY(!visible.last().at(0).toBool());

        // Without a window it only asks the application to quit.
        global.quitApplication(QString(), false);
        QVERIFY(!global.restartFlag());
        QVERIFY(global.quittingFlag());
        // The flags belong to the shared instance and would otherwise tell later functions that
        // the program is quitting.
        global.context().setRestartFlag(false);
        global.context().setQuittingFlag(false);
    }

    void tradeLibraryAbsent()
    {
        CHostGlobal &global = CHostGlobal::instance();
        QTemporaryDir empty;
        const int uninitBefore = envCount("FAKE_REVOD_UNINIT");
        // The folder was just made and is empty, so the path surely names no file.
        QVERIFY(!global.loadTradeLibrary(QDir(empty.path()).absoluteFilePath(QStringLiteral("librevod.so"))));
        QVERIFY(!global.isWtLoaded());
        QVERIFY(!global.wtErrorString().isEmpty());
        QVERIFY(!global.wtIsLogin());
        // Without a library the calls answer false or null and need no check beforehand by their
        // callers.
        QVERIFY(!global.wtOpen("{frame}", false));
        QVERIFY(!global.wtMainWnd("{frame}"));
        QVERIFY(!global.wtModule(QJsonObject{{"module", "order"}}));
        // Unloading when nothing is loaded is allowed and must not reach an uninit entry, so the
        // count stays.
        global.unloadTradeLibrary();
        QCOMPARE(envCount("FAKE_REVOD_UNINIT"), uninitBefore);
    }

    void tradeLibraryPresent()
    {
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY2(global.loadTradeLibrary(QStringLiteral(APP_FAKE_REVOD)), qPrintable(global.wtErrorString()));
        QVERIFY(global.isWtLoaded());
        QVERIFY(global.wtIsLogin());

        // The caller owns the returned widget, hence the unique_ptr. The fake library puts the
        // second argument into the object name and the frame id into the label, which shows that
        // both arrive.
        std::unique_ptr<QWidget> open(global.wtOpen("{frame}", false));
        QVERIFY(open);
        QCOMPARE(open->objectName(), QStringLiteral("open-false"));
        QCOMPARE(qobject_cast<QLabel *>(open.get())->text(), QStringLiteral("{frame}"));
        std::unique_ptr<QWidget> mainWnd(global.wtMainWnd("{other}"));
        QVERIFY(mainWnd);
        QCOMPARE(qobject_cast<QLabel *>(mainWnd.get())->text(), QStringLiteral("{other}"));
        std::unique_ptr<QWidget> module(global.wtModule(QJsonObject{{"module", "order"}}));
        QVERIFY(module);
        QVERIFY(!global.wtModule(QJsonObject{{"module", "unknown"}}));
        // The widgets carry texts of the library: they go before it does.
        open.reset();
        mainWnd.reset();
        module.reset();

        const int uninitBefore = envCount("FAKE_REVOD_UNINIT");
        global.unloadTradeLibrary();
        // The library's uninit entry is called exactly once. After that the calls answer as they
        // do with no library loaded.
        QCOMPARE(envCount("FAKE_REVOD_UNINIT"), uninitBefore + 1);
        QVERIFY(!global.isWtLoaded());
        QVERIFY(!global.wtIsLogin());
        QVERIFY(!global.wtOpen("{frame}", false));
    }

    void tradeLibraryWithMissingEntries()
    {
        CHostGlobal &global = CHostGlobal::instance();
        // Missing entries do not make the load fail. What relies on one answers false or null,
        // while wtOpen(), which this library has, still works.
        QVERIFY(global.loadTradeLibrary(QStringLiteral(APP_PARTIAL_REVOD)));
        QVERIFY(global.isWtLoaded());
        QVERIFY(!global.wtIsLogin());
        QVERIFY(!global.wtMainWnd("{frame}"));
        std::unique_ptr<QWidget> open(global.wtOpen("{frame}", true));
        QVERIFY(open);
        QCOMPARE(open->objectName(), QStringLiteral("open-true"));
        open.reset();
        const int uninitBefore = envCount("FAKE_REVOD_UNINIT");
        global.unloadTradeLibrary();
        // The unchanged count shows that unloading passes over the missing uninit entry, and the
        // library is let go all the same.
        QCOMPARE(envCount("FAKE_REVOD_UNINIT"), uninitBefore);
        QVERIFY(!global.isWtLoaded());
    }

    void shippedTradeLibrary()
    {
        const QString shipped = QDir(TestSupport::programDir()).absoluteFilePath(QStringLiteral("librevod.so"));
        // The shipped library is optional, so its absence skips the function instead of failing
        // it.
        if (!QFileInfo::exists(shipped))
            QSKIP("the program folder holds no trade library");
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY2(global.loadTradeLibrary(shipped), qPrintable(global.wtErrorString()));
        // The library stays loaded when this function ends, so the widget can be destroyed with
        // its scope and needs no reset beforehand.
        std::unique_ptr<QWidget> order(global.wtModule(QJsonObject{{"module", "order"}}));
        QVERIFY(order);
        QVERIFY(!global.wtModule(QJsonObject{{"module", "no such module"}}));
    }
};

HOST_TEST_MAIN(TestHostGlobal)
#include "tst_hostglobal.moc"
