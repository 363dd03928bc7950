#pragma once
// FIFOs in the place of files, for tests that show a program neither opens one (an open for
// reading waits for a writer, so the program would hang there) nor writes over one. Every
// open of one, by any process and however brief, is counted (inotify); a thread of the guard
// lets every reader that waits on one go at once, so such a fault fails the test within
// moments instead of hanging it. Whatever the test's outcome, the FIFOs go with the guard.

#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

class FifoGuard
{
public:
    explicit FifoGuard(const QStringList &paths)
        : m_paths(paths)
        , m_opens(new std::atomic<int>[size_t(paths.size())])
    {
        m_events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        m_made = m_events >= 0;
        for (int i = 0; i < m_paths.size(); ++i) {
            m_opens[size_t(i)] = 0;
            const QByteArray name = QFile::encodeName(m_paths.at(i));
            m_made = ::mkfifo(name.constData(), 0600) == 0 && m_made;
            m_watches.push_back(m_events >= 0 ? ::inotify_add_watch(m_events, name.constData(), IN_OPEN) : -1);
            m_made = m_watches.back() >= 0 && m_made;
        }
        m_watcher = std::thread([this] { watch(); });
    }

    ~FifoGuard()
    {
        m_done = true;
        m_watcher.join();
        if (m_events >= 0)
            ::close(m_events);
        for (const QString &path : qAsConst(m_paths)) {
            if (isFifo(path))
                QFile::remove(path);
        }
    }

    FifoGuard(const FifoGuard &) = delete;
    FifoGuard &operator=(const FifoGuard &) = delete;

    // Whether every FIFO was made (none of the names was taken).
    bool made() const { return m_made; }

    // One line per FIFO that was opened or that is no FIFO any more; empty when none.
    QString faults()
    {
        countOpens();
        QStringList lines;
        for (int i = 0; i < m_paths.size(); ++i) {
            if (const int opens = m_opens[size_t(i)].load())
                lines << QStringLiteral("%1: opened %2 times").arg(m_paths.at(i)).arg(opens);
            if (!isFifo(m_paths.at(i)))
                lines << QStringLiteral("%1: no FIFO any more (written over or removed)").arg(m_paths.at(i));
        }
        return lines.join(QLatin1Char('\n'));
    }

private:
    static bool isFifo(const QString &path)
    {
        struct stat status = {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
    }

    // Counts the opens told since the last call (the guard's own among them, which happen only
    // while another has the FIFO open).
    void countOpens()
    {
        std::lock_guard<std::mutex> lock(m_eventsMutex);
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = ::read(m_events, buffer, sizeof buffer);
            if (length <= 0)
                return;
            for (ssize_t offset = 0; offset < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
                for (size_t i = 0; i < m_watches.size(); ++i) {
                    if (m_watches[i] == event->wd && (event->mask & IN_OPEN))
                        ++m_opens[i];
                }
                offset += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    void watch()
    {
        while (!m_done) {
            for (int i = 0; i < m_paths.size(); ++i) {
                if (!isFifo(m_paths.at(i)))
                    continue;
                // Succeeds only while a reader has it open: the writer's end lets a waiting
                // reader go, and closing it ends what that reader reads.
                const int fd = ::open(QFile::encodeName(m_paths.at(i)).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
            countOpens();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    const QStringList m_paths;
    std::unique_ptr<std::atomic<int>[]> m_opens;
    int m_events = -1;
    std::vector<int> m_watches;
    std::mutex m_eventsMutex;
    bool m_made = true;
    std::atomic<bool> m_done{false};
    std::thread m_watcher;
};

} // namespace TestSupport
