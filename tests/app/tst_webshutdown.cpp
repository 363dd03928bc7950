// The program ends cleanly when web pages are open and SIGTERM reaches its whole process
// group (a logout, a shutdown, a closed terminal): the web engine's helper processes get the
// signal at the same moment as the program. It starts from a copy of the program folder, in
// a session of its own, logged in by a saved account and showing "资讯中心" in the view the
// main window opens first, which opens a notice in a web dialog.

#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <utility>

#include <sys/types.h>
#include <unistd.h>

namespace {

// The market board, the view a new user's main window shows first, holding the web page.
const QByteArray WebBoardLayout = R"(<config>
<View id="16" name="资讯中心" type="0" margin="0" space="0">
    <web object="news" title="资讯中心" policy="Expanding,Expanding"/>
</View>
</config>)";

// Added to the copy's board page: it opens a notice, which the program shows in a web dialog
// of its own, a window beside the main window.
const QByteArray NoticeScript = R"(<script>
location.href = "news.html?code=600519";
</script>
)";

// Added to the copy's notice page: once the dialog's page runs and reaches the program through
// its bridge, it puts a stock on the watch list, which the program writes to the user's folder
// at once.
const QByteArray ReadyScript = R"(<script>
window.externalReady.then(function (external) {
    external.addToOptional(JSON.stringify({setcode: 1, code: "600519"}), function () {});
});
</script>
)";

// Bounds of the waits: an engine starting on a loaded machine takes a while, a hang does not end.
constexpr int StartMs = 120000;
constexpr int EndMs = 60000;

bool copyFolder(const QString &from, const QString &to, const QStringList &skip)
{
    if (!QDir().mkpath(to))
        return false;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (skip.contains(entry.fileName()))
            continue;
        const QString target = QDir(to).absoluteFilePath(entry.fileName());
        if (entry.isDir() ? !copyFolder(entry.absoluteFilePath(), target, {})
                          : !QFile::copy(entry.absoluteFilePath(), target))
            return false;
    }
    return true;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int logCount(const QString &folder, const QString &text)
{
    int count = 0;
    QDirIterator it(QDir(folder).absoluteFilePath(QStringLiteral("Log")), {QStringLiteral("*.log")}, QDir::Files);
    while (it.hasNext())
        count += QString::fromUtf8(readFile(it.next())).count(text);
    return count;
}

// True once no process of the group is left.
bool groupGone(pid_t group)
{
    return ::kill(-group, 0) != 0 && errno == ESRCH;
}

// The program and the group it leads, ended by SIGKILL when a test leaves them behind. What
// the program wrote to its output file reaches the test's output at the end, passed or failed.
struct ProgramGroup
{
    QProcess process;
    pid_t group = 0;
    QString output;
    ~ProgramGroup()
    {
        if (group > 0 && !groupGone(group))
            ::kill(-group, SIGKILL);
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(EndMs);
        }
        if (!output.isEmpty())
            std::fputs(readFile(output).constData(), stderr);
    }
};

} // namespace

class TestWebShutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY2(QFileInfo::exists(QDir(TestSupport::programDir()).absoluteFilePath(QStringLiteral("Korvex"))),
                 "the program is not built");
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "the web engine needs a display: run under xvfb-run");
    }

    void sigtermEndsTheProgramCleanly_data()
    {
        QTest::addColumn<bool>("wholeGroup");
        QTest::newRow("to the whole process group") << true;
        QTest::newRow("to the program alone") << false;
    }

    void sigtermEndsTheProgramCleanly()
    {
        QFETCH(bool, wholeGroup);
        QTemporaryDir folder;
        QTemporaryDir user;
        QTemporaryDir home;
        QVERIFY(folder.isValid() && user.isValid() && home.isValid());
        QVERIFY(copyFolder(TestSupport::programDir(), folder.path(), {QStringLiteral("Log")}));
        for (const auto &added :
             {std::make_pair("web/info.html", NoticeScript), std::make_pair("web/news.html", ReadyScript)}) {
            const QString page = QDir(folder.path()).absoluteFilePath(QLatin1String(added.first));
            QByteArray html = readFile(page);
            QVERIFY(html.contains("</body>"));
            html.replace("</body>", added.second + "</body>");
            QVERIFY(writeFile(page, html));
        }

        const QJsonObject demo{{"user", "demo"},       {"password", "demo123"}, {"savePassword", true},
                               {"autoLogin", true},    {"simulated", false}};
        QVERIFY(writeFile(QDir(user.path()).absoluteFilePath(QStringLiteral("users.json")),
                          QJsonDocument(QJsonObject{{"current", "demo"}, {"users", QJsonArray{demo}}}).toJson()));
        QVERIFY(writeFile(QDir(user.path()).absoluteFilePath(QStringLiteral("layout.xml")), WebBoardLayout));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORVEX_USER_CONFIG_DIR"), user.path());
        env.remove(QStringLiteral("KORVEX_SYSTEM_CONFIG_DIR"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":fast_unwind_on_malloc=0"));

        // setsid makes the program the leader of a new session and process group; the web
        // engine's helper processes it starts join that group.
        ProgramGroup program;
        program.process.setProcessEnvironment(env);
        program.process.setWorkingDirectory(folder.path());
        // Kept to be read after the end: what the engine says once the program's own log is gone.
        const QString output = QDir(home.path()).absoluteFilePath(QStringLiteral("output.txt"));
        program.output = output;
        program.process.setProcessChannelMode(QProcess::MergedChannels);
        program.process.setStandardOutputFile(output);
        program.process.start(QStringLiteral("setsid"),
                              {QDir(folder.path()).absoluteFilePath(QStringLiteral("Korvex"))});
        QVERIFY2(program.process.waitForStarted(EndMs), qPrintable(program.process.errorString()));
        const pid_t pid = pid_t(program.process.processId());

        const QString watchList = QDir(user.path()).absoluteFilePath(QStringLiteral("optional.json"));
        QTRY_VERIFY2_WITH_TIMEOUT(readFile(watchList).contains("600519")
                                      || program.process.state() == QProcess::NotRunning,
                                  "the page did not reach the program", StartMs);
        QVERIFY2(program.process.state() == QProcess::Running, "the program ended before its page ran");
        // Only a group that this test made is signalled.
        QCOMPARE(::getpgid(pid), pid);
        program.group = pid;

        QCOMPARE(::kill(wholeGroup ? -pid : pid, SIGTERM), 0);
        QVERIFY(program.process.waitForFinished(EndMs));
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
        QCOMPARE(logCount(folder.path(), QStringLiteral("Quitting on signal 15")), 1);
        QCOMPARE(logCount(folder.path(), QStringLiteral("----------------程序关闭------------------")), 1);
        // The windows and their pages went before the engine's profile: it found none of them
        // left to take away.
        const QByteArray said = readFile(output);
        QVERIFY(!said.contains("WebEnginePage still not deleted"));
        // No helper process of the engine outlives the program.
        QTRY_VERIFY_WITH_TIMEOUT(groupGone(pid), EndMs);
    }
};

HOST_TEST_MAIN(TestWebShutdown)
#include "tst_webshutdown.moc"
