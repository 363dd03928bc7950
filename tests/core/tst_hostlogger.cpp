#include "support/TestSupport.h"

#include "core/HostLogger.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <spdlog/spdlog.h>

#include <atomic>
#include <thread>
#include <vector>

// Drives the real logger into a temporary "executable folder" and reads the day's file back.
class TestHostLogger : public QObject
{
    Q_OBJECT

    QtMessageHandler m_guard = nullptr;

    static QString todaysLog(const QString &exeDir)
    {
        return QDir(exeDir).absoluteFilePath(
            QStringLiteral("Log/Host_%1.log").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    }

    static QStringList readLines(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void install(const QString &exeDir, int minimumType)
    {
        QVERIFY(initLogLevel(exeDir));
        setHostLogLevel(minimumType);
        installHostLogger(exeDir);
    }

    // What main does at the end: drop the logger, restore the handler, write the queue.
    void takeDown()
    {
        uninstallHostLogger();
        spdlog::shutdown();
        qInstallMessageHandler(m_guard);
        qSetMessagePattern(QString());
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        m_guard = qInstallMessageHandler(nullptr);
        qInstallMessageHandler(m_guard);
    }

    void linesHaveTheFormatAndLevels()
    {
        QTemporaryDir exeDir;
        install(exeDir.path(), QtWarningMsg);

        TestSupport::WarningGuard::expect(QStringLiteral("a warning line"));
        TestSupport::WarningGuard::expect(QStringLiteral("a critical line"));
        qInfo("an info line");
        qDebug("a debug line");
        qWarning("a warning line");
        qCritical("a critical line");
        hostMessageHandler(QtDebugMsg, QMessageLogContext(__FILE__, __LINE__, Q_FUNC_INFO, nullptr),
                           QStringLiteral("a handed debug line"));
        takeDown();
        qInfo("after the logger went away");

        const QStringList lines = readLines(todaysLog(exeDir.path()));
        QCOMPARE(lines.size(), 3);
        const QRegularExpression format(QStringLiteral(
            R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[(\w+)\] \[\d+\] (.*tst_hostlogger\.cpp):(\d+) - (.*)$)"));
        const QStringList levels{QStringLiteral("info"), QStringLiteral("warning"), QStringLiteral("critical")};
        const QStringList texts{QStringLiteral("an info line"), QStringLiteral("a warning line"),
                                QStringLiteral("a critical line")};
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch match = format.match(lines.at(i));
            QVERIFY2(match.hasMatch(), qPrintable(lines.at(i)));
            QCOMPARE(match.captured(1), levels.at(i));
            QVERIFY(match.captured(3).toInt() > 0);
            QCOMPARE(match.captured(4), texts.at(i));
        }
        HOST_VERIFY_NO_WARNINGS();
    }

    // The text after the line's prefix is what Qt formats under the host's pattern.
    void textIsQtsFormattedMessage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << QByteArray("src/a.cpp") << 12 << QStringLiteral("a plain line");
        QTest::newRow("no file") << QByteArray() << 0 << QStringLiteral("no place");
        QTest::newRow("not ASCII") << QByteArray("b.cpp") << 7 << QStringLiteral("公告 ünïcode ✓");
        QTest::newRow("empty") << QByteArray("c.cpp") << 1 << QString();
        QTest::newRow("braces and percent") << QByteArray("d.cpp") << 3 << QStringLiteral("{} {0} %s %d");
    }

    void textIsQtsFormattedMessage()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QString, message);
        QTemporaryDir exeDir;
        install(exeDir.path(), QtWarningMsg);
        const QMessageLogContext context(file.isNull() ? nullptr : file.constData(), line, "void f()", "default");
        const QString expected = qFormatLogMessage(QtInfoMsg, context, message);
        hostMessageHandler(QtInfoMsg, context, message);
        takeDown();

