// Switching the pages of a main window with scheme saving on: whichever way the switch
// comes, the container is told once and the switch itself touches no disk; one write a
// moment later keeps however many switches came in between. A switch to the page that is
// current already changes nothing saved and neither writes nor syncs. A scheduled save
// is never lost to what comes next (saving turned off, another scheme, quitting) and
// never writes an empty arrangement once the windows are gone.

#include "FrameFixture.h"

#include "core/FileAccess.h"
#include "core/JsonConvert.h"
#include "core/LayoutDocuments.h"
#include "core/SchemeStore.h"
#include "frame/FramePages.h"
#include "frame/MainFrameClient.h"
#include "support/SavedScheme.h"
#include "support/SyncCounter.h"
#include "views/LayoutView.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

#include <functional>
#include <sys/stat.h>

using FrameFixture::TestFrame;

namespace {

using TestSupport::syncsOf;

ino_t inodeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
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

    int savedCurrentPage() const { return TestSupport::savedCurrentView(schemeFile()); }

    // The disk syncs that one checked write of a file makes.
    int syncsOfOneWrite() const
    {
        return syncsOf([this] { writeFileAtomically(QDir(m_probeDir.path()).filePath("probe.json"), "{}", false); });
    }

    void switchTo(const QString &how, int index)
    {
        if (how == "history tab")
            m_frame->pages().historyTabBar()->SetCurrentIndex(index);
        else if (how == "page stack")
            stack()->setCurrentIndex(index);
        else if (how == "view command")
            QVERIFY(m_frame->executeCommand(m_commands.at(index), QString()));
        else if (how == "direct activation")
            m_frame->pages().activate(stack()->widget(index));
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        QVERIFY(m_probeDir.isValid());
        // The shipped configuration saves every marked change (shortly, with the next scheduled save).
        FrameFixture::useFolders(FrameFixture::shippedSystemDir(), m_userDir);
        QVERIFY(CHostContext::instance().systemConfig().getSaveSchemeConfig());
        QVERIFY(CHostContext::instance().layouts().loadLayoutXml());
        QApplication::setQuitOnLastWindowClosed(false);
        m_commands =
            QStringList{QStringLiteral("cmd:2,0,0,0,0"), QStringLiteral("cmd:16,9002,-1,0,0"), QStringLiteral("cmd:5")};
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
        QVERIFY(schemes.flushScheduledSave());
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

    void cleanupTestCase() { Quillon::CSystemConfig::setUserConfigDir(QString()); }

    void switchActivatesAndSchedulesOneWrite_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("history tab") << "history tab";
        QTest::newRow("page stack") << "page stack";
        QTest::newRow("view command") << "view command";
        QTest::newRow("direct activation") << "direct activation";
    }

    void switchActivatesAndSchedulesOneWrite()
    {
        QFETCH(QString, how);
        CSchemeStore &schemes = CHostContext::instance().schemes();
        QWidget *target = stack()->widget(0);
        QSignalSpy activated(m_frame->viewContainer(), &CViewContainer::viewActivated);
        const int oneWrite = syncsOfOneWrite();
        QVERIFY(oneWrite > 0);

        QCOMPARE(syncsOf([&] { switchTo(how, 0); }), 0);
        QCOMPARE(stack()->currentWidget(), target);
        QCOMPARE(m_frame->pages().historyTabBar()->CurrentIndex(), 0);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.first().at(0).value<QWidget *>(), target);
        QCOMPARE(m_frame->viewContainer()->recentViews().last(), target);
        QVERIFY(schemes.hasScheduledSave());
        QCOMPARE(savedCurrentPage(), 2);
        QCOMPARE(syncsOf([&] { QVERIFY(schemes.flushScheduledSave()); }), oneWrite);
        QCOMPARE(savedCurrentPage(), 0);

