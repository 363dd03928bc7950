#include "support/FifoGuard.h"
#include "support/TestSupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

// The start-up boxes are modal: a display and a key press are needed to get past them.
struct VirtualDisplay
{
    QProcess server;
    QString name;
    ~VirtualDisplay()
    {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
        server.waitForFinished(5000);
    }
};

// Why the display tests cannot run; empty when they can.
QString displayToolsMissing()
{
    if (QString::fromUtf8(CORE_XVFB).isEmpty())
        return QStringLiteral("Xvfb was not found at configure time (install xvfb: scripts/setup.sh)");
    if (QString::fromUtf8(CORE_PRESS_RETURN).isEmpty())
        return QStringLiteral(
            "the X11 headers were not found at configure time (install libx11-dev: scripts/setup.sh)");
    return QString();
}

std::unique_ptr<VirtualDisplay> startDisplay()
{
    if (!displayToolsMissing().isEmpty())
        return nullptr;
    auto display = std::make_unique<VirtualDisplay>();
    display->server.start(QStringLiteral(CORE_XVFB),
                          {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")});
    if (!display->server.waitForStarted(10000))
        return nullptr;
    QElapsedTimer timer;
    timer.start();
    while (!display->server.canReadLine() && timer.elapsed() < 15000)
        display->server.waitForReadyRead(500);
    const QByteArray number = display->server.readLine().trimmed();
    if (number.isEmpty())
        return nullptr;
    display->name = QStringLiteral(":") + QString::fromLatin1(number);
    return display;
}

QProcessEnvironment displayEnvironment(QProcessEnvironment env, const QString &display)
{
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    // The window titles below are the program's source texts.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8"));
    return env;
}

bool pressIn(const QProcessEnvironment &env, const QString &title, const QString &action = QStringLiteral("return"))
{
    QProcess press;
    press.setProcessEnvironment(env);
    press.start(QStringLiteral(CORE_PRESS_RETURN), {title, action, QStringLiteral("30")});
    return press.waitForFinished(40000) && press.exitCode() == 0;
}

// The files a run of the program reads from the user's folder, but for the saved accounts.
const QStringList kUserFiles{
    "scheme.json",    "toolboxLayoutDlg.json", "custom_view.json", "layout.xml",    "comm_menu.dat", "info",
    "shortcuts.json", "timenotice.json",       "pricenotice.json", "optional.json", "blocks.json"};

// The saved accounts of a user who logs in by themselves as "demo".
QByteArray autoLoginAccounts()
{
    const QJsonObject demo{
        {"user", "demo"}, {"password", "demo123"}, {"savePassword", true}, {"autoLogin", true}, {"simulated", false}};
    return QJsonDocument(QJsonObject{{"current", "demo"}, {"users", QJsonArray{demo}}}).toJson();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// What a started copy writes to its error output (its debug messages among it).
struct Output
{
    QProcess *process;
    QByteArray text;
    bool contains(const char *what)
    {
        text += process->readAllStandardError();
        return text.contains(what);
    }
};

} // namespace

// Starts the built program from copies of the program folder, as a user would.
class TestHostProcess : public QObject
{
    Q_OBJECT

    static bool copyFolder(const QString &from, const QString &to, const QStringList &skip = {})
    {
        QDir source(from);
        if (!QDir().mkpath(to))
            return false;
        const QFileInfoList entries = source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo &entry : entries) {
            if (skip.contains(entry.fileName()))
                continue;
            const QString target = QDir(to).absoluteFilePath(entry.fileName());
            if (entry.isDir()) {
                if (!copyFolder(entry.absoluteFilePath(), target))
                    return false;
            } else if (!QFile::copy(entry.absoluteFilePath(), target)) {
                return false;
            }
        }
        return true;
    }

    // A private installation: the program folder without its logs.
    static std::unique_ptr<QTemporaryDir> installation(const QStringList &skip = {})
    {
        auto dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid() || !copyFolder(TestSupport::programDir(), dir->path(), QStringList{"Log"} + skip))
            return nullptr;
        return dir;
    }

    QProcessEnvironment environment(const QString &userDir) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORVEX_USER_CONFIG_DIR"), userDir);
        env.remove(QStringLiteral("KORVEX_SYSTEM_CONFIG_DIR"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        // Under AddressSanitizer the whole program is checked for leaks at its end: with
        // stacks unwound through Qt, the leaks of Qt's own (scripts/lsan.supp) are told apart.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":fast_unwind_on_malloc=0"));
        return env;
    }

    // A started copy that is killed when the test leaves it behind.
    struct Killer
    {
        void operator()(QProcess *process) const
        {
            stop(process);
            delete process;
        }
    };
    using HostProcess = std::unique_ptr<QProcess, Killer>;

    static HostProcess start(const QString &folder, const QProcessEnvironment &env, const QStringList &arguments = {})
    {
        HostProcess process(new QProcess);
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(QDir::tempPath());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QDir(folder).absoluteFilePath(QStringLiteral("Korvex")), arguments);
        return process;
    }

    // A copy started from that folder whose error output the test reads, with the main window's
    // debug messages on: "view activated:" tells that its first view is shown.
    static HostProcess startReading(const QString &folder, QProcessEnvironment env, const QString &workingDir)
    {
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("host.frame.debug=true"));
        HostProcess process(new QProcess);
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(workingDir);
        process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process->start(QDir(folder).absoluteFilePath(QStringLiteral("Korvex")), QStringList());
        return process;
    }

    static void stop(QProcess *process)
    {
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
    }

    static int logCount(const QString &folder, const QString &text)
    {
        int count = 0;
        QDirIterator it(QDir(folder).absoluteFilePath(QStringLiteral("Log")), {QStringLiteral("*.log")}, QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                count += QString::fromUtf8(file.readAll()).count(text);
        }
        return count;
    }

    static QStringList logSnapshot(const QString &folder)
    {
        QStringList snapshot;
        QDirIterator it(QDir(folder).absoluteFilePath(QStringLiteral("Log")), QDir::Files);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            snapshot << info.fileName();
        }
        snapshot.sort();
        return snapshot;
    }

    // A copy that runs its event loop (the login dialog) ends when asked by SIGTERM, through
    // that loop: proof that it was still running on, not ending by itself.
    static void endWhenAsked(const QString &folder, QProcess *process)
    {
        process->terminate();
        QVERIFY(process->waitForFinished(30000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(logCount(folder, QStringLiteral("Quitting on signal 15")), 1);
    }

    static const QString started() { return QStringLiteral("----------------程序启动------------------"); }
    static const QString ended() { return QStringLiteral("----------------程序关闭------------------"); }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        if (!QFileInfo::exists(QDir(TestSupport::programDir()).absoluteFilePath(QStringLiteral("Korvex"))))
            QSKIP("the program is not built");
    }

    void secondStartFromOneFolderEndsQuietly()
    {
        auto folder = installation();
        QVERIFY(folder);
        QTemporaryDir user;
        const auto env = environment(user.path());

        auto first = start(folder->path(), env);
        QTRY_COMPARE_WITH_TIMEOUT(logCount(folder->path(), started()), 1, 30000);
        QVERIFY(first->state() == QProcess::Running);
        const QStringList before = logSnapshot(folder->path());

        // The second copy shows its notice on a display of its own; nobody answers it, and it
        // goes away by itself before the copy ends.
        auto display = startDisplay();
        QVERIFY2(display, qPrintable(QStringLiteral("no virtual display: ")
                                     + (displayToolsMissing().isEmpty() ? QStringLiteral("Xvfb did not start")
                                                                        : displayToolsMissing())));
        const auto shown = displayEnvironment(env, display->name);
        auto second = start(folder->path(), shown);
        QVERIFY2(pressIn(shown, QStringLiteral("提示"), QStringLiteral("watch")), "the notice did not come and go");
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        // The first copy may still write; the second wrote nothing and made no file.
        QCOMPARE(logSnapshot(folder->path()), before);
        QCOMPARE(logCount(folder->path(), started()), 1);

        // Another installation runs beside the first.
        auto elsewhere = installation();
        QVERIFY(elsewhere);
        auto other = start(elsewhere->path(), env);
        QTRY_COMPARE_WITH_TIMEOUT(logCount(elsewhere->path(), started()), 1, 30000);
        QVERIFY(other->state() == QProcess::Running);

        stop(other.get());
        stop(first.get());
    }

    void killedCopyDoesNotBlockTheNextStart()
    {
        auto folder = installation();
        QVERIFY(folder);
        QTemporaryDir user;
        const auto env = environment(user.path());

        auto first = start(folder->path(), env);
        QTRY_COMPARE_WITH_TIMEOUT(logCount(folder->path(), started()), 1, 30000);
        first->kill();
        QVERIFY(first->waitForFinished(10000));

        auto next = start(folder->path(), env);
        QTRY_COMPARE_WITH_TIMEOUT(logCount(folder->path(), started()), 2, 30000);
        // It runs on into its login dialog instead of ending after a notice: it ends only
        // when asked, through its event loop.
        QVERIFY(next->state() == QProcess::Running);
        endWhenAsked(folder->path(), next.get());
    }

    void forcedUpdateEndsTheStart()
    {
        auto folder = installation();
        QVERIFY(folder);
        QTemporaryDir user;
        auto env = environment(user.path());
        env.insert(QStringLiteral("KORVEX_UPDATE_ANSWER"),
                   QStringLiteral(R"({"success":true,"update":true,"errormsg":""})"));

        auto process = start(folder->path(), env);
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitCode(), 0);
        QCOMPARE(logCount(folder->path(), QStringLiteral("强制升级客户端")), 1);

        // With "no_check" after an existing updater, nobody is asked and the start goes on.
        auto unchecked = start(folder->path(), env, {QStringLiteral("update"), QStringLiteral("NO_CHECK")});
        QTRY_COMPARE_WITH_TIMEOUT(logCount(folder->path(), started()), 2, 30000);
        QVERIFY(unchecked->state() == QProcess::Running);
        endWhenAsked(folder->path(), unchecked.get());
        QCOMPARE(logCount(folder->path(), QStringLiteral("强制升级客户端")), 1);
    }

    // A folder the start cannot do without: its box "启动" is answered, and the run ends
    // with -3 before the program's own end is logged.
    void missingPartEndsWithMinusThree_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("skin") << "skin";
        QTest::newRow("framework folder") << "quillon";
    }

    void missingPartEndsWithMinusThree()
    {
        QFETCH(QString, missing);
        // Without its virtual display the test fails: it never skips.
        auto display = startDisplay();
        QVERIFY2(display, qPrintable(QStringLiteral("no virtual display: ")
                                     + (displayToolsMissing().isEmpty() ? QStringLiteral("Xvfb did not start")
                                                                        : displayToolsMissing())));
        auto folder = installation({missing});
        QVERIFY(folder);
        QTemporaryDir user;
        const auto env = displayEnvironment(environment(user.path()), display->name);

        auto process = start(folder->path(), env);
        QVERIFY(pressIn(env, QStringLiteral("启动")));
        QVERIFY(process->waitForFinished(20000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 253); // -3
        QCOMPARE(logCount(folder->path(), ended()), 0);
    }

    // A FIFO in the place of every file the program reads from the user's folder: none is
    // opened (an open would wait for a writer) and none written over, and the start completes:
    // logged in with the first view shown, or at the login dialog when the saved accounts are a
    // FIFO too. It ends through its event loop when asked.
    void fifosInTheUserFolder_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("logged in") << true;
        QTest::newRow("at the login") << false;
    }

    void fifosInTheUserFolder()
    {
        QFETCH(bool, loggedIn);
        auto folder = installation();
        QVERIFY(folder);
        QTemporaryDir user;
        QVERIFY(user.isValid());
        QStringList fifos;
        for (const QString &name : kUserFiles + QStringList{QStringLiteral("users.json")})
            fifos << QDir(user.path()).absoluteFilePath(name);
        if (loggedIn)
            QVERIFY(writeFile(fifos.takeLast(), autoLoginAccounts()));
        TestSupport::FifoGuard guard(fifos);
        QVERIFY(guard.made());

        auto process = startReading(folder->path(), environment(user.path()), QDir::tempPath());
        Output output{process.get(), QByteArray()};
        if (loggedIn)
            QTRY_VERIFY_WITH_TIMEOUT(output.contains("view activated:") || process->state() == QProcess::NotRunning,
                                     60000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(logCount(folder->path(), started()), 1, 30000);
        QVERIFY2(process->state() == QProcess::Running, output.text.constData());
        endWhenAsked(folder->path(), process.get());
        QVERIFY2(guard.faults().isEmpty(), qPrintable(guard.faults()));
    }

    // A relative user folder is taken from the folder the program starts from, for every file
    // alike (the start changes into the program folder on its way): the saved accounts log in,
    // and the notice store is made beside them.
    void relativeUserFolder()
    {
        auto folder = installation();
        QVERIFY(folder);
        QTemporaryDir start;
        QVERIFY(start.isValid());
        const QDir user(start.path() + QStringLiteral("/rel/user"));
        QVERIFY(QDir().mkpath(user.path()));
        QVERIFY(writeFile(user.absoluteFilePath(QStringLiteral("users.json")), autoLoginAccounts()));
        const QString misplaced = QDir(folder->path()).absoluteFilePath(QStringLiteral("rel"));

        auto process = startReading(folder->path(), environment(QStringLiteral("rel/user")), start.path());
        Output output{process.get(), QByteArray()};
        QTRY_VERIFY_WITH_TIMEOUT(output.contains("view activated:") || QFileInfo::exists(misplaced)
                                     || process->state() == QProcess::NotRunning,
                                 60000);
        QVERIFY2(!QFileInfo::exists(misplaced), "files of the user landed under the program folder");
        QVERIFY2(process->state() == QProcess::Running, output.text.constData());
        endWhenAsked(folder->path(), process.get());
        QVERIFY(QFileInfo(user.absoluteFilePath(QStringLiteral("info"))).isFile());
        QCOMPARE(QDir(start.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"rel"});
        QVERIFY(!QFileInfo::exists(misplaced));
    }

    void cancelledLoginShutsDownInOrder()
    {
        // Without its virtual display the test fails: it never skips.
        auto display = startDisplay();
        QVERIFY2(display, qPrintable(QStringLiteral("no virtual display: ")
                                     + (displayToolsMissing().isEmpty() ? QStringLiteral("Xvfb did not start")
                                                                        : displayToolsMissing())));
        auto folder = installation();
        QVERIFY(folder);
        QTemporaryDir user;
        const auto env = displayEnvironment(environment(user.path()), display->name);

        auto process = start(folder->path(), env);
        // Closing the login dialog, the only window on this display, gives up the login.
        QVERIFY(pressIn(env, QStringLiteral("*"), QStringLiteral("close")));
        QVERIFY(process->waitForFinished(30000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        QCOMPARE(logCount(folder->path(), started()), 1);
        QCOMPARE(logCount(folder->path(), ended()), 1);
    }
};

HOST_TEST_MAIN(TestHostProcess)
#include "tst_hostprocess.moc"
