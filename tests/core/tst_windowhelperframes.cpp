/*
 * Checks the screen choice while no main window is open: findFreeScreen gives the first screen,
 * and screensForFrames still returns as many entries as asked.
 */
#include "core/HostContext.h"
#include "core/WindowHelper.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

// The screen choice against the list of open main windows.
class TestWindowHelperFrames : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_config.isValid());
        // Set before the test below asks CHostContext for its instance.
        qputenv("KORVEX_USER_CONFIG_DIR", m_config.filePath("user").toUtf8());
        qputenv("KORVEX_SYSTEM_CONFIG_DIR", m_config.filePath("system").toUtf8());
    }

    void withoutMainFramesEveryScreenIsFree()
    {
        QVERIFY(CHostContext::instance().mainWindows().isEmpty());
        QCOMPARE(findFreeScreen(), QGuiApplication::screens().first());
        // The length follows the request, so three entries are expected even on a single-screen
        // platform.
        const QList<QScreen *> screens = screensForFrames(3);
        QCOMPARE(screens.size(), 3);
        QCOMPARE(screens.first(), QGuiApplication::screens().first());
    }
};

HOST_TEST_MAIN(TestWindowHelperFrames)
#include "tst_windowhelperframes.moc"
