#include "core/DailyLogSink.h"

#include <spdlog/details/os.h>
#include <spdlog/fmt/fmt.h>
#include <spdlog/pattern_formatter.h>

#include <filesystem>
#include <system_error>

namespace {

// Days in the order of the calendar: a clock set back leaves the lines in the file that
// spdlog keeps writing, and the count with it.
int dayNumber(const std::tm &date)
{
    constexpr int DaysPerYearAtMost = 366;
    return (date.tm_year + 1900) * DaysPerYearAtMost + date.tm_yday;
}

std::tm localDate(spdlog::log_clock::time_point time)
{
    return spdlog::details::os::localtime(spdlog::log_clock::to_time_t(time));
}

std::uint64_t sizeOfFile(const std::string &name)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    return error ? 0 : std::uint64_t(size);
}

} // namespace

CDailyLogSink::CDailyLogSink(const std::string &baseFileName, std::uint64_t dailyLimitBytes, std::uint16_t maxFiles)
    : m_baseFileName(baseFileName)
    , m_limit(dailyLimitBytes)
    , m_file(baseFileName, 0, 0, false, maxFiles)
{
}

void CDailyLogSink::followDay(const spdlog::details::log_msg &msg)
{
    const std::tm date = localDate(msg.time);
    const int day = dayNumber(date);
    if (day <= m_day)
        return;
    m_day = day;
    // The file spdlog opens for this line's day, with what an earlier run wrote in it.
    m_written = sizeOfFile(spdlog::sinks::daily_filename_calculator::calc_filename(m_baseFileName, date));
    m_dropping = false;
}

void CDailyLogSink::sink_it_(const spdlog::details::log_msg &msg)
{
    followDay(msg);
    if (m_dropping)
        return;
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    if (m_written + formatted.size() <= m_limit) {
        m_file.log(msg);
        m_written += formatted.size();
        return;
    }
    m_dropping = true;
    const std::string text =
        fmt::format("log: the day's file holds {} of its {} bytes; further lines are dropped until the next day",
                    m_written, m_limit);
    const spdlog::details::log_msg notice(msg.time, spdlog::source_loc{}, msg.logger_name, spdlog::level::warn, text);
    m_file.log(notice);
}

void CDailyLogSink::logPastLimit(const spdlog::details::log_msg &msg)
{
    std::lock_guard<std::mutex> lock(mutex_);
    followDay(msg);
    m_file.log(msg);
}

std::string CDailyLogSink::fileName()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return m_file.filename();
}

void CDailyLogSink::flush_()
{
    m_file.flush();
}

void CDailyLogSink::set_pattern_(const std::string &pattern)
{
    set_formatter_(std::make_unique<spdlog::pattern_formatter>(pattern));
}

void CDailyLogSink::set_formatter_(std::unique_ptr<spdlog::formatter> sinkFormatter)
{
    // The same text is measured here and written by the file.
    formatter_ = sinkFormatter->clone();
    m_file.set_formatter(std::move(sinkFormatter));
}