        // The page is current already: whatever the switch does, nothing saved changes.
        const ino_t inode = inodeOf(schemeFile());
        QCOMPARE(syncsOf([&] {
                     switchTo(how, 0);
                     QVERIFY(schemes.flushScheduledSave());
                 }),
                 0);
        QCOMPARE(inodeOf(schemeFile()), inode);
        QCOMPARE(stack()->currentWidget(), target);
    }

    // Views that are not switched to keep what they were saved as; one that changed since,
    // by whatever way, goes to the file with the next save.
    void aViewChangedBesideTheSwitchIsSavedWithIt()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        auto *changed = qobject_cast<CLayoutView *>(stack()->widget(1));
        QVERIFY(changed);
        Quillon::CQuillonWidget *panel = changed->panels().value(0);
        QVERIFY(panel);
        panel->setPanelAttribute(Quillon::PanelAttrGroup, 17);
        switchTo(QStringLiteral("history tab"), 0);
        QVERIFY(schemes.flushScheduledSave());

        QFile file(schemeFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonObject scheme = document.value(document.value(QStringLiteral("current")).toString()).toObject();
        const QJsonObject frame = scheme.value(QStringLiteral("frames")).toArray().at(0).toObject();
        QCOMPARE(frame.value(QStringLiteral("current")).toInt(), 0);
        const QJsonArray attrs = frame.value(QStringLiteral("views"))
                                     .toArray()
                                     .at(1)
                                     .toObject()
                                     .value(QStringLiteral("panels"))
                                     .toArray()
                                     .at(0)
                                     .toObject()
                                     .value(QStringLiteral("attrs"))
                                     .toArray();
        QVERIFY2(attrs.contains(panelAttributeToJson(Quillon::PanelAttrGroup, 17)),
                 qPrintable(QJsonDocument(attrs).toJson(QJsonDocument::Compact)));
    }

    // The user moves through the pages: the file follows within the delay, in one write.
    void switchesInARowWriteOnce()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        const int oneWrite = syncsOfOneWrite();
        const int syncs = syncsOf([&] {
            for (int index : {0, 1, 0, 1})
                switchTo(QStringLiteral("history tab"), index);
            QVERIFY(schemes.hasScheduledSave());
            QCOMPARE(savedCurrentPage(), 2);
            QTRY_VERIFY_WITH_TIMEOUT(!schemes.hasScheduledSave(), 5 * CSchemeStore::scheduledSaveDelay());
            // The scheduled save describes the windows and leaves the write to the writer's thread.
            QVERIFY(schemes.waitForSchemeWrites());
        });
        QCOMPARE(syncs, oneWrite);
        QCOMPARE(savedCurrentPage(), 1);
    }

    void scheduledChangeIsKeptWhen_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("saving is turned off") << "saving off";
        QTest::newRow("another scheme is chosen") << "choose scheme";
        QTest::newRow("the windows take another scheme name") << "scheme name";
        QTest::newRow("the window closes, answer save") << "close";
    }

    void scheduledChangeIsKeptWhen()
    {
        QFETCH(QString, what);
        CSchemeStore &schemes = CHostContext::instance().schemes();
        const QString name = schemes.schemeName();
        QVERIFY(!name.isEmpty());
        schemes.addScheme(
            QJsonObject{{QStringLiteral("name"), QStringLiteral("另一个")}, {QStringLiteral("frames"), QJsonArray()}});
        switchTo(QStringLiteral("history tab"), 0);
        QVERIFY(schemes.hasScheduledSave());

        if (what == "saving off") {
            schemes.setAutoSaveSchemeFlag(false);
        } else if (what == "choose scheme") {
            schemes.setCurrentScheme(QStringLiteral("另一个"));
        } else if (what == "scheme name") {
            schemes.setSchemeName(QStringLiteral("另一个"));
        } else if (what == "close") {
            m_frame->answer = QMessageBox::Save;
            QVERIFY(m_frame->close());
        }
        QVERIFY(!schemes.hasScheduledSave());
        QFile file(schemeFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object().value(name).toObject();
        QCOMPARE(
            saved.value(QStringLiteral("frames")).toArray().at(0).toObject().value(QStringLiteral("current")).toInt(-1),
            0);
        schemes.setSchemeName(name);
        schemes.setCurrentScheme(name);
    }

    // Once the last window is gone there is nothing to describe: the user's arrangement stays.
    void scheduledSaveWithoutWindowsWritesNothing()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        switchTo(QStringLiteral("history tab"), 0);
        QVERIFY(schemes.hasScheduledSave());
        QFile file(schemeFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        delete m_frame;
        QVERIFY(CHostContext::instance().mainWindows().isEmpty());
        QCOMPARE(syncsOf([&] {
                     QTRY_VERIFY_WITH_TIMEOUT(!schemes.hasScheduledSave(), 5 * CSchemeStore::scheduledSaveDelay());
                     QVERIFY(schemes.waitForSchemeWrites());
                 }),
                 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // Last: the application quits once per process.
    void quittingWritesTheScheduledChange()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        switchTo(QStringLiteral("history tab"), 0);
        QVERIFY(schemes.hasScheduledSave());
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QVERIFY(!schemes.hasScheduledSave());
        QCOMPARE(savedCurrentPage(), 0);
    }
};

HOST_TEST_MAIN(TestViewSwitchSaving)
#include "tst_viewswitchsaving.moc"
