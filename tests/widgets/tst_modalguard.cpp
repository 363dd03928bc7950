// The tests' guard against modal windows nobody answers (support/ModalGuard.h) and the
// answers that wait for one window each (support/ModalAnswer.h), on the program's own
// message box. A box that opens where the test expects none is rejected at once and fails
// the function; one the test expects is left to the test's answer. The bodies that break a
// rule fail their functions: they run in a child process of this test, whose output is read.

#include "support/ModalAnswer.h"
#include "support/ModalGuard.h"
#include "support/TestSupport.h"
#include "widgets/InputName.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QHash>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace {

// Set in the child's environment: it runs the failing bodies.
const char *const FaultsVariable = "MODALGUARD_RUN_FAULTS";
// A window the guard should have closed at once is closed after this, so that a broken
// guard fails the child's function in seconds, saying so.
constexpr int FallbackMs = 5000;
// The child's whole run, bodies that wait out their fallback included.
constexpr int ChildRunMs = 120000;

int s_answersRun = 0;
std::unique_ptr<TestSupport::ExpectModal> s_leakedExpectation;
std::unique_ptr<TestSupport::AnswerModal<CMessageBox>> s_leakedAnswer;

// Runs a box nobody answers until it ends, and tells how.
void runUnansweredBox(const QString &text)
{
    CMessageBox box(nullptr, CMessageBox::Warning, text, QString(), QMessageBox::Ok);
    QTimer::singleShot(FallbackMs, &box, [&box] {
        qInfo("closed by the fallback");
        box.done(QDialog::Rejected);
    });
    const int result = box.exec();
    qInfo("the box ended with %d", result);
}

} // namespace

// Bodies that break the guard's rules; each function fails.
class GuardFaults : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase()
    {
        s_leakedExpectation.reset();
        s_leakedAnswer.reset();
    }

    void boxOpenAfterAFailedCheck_data()
    {
        QTest::addColumn<bool>("whileOpen");
        QTest::newRow("failed before it opened") << false;
        QTest::newRow("failed while it is open") << true;
    }

    // The check fails; what would have answered the box has returned.
    void boxOpenAfterAFailedCheck()
    {
        QFETCH(bool, whileOpen);
        TestSupport::ExpectModal expected;
        const auto failedCheck = [] { QFAIL("a check failed"); };
        if (whileOpen)
            QTimer::singleShot(0, failedCheck);
        else
            failedCheck();
        runUnansweredBox(QStringLiteral("检查已失败"));
    }

    void answerNeverShows()
    {
        // The box this answer waits for is never opened.
        TestSupport::AnswerModal<CMessageBox> answer(QMessageBox::Ok);
    }

    void answerGoneBeforeItRan()
    {
        s_answersRun = 0;
        CMessageBox box(nullptr, CMessageBox::Warning, QStringLiteral("已显示"), QString(), QMessageBox::Ok);
        {
            TestSupport::AnswerModal<CMessageBox> answer([](CMessageBox *) { ++s_answersRun; });
            box.show();
        }
        // The guard closes the box of the failed function; the answer's call had its turn.
        (void)QTest::qWaitFor([&box] { return !box.isVisible(); }, FallbackMs);
        qInfo("answers run: %d, the box %s", s_answersRun, box.isVisible() ? "open" : "closed");
    }

    void expectationOutlivesItsFunction() { s_leakedExpectation = std::make_unique<TestSupport::ExpectModal>(); }

    void boxAfterTheLeakedExpectation() { runUnansweredBox(QStringLiteral("无人应答")); }

    void answerOutlivesItsFunction()
    {
        s_answersRun = 0;
        s_leakedAnswer = std::make_unique<TestSupport::AnswerModal<CMessageBox>>([](CMessageBox *box) {
            ++s_answersRun;
            box->done(QMessageBox::Ok);
        });
    }

    void boxAfterTheLeakedAnswer()
    {
        runUnansweredBox(QStringLiteral("无人应答"));
        qInfo("answers run: %d", s_answersRun);
    }
};

class TestModalGuard : public QObject
{
    Q_OBJECT

