// The tests' guard of warnings (support/TestSupport.h): a warning announced with expect() must
// come within the function (and data row) that announced it, one announced with allow() may;
// neither holds anything off in the functions after, and any other warning is caught. The
// bodies that break a rule fail their functions: they run in a child process of this test,
// whose output is read.

#include "support/TestSupport.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Set in the child's environment: it runs the failing bodies.
const char *const FaultsVariable = "WARNINGGUARD_RUN_FAULTS";
constexpr int ChildRunMs = 60000;

} // namespace

// Bodies of which some break the guard's rules; the output of each is read by the test below.
class GuardFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        TestSupport::WarningGuard::allow(QStringLiteral("allowed for the run"));
    }

    void expectedNeverComes() { TestSupport::WarningGuard::expect(QStringLiteral("disk is full")); }

    // A pattern is expected as a substring is (the count line of a run of repeats is one).
    void expectedPatternNeverComes()
    {
        TestSupport::WarningGuard::expect(QRegularExpression(QStringLiteral("^count line: came \\d+ more times$")));
    }

    void expectedComesTooFewTimes()
    {
        TestSupport::WarningGuard::expect(QStringLiteral("page refused"), 3);
        qWarning("page refused");
        qWarning("page refused");
    }

    void rows_data()
    {
        QTest::addColumn<bool>("comes");
        QTest::newRow("it comes") << true;
        QTest::newRow("it never comes") << false;
    }

    // Only the row whose warning never came fails.
    void rows()
    {
        QFETCH(bool, comes);
        TestSupport::WarningGuard::expect(QStringLiteral("row warning"));
        if (comes)
            qWarning("row warning");
    }

    // A function that returned early without failing is checked all the same.
    void returnsEarly()
    {
        TestSupport::WarningGuard::expect(QStringLiteral("after the return"));
        if (TestSupport::WarningGuard::awaits(QStringLiteral("after the return")))
            return;
        qWarning("after the return");
    }

    // The first failure is the one told; the expected warning that had not come is noted.
    void failsEarly()
    {
        TestSupport::WarningGuard::expect(QStringLiteral("never reached"));
        QFAIL("the first failure");
    }

    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    // An expectation of an earlier function announces nothing here.
    void earlierExpectationHoldsNothingOff() { qWarning("never reached"); }

    void allowedNeedNotCome() { TestSupport::WarningGuard::allow(QStringLiteral("may come")); }

    void allowedUpToTheirCount()
    {
        TestSupport::WarningGuard::allow(QStringLiteral("may come"), 2);
        qWarning("may come");
        qWarning("may come");
        qWarning("may come");
    }

    void allowedForTheRunFromInitTestCase()
    {
        qWarning("allowed for the run");
        qWarning("allowed for the run");
    }

    void expectedComes()
    {
        TestSupport::WarningGuard::expect(QStringLiteral("saving failed"), 2);
        TestSupport::WarningGuard::expect(QRegularExpression(QStringLiteral("^retry \\d+$")));
        qWarning("saving failed: disk is full");
        QVERIFY(TestSupport::WarningGuard::awaits(QStringLiteral("saving failed")));
        qWarning("saving failed: disk is full");
        QVERIFY(!TestSupport::WarningGuard::awaits(QStringLiteral("saving failed")));
        qWarning("retry 3");
    }
};

class TestWarningGuard : public QObject
{
    Q_OBJECT

