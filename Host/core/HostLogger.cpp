#include "core/HostLogger.h"

#include "core/DailyLogSink.h"
#include "core/RepeatedWarning.h"
#include "core/RepeatRuns.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>

#include <SaveFile.h>

#include <spdlog/async.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

const char kLoggerName[] = "HostLogger";
const int kKeptLogFiles = 14;
const size_t kQueueSize = 8192;
const uint16_t kDailyFiles = 7;
const char kSeparator[] = " - ";

// The handler reaches the logger through a plain atomic pointer (no lock per message);
// the shared pointer that keeps it alive is only touched by install and uninstall,
// which wait until no handler is still using the logger they replace.
std::shared_ptr<spdlog::logger> g_fileLoggerOwner;
std::atomic<spdlog::logger *> g_fileLogger{nullptr};
std::atomic<int> g_handlersUsingLogger{0};
QtMessageHandler g_previousHandler = nullptr;
std::atomic<int> g_minimumType{QtCriticalMsg};
std::atomic<std::uint64_t> g_dailyLimit{DailyLogLimitBytes};

// Warnings of the libraries (no place of ours): a page reaches some of them with any call
// (the web channel's conversions of arguments, messages it cannot use), and none of them
// tells one page from another. Logged once per run of the same wording: the text before the
// first quote, digit, bracket or colon, where what a page puts in begins.
const int kMaxWording = 64;
std::mutex g_libraryRunsMutex;
CRepeatRuns g_libraryRuns; // guarded by g_libraryRunsMutex

QByteArray libraryWording(const QMessageLogContext &context, const QString &message)
{
    int end = 0;
    const int most = qMin(message.size(), kMaxWording);
    while (end < most) {
        const QChar c = message.at(end);
        if (c.isDigit() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('(')
            || c == QLatin1Char('{') || c == QLatin1Char('[') || c == QLatin1Char(':'))
            break;
        ++end;
    }
    return QByteArray(context.category ? context.category : "default") + ' ' + message.left(end).trimmed().toUtf8();
}

void logLibraryRunsEnded(spdlog::logger &logger, const QVector<CRepeatRuns::Ended> &ended)
{
    for (const CRepeatRuns::Ended &run : ended) {
        const std::string line = fmt::format("unknown:0 - library warning ({}) came {} more times within {} s",
                                             run.key.toStdString(), run.repeats, run.seconds);
        logger.log(spdlog::level::warn, line);
    }
}

// Whether a line of the libraries goes to the file: the first of its run does.
bool libraryLineIsNews(spdlog::logger &logger, const QMessageLogContext &context, const QString &message)
{
    QVector<CRepeatRuns::Ended> ended;
    bool news = true;
    {
        const std::lock_guard<std::mutex> lock(g_libraryRunsMutex);
        news = g_libraryRuns.occur(libraryWording(context, message), CRepeatRuns::monotonicMs(), ended);
    }
    logLibraryRunsEnded(logger, ended);
    return news;
}

void replaceFileLogger(std::shared_ptr<spdlog::logger> next)
{
    g_fileLogger.store(next.get());
    while (g_handlersUsingLogger.load() != 0)
        std::this_thread::yield();
    g_fileLoggerOwner = std::move(next);
}

class LoggerUse
{
public:
    LoggerUse() { g_handlersUsingLogger.fetch_add(1); }
    ~LoggerUse() { g_handlersUsingLogger.fetch_sub(1); }
    LoggerUse(const LoggerUse &) = delete;
    LoggerUse &operator=(const LoggerUse &) = delete;
};

QString logFolderOf(const QString &exeDir)
{
    return QDir(exeDir).absoluteFilePath(QStringLiteral("Log"));
}

spdlog::level::level_enum levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return spdlog::level::debug;
    case QtWarningMsg: return spdlog::level::warn;
    case QtCriticalMsg:
    case QtFatalMsg: return spdlog::level::critical;
    case QtInfoMsg: return spdlog::level::info;
    }
    return spdlog::level::info;
}

// The process is about to abort: the line must be on disk before that, so it
// bypasses the queue, after giving the worker a moment to write what is queued.
void writeFatalNow(spdlog::logger &logger, spdlog::string_view_t text)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (auto pool = spdlog::thread_pool()) {
        if (pool->queue_size() == 0 || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    try {
        spdlog::details::log_msg msg(logger.name(), spdlog::level::critical, text);
        for (auto &sink : logger.sinks()) {
            if (auto *daily = dynamic_cast<CDailyLogSink *>(sink.get()))
                daily->logPastLimit(msg);
            else
                sink->log(msg);
            sink->flush();
        }
    } catch (...) {
    }
}

} // namespace

bool ensureLogFolder(const QString &exeDir)
{
    return QDir().mkpath(logFolderOf(exeDir));
}

bool ensureLogFolder()
{
    return ensureLogFolder(QString::fromUtf8(ExeDirUtf8()));
}

void cleanOldLogFiles(const QString &exeDir)
{
    QDir folder(logFolderOf(exeDir));
    if (!folder.exists())
        return;
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.log")}, QDir::Files | QDir::Hidden, QDir::Time);
    for (int i = kKeptLogFiles; i < files.size(); ++i)
        QFile::remove(files.at(i).absoluteFilePath());
}

