// Cost of a log line for the caller, against spdlog alone writing the same line through
// the same sink, pattern, queue and worker:
// - the host's handler path: the handler entered as Qt enters it (message text, file,
//   line) until the line is queued for the file; the goal figure;
// - the whole path from Qt's message macro, whose formatting of the message is Qt's.
// The handler's previous handler is a no-op here: Qt's console write is Qt's cost.

#include "BenchSupport.h"

#include "core/HostLogger.h"

#include <QCoreApplication>
#include <QVector>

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

    // What Qt hands the handler for each line, made before the clock runs.
    QVector<QString> messages;
    messages.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        messages.append(QStringLiteral("bench line %1 of the host logger").arg(i));
    const QMessageLogContext context(__FILE__, __LINE__, Q_FUNC_INFO, "default");

    auto spdlogAlone = [&alone] {
        drainQueue();
        return Bench::elapsedNs([&alone] {
            for (int i = 0; i < kLines; ++i)
                alone->info("{}:{} - bench line {} of the host logger", __FILE__, __LINE__, i);
        });
    };
    const Bench::Figures handler = Bench::alternate(
        3, rounds,
        [&] {
            drainQueue();
            return Bench::elapsedNs([&] {
                for (int i = 0; i < kLines; ++i)
                    hostMessageHandler(QtInfoMsg, context, messages.at(i));
            });
        },
        spdlogAlone);
    const Bench::Figures macro = Bench::alternate(
        3, rounds,
        [] {
            drainQueue();
            return Bench::elapsedNs([] {
                for (int i = 0; i < kLines; ++i)
                    qInfo("bench line %d of the host logger", i);
            });
        },
        spdlogAlone);
    drainQueue();

    uninstallHostLogger();
    alone.reset();
    spdlog::shutdown();

    Bench::Sandbox::printBuild();
    std::printf("log lines: %d per side per round, %d rounds\n", kLines, rounds);
    std::printf("  host handler -> async file logger:             %.0f ns/line\n", handler.totalA() / rounds / kLines);
    std::printf("  spdlog async file logger alone:                %.0f ns/line\n", handler.totalB() / rounds / kLines);
    handler.print("handler path / spdlog alone", 1.5);
    std::printf("  Qt macro -> host handler -> async file logger: %.0f ns/line\n", macro.totalA() / rounds / kLines);
    std::printf("  spdlog async file logger alone:                %.0f ns/line\n", macro.totalB() / rounds / kLines);
    macro.print("macro path / spdlog alone");
    return 0;
}
