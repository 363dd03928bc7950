// Cost of a log line for the caller: Qt's message macro through the host's handler into
// the asynchronous file logger, against the same text handed to spdlog alone (same
// sink, pattern, queue and worker). The handler's previous handler is a no-op here:
// Qt's own console write is Qt's cost, not the host's.

#include "BenchSupport.h"

#include "core/HostLogger.h"

#include <QCoreApplication>

#include <spdlog/async.h>
#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

const int kLines = 20000;

void quietHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

// Each side starts with an empty queue, so that neither pays for the other's lines.
void drainQueue()
{
    while (auto pool = spdlog::thread_pool()) {
        if (pool->queue_size() == 0)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Sandbox sandbox;
    QCoreApplication app(argc, argv);
    const int rounds = Bench::roundsFrom(argc, argv, 40);
    const QString exeDir = sandbox.path("work");

    qInstallMessageHandler(quietHandler);
    if (!initLogLevel(exeDir)) {
        std::fprintf(stderr, "cannot prepare the log folder\n");
        return 1;
    }
    setHostLogLevel(QtWarningMsg);
    installHostLogger(exeDir);

    // The same sink, pattern and queue as the host's file logger.
    const std::string aloneFile = QFile::encodeName(exeDir + QStringLiteral("/Log/Alone.log")).toStdString();
    auto alone = spdlog::create_async_nb<spdlog::sinks::daily_file_sink_mt>("Alone", aloneFile, 0, 0, false, 7);
    alone->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] [%t] %v", spdlog::pattern_time_type::local);
    alone->set_level(spdlog::level::info);

    const Bench::Figures figures = Bench::alternate(
        3, rounds,
        [] {
            drainQueue();
            return Bench::elapsedNs([] {
                for (int i = 0; i < kLines; ++i)
                    qInfo("bench line %d of the host logger", i);
            });
        },
        [&alone] {
            drainQueue();
            return Bench::elapsedNs([&alone] {
                for (int i = 0; i < kLines; ++i)
                    alone->info("{}:{} - bench line {} of the host logger", __FILE__, __LINE__, i);
            });
        });
    drainQueue();

    uninstallHostLogger();
    alone.reset();
    spdlog::shutdown();

    Bench::Sandbox::printBuild();
    std::printf("log lines: %d per side per round, %d rounds\n", kLines, rounds);
    std::printf("  Qt macro -> host handler -> async file logger: %.0f ns/line\n", figures.totalA / rounds / kLines);
    std::printf("  spdlog async file logger alone:                %.0f ns/line\n", figures.totalB / rounds / kLines);
    figures.print("handler path / spdlog alone", 1.5);
    return 0;
}