    // The child's output by "function(row)".
    QHash<QString, QStringList> m_said;
    QString m_childOutput;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        const TestSupport::ChildRun child = TestSupport::runSelfWith(FaultsVariable, ChildRunMs);
        QVERIFY(child.finished);
        m_childOutput = child.output;
        QVERIFY2(child.normalExit && child.exitCode != 0, qPrintable(m_childOutput));
        const QRegularExpression line(QStringLiteral("^[A-Z!]+ *: GuardFaults::(\\w+\\(.*?\\))( .*)?$"));
        for (const QString &text : m_childOutput.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = line.match(text);
            if (match.hasMatch())
                m_said[match.captured(1)] << text;
        }
    }

    void announcedWarningPasses()
    {
        TestSupport::WarningGuard::expect(QStringLiteral("disk is full"));
        qWarning("saving failed: disk is full");
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(QStringLiteral("disk is full")));
    }

    void unannouncedWarningIsCaught()
    {
        qWarning("something odd");
        QCOMPARE(TestSupport::WarningGuard::takeUnexpected(), QStringList{QStringLiteral("something odd")});
    }

    // What the child said for each of its functions: whether it failed, what it said and what not.
    void eachRuleOfTheChild_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("unsaid");
        const QString notAll = QStringLiteral("Not all expected messages were received");
        QTest::newRow("an expected warning that never comes fails its function, named")
            << "expectedNeverComes()" << true
            << QStringList{QStringLiteral("Did not receive message: \"expected warning #"),
                           QStringLiteral("came: disk is full\""), notAll}
            << QStringList();
        QTest::newRow("an expected pattern that never comes fails its function, named")
            << "expectedPatternNeverComes()" << true
            << QStringList{QStringLiteral("Did not receive message: \"expected warning #"),
                           QStringLiteral("came: /^count line: came \\d+ more times$/\""), notAll}
            << QStringList();
        QTest::newRow("fewer than expected fail it, naming how many")
            << "expectedComesTooFewTimes()" << true
            << QStringList{QStringLiteral("came 3 times: page refused\""), notAll} << QStringList();
        QTest::newRow("a row whose warning came passes")
            << "rows(it comes)" << false << QStringList() << QStringList{notAll};
        QTest::newRow("a row whose warning never came fails")
            << "rows(it never comes)" << true << QStringList{QStringLiteral("came: row warning\""), notAll}
            << QStringList();
        QTest::newRow("a function that returned early is checked")
            << "returnsEarly()" << true << QStringList{QStringLiteral("came: after the return\""), notAll}
            << QStringList();
        QTest::newRow("a function that failed first tells its first failure and notes the warning")
            << "failsEarly()" << true
            << QStringList{QStringLiteral("the first failure"),
                           QStringLiteral("WarningGuard: the warning expected here did not come: never reached")}
            << QStringList{notAll};
        QTest::newRow("an expectation of an earlier function takes no warning")
            << "earlierExpectationHoldsNothingOff()" << true << QStringList{QStringLiteral("never reached")}
            << QStringList();
        QTest::newRow("an allowed warning need not come")
            << "allowedNeedNotCome()" << false << QStringList() << QStringList();
        QTest::newRow("past its count an allowed warning is caught")
            << "allowedUpToTheirCount()" << true << QStringList{QStringLiteral("may come")} << QStringList();
        QTest::newRow("allowed in initTestCase, for every function")
            << "allowedForTheRunFromInitTestCase()" << false << QStringList() << QStringList();
        QTest::newRow("expected warnings that come pass")
            << "expectedComes()" << false << QStringList() << QStringList{notAll};
    }

    void eachRuleOfTheChild()
    {
        QFETCH(QString, function);
        QFETCH(bool, fails);
        QFETCH(QStringList, said);
        QFETCH(QStringList, unsaid);
        const QStringList lines = m_said.value(function);
        const QString all = lines.join(QLatin1Char('\n'));
        QVERIFY2(!lines.isEmpty(), qPrintable(QStringLiteral("nothing of %1 in:\n%2").arg(function, m_childOutput)));
        const QStringList failures = lines.filter(QRegularExpression(QStringLiteral("^FAIL!")));
        QVERIFY2(failures.isEmpty() != fails, qPrintable(all));
        // One failure each: the first is the one told.
        QVERIFY2(failures.size() <= 1, qPrintable(all));
        for (const QString &text : said)
            QVERIFY2(all.contains(text), qPrintable(QStringLiteral("'%1' not said in:\n%2").arg(text, all)));
        for (const QString &text : unsaid)
            QVERIFY2(!all.contains(text), qPrintable(QStringLiteral("'%1' said in:\n%2").arg(text, all)));
    }

    void everyBrokenRuleFailed()
    {
        QVERIFY2(m_childOutput.contains(QStringLiteral("Totals: 6 passed, 8 failed, 0 skipped")),
                 qPrintable(m_childOutput));
    }

    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(FaultsVariable)) {
        GuardFaults faults;
        return TestSupport::runTest(argc, argv, &faults, true);
    }
    TestWarningGuard test;
    return TestSupport::runTest(argc, argv, &test, true);
}

#include "tst_warningguard.moc"
