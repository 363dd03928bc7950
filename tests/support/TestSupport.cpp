#include "support/TestSupport.h"

#include "support/ModalGuard.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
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

// What a test announced: a warning it expects (it must come) or allows (it may come).
struct Announcement
{
    QRegularExpression pattern;
    // The substring or the pattern, as a failure names it.
    QString shown;
    bool required;
    int remaining;
    // "function(row)" of the test function that made it; empty: before the run, or allowed
    // for the whole run.
    QByteArray function;
    // What QTest waits for at the end of that function: sent once the warning came as often
    // as expected.
    QByteArray release;
};

QMutex s_mutex;
QList<Announcement> s_announced;
QStringList s_unexpected;
QtMessageHandler s_previous = nullptr;
int s_serial = 0;

// Straight to QTest's handler: from within a handler, qt_message_output would print past it.
void tellQTest(QtMsgType type, const QString &message)
{
    if (s_previous)
        s_previous(type, QMessageLogContext(), message);
}

// Lets go of what earlier functions announced (QTest has failed a function whose expected
// warning had not come when it returned) and, once the running function has failed, of what it
// expects, noting each warning that has not come: QTest tells the first failure alone.
// Under s_mutex; the notes go out once it is released.
QStringList settle()
{
    const QByteArray now = currentFunctionAndRow();
    const bool failed = !now.isEmpty() && QTest::currentTestFailed();
    QStringList notes;
    for (int i = s_announced.size() - 1; i >= 0; --i) {
        const Announcement &announced = s_announced.at(i);
        if (announced.function.isEmpty())
            continue;
        if (announced.function != now) {
            s_announced.removeAt(i);
        } else if (failed && announced.required) {
            notes.prepend(
                QStringLiteral("WarningGuard: the warning expected here did not come: %1").arg(announced.shown));
            s_announced.removeAt(i);
        }
    }
    return notes;
}

void tellNotes(const QStringList &notes)
{
    for (const QString &note : notes)
        tellQTest(QtInfoMsg, note);
}

// Settles at the end of the function that made it, also one whose cleanup() asks the guard
// nothing: QTest deletes what was deleted later once a function and its cleanup() are done
// (and a wait of the function may do so before).
class FunctionEnd : public QObject
{
public:
    ~FunctionEnd() override
    {
        QStringList notes;
        {
            QMutexLocker lock(&s_mutex);
            notes = settle();
        }
        tellNotes(notes);
    }
};

QPointer<FunctionEnd> s_functionEnd;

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
        QByteArray release;
        {
            QMutexLocker lock(&s_mutex);
            const QByteArray now = currentFunctionAndRow();
            bool announced = false;
            // What the running function expects first, then what it allows, then what the run allows.
            for (int pass = 0; pass < 3 && !announced; ++pass) {
                for (int i = 0; i < s_announced.size(); ++i) {
                    Announcement &candidate = s_announced[i];
                    const bool inPass = pass == 0   ? candidate.required && candidate.function == now
                                        : pass == 1 ? !candidate.required && !now.isEmpty() && candidate.function == now
                                                    : candidate.function.isEmpty();
                    if (!inPass || !candidate.pattern.match(message).hasMatch())
                        continue;
                    if (--candidate.remaining <= 0) {
                        if (candidate.required)
                            release = candidate.release;
                        s_announced.removeAt(i);
                    }
                    announced = true;
                    break;
                }
            }
            if (!announced)
                s_unexpected << message;
        }
        if (!release.isEmpty())
            tellQTest(QtInfoMsg, QString::fromUtf8(release));
    }
    if (s_previous)
        s_previous(type, context, message);
}