    // The child's output by "function(row)": its messages, each failure with its location.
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
        const QRegularExpression line(QStringLiteral("^[A-Z!]+ *: GuardFaults::(\\w+\\(.*?\\)) (.*)$"));
        QString last;
        for (const QString &text : m_childOutput.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = line.match(text);
            if (match.hasMatch()) {
                last = match.captured(1);
                m_said[last] << text;
            } else if (text.trimmed().startsWith(QLatin1String("Loc:")) && !last.isEmpty()) {
                m_said[last] << text.trimmed();
            }
        }
    }

    void unexpectedBoxIsRejectedAndFailsTheFunction()
    {
        QEXPECT_FAIL("", "the guard fails a function whose box nobody answers", Continue);
        const int answer = CMessageBox::showMessage(nullptr, CMessageBox::Warning, QStringLiteral("无人应答"));
        QCOMPARE(answer, 0);
        const QStringList rejected = TestSupport::ModalGuard::takeRejected();
        QCOMPARE(rejected.size(), 1);
        // At once, as it opened: not by the bound on a window left in front.
        QVERIFY2(rejected.first().startsWith(QStringLiteral("a modal window nobody answers opened: CMessageBox")),
                 qPrintable(rejected.first()));
        QVERIFY2(rejected.first().contains(QStringLiteral("无人应答")), qPrintable(rejected.first()));
    }

    void expectedBoxIsLeftToTheTest()
    {
        TestSupport::ExpectModal expected;
        QTimer::singleShot(0, this, [] {
            if (auto *box = qobject_cast<CMessageBox *>(QApplication::activeModalWidget()))
                box->done(QMessageBox::Ok);
        });
        QCOMPARE(CMessageBox::showMessage(nullptr, CMessageBox::Warning, QStringLiteral("有人应答")),
                 int(QMessageBox::Ok));
        QVERIFY(TestSupport::ModalGuard::takeRejected().isEmpty());
    }

    // Each answer takes one window of its type, in the order the answers were made, from
    // inside the window's loop; a window shown without exec() is answered as well.
    void answersTakeTheNextWindowOfTheirType()
    {
        TestSupport::AnswerModal<CInputName> name(QDialog::Accepted);
        TestSupport::AnswerModal<CMessageBox> yes(QMessageBox::Yes);
        TestSupport::AnswerModal<CMessageBox> no(QMessageBox::No);
        QCOMPARE(CMessageBox::question(nullptr, CMessageBox::Question, QStringLiteral("第一问")),
                 int(QMessageBox::Yes));
        QVERIFY(yes.answered() && !no.answered() && !name.answered());
        CMessageBox shown(nullptr, CMessageBox::Question, QStringLiteral("第二问"), QString(),
                          QMessageBox::Yes | QMessageBox::No);
        shown.show();
        QTRY_VERIFY(!shown.isVisible());
        QCOMPARE(shown.result(), int(QMessageBox::No));
        CInputName dialog;
        dialog.setInfo(QStringLiteral("名称"), QStringLiteral("输入名称"), QStringLiteral("甲"));
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(name.answered());
        QVERIFY(TestSupport::ModalGuard::takeRejected().isEmpty());
        QCOMPARE(TestSupport::ModalGuard::expected(), 0);
    }

    // What the child said for each body that broke a rule.
    void brokenRulesFailTheFunction_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("unsaid");
        const QString unanswered = QStringLiteral("a modal window nobody answers opened: CMessageBox");
        const QString rejected = QStringLiteral("the box ended with 0");
        const QString fallback = QStringLiteral("closed by the fallback");
        QTest::newRow("a box opened after a failed check is rejected")
            << "boxOpenAfterAFailedCheck(failed before it opened)"
            << QStringList{QStringLiteral("a check failed"), rejected} << QStringList{fallback, unanswered};
        QTest::newRow("a box open when a check fails is rejected")
            << "boxOpenAfterAFailedCheck(failed while it is open)"
            << QStringList{QStringLiteral("a check failed"), rejected} << QStringList{fallback, unanswered};
        QTest::newRow("an answer whose box never showed fails where it was made")
            << "answerNeverShows()"
            << QStringList{QStringLiteral("no CMessageBox showed for the answer made here"),
                           QStringLiteral("tst_modalguard.cpp(")}
            << QStringList();
        QTest::newRow("an answer gone before it ran fails and never runs")
            << "answerGoneBeforeItRan()"
            << QStringList{QStringLiteral("the CMessageBox showed, but the answer made here had not run"),
                           QStringLiteral("answers run: 0, the box closed")}
            << QStringList();
        QTest::newRow("an expectation alive after its function fails it")
            << "expectationOutlivesItsFunction()"
            << QStringList{QStringLiteral("Did not receive message: \"ExpectModal #"),
                           QStringLiteral("Not all expected messages were received")}
            << QStringList();
        QTest::newRow("an expectation of an earlier function holds nothing off")
            << "boxAfterTheLeakedExpectation()" << QStringList{unanswered, rejected} << QStringList{fallback};
        QTest::newRow("an answer alive after its function fails it")
            << "answerOutlivesItsFunction()"
            << QStringList{QStringLiteral("Did not receive message: \"the answer to the next modal window #"),
                           QStringLiteral("Not all expected messages were received")}
            << QStringList();
        QTest::newRow("an answer of an earlier function takes no window")
            << "boxAfterTheLeakedAnswer()" << QStringList{unanswered, rejected, QStringLiteral("answers run: 0")}
            << QStringList{fallback};
    }

    void brokenRulesFailTheFunction()
    {
        QFETCH(QString, function);
        QFETCH(QStringList, said);
        QFETCH(QStringList, unsaid);
        const QStringList lines = m_said.value(function);
        const QString all = lines.join(QLatin1Char('\n'));
        QVERIFY2(!lines.filter(QRegularExpression(QStringLiteral("^FAIL!"))).isEmpty(),
                 qPrintable(QStringLiteral("no failure of %1 in:\n%2").arg(function, m_childOutput)));
        for (const QString &text : said)
            QVERIFY2(all.contains(text), qPrintable(QStringLiteral("'%1' not said in:\n%2").arg(text, all)));
        for (const QString &text : unsaid)
            QVERIFY2(!all.contains(text), qPrintable(QStringLiteral("'%1' said in:\n%2").arg(text, all)));
    }

    // The child's bodies all failed; nothing else did.
    void everyBrokenRuleFailed()
    {
        QVERIFY2(m_childOutput.contains(QStringLiteral("Totals: 2 passed, 8 failed, 0 skipped")),
                 qPrintable(m_childOutput));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(FaultsVariable)) {
        GuardFaults faults;
        return TestSupport::runTest(argc, argv, &faults, true);
    }
    TestModalGuard test;
    return TestSupport::runTest(argc, argv, &test, true);
}

#include "tst_modalguard.moc"
