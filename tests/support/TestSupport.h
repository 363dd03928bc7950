#pragma once
// Shared test scaffolding: the application object every test needs and a guard
// that fails the run on any warning a test did not announce.

#include <QApplication>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <functional>
#include <limits>

namespace TestSupport {

// Folders of the build, so tests can start from the laid-out program folder.
QString programDir();
QString sourceDir();

// The running test function and data row, as "function(row)"; empty between functions.
QByteArray currentFunctionAndRow();

// This test program run again with variable set (a test of the guards runs its faults in a
// child, whose failures are its verdicts), its output channels merged; killed when it has not
// finished within ms.
struct ChildRun
{
    bool finished = false;
    bool normalExit = false;
    int exitCode = 0;
    QString output;
};
ChildRun runSelfWith(const char *variable, int ms);

// Collects warnings and critical messages. Call install() first thing in initTestCase()
// (QTest swaps the handler when the run starts). A test announces each warning it provokes,
// instead of QTest::ignoreMessage(); any other warning makes the run fail at the end, and
// HOST_VERIFY_NO_WARNINGS() fails the current function.
//
// What is announced belongs to the test function (and data row) that announces it:
//   - expect(): the warning must come, count times, before that function (or row) returns, as
//     QTest::ignoreMessage() has it (its cleanup() runs after the check); one that has not come
//     fails it, naming the warning ("Did not receive message: "expected warning #n came:
//     ...""). When the function failed before,
//     QTest tells its first failure alone, and once the function is done the guard notes each
//     warning it expected that did not come;
//   - allow(): the warning may come, up to count times, and need not: one whose coming is
//     not the test's to decide (a page's timing, the engine, the platform). Allowed in
//     initTestCase() or before the run, it is allowed for the whole run.
// Neither holds anything off in the functions after the one that made it. Announced before
// the run, an expected warning must come before the run ends.
class WarningGuard
{
public:
    static constexpr int Unbounded = std::numeric_limits<int>::max();

    static void install();
    static void expect(const QRegularExpression &pattern, int count = 1);
    static void expect(const QString &substring, int count = 1);
    static void allow(const QRegularExpression &pattern, int count = Unbounded);
    static void allow(const QString &substring, int count = Unbounded);
    // Whether a warning expected with this substring (pattern) in the running function has
    // still to come.
    static bool awaits(const QString &substring);
    static bool awaits(const QRegularExpression &pattern);
    static QStringList takeUnexpected();
    // The expected warnings announced before the run that have not come, taken.
    static QStringList takeUnmet();
};

// Runs a QtTest class with the application attributes the program uses, the warning guard
// and, with widgets, the guard against unanswered modal windows (support/ModalGuard.h).
int runTest(int argc, char **argv, QObject *test, bool gui = true);

// For "nothing more happened" checks of work a timer paces: returns once a timer of
// intervalMs started now has fired. Qt fires due timers in the order of their deadlines,
// so by then every timer of this thread with that interval or a shorter one that was
// running at the call has fired again: the work has taken its next step, if it had one.
// Holds for the timers Qt keeps to the millisecond (precise ones, and coarse ones of 20 ms
// or less); a longer coarse timer may be moved later. False when the probe did not fire
// within timeoutMs.
bool passTimers(int intervalMs, int timeoutMs = 5000);

// Runs the event loop until done() holds, checking it as events come and at least every few
// milliseconds; false when it still does not hold after timeoutMs. Unlike QTRY_*, qWait and
// qWaitFor, it never sleeps between turns: the web engine's messages reach the GUI thread
// one after another, and a wait that sleeps after each turn stretches a page's load from a
// fraction of a second to seconds, and far more on a loaded machine.
bool waitUntil(const std::function<bool()> &done, int timeoutMs);

// How long a test waits for what the web engine does (a page loaded, a call answered, windows
// opened) before it fails: a backstop far beyond what any of it takes, on a machine loaded by
// parallel builds too. The waits end as soon as what they wait for is there.
constexpr int EngineMs = 60000;

// How long a test waits for what the program's timers and windows do (an animation played
// out, a window moved) before it fails: a backstop far beyond what it takes, on a machine
// loaded by parallel builds too, where QTRY's five seconds are a guess. The waits end as soon
// as what they wait for holds.
constexpr int BackstopMs = 30000;

} // namespace TestSupport

#define HOST_TEST_MAIN(TestObject)                                                                                     \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                                    \
        QApplication app(argc, argv);                                                                                  \
        TestObject tc;                                                                                                 \
        return TestSupport::runTest(argc, argv, &tc, true);                                                            \
    }

#define HOST_TEST_GUILESS_MAIN(TestObject)                                                                             \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QCoreApplication app(argc, argv);                                                                              \
        TestObject tc;                                                                                                 \
        return TestSupport::runTest(argc, argv, &tc, false);                                                           \
    }

// QTRY_VERIFY_WITH_TIMEOUT and QTRY_COMPARE_WITH_TIMEOUT through TestSupport::waitUntil: the
// check fails as theirs do, with the values compared.
#define HOST_TRY_VERIFY_WITH_TIMEOUT(expr, timeoutMs)                                                                  \
    do {                                                                                                               \
        TestSupport::waitUntil([&]() { return bool(expr); }, (timeoutMs));                                             \
        QVERIFY(expr);                                                                                                 \
    } while (0)

#define HOST_TRY_COMPARE_WITH_TIMEOUT(expr, expected, timeoutMs)                                                       \
    do {                                                                                                               \
        TestSupport::waitUntil([&]() { return (expr) == (expected); }, (timeoutMs));                                   \
        QCOMPARE(expr, expected);                                                                                      \
    } while (0)

#define HOST_TRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, timeoutMs)                                              \
    do {                                                                                                               \
        TestSupport::waitUntil([&]() { return bool(expr); }, (timeoutMs));                                             \
        QVERIFY2(expr, messageExpression);                                                                             \
    } while (0)

// QTRY's own five seconds are a guess that a machine loaded by parallel builds outruns (an
// animation of a few hundred ticks, windows the X server shows): a test's QTRY without a
// timeout waits up to BackstopMs, ending as soon as what it waits for holds.
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) HOST_TRY_VERIFY_WITH_TIMEOUT(expr, TestSupport::BackstopMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression)                                                                          \
    HOST_TRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, TestSupport::BackstopMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) HOST_TRY_COMPARE_WITH_TIMEOUT(expr, expected, TestSupport::BackstopMs)

// Fails the current test function if an unannounced warning was seen so far.
#define HOST_VERIFY_NO_WARNINGS()                                                                                      \
    do {                                                                                                               \
        const QStringList unexpected__ = TestSupport::WarningGuard::takeUnexpected();                                  \
        QVERIFY2(unexpected__.isEmpty(), qPrintable(unexpected__.join('\n')));                                         \
    } while (0)
