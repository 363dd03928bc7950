// The tests' guard against modal windows nobody answers (support/ModalGuard.h), on the
// program's own message box: one that opens where the test expects none is rejected at
// once and fails the function; one the test expects is left to the test's answer.

#include "support/ModalGuard.h"
#include "support/TestSupport.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QTimer>

class TestModalGuard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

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
};

HOST_TEST_MAIN(TestModalGuard)
#include "tst_modalguard.moc"
