// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) quit through the
// event loop: the application object quits as it does otherwise, and the scheme change
// still waiting for its coalesced save is in the file afterwards.

#include "support/FakeHost.h"
#include "support/SavedScheme.h"
#include "support/TestSupport.h"

#include "../frame/FrameFixture.h"
#include "app/QuitOnSignals.h"
#include "core/SchemeStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>

#include <unistd.h>

namespace {

// A main window whose arrangement is one number.
class NumberedWindow : public TestSupport::FakeMainWindow
{
public:
    QJsonObject frameScheme() const override { return QJsonObject{{"current", number}}; }
    int number = 0;
};

} // namespace

class TestQuitOnSignals : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;

    int savedNumber() const
    {
        return TestSupport::savedCurrentView(QDir(m_userDir.path()).absoluteFilePath(QStringLiteral("scheme.json")));
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        // The shipped configuration saves every marked change, with the next scheduled save.
        FrameFixture::useFolders(FrameFixture::shippedSystemDir(), m_userDir);
        QVERIFY(CHostContext::instance().systemConfig().getSaveSchemeConfig());
        QVERIFY(CQuitOnSignals::install(*QCoreApplication::instance()));
        // Once per process.
        QVERIFY(CQuitOnSignals::install(*QCoreApplication::instance()));
        CHostContext::instance().schemes().setSchemeName(QStringLiteral("默认"));
    }

    void cleanupTestCase()
    {
        CHostContext::instance().schemes().clear();
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }

    void signalQuitsAndThePendingSaveIsWritten_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void signalQuitsAndThePendingSaveIsWritten()
    {
        QFETCH(int, signalNumber);
        CSchemeStore &schemes = CHostContext::instance().schemes();
        NumberedWindow window;
        window.number = signalNumber;
        schemes.markSchemeModified();
        QVERIFY(schemes.hasScheduledSave());
        QVERIFY(savedNumber() != signalNumber);

        QSignalSpy quitting(QCoreApplication::instance(), &QCoreApplication::aboutToQuit);
        // Only a hang guard: a signal that did not quit would leave the loop running.
        bool stuck = false;
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, this, [&stuck] {
            stuck = true;
            QCoreApplication::quit();
        });
        guard.start(60000);
        QCOMPARE(::kill(::getpid(), signalNumber), 0);
        QCoreApplication::exec();
        QVERIFY(!stuck);
        QCOMPARE(quitting.count(), 1);
        QVERIFY(!schemes.hasScheduledSave());
        QCOMPARE(savedNumber(), signalNumber);
    }
};

HOST_TEST_MAIN(TestQuitOnSignals)
#include "tst_quitonsignals.moc"
