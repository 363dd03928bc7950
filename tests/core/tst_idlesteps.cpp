// The work a start leaves for when it is done: steps wait while the window is hidden and while
// a window of the start is still to show, then run one per idle moment of the event loop (what
// a step posts is handled before the next one runs), again while they have more to do; they
// end with their window.

#include "support/TestSupport.h"

#include "core/IdleSteps.h"
#include "core/WindowShowQueue.h"

#include <QPointer>
#include <QSignalSpy>
#include <QWidget>

#include <memory>

namespace {

// Counts the events posted to it that it has handled.
class Posted : public QObject
{
public:
    int handled = 0;
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

protected:
    void customEvent(QEvent *) override { ++handled; }
};

} // namespace

class TestIdleSteps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    // Nothing runs before the window shows, nor while the queue holds a window of the start;
    // then each step in a turn of its own, after what the one before posted, and a step with
    // more to do runs again before the next.
    void stepsRunOncePerIdleMomentAfterTheStart()
    {
        CWindowShowQueue queue;
        auto window = std::make_unique<QWidget>();
        auto *steps = new CIdleSteps(window.get(), queue);
        QSignalSpy finished(steps, &CIdleSteps::finished);
        Posted posted;
        QStringList ran;
        QList<int> handledAtRun;
        int secondRuns = 0;
        const auto step = [&](const QString &name, std::function<bool()> more) {
            steps->add([&, name, more] {
                ran << name;
                handledAtRun << posted.handled;
                posted.post();
                return more();
            });
        };
        step(QStringLiteral("first"), [] { return false; });
        step(QStringLiteral("second"), [&] { return ++secondRuns < 2; });
        step(QStringLiteral("third"), [] { return false; });

        // Hidden: idle moments pass and nothing runs.
        QVERIFY(TestSupport::passTimers(50));
        QVERIFY(ran.isEmpty());

        // Shown, but a window of the start waits in the queue.
        auto later = std::make_unique<QWidget>();
        bool laterShown = false;
        queue.enqueue(
            later.get(),
            [&](QWidget &w) {
                laterShown = true;
                QVERIFY(ran.isEmpty());
                w.show();
            },
            200);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(TestSupport::passTimers(50));
        QVERIFY(ran.isEmpty());

        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(laterShown);
        QCOMPARE(ran, (QStringList{"first", "second", "second", "third"}));
        QCOMPARE(handledAtRun, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(steps->pending(), 0);
    }

    // The steps go with their window: none runs after it.
    void stepsEndWithTheirWindow()
    {
        CWindowShowQueue queue;
        auto window = std::make_unique<QWidget>();
        QPointer<CIdleSteps> steps = new CIdleSteps(window.get(), queue);
        int runs = 0;
        steps->add([&] {
            ++runs;
            return true;
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(runs > 0);
        window.reset();
        QVERIFY(steps.isNull());
        const int before = runs;
        QVERIFY(TestSupport::passTimers(50));
        QCOMPARE(runs, before);
    }
};

HOST_TEST_MAIN(TestIdleSteps)
#include "tst_idlesteps.moc"
