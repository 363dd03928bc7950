#include "support/TestSupport.h"

#include "support/ModalGuard.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#ifdef HOST_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

namespace TestSupport {

QString programDir()
{
    return QStringLiteral(HOST_PROGRAM_DIR);
}
QString sourceDir()
{
    return QStringLiteral(HOST_SOURCE_DIR);
}

namespace {

struct Expectation
{
    QRegularExpression pattern;
    int remaining;
};

QMutex s_mutex;
QList<Expectation> s_expected;
QStringList s_unexpected;
QtMessageHandler s_previous = nullptr;

// Noise of the platform plugins and the web engine that says nothing about our code.
bool isPlatformNoise(const QMessageLogContext &context, const QString &message)
{
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    if (category.startsWith(QLatin1String("qt.qpa")) || category.startsWith(QLatin1String("js"))
        || category.startsWith(QLatin1String("qt.webengine")))
        return true;
    static const char *const known[] = {
        "This plugin does not support",
        "propagateSizeHints",
        "Fontconfig",
        "QStandardPaths: XDG_RUNTIME_DIR",
        "Release of profile requested but WebEnginePage still not deleted",
        "libEGL",
        "Sandboxing disabled",
        // A web view built under the offscreen platform starts the engine without OpenGL.
        "WebEngineContext used before QtWebEngine::initialize() or OpenGL context creation failed",
    };
    for (const char *k : known)
        if (message.contains(QLatin1String(k)))
            return true;
    return false;
}

// A function that is not built yet says so once; that is its whole behaviour.
bool isNotBuiltNotice(const QString &message)
{
    return message.endsWith(QLatin1String("is not built yet"));
}

void guardHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !isPlatformNoise(context, message)
        && !isNotBuiltNotice(message)) {
        QMutexLocker lock(&s_mutex);
        bool announced = false;
        for (int i = 0; i < s_expected.size(); ++i) {
            if (s_expected[i].pattern.match(message).hasMatch()) {
                if (--s_expected[i].remaining <= 0)
                    s_expected.removeAt(i);
                announced = true;
                break;
            }
        }
        if (!announced)
            s_unexpected << message;
    }
    if (s_previous)
        s_previous(type, context, message);
}

} // namespace

void WarningGuard::install()
{
    // QTest replaces the message handler when qExec starts, so the guard goes on top of it
    // from initTestCase(); installing twice would make the handler call itself.
    QtMessageHandler previous = qInstallMessageHandler(guardHandler);
    if (previous != guardHandler)
        s_previous = previous;
}

void WarningGuard::expect(const QRegularExpression &pattern, int count)
{
    QMutexLocker lock(&s_mutex);
    s_expected.append({pattern, count});
}

void WarningGuard::expect(const QString &substring, int count)
{
    expect(QRegularExpression(QRegularExpression::escape(substring)), count);
}

bool WarningGuard::awaits(const QString &substring)
{
    const QString pattern = QRegularExpression::escape(substring);
    QMutexLocker lock(&s_mutex);
    return std::any_of(s_expected.cbegin(), s_expected.cend(),
                       [&](const Expectation &expected) { return expected.pattern.pattern() == pattern; });
}

bool WarningGuard::awaits(const QRegularExpression &pattern)
{
    QMutexLocker lock(&s_mutex);
    return std::any_of(s_expected.cbegin(), s_expected.cend(),
                       [&](const Expectation &expected) { return expected.pattern.pattern() == pattern.pattern(); });
}

QStringList WarningGuard::takeUnexpected()
{
    QMutexLocker lock(&s_mutex);
    QStringList out;
    out.swap(s_unexpected);
    return out;
}

void WarningGuard::clearExpected()
{
    QMutexLocker lock(&s_mutex);
    s_expected.clear();
}

bool passTimers(int intervalMs, int timeoutMs)
{
    bool fired = false;
    QTimer probe;
    probe.setSingleShot(true);
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&fired] { fired = true; });
    probe.start(intervalMs);
    return QTest::qWaitFor([&fired] { return fired; }, timeoutMs);
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    // What a test waits for is mostly set by events (signals, the engine's messages, timers of
    // the program); the poll wakes the wait for state that changes without one.
    constexpr int PollMs = 5;
    QTimer poll;
    poll.setInterval(PollMs);
    poll.start();
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // As QTRY does, at the caller's level of the event loop (a loop of its own would keep
        // what the caller deleted later): windows closed to be deleted are gone before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

int runTest(int argc, char **argv, QObject *test, bool gui)
{
#ifdef HOST_SANITIZE
    // Qt's offscreen platform, the tests' display, never frees the screens it makes nor
    // what hangs on them (its cursor, the shared OpenGL context's connections): no leak
    // of ours, and the fast unwinder cannot see far enough into Qt to suppress it by name.
    if (gui) {
        for (QScreen *screen : QGuiApplication::screens())
            __lsan_ignore_object(screen);
    }
#else
    Q_UNUSED(gui);
#endif
    if (gui)
        ModalGuard::install();
    const int rc0 = QTest::qExec(test, argc, argv);
    int rc = rc0;
    const QStringList rejected = ModalGuard::takeRejected();
    if (!rejected.isEmpty()) {
        std::fprintf(stderr, "FAIL: %d modal window(s) rejected by the guard:\n", int(rejected.size()));
        for (const QString &r : rejected)
            std::fprintf(stderr, "  %s\n", qPrintable(r));
        if (rc == 0)
            rc = 1;
    }
    const QStringList unexpected = WarningGuard::takeUnexpected();
    if (!unexpected.isEmpty()) {
        std::fprintf(stderr, "FAIL: %d unexpected warning(s):\n", int(unexpected.size()));
        for (const QString &w : unexpected)
            std::fprintf(stderr, "  %s\n", qPrintable(w));
        if (rc == 0)
            rc = 1;
    }
    return rc;
}

} // namespace TestSupport
