// Which window is in front, as the X server stacks them (run under an X server): floating
// dialogs a start brings back before their main window shows stay above it once it shows.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "core/WindowShowQueue.h"
#include "support/ConfigFolders.h"
#include "support/SilentPrompts.h"

#include <QJsonArray>
#include <QPointer>

using FrameFixture::TestFrame;
using TestConfig::writeFile;

class TestFrameStacking : public QObject
{
    Q_OBJECT

    TestSupport::SilentPrompts m_prompts;
    FrameFixture::SchemeCase m_case{&m_prompts};

private slots:
    void initTestCase()
    {
        m_case.initTestCase();
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void init() { m_case.init(); }
    void cleanup() { m_case.cleanup(); }
    void cleanupTestCase() { m_case.cleanupTestCase(); }

    // The dialogs of "toolboxLayoutDlg.json" have their turn of the show queue while the main
    // window that restored them is not shown yet; the window shows over them, and then they
    // come to the front again, where the user left them.
    void dialogsRestoredBeforeTheWindowShowsStayAboveIt()
    {
        const QRect placed(100, 120, 500, 400);
        const QJsonObject dialog{{"class", "CToolBoxLayoutDlg"},
                                 {"viewtype", 12},
                                 {"label", "分时"},
                                 {"content", QJsonObject{{"PanelType", "Quote"}, {"type", 1}}},
                                 {"geometry", "100,120,500,400"}};
        writeFile(m_case.userFile("toolboxLayoutDlg.json"), QJsonDocument(QJsonArray{dialog}).toJson());
        CHostContext::instance().schemes().loadToolBoxLayoutDlg();

        auto *frame = new TestFrame(nullptr, QMessageBox::Save);
        frame->setGeometry(0, 0, 1200, 900);
        const QList<QWidget *> dialogs = frame->viewContainer()->toolBoxDialogs();
        QCOMPARE(dialogs.size(), 1);
        const QPointer<QWidget> restored = dialogs.first();
        QTRY_COMPARE(CHostContext::instance().windowShowQueue().pending(), 0);
        QVERIFY(!frame->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(restored));
        QCOMPARE(restored->geometry(), placed);

        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // Beside the dialog the window is in front: the server stacks the windows shown.
        QTRY_COMPARE(QApplication::topLevelAt(placed.bottomRight() + QPoint(50, 50)), static_cast<QWidget *>(frame));
        QTRY_COMPARE(QApplication::topLevelAt(placed.center()), restored.data());
    }
};

HOST_TEST_MAIN(TestFrameStacking)
#include "tst_framestacking.moc"
