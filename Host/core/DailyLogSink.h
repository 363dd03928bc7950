#pragma once
// The log's file sink: spdlog's daily file ("<base>_YYYY-MM-DD<ext>", a new one from
// midnight, local time) with a size limit per day. Once the day's file holds the limit, one
// line says that further lines are dropped until the next day, and nothing else of that day
// is written; the first line of the next day goes to the next day's file again. A file of
// the day that an earlier run left counts with what it holds.
//
// The day is that of each line's own time stamp, as for the file it goes to. spdlog calls
// a sink under the sink's lock, from its worker thread or, for a last line before an abort,
// from the aborting thread: the day's count is kept under that lock.

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/daily_file_sink.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>

class CDailyLogSink final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    // maxFiles: spdlog's count of daily files it keeps (0 keeps all).
    CDailyLogSink(const std::string &baseFileName, std::uint64_t dailyLimitBytes, std::uint16_t maxFiles);

    // Writes msg whatever the day's count: for the line before an abort, which must be on
    // disk whatever came before it.
    void logPastLimit(const spdlog::details::log_msg &msg);

    // The file the lines of the current day go to.
    std::string fileName();

protected:
    void sink_it_(const spdlog::details::log_msg &msg) override;
    void flush_() override;
    void set_pattern_(const std::string &pattern) override;
    void set_formatter_(std::unique_ptr<spdlog::formatter> sinkFormatter) override;

private:
    // Starts the count of the day of msg when it is not the current one.
    void followDay(const spdlog::details::log_msg &msg);

    std::string m_baseFileName;
    std::uint64_t m_limit;
    spdlog::sinks::daily_file_sink_st m_file;
    int m_day = -1;
    std::uint64_t m_written = 0;
    bool m_dropping = false;
};
