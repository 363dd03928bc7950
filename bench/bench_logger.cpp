// Cost of a log line for the caller: Qt's message macros through the host's handler
// into the asynchronous file logger, against the same lines handed to spdlog alone.
#include "core/HostLogger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <spdlog/async.h>
#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>

namespace {

const int kLines = 200000;
const int kRounds = 3;

// Stands in for the debugger output the handler chains to, which costs nothing there.
void quietHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

double handlerPath(const QString &exeDir)
{
    qInstallMessageHandler(quietHandler);
    initLogLevel(exeDir);
    setHostLogLevel(QtWarningMsg);
    installHostLogger(exeDir);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kLines; ++i)
        qInfo("bench line %d of the host logger", i);
    const double seconds = timer.nsecsElapsed() / 1e9;
    uninstallHostLogger();
    spdlog::shutdown();
    return seconds;
}

double spdlogAlone(const QString &exeDir)
{
    spdlog::init_thread_pool(8192, 1);
    const std::string file = QFile::encodeName(exeDir + QStringLiteral("/Log/Alone.log")).toStdString();
    auto logger = spdlog::create_async_nb<spdlog::sinks::daily_file_sink_mt>("Alone", file, 0, 0, false, 7);
    logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] [%t] %v", spdlog::pattern_time_type::local);
    logger->set_level(spdlog::level::info);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kLines; ++i)
        logger->info("{}:{} - bench line {} of the host logger", __FILE__, __LINE__, i);
    const double seconds = timer.nsecsElapsed() / 1e9;
    logger.reset();
    spdlog::shutdown();
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    double best[2] = {1e9, 1e9};
    for (int round = 0; round < kRounds; ++round) {
        QTemporaryDir a, b;
        best[0] = std::min(best[0], handlerPath(a.path()));
        best[1] = std::min(best[1], spdlogAlone(b.path()));
    }
    const double handlerRate = kLines / best[0];
    const double aloneRate = kLines / best[1];
    std::printf("lines per run: %d (best of %d)\n", kLines, kRounds);
    std::printf("Qt macros -> host handler -> async file logger: %.0f lines/s (%.0f ns/line)\n", handlerRate, 1e9 / handlerRate);
    std::printf("spdlog async file logger alone:                 %.0f lines/s (%.0f ns/line)\n", aloneRate, 1e9 / aloneRate);
    std::printf("cost ratio (handler path / spdlog alone): %.2fx (goal <= 1.5x)\n", best[0] / best[1]);
    return 0;
}
