#include "support/TestSupport.h"

#include "core/DailyLogSink.h"
#include "core/HostLogger.h"
#include "core/RepeatedWarning.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

const QString Dropped = QStringLiteral("further lines are dropped until the next day");

std::atomic<int> s_handed{0};

// The handler before the logger: counts what reaches it and prints nothing.
void countingHandler(QtMsgType, const QMessageLogContext &, const QString &)
{
    ++s_handed;
}

} // namespace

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

    // Once the day's file holds its limit, one line says that the rest of the day is dropped,
    // and it is; every message still reaches the handler that was there before.
    void dailyLimitDropsTheRestOfTheDay()
    {
        QTemporaryDir exeDir;
        const std::uint64_t limit = 4096;
        const int count = 1000;
        s_handed = 0;
        qInstallMessageHandler(countingHandler);
        setDailyLogLimit(limit);
        install(exeDir.path(), QtWarningMsg);
        for (int i = 0; i < count; ++i)
            qInfo("line %d of a flood", i);
        takeDown();
        setDailyLogLimit(DailyLogLimitBytes);

        QCOMPARE(s_handed.load(), count);
        const QString path = todaysLog(exeDir.path());
        const QStringList lines = readLines(path);
        QVERIFY(lines.size() > 1 && lines.size() < count);
        QVERIFY2(lines.last().endsWith(Dropped), qPrintable(lines.last()));
        QCOMPARE(lines.filter(Dropped).size(), 1);
        // The lines before it are the first ones, none left out, and they fit the limit.
        for (int i = 0; i < lines.size() - 1; ++i)
            QVERIFY2(lines.at(i).endsWith(QStringLiteral("line %1 of a flood").arg(i)), qPrintable(lines.at(i)));
        QVERIFY(QFileInfo(path).size() - lines.last().toUtf8().size() - 1 <= qint64(limit));
        QVERIFY(QFileInfo(path).size() > qint64(limit) / 2);
    }

    // A file of the day that an earlier run filled counts: the next run writes only the line
    // that says so.
    void dailyLimitCountsWhatTheDayHolds()
    {
        QTemporaryDir exeDir;
        QVERIFY(ensureLogFolder(exeDir.path()));
        const QString path = todaysLog(exeDir.path());
        // 4,080 of the 4,096 bytes: no line of the log fits the rest, whatever its thread id's length.
        const QByteArray earlier = QByteArray(101, 'x') + '\n';
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (int i = 0; i < 40; ++i)
                file.write(earlier);
        }
        setDailyLogLimit(4096);
        qInstallMessageHandler(countingHandler);
        install(exeDir.path(), QtWarningMsg);
        qInfo("one line too many");
        takeDown();
        setDailyLogLimit(DailyLogLimitBytes);

        const QStringList lines = readLines(path);
        QCOMPARE(lines.size(), 41);
        QVERIFY2(lines.last().endsWith(Dropped), qPrintable(lines.last()));
    }

    // The day of a line is that of its time stamp: past midnight the next day's file takes
    // lines again, with a limit of its own.
    void nextDayIsWrittenAgain()
    {
        using std::chrono::hours;
        QTemporaryDir folder;
        const std::string base = QFile::encodeName(folder.filePath(QStringLiteral("Host.log"))).toStdString();
        CDailyLogSink sink(base, 100, 0);
        sink.set_pattern("%v");
        const spdlog::log_clock::time_point now = spdlog::log_clock::now();
        const auto line = [&](hours later, const std::string &text) {
            sink.log(spdlog::details::log_msg(now + later, spdlog::source_loc{}, "test", spdlog::level::info, text));
        };
        for (int i = 0; i < 20; ++i)
            line(hours(0), "today " + std::to_string(i));
        line(hours(24), "tomorrow");
        for (int i = 0; i < 20; ++i)
            line(hours(24), "tomorrow " + std::to_string(i));
        line(hours(48), "the day after");
        sink.flush();

        const auto fileOf = [&](hours later) {
            const std::time_t time = spdlog::log_clock::to_time_t(now + later);
            return QString::fromStdString(
                spdlog::sinks::daily_filename_calculator::calc_filename(base, spdlog::details::os::localtime(time)));
        };
        const QStringList today = readLines(fileOf(hours(0)));
        const QStringList tomorrow = readLines(fileOf(hours(24)));
        QVERIFY(today.size() > 2 && today.size() < 20);
        QVERIFY(today.value(today.size() - 1).endsWith(Dropped));
        QCOMPARE(today.value(0), QStringLiteral("today 0"));
        QCOMPARE(tomorrow.value(0), QStringLiteral("tomorrow"));
        QVERIFY(tomorrow.value(tomorrow.size() - 1).endsWith(Dropped));
        QCOMPARE(tomorrow.filter(Dropped).size(), 1);
        QCOMPARE(readLines(fileOf(hours(48))), QStringList{QStringLiteral("the day after")});
    }

    // A clock set back (by hand, or by the time service) leaves the lines in the file spdlog
    // keeps writing, and the day's count with them: neither lines of the earlier day nor the
    // day's own lines after them get past a cap the file has reached, and only one line says so.
    void aClockSetBackKeepsTheDaysCap_data()
    {
        QTest::addColumn<int>("back"); // hours
        QTest::newRow("a day") << 24;
        QTest::newRow("a year") << 24 * 366;
    }

    void aClockSetBackKeepsTheDaysCap()
    {
        using std::chrono::hours;
        QFETCH(int, back);
        QTemporaryDir folder;
        const std::string base = QFile::encodeName(folder.filePath(QStringLiteral("Host.log"))).toStdString();
        CDailyLogSink sink(base, 100, 0);
        sink.set_pattern("%v");
        const spdlog::log_clock::time_point now = spdlog::log_clock::now();
        const auto line = [&](hours later, const std::string &text) {
            sink.log(spdlog::details::log_msg(now + later, spdlog::source_loc{}, "test", spdlog::level::info, text));
        };
        for (int i = 0; i < 20; ++i)
            line(hours(0), "today " + std::to_string(i));
        for (int i = 0; i < 5; ++i)
            line(hours(-back), "set back " + std::to_string(i));
        for (int i = 0; i < 5; ++i)
            line(hours(0), "today again " + std::to_string(i));
        sink.flush();

        const std::time_t today = spdlog::log_clock::to_time_t(now);
        const QStringList lines = readLines(QString::fromStdString(
            spdlog::sinks::daily_filename_calculator::calc_filename(base, spdlog::details::os::localtime(today))));
        const QByteArray written = lines.join(QLatin1Char('\n')).toUtf8();
        QVERIFY2(lines.filter(QStringLiteral("set back")).isEmpty(), written.constData());
        QVERIFY2(lines.filter(QStringLiteral("today again")).isEmpty(), written.constData());
        QCOMPARE(lines.filter(Dropped).size(), 1);
        QVERIFY2(lines.last().endsWith(Dropped), written.constData());
        QVERIFY(lines.size() > 2);
        // Nothing was written for the earlier day.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);
    }

    // A library's warnings (no place of ours: a page reaches some with any call) go to the
    // file once per run of their wording, whatever the page put in after it, with the count
    // when the log goes; each still reaches the handler before. Warnings of the program's
    // own places are all written: their sources keep their own runs.
    void libraryWarningsOncePerRunOfTheirWording()
    {
        QTemporaryDir exeDir;
        const int count = 500;
        s_handed = 0;
        qInstallMessageHandler(countingHandler);
        install(exeDir.path(), QtWarningMsg);
        const QMessageLogContext library(nullptr, 0, nullptr, "default");
        const QMessageLogContext ours(__FILE__, __LINE__, Q_FUNC_INFO, "default");
        for (int i = 0; i < count; ++i) {
            hostMessageHandler(
                QtWarningMsg, library,
                QStringLiteral("Could not convert argument QJsonValue(string, \"x%1\") to target type int .").arg(i));
            hostMessageHandler(QtCriticalMsg, library, QStringLiteral("Unknown object encountered \"o%1\"").arg(i));
            hostMessageHandler(QtWarningMsg, ours, QStringLiteral("ours %1").arg(i));
        }
        // A source of the program's with a count still waiting when the log goes.
        CRepeatedWarning pending(QStringLiteral("test source"));
        for (int i = 0; i < 3; ++i)
            HOST_REPEATED_WARNING(pending, QStringLiteral("a source's warning"));
        takeDown();

        // Every message, the source's first and its count line among them.
        QCOMPARE(s_handed.load(), 3 * count + 2);
        const QStringList lines = readLines(todaysLog(exeDir.path()));
        QCOMPARE(lines.filter(QStringLiteral(" - ours ")).size(), count);
        QCOMPARE(lines.filter(QStringLiteral("Could not convert argument")).size(), 2);
        QCOMPARE(lines.filter(QStringLiteral("Unknown object encountered")).size(), 2);
        QCOMPARE(lines.filter(QStringLiteral("x0\") to target type int")).size(), 1);
        QCOMPARE(lines
                     .filter(QStringLiteral(
                                 "library warning (default Could not convert argument QJsonValue) came %1 more times")
                                 .arg(count - 1))
                     .size(),
                 1);
        QCOMPARE(lines
                     .filter(QStringLiteral("library warning (default Unknown object encountered) came %1 more times")
                                 .arg(count - 1))
                     .size(),
                 1);
        QCOMPARE(lines.filter(QStringLiteral("test source: the warning from here came 2 more times")).size(), 1);
        QCOMPARE(pending.pendingRepeats(), qint64(0));
    }

    // What a page puts in begins at each of these marks: whatever follows one, however it
    // varies, is the same run of the wording before it.
    void libraryWordingEndsAtEachMark_data()
    {
        QTest::addColumn<QString>("message"); // %1: what the page put in, letters only
        QTest::addColumn<QString>("wording");
        QTest::newRow("double quote") << "Could not convert argument \"%1\"" << "Could not convert argument";
        QTest::newRow("apostrophe") << "Property '%1' of object" << "Property";
        QTest::newRow("parenthesis") << "Unknown method (%1)" << "Unknown method";
        QTest::newRow("brace") << "Unknown object {%1}" << "Unknown object";
        QTest::newRow("bracket") << "Bad index [%1]" << "Bad index";
        QTest::newRow("colon") << "Uncaught ReferenceError: %1 is not defined" << "Uncaught ReferenceError";
        QTest::newRow("digit") << "Line 7 of %1" << "Line";
    }

    void libraryWordingEndsAtEachMark()
    {
        QFETCH(QString, message);
        QFETCH(QString, wording);
        QTemporaryDir exeDir;
        const int count = 30;
        qInstallMessageHandler(countingHandler);
        install(exeDir.path(), QtWarningMsg);
        const QMessageLogContext library(nullptr, 0, nullptr, "default");
        for (int i = 0; i < count; ++i) {
            const QString pagePart = QString(QLatin1Char('a' + i % 26)).repeated(1 + i / 26) + QStringLiteral("x");
            hostMessageHandler(QtWarningMsg, library, message.arg(pagePart));
        }
        takeDown();

        const QStringList lines = readLines(todaysLog(exeDir.path()));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.first().endsWith(message.arg(QStringLiteral("ax"))), qPrintable(lines.first()));
        QVERIFY2(lines.last().contains(
                     QStringLiteral("library warning (default %1) came %2 more times").arg(wording).arg(count - 1)),
                 qPrintable(lines.last()));
    }

    // The line before an abort is written whatever the day held.
    void fatalLineIsWrittenPastTheLimit()
    {
        QTemporaryDir exeDir;
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral(CORE_FATAL_LOGGER), {exeDir.path(), QStringLiteral("2000")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QStringList lines = readLines(todaysLog(exeDir.path()));
        QVERIFY(lines.size() >= 2);
        QVERIFY2(lines.at(lines.size() - 2).endsWith(Dropped), qPrintable(lines.at(lines.size() - 2)));
        QVERIFY2(lines.last().endsWith(QStringLiteral("the end is near")), qPrintable(lines.last()));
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
