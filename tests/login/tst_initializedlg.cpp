// The start-up connection dialog: progress, acceptance, and its retries on failure,
// two silent ones before it asks, counted per dialog.

#include "login/InitializeDlg.h"
#include "LoginTestSupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>

using namespace LoginTest;

class TestInitializeDlg : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfigFolders> m_folders;

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    void init()
    {
        // Renewed for each test, because some raise the step interval to 100000 or switch failure
        // on.
        m_folders = std::make_unique<ConfigFolders>();
        quickServices();
    }

    void cleanup()
    {
        // The connection outlives the test, so a failure switch left on or a connect still under
        // way would carry over into the next one.
        Quillon::CQuillonConnection::setSimulatedFailure(false);
        Quillon::CQuillonConnection::Instance().Disconnect();
        m_folders.reset();
        HOST_VERIFY_NO_WARNINGS();
    }

    void connectsAndAccepts()
    {
        CInitializeDlg dlg(&Quillon::CQuillonConnection::Instance());
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.size(), QSize(700, 430));
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!dlg.findChild<QProgressBar *>("progress")->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(dlg.result(), int(QDialog::Accepted), 10000);
        QVERIFY(dlg.findChild<QLabel *>("status")->text().startsWith("正在下载代码表("));
    }

    void progressDisplay()
    {
        // An interval this long keeps the connection's own steps away, so only the direct calls
        // below change the label and bar.
        Quillon::CQuillonConnection::setStepInterval(100000);
        CInitializeDlg dlg(&Quillon::CQuillonConnection::Instance());
        auto *status = dlg.findChild<QLabel *>("status");
        auto *bar = dlg.findChild<QProgressBar *>("progress");
        dlg.onInitializeProgress("行情", 3, 1);
        QCOMPARE(status->text(), QString("行情(33%)"));
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->maximum(), 3);
        QCOMPARE(bar->value(), 1);
        // The percentage is cut, not rounded: 3 of 8 is 37.5 and shows as 37. A total of 0 gives
        // no percentage and hides the bar.
        dlg.onInitializeProgress("行情", 8, 3);
        QCOMPARE(status->text(), QString("行情(37%)"));
        dlg.onInitializeProgress("行情", 0, 0);
        QCOMPARE(status->text(), QString("行情"));
        QVERIFY(!bar->isVisible());
    }

    void failuresRetryTwiceThenAsk_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("yes, then no") << true;
        QTest::newRow("no") << false;
    }
    void failuresRetryTwiceThenAsk()
    {
        QFETCH(bool, retry);
        Quillon::CQuillonConnection::setSimulatedFailure(true);
        auto &connection = Quillon::CQuillonConnection::Instance();
        // Each failing connect emits one progress signal, so the count stands for connects begun.
        QSignalSpy progress(&connection, &Quillon::CQuillonConnection::initializeProgress);
        QList<int> startsAtQuestion;
        BoxWatcher boxes(retry ? QMessageBox::Yes : QMessageBox::No);
        // The watcher copies its answer before calling this, so the No set here applies from the
        // next box on. In the first row that gives Yes at 3 connects and No at 6.
        boxes.onBox = [&] {
            startsAtQuestion << progress.count();
            boxes.setAnswer(QMessageBox::No); // only the first question may be answered Yes
        };
        CInitializeDlg dlg(&connection);
        // The result reads Rejected from the start: wait for the dialog to end.
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 10000);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(boxes.texts().first(), QString("无法连接行情服务器，是否重试？"));
        // The first connect and two silent reconnects fail before each question.
        QCOMPARE(startsAtQuestion, retry ? (QList<int>{3, 6}) : (QList<int>{3}));
        QCOMPARE(dlg.findChild<QLabel *>("status")->text(), connection.errorMsg());
        // No connect runs any more: a step it would take comes before this probe.
        QVERIFY(TestSupport::passTimers(1));
        QCOMPARE(progress.count(), startsAtQuestion.last());

        // A later dialog counts its own failures.
        progress.clear();
        startsAtQuestion.clear();
        // The watcher still answers No, so this dialog ends at its first question; failures
        // carried over would make that come before 3.
        CInitializeDlg again(&connection);
        QTRY_VERIFY_WITH_TIMEOUT(!again.isVisible(), 10000);
        QCOMPARE(startsAtQuestion, QList<int>{3});
    }

    void connectThatDoesNotStartShowsItsReason()
    {
        auto &connection = Quillon::CQuillonConnection::Instance();
        Quillon::CQuillonConnection::setStepInterval(100000);
        // Occupies the connection first, so the dialog's own connect cannot start.
        QVERIFY(connection.Connect(QString(), 1));
        BoxWatcher boxes;
        CInitializeDlg dlg(&connection);
        // Checked without waiting: the box was raised and answered inside the constructor, and the
        // dialog stays open after it.
        QCOMPARE(boxes.texts(), QStringList{connection.errorMsg()});
        QCOMPARE(boxes.boxes.first().parent, &dlg);
        QVERIFY(dlg.isVisible());
    }
};

HOST_TEST_MAIN(TestInitializeDlg)
#include "tst_initializedlg.moc"
