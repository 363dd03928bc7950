#pragma once
// Routes Qt's message functions into a daily log file "Log/Host_YYYY-MM-DD.log"
// beside the executable, through an asynchronous spdlog file logger, without
// taking the messages away from the previous Qt message handler.

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <ctime>

// The most one day's log file holds; then one line says that the rest of the day is
// dropped. A day of ordinary use writes a few kilobytes (a start, a few warnings); this is
// room for some hundred thousand lines, for days when something does go wrong, while the
// files kept (cleanOldLogFiles) stay within a few hundred megabytes whatever happens.
constexpr std::uint64_t DailyLogLimitBytes = std::uint64_t(20) * 1024 * 1024;

// The folder "Log" in the executable's folder exists or could be created.
bool ensureLogFolder();
bool ensureLogFolder(const QString &exeDir);

// Keeps the 14 newest "*.log" files of the log folder and deletes the rest.
void cleanOldLogFiles();
void cleanOldLogFiles(const QString &exeDir);

// Makes sure the log folder exists and sets spdlog's process-wide level to info.
bool initLogLevel();
bool initLogLevel(const QString &exeDir);

// Messages of a QtMsgType below this value (compared numerically) do not reach the file.
void setHostLogLevel(int minimumType);

// For tests: the daily limit of the loggers installed from now on (DailyLogLimitBytes at first).
void setDailyLogLimit(std::uint64_t bytes);

// Sets Qt's message pattern, creates the file logger "HostLogger" and installs
// hostMessageHandler. The logger stays null (nothing reaches a file) when it cannot be made.
void installHostLogger();
void installHostLogger(const QString &exeDir);

void hostMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// Drops the file logger and restores Qt's default handler. Call spdlog::shutdown()
// afterwards to have the queued lines written.
void uninstallHostLogger();

// The executable's folder as UTF-8, computed once.
const char *ExeDirUtf8();

// Hardware addresses of the network adapters, each as twelve lower-case hex digits and ",".
const char *MacAddressList();

// Calendar date of a time value, in local time.
QDate dateFromTime(std::time_t t);
