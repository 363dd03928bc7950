// Crash dumps: a child that dies of a fatal signal leaves exactly one report in its program folder.

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A program folder of its own: the victim and the library beside it ($ORIGIN rpath).
bool makeProgramFolder(const QTemporaryDir &dir)
{
    // QFile::copy returns false when the target already exists, so this works once per folder. The
    // library keeps its own file name, because the loader looks it up by that name beside the
    // victim.
    return QFile::copy(QStringLiteral(CRASHPAD_VICTIM), dir.filePath(QStringLiteral("victim")))
           && QFile::copy(QStringLiteral(CRASHPAD_LIBRARY),
                          dir.filePath(QFileInfo(QStringLiteral(CRASHPAD_LIBRARY)).fileName()));
}

// What one run of the victim left behind. After CrashExit the tests read code as the signal
// number, after NormalExit as main's return value.
struct Run
{
    QProcess::ExitStatus status;
    int code;
    QByteArray out;
};

Run runVictim(const QTemporaryDir &dir, const QString &how)
{
    QProcess process;
    process.setWorkingDirectory(dir.path());
    // The victim dies of its signal on purpose: under AddressSanitizer the signal must
    // reach the crash handler rather than the sanitizer's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Appended to the inherited value, so options set by the caller are kept and these come last.
    environment.insert(
        QStringLiteral("ASAN_OPTIONS"),
        environment.value(QStringLiteral("ASAN_OPTIONS"))
            + QStringLiteral(":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"));
    process.setProcessEnvironment(environment);
    process.start(dir.filePath(QStringLiteral("victim")), {how});
    process.waitForFinished(30000);
    // The victim flushes its one line of output before it dies, so the report folder can be read
    // here even after a crash.
    return {process.exitStatus(), process.exitCode(), process.readAllStandardOutput()};
}

// A missing folder also gives an empty list, so an empty result alone doesn't show that the folder
// exists.
QStringList reports(const QTemporaryDir &dir)
{
    return QDir(dir.filePath(QStringLiteral("crash_dump/reports")))
        .entryList({QStringLiteral("*.dmp")}, QDir::Files, QDir::Name);
}

} // namespace

class TestCrashpad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    // "how" is passed to the victim as argv[1]. "signal" is checked twice, as the exit code and in
    // the report's first line. The numbers are the Linux ones; SIGBUS, for one, differs on other
    // systems.
    void fatalSignalLeavesOneReport_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");
        QTest::newRow("segfault") << "segv" << 11 << "SIGSEGV";
        QTest::newRow("abort") << "abort" << 6 << "SIGABRT";
        QTest::newRow("floating point") << "fpe" << 8 << "SIGFPE";
        QTest::newRow("bus error") << "bus" << 7 << "SIGBUS";
        QTest::newRow("illegal instruction") << "ill" << 4 << "SIGILL";
    }

    void fatalSignalLeavesOneReport()
    {
        QFETCH(QString, how);
        QFETCH(int, signal);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(makeProgramFolder(dir));

        const Run run = runVictim(dir, how);
        // The signal is re-raised: the child still dies of it.
        QCOMPARE(run.status, QProcess::CrashExit);
        QCOMPARE(run.code, signal);
        // The victim prints a resolved path, so the temporary folder is made canonical before
        // comparing. trimmed() drops the newline that printf adds.
        QCOMPARE(QString::fromLocal8Bit(run.out).trimmed(),
                 QDir(dir.path()).canonicalPath() + QStringLiteral("/crash_dump/reports"));

        const QStringList files = reports(dir);
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}-\\d{3}\\.dmp$")).match(files.first()).hasMatch(),
                 qPrintable(files.first()));
        QFile report(dir.filePath(QStringLiteral("crash_dump/reports/") + files.first()));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        // For the "segfault" row the report must begin with "signal: 11 (SIGSEGV)" and a line
        // break.
        QVERIFY2(text.startsWith(QStringLiteral("signal: %1 (%2)\n").arg(signal).arg(name)), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\ntime: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"))),
                 qPrintable(text));
        // Takes everything after the first "backtrace:" line. Without such a line the trace is
        // empty and the count below fails.
        const QString trace = text.section(QStringLiteral("backtrace:\n"), 1);
        QVERIFY2(trace.count(QLatin1Char('\n')) >= 2, qPrintable(text));
        QVERIFY2(trace.contains(QStringLiteral("victim")), qPrintable(text));
    }

    void cleanExitLeavesNoReport()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(makeProgramFolder(dir));
        // "exit" matches no branch in the victim, so it returns 0. A code of 2 would mean that
        // enabling dumps had failed.
        const Run run = runVictim(dir, QStringLiteral("exit"));
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.code, 0);
        // The folder is made when dumps are enabled, never in the handler.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("crash_dump/reports"))).isDir());
        QVERIFY(reports(dir).isEmpty());
    }

    void crashesInTheSameSecondKeepTheirOwnReports()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(makeProgramFolder(dir));
        // The runs follow one another in the same folder. A report name used twice would overwrite
        // an earlier file and leave fewer than three.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(runVictim(dir, QStringLiteral("abort")).status, QProcess::CrashExit);
        QCOMPARE(reports(dir).size(), 3);
    }
};

HOST_TEST_GUILESS_MAIN(TestCrashpad)
#include "tst_crashpad.moc"