void cleanOldLogFiles()
{
    cleanOldLogFiles(QString::fromUtf8(ExeDirUtf8()));
}

bool initLogLevel(const QString &exeDir)
{
    if (!ensureLogFolder(exeDir))
        return false;
    try {
        spdlog::set_level(spdlog::level::info);
    } catch (...) {
        return false;
    }
    return true;
}

bool initLogLevel()
{
    return initLogLevel(QString::fromUtf8(ExeDirUtf8()));
}

void setHostLogLevel(int minimumType)
{
    g_minimumType.store(minimumType);
}

void setDailyLogLimit(std::uint64_t bytes)
{
    g_dailyLimit.store(bytes);
}

void installHostLogger(const QString &exeDir)
{
    qSetMessagePattern(QStringLiteral("%{file}:%{line} - %{message}"));

    QDir folder(exeDir);
    if (!folder.exists(QStringLiteral("Log")))
        folder.mkpath(QStringLiteral("Log"));
    folder.cd(QStringLiteral("Log"));

    try {
        const std::string fileName =
            QFile::encodeName(folder.absoluteFilePath(QStringLiteral("Host.log"))).toStdString();
        if (!spdlog::thread_pool())
            spdlog::init_thread_pool(kQueueSize, 1);
        auto logger = spdlog::create_async_nb<CDailyLogSink>(kLoggerName, fileName, g_dailyLimit.load(), kDailyFiles);
        logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] [%t] %v", spdlog::pattern_time_type::local);
        logger->set_level(spdlog::level::info);
        // The worker writes through a buffer: push it to disk every second so that a
        // running or killed program leaves its recent lines readable.
        spdlog::flush_every(std::chrono::seconds(1));
        replaceFileLogger(std::move(logger));
    } catch (...) {
        replaceFileLogger(nullptr);
    }

    g_previousHandler = qInstallMessageHandler(hostMessageHandler);
}

void installHostLogger()
{
    installHostLogger(QString::fromUtf8(ExeDirUtf8()));
}

namespace {

// The line "%{file}:%{line} - %{message}" made in UTF-8 directly, in a buffer on the stack:
// the message is converted once, no pattern is looked up under Qt's lock, and the logger
// gets finished text (no format string to parse).
void writeLine(spdlog::logger &logger, QtMsgType type, spdlog::level::level_enum level,
               const QMessageLogContext &context, const QString &message)
{
    const QByteArray text = message.toUtf8();
    const char *file = context.file ? context.file : "unknown";
    const fmt::format_int lineNumber(context.line);
    fmt::memory_buffer line;
    line.append(file, file + std::strlen(file));
    line.push_back(':');
    line.append(lineNumber.data(), lineNumber.data() + lineNumber.size());
    line.append(kSeparator, kSeparator + sizeof(kSeparator) - 1);
    line.append(text.constData(), text.constData() + text.size());
    const spdlog::string_view_t lineText(line.data(), line.size());
    if (type == QtFatalMsg)
        writeFatalNow(logger, lineText);
    else
        logger.log(level, lineText);
}

} // namespace

void hostMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (int(type) >= g_minimumType.load(std::memory_order_relaxed)) {
        const LoggerUse use;
        spdlog::logger *logger = g_fileLogger.load();
        const spdlog::level::level_enum level = levelOf(type);
        if (logger && (type == QtFatalMsg || logger->should_log(level))) {
            try {
                // A library's warning that repeats its run goes to the previous handler only.
                const bool repeat = !context.file && (type == QtWarningMsg || type == QtCriticalMsg)
                                    && !libraryLineIsNews(*logger, context, message);
                if (!repeat)
                    writeLine(*logger, type, level, context, message);
            } catch (...) {
            }
        }
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else if (type == QtFatalMsg)
        abort();
}

void uninstallHostLogger()
{
    // The counts still waiting go into the file before it closes.
    CRepeatedWarning::endEveryRun();
    SaveFile::endFailureRuns();
    if (spdlog::logger *logger = g_fileLogger.load()) {
        QVector<CRepeatRuns::Ended> ended;
        {
            const std::lock_guard<std::mutex> lock(g_libraryRunsMutex);
            g_libraryRuns.endAll(ended);
        }
        try {
            logLibraryRunsEnded(*logger, ended);
        } catch (...) {
        }
    }
    replaceFileLogger(nullptr);
    qInstallMessageHandler(nullptr);
    g_previousHandler = nullptr;
}

const char *ExeDirUtf8()
{
    static const QByteArray folder =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath().toUtf8();
    return folder.constData();
}

const char *MacAddressList()
{
    static const QByteArray list = [] {
        QByteArray text;
        const auto interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &iface : interfaces) {
            QByteArray address = iface.hardwareAddress().toLatin1().toLower();
            address.replace(':', "");
            if (address.size() != 12)
                continue;
            if (text.size() + address.size() + 1 > 1023)
                break;
            text += address + ',';
        }
        return text;
    }();
    return list.constData();
}

QDate dateFromTime(std::time_t t)
{
    return QDateTime::fromSecsSinceEpoch(qint64(t)).date();
}
