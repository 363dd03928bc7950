// Switching the pages of a main window with scheme saving on: whichever way the switch
// comes, the container is told once and "scheme.json" is written once; a switch to the
// page that is current already changes nothing saved and neither writes nor syncs.

#include "FrameFixture.h"

#include "core/FileAccess.h"
#include "core/LayoutDocuments.h"
#include "core/SchemeStore.h"
#include "frame/MainFrameClient.h"
#include "support/SyncCounter.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>

#include <functional>
#include <sys/stat.h>

using FrameFixture::TestFrame;

namespace {

ino_t inodeOf(const QString &path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

int syncsOf(const std::function<void()> &work)
{
    const int before = TestSupport::syncCalls();
    work();
    return TestSupport::syncCalls() - before;
}

} // namespace

class TestViewSwitchSaving : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;
    QTemporaryDir m_probeDir;
    QPointer<TestFrame> m_frame;
    QStringList m_commands;

    QStackedWidget *stack() const { return m_frame->client()->centralWidget; }
    QString schemeFile() const { return QDir(m_userDir.path()).absoluteFilePath(QStringLiteral("scheme.json")); }

    int savedCurrentPage() const
    {
        QFile file(schemeFile());
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonObject scheme = document.value(document.value(QStringLiteral("current")).toString()).toObject();
        return scheme.value(QStringLiteral("frames")).toArray().at(0).toObject().value(QStringLiteral("current")).toInt(-1);
    }

    // The disk syncs that one checked write of a file makes.
    int syncsOfOneWrite() const
    {
        return syncsOf([this] { writeFileAtomically(QDir(m_probeDir.path()).filePath("probe.json"), "{}", false); });
    }

    void switchTo(const QString &how, int index)
    {
        if (how == "history tab")
            m_frame->historyTabBar()->SetCurrentIndex(index);
        else if (how == "page stack")
            stack()->setCurrentIndex(index);
        else if (how == "view command")
            QVERIFY(m_frame->executeCommand(m_commands.at(index), QString()));
        else if (how == "direct activation")
            m_frame->activateView(stack()->widget(index));
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        QVERIFY(m_probeDir.isValid());
        // The shipped configuration saves every marked change at once.
        FrameFixture::useFolders(FrameFixture::shippedSystemDir(), m_userDir);
        QVERIFY(CHostContext::instance().systemConfig().getSaveSchemeConfig());
        QVERIFY(CHostContext::instance().layouts().loadLayoutXml());
        QApplication::setQuitOnLastWindowClosed(false);
        m_commands = QStringList{QStringLiteral("cmd:2,0,0,0,0"), QStringLiteral("cmd:16,9002,-1,0,0"), QStringLiteral("cmd:5")};
    }

    void init()
    {
        m_frame = new TestFrame();
        m_frame->clearViews();
        m_frame->resize(1280, 800);
        m_frame->show();
        for (const QString &command : qAsConst(m_commands))
            QVERIFY(m_frame->executeCommand(command, QString()));
        QCOMPARE(stack()->count(), 3);
        QCOMPARE(stack()->currentIndex(), 2);
        CSchemeStore &schemes = CHostContext::instance().schemes();
        QVERIFY(schemes.autoSaveSchemeFlag());
        // A change of the user's: from here on every save of the window writes.
        schemes.markSchemeModified();
        QCOMPARE(savedCurrentPage(), 2);
    }

    void cleanup()
    {
        CHostContext::instance().schemes().setAutoSaveSchemeFlag(false);
        delete m_frame;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CHostContext::instance().schemes().setAutoSaveSchemeFlag(true);
        HOST_VERIFY_NO_WARNINGS();
    }

    void cleanupTestCase()
    {
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }

    void switchActivatesAndWritesOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("history tab") << "history tab";
        QTest::newRow("page stack") << "page stack";
        QTest::newRow("view command") << "view command";
        QTest::newRow("direct activation") << "direct activation";
    }

    void switchActivatesAndWritesOnce()
    {
        QFETCH(QString, how);
        QWidget *target = stack()->widget(0);
        QSignalSpy activated(m_frame->viewContainer(), &CViewContainer::viewActivated);
        const int oneWrite = syncsOfOneWrite();
        QVERIFY(oneWrite > 0);

        QCOMPARE(syncsOf([&] { switchTo(how, 0); }), oneWrite);
        QCOMPARE(stack()->currentWidget(), target);
        QCOMPARE(m_frame->historyTabBar()->CurrentIndex(), 0);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.first().at(0).value<QWidget *>(), target);
        QCOMPARE(m_frame->viewContainer()->recentViews().last(), target);
        QCOMPARE(savedCurrentPage(), 0);

        // The page is current already: whatever the switch does, nothing saved changes.
        const ino_t inode = inodeOf(schemeFile());
        QCOMPARE(syncsOf([&] { switchTo(how, 0); }), 0);
        QCOMPARE(inodeOf(schemeFile()), inode);
        QCOMPARE(stack()->currentWidget(), target);
    }
};

HOST_TEST_MAIN(TestViewSwitchSaving)
#include "tst_viewswitchsaving.moc"
