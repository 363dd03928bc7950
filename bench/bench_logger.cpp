// What a caller pays for one log line that goes to a file and is echoed on the console,
// both sides formatting the line inside the timed loop:
// - host: qInfo("...%d...", i) as the program calls it: Qt formats the message, the
//   installed hostMessageHandler queues the line for the asynchronous file logger
//   "HostLogger", and the previous handler, Qt's default one as in the program, writes
//   the echo "%{file}:%{line} - %{message}" to stderr;
// - baseline: what the program must pay at least, since its log keeps Qt's formatting and
//   Qt's default handler: the same qInfo with Qt's default handler alone (formatting, the
//   echo on stderr), plus the same line handed by the caller to spdlog's asynchronous
//   logger with the same daily file sink, pattern, queue and worker.
// Also printed, without a goal: spdlog alone with both sinks behind its asynchronous
// logger, where the caller pays nothing for the console.
//
// stderr points at a file of the benchmark's folder while the rounds run, so both sides
// write the same kind of file and the terminal's speed counts for neither.

#include "BenchSupport.h"

#include "core/HostLogger.h"

#include <QCoreApplication>

#include <spdlog/async.h>
#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

const int kLines = 20000;

// Each side starts with an empty queue, so that neither pays for the other's lines.
void drainQueue()
{
    while (auto pool = spdlog::thread_pool()) {
        if (pool->queue_size() == 0)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// stderr (the descriptor and C's stream) on a file while it lives.
class StderrToFile
{
public:
    explicit StderrToFile(const QString &path)
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (m_saved < 0 || fd < 0 || ::dup2(fd, STDERR_FILENO) < 0) {
            std::fprintf(stderr, "cannot point stderr at %s\n", qPrintable(path));
            std::exit(2);
        }
        ::close(fd);
    }
    ~StderrToFile()
    {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    StderrToFile(const StderrToFile &) = delete;
    StderrToFile &operator=(const StderrToFile &) = delete;

private:
    int m_saved = -1;
};

} // namespace

int main(int argc, char **argv)
{
    Bench::Sandbox sandbox;
    QCoreApplication app(argc, argv);
    const int rounds = Bench::roundsFrom(argc, argv, 40);
    const QString exeDir = sandbox.path("work");

    // The previous handler is Qt's default one, as in the program.
    qInstallMessageHandler(nullptr);
    const Bench::ProgramLog programLog(sandbox);

    // The same sink, pattern and queue as the host's file logger.
    const std::string aloneFile = QFile::encodeName(exeDir + QStringLiteral("/Log/Alone.log")).toStdString();
    auto fileSink = std::make_shared<spdlog::sinks::daily_file_sink_mt>(aloneFile, 0, 0, false, 7);
    auto alone = std::make_shared<spdlog::async_logger>("Alone", fileSink, spdlog::thread_pool(),
                                                        spdlog::async_overflow_policy::overrun_oldest);
    alone->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] [%t] %v", spdlog::pattern_time_type::local);
    alone->set_level(spdlog::level::info);
    // Both sinks behind the asynchronous logger: the echo leaves the caller's thread too.
    const std::string bothFile = QFile::encodeName(exeDir + QStringLiteral("/Log/Both.log")).toStdString();
    auto bothFileSink = std::make_shared<spdlog::sinks::daily_file_sink_mt>(bothFile, 0, 0, false, 7);
    auto bothStderrSink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    auto both =
        std::make_shared<spdlog::async_logger>("Both", spdlog::sinks_init_list{bothFileSink, bothStderrSink},
                                               spdlog::thread_pool(), spdlog::async_overflow_policy::overrun_oldest);
    bothFileSink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] [%t] %v");
    bothStderrSink->set_pattern("%v");
    both->set_level(spdlog::level::info);

    auto host = [] {
        drainQueue();
        return Bench::elapsedNs([] {
            for (int i = 0; i < kLines; ++i)
                qInfo("bench line %d of the host logger", i);
        });
    };
    // Qt's default handler for this side only; the host's goes back in afterwards.
    auto baseline = [&alone] {
        drainQueue();
        const QtMessageHandler hostHandler = qInstallMessageHandler(nullptr);
        const qint64 ns = Bench::elapsedNs([&alone] {
            for (int i = 0; i < kLines; ++i) {
                qInfo("bench line %d of the host logger", i);
                alone->info("{}:{} - bench line {} of the host logger", __FILE__, __LINE__, i);
            }
        });
        qInstallMessageHandler(hostHandler);
        return ns;
    };
    auto spdlogBoth = [&both] {
        drainQueue();
        return Bench::elapsedNs([&both] {
            for (int i = 0; i < kLines; ++i)
                both->info("{}:{} - bench line {} of the host logger", __FILE__, __LINE__, i);
        });
    };

    Bench::Figures figures;
    Bench::Figures asyncEcho;
    {
        const StderrToFile redirect(sandbox.workFile(QStringLiteral("stderr.txt")));
        figures = Bench::alternate(3, rounds, host, baseline);
        asyncEcho = Bench::alternate(3, rounds, host, spdlogBoth);
        drainQueue();
    }

    Bench::Sandbox::printBuild();
    std::printf("log lines: %d per side per round, %d rounds; file and console echo (stderr on a file)\n", kLines,
                rounds);
    std::printf("  host: qInfo -> host handler -> async file logger, Qt's default handler -> stderr: %.0f ns/line\n",
                figures.totalA() / rounds / kLines);
    std::printf("  baseline: qInfo -> Qt's default handler -> stderr, + spdlog's async file logger:  %.0f ns/line\n",
                figures.totalB() / rounds / kLines);
    figures.print("host / baseline", 1.2);
    std::printf("  spdlog, both sinks behind the async logger (console off the caller's thread):  %.0f ns/line\n",
                asyncEcho.totalB() / rounds / kLines);
    asyncEcho.print("host / spdlog with an asynchronous echo");
    return 0;
}
