// The waits' own rules: what the program does by itself while a wait is on the stack is put
// off until the last wait has ended and its caller has gone on; waits nest, and an inner one
// ending releases nothing while an outer one still waits; work whose context went meanwhile
// never runs.

#include "core/ModalWaits.h"
#include "support/TestSupport.h"

#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

class TestModalWaits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    // Nothing waits and nothing was put off: the work runs in the call.
    void withNoWaitWorkRunsAtOnce()
    {
        CModalWaits waits;
        QObject context;
        QStringList ran;
        waits.afterWaits(&context, [&ran] { ran << "now"; });
        QCOMPARE(ran, QStringList{"now"});
        QCOMPARE(waits.pending(), 0);
        QVERIFY(!waits.isWaiting());
    }

    // Waits nest: each counts, and only the end of the last one releases what was put off,
    // in the order given, once the event loop its caller returned to takes its next turn.
    void onlyTheLastWaitsEndReleasesTheWork_data()
    {
        QTest::addColumn<int>("nested");
        QTest::newRow("one wait") << 1;
        QTest::newRow("a wait over a wait") << 2;
        QTest::newRow("three deep") << 3;
    }

    void onlyTheLastWaitsEndReleasesTheWork()
    {
        QFETCH(int, nested);
        CModalWaits waits;
        QObject context;
        QStringList ran;
        std::vector<std::unique_ptr<CModalWaits::Scope>> stack;
        for (int i = 0; i < nested; ++i)
            stack.push_back(std::make_unique<CModalWaits::Scope>(waits));
        waits.afterWaits(&context, [&ran] { ran << "first"; });
        waits.afterWaits(&context, [&ran] { ran << "second"; });
        QCOMPARE(waits.pending(), 2);
        // Every inner wait ends while an outer one still waits: nothing is released, however
        // many turns the outer wait's loop takes.
        while (stack.size() > 1) {
            stack.pop_back();
            QVERIFY(TestSupport::passTimers(0));
            QCOMPARE(ran, QStringList());
            QCOMPARE(waits.pending(), 2);
            QVERIFY(waits.isWaiting());
            QCOMPARE(waits.depth(), int(stack.size()));
        }
        stack.pop_back();
        QVERIFY(!waits.isWaiting());
        // Not from the end of the wait: its caller goes on first.
        QCOMPARE(ran, QStringList());
        QVERIFY(TestSupport::passTimers(0));
        QCOMPARE(ran, (QStringList{"first", "second"}));
        QCOMPARE(waits.pending(), 0);
    }

    // Work whose context is deleted while it is put off does not run; the work after it does.
    // Given when nothing waits but something is still put off, it keeps its turn behind.
    void workWhoseContextWentDoesNotRun()
    {
        CModalWaits waits;
        auto *gone = new QObject;
        QObject kept;
        QStringList ran;
        {
            const CModalWaits::Scope wait(waits);
            waits.afterWaits(gone, [&ran] { ran << "gone"; });
            waits.afterWaits(&kept, [&ran] { ran << "kept"; });
            delete gone;
        }
        waits.afterWaits(&kept, [&ran] { ran << "after"; });
        QCOMPARE(ran, QStringList());
        QVERIFY(TestSupport::passTimers(0));
        QCOMPARE(ran, (QStringList{"kept", "after"}));
        QCOMPARE(waits.pending(), 0);

        // Nor work given no context, or none.
        waits.afterWaits(nullptr, [&ran] { ran << "no context"; });
        waits.afterWaits(&kept, nullptr);
        QCOMPARE(waits.pending(), 0);
        QCOMPARE(ran, (QStringList{"kept", "after"}));
    }

    // A wait that begins while the released work runs puts the rest off again, to its own end.
    void aWaitBegunByReleasedWorkPutsTheRestOff()
    {
        CModalWaits waits;
        QObject context;
        QStringList ran;
        bool restWasPending = false;
        {
            const CModalWaits::Scope wait(waits);
            waits.afterWaits(&context, [&] {
                ran << "opens a wait";
                const CModalWaits::Scope inner(waits);
                QEventLoop loop;
                QTimer::singleShot(0, &loop, [&] {
                    restWasPending = waits.pending() == 1 && ran.size() == 1;
                    loop.quit();
                });
                loop.exec();
            });
            waits.afterWaits(&context, [&ran] { ran << "rest"; });
        }
        QTRY_COMPARE(ran, (QStringList{"opens a wait", "rest"}));
        QVERIFY(restWasPending);
        QCOMPARE(waits.pending(), 0);
    }
};

HOST_TEST_MAIN(TestModalWaits)
#include "tst_modalwaits.moc"