void announce(const QRegularExpression &pattern, const QString &shown, bool required, int count)
{
    QByteArray function = currentFunctionAndRow();
    // Allowed while the case sets up, for the whole run.
    if (!required && function.startsWith("initTestCase("))
        function.clear();
    Announcement announced{pattern, shown, required, count, function, QByteArray()};
    if (required && !function.isEmpty()) {
        QString release = QStringLiteral("expected warning #%1 came").arg(++s_serial);
        if (count > 1)
            release += QStringLiteral(" %1 times").arg(count);
        announced.release = (release + QStringLiteral(": ") + shown).toUtf8();
        QTest::ignoreMessage(QtInfoMsg, announced.release.constData());
    }
    QStringList notes;
    {
        QMutexLocker lock(&s_mutex);
        notes = settle();
        s_announced.append(announced);
    }
    tellNotes(notes);
    if (required && !function.isEmpty() && !s_functionEnd && QCoreApplication::instance()) {
        s_functionEnd = new FunctionEnd;
        s_functionEnd->deleteLater();
    }
}

bool awaitsPattern(const QString &pattern)
{
    QStringList notes;
    bool awaited = false;
    {
        QMutexLocker lock(&s_mutex);
        notes = settle();
        const QByteArray now = currentFunctionAndRow();
        awaited = std::any_of(s_announced.cbegin(), s_announced.cend(), [&](const Announcement &announced) {
            return announced.required && announced.function == now && announced.pattern.pattern() == pattern;
        });
    }
    tellNotes(notes);
    return awaited;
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
    announce(pattern, QLatin1Char('/') + pattern.pattern() + QLatin1Char('/'), true, count);
}

void WarningGuard::expect(const QString &substring, int count)
{
    announce(QRegularExpression(QRegularExpression::escape(substring)), substring, true, count);
}

void WarningGuard::allow(const QRegularExpression &pattern, int count)
{
    announce(pattern, QLatin1Char('/') + pattern.pattern() + QLatin1Char('/'), false, count);
}

void WarningGuard::allow(const QString &substring, int count)
{
    announce(QRegularExpression(QRegularExpression::escape(substring)), substring, false, count);
}

bool WarningGuard::awaits(const QString &substring)
{
    return awaitsPattern(QRegularExpression::escape(substring));
}

bool WarningGuard::awaits(const QRegularExpression &pattern)
{
    return awaitsPattern(pattern.pattern());
}

QStringList WarningGuard::takeUnexpected()
{
    QStringList out;
    QStringList notes;
    {
        QMutexLocker lock(&s_mutex);
        notes = settle();
        out.swap(s_unexpected);
    }
    tellNotes(notes);
    return out;
}

QStringList WarningGuard::takeUnmet()
{
    QMutexLocker lock(&s_mutex);
    QStringList unmet;
    for (int i = s_announced.size() - 1; i >= 0; --i) {
        const Announcement &announced = s_announced.at(i);
        if (announced.required && announced.function.isEmpty()) {
            unmet.prepend(announced.shown);
            s_announced.removeAt(i);
        }
    }
    return unmet;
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
    const QStringList unmet = WarningGuard::takeUnmet();
    if (!unmet.isEmpty()) {
        std::fprintf(stderr, "FAIL: %d expected warning(s) never came:\n", int(unmet.size()));
        for (const QString &w : unmet)
            std::fprintf(stderr, "  %s\n", qPrintable(w));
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

QByteArray currentFunctionAndRow()
{
    const char *function = QTest::currentTestFunction();
    if (!function)
        return QByteArray();
    const char *tag = QTest::currentDataTag();
    return QByteArray(function) + '(' + QByteArray(tag ? tag : "") + ')';
}

ChildRun runSelfWith(const char *variable, int ms)
{
    QProcess child;
    const auto ended = qScopeGuard([&child] {
        child.kill();
        child.waitForFinished();
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    ChildRun run;
    run.finished = child.waitForFinished(ms);
    if (!run.finished)
        return run;
    run.output = QString::fromUtf8(child.readAll());
    run.normalExit = child.exitStatus() == QProcess::NormalExit;
    run.exitCode = child.exitCode();
    return run;
}

} // namespace TestSupport