        const QStringList lines = readLines(todaysLog(exeDir.path()));
        QCOMPARE(lines.size(), 1);
        const QString prefix = QStringLiteral("] [info] [");
        const int start = lines.first().indexOf(QLatin1String("] "), lines.first().indexOf(prefix) + prefix.size());
        QVERIFY(start > 0);
        QCOMPARE(lines.first().mid(start + 2), expected);
    }

    // Threads that log while the logger is taken down and set up again neither crash
    // nor leave a broken line.
    void loggingThreadsSurviveTakeDown()
    {
        // The lines go to the file only, not to the test's output as well.
        const auto quiet = [](QtMsgType, const QMessageLogContext &, const QString &) {};
        QTemporaryDir exeDir;
        qInstallMessageHandler(quiet);
        install(exeDir.path(), QtWarningMsg);
        std::atomic<bool> stop{false};
        std::atomic<int> logged{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&stop, &logged, t] {
                while (!stop.load()) {
                    qInfo("thread %d line %d", t, logged.fetch_add(1));
                }
            });
        }
        for (int round = 0; round < 5; ++round) {
            const int before = logged.load();
            QTRY_VERIFY(logged.load() > before + 100);
            uninstallHostLogger();
            qInstallMessageHandler(quiet);
            spdlog::shutdown();
            install(exeDir.path(), QtWarningMsg);
        }
        stop = true;
        for (std::thread &thread : threads)
            thread.join();
        takeDown();

        const QStringList lines = readLines(todaysLog(exeDir.path()));
        QVERIFY(!lines.isEmpty());
        const QRegularExpression format(
            QStringLiteral(R"(^\[[^]]+\] \[info\] \[\d+\] .*tst_hostlogger\.cpp:\d+ - thread \d line \d+$)"));
        for (const QString &text : lines)
            QVERIFY2(format.match(text).hasMatch(), qPrintable(text));
    }

    void minimumTypeFiltersByNumber()
    {
        // The initial minimum (critical) lets critical, fatal and info through, not warnings.
        QTemporaryDir exeDir;
        install(exeDir.path(), QtCriticalMsg);
        TestSupport::WarningGuard::expect(QStringLiteral("kept out"));
        TestSupport::WarningGuard::expect(QStringLiteral("kept in"));
        qWarning("kept out");
        qCritical("kept in");
        qInfo("info passes");
        takeDown();

        const QStringList lines = readLines(todaysLog(exeDir.path()));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).endsWith(QStringLiteral("kept in")));
        QVERIFY(lines.at(1).endsWith(QStringLiteral("info passes")));
        HOST_VERIFY_NO_WARNINGS();
    }

    void existingFileOfTheDayIsAppended()
    {
        QTemporaryDir exeDir;
        install(exeDir.path(), QtWarningMsg);
        qInfo("first run");
        takeDown();
        install(exeDir.path(), QtWarningMsg);
        qInfo("second run");
        takeDown();
        const QStringList lines = readLines(todaysLog(exeDir.path()));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).endsWith(QStringLiteral("first run")));
        QVERIFY(lines.at(1).endsWith(QStringLiteral("second run")));
    }

    void pruningKeepsTheFourteenNewest()
    {
        QTemporaryDir exeDir;
        QVERIFY(ensureLogFolder(exeDir.path()));
        QDir log(QDir(exeDir.path()).absoluteFilePath(QStringLiteral("Log")));
        const QDateTime base = QDateTime::currentDateTime().addDays(-30);
        for (int i = 0; i < 20; ++i) {
            QFile file(log.absoluteFilePath(QStringLiteral("Host_%1.log").arg(i, 2, 10, QLatin1Char('0'))));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
            file.flush();
            // Names sort against age on purpose: only the modification time may decide.
            QVERIFY(file.setFileTime(base.addSecs(3600 * (20 - i)), QFileDevice::FileModificationTime));
        }
        QVERIFY(log.mkdir(QStringLiteral("folder.log")));
        QFile other(log.absoluteFilePath(QStringLiteral("notes.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();

        cleanOldLogFiles(exeDir.path());

        QStringList expected;
        for (int i = 0; i < 14; ++i)
            expected << QStringLiteral("Host_%1.log").arg(i, 2, 10, QLatin1Char('0'));
        QCOMPARE(log.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name), expected);
        QVERIFY(log.exists(QStringLiteral("folder.log")));
        QVERIFY(log.exists(QStringLiteral("notes.txt")));
    }

    void pruningWithoutFolderDoesNothing()
    {
        QTemporaryDir exeDir;
        cleanOldLogFiles(exeDir.path());
        QVERIFY(!QDir(exeDir.path()).exists(QStringLiteral("Log")));
    }

    void fatalLineIsOnDiskBeforeTheAbort()
    {
        QTemporaryDir exeDir;
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral(CORE_FATAL_LOGGER), {exeDir.path()});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QStringList lines = readLines(todaysLog(exeDir.path()));
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.last().contains(QStringLiteral("[critical]"))
                     && lines.last().endsWith(QStringLiteral("the end is near")),
                 qPrintable(lines.last()));
        QCOMPARE(lines.filter(QStringLiteral("queued line")).size(), 100);
    }

    void executableFolderIsAbsolute()
    {
        const QString folder = QString::fromUtf8(ExeDirUtf8());
        QVERIFY(QDir::isAbsolutePath(folder));
        QCOMPARE(QDir(folder), QDir(QCoreApplication::applicationDirPath()));
        QCOMPARE(ExeDirUtf8(), ExeDirUtf8());
    }
};

HOST_TEST_GUILESS_MAIN(TestHostLogger)
#include "tst_hostlogger.moc"
