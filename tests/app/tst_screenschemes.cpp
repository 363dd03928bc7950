// The application facade over the scheme store: what it forwards, and saving the
// arrangement of real main windows, primary first. The store itself is tested in
// tests/core (tst_schemestore, tst_schemesaving). The tests share the store's
// scheme-modified flag, which is never cleared during a run, so they run in the order written.

#include "support/SchemeFolders.h"
#include "support/TestSupport.h"

#include "../frame/FrameFixture.h"
#include "app/HostGlobal.h"
#include "core/HostContext.h"
#include "core/SchemeStore.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>

namespace {

using TestConfig::readFile;
using TestConfig::schemeNamed;
using TestConfig::writeFile;

} // namespace

class TestScreenSchemes : public QObject, protected TestConfig::SchemeFolders
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // Frames built before their views are set up show an empty default scheme.
        TestSupport::WarningGuard::allow(QStringLiteral("the default frame scheme opened no view"));
        QVERIFY(m_systemDir.isValid());
        QVERIFY(m_userDir.isValid());
    }

    void cleanupTestCase() { forgetFolders(); }

    // Each scheme function of the facade reaches the store, and answers what the store holds.
    void forwardsToTheSchemeStore()
    {
        resetFolders(true);
        CHostGlobal &global = CHostGlobal::instance();
        CSchemeStore &store = schemes();
        global.addScheme(schemeNamed("A"));
        global.addScheme(schemeNamed("B", 2));
        QCOMPARE(store.schemeNames(), (QStringList{"A", "B"}));
        global.setCurrentScheme("B");
        QCOMPARE(store.currentSchemeName(), QStringLiteral("B"));
        global.removeScheme("A");
        QCOMPARE(store.schemeNames(), QStringList{"B"});
        QCOMPARE(global.schemeNames(), QStringList{"B"});
        QCOMPARE(global.currentSchemeName(), QStringLiteral("B"));
        QCOMPARE(global.scheme("B"), schemeNamed("B", 2));
        QCOMPARE(global.defaultScheme(), store.defaultScheme());
        QVERIFY(!global.defaultScheme().isEmpty());

        global.setAutoSaveSchemeFlag(false);
        QVERIFY(!store.autoSaveSchemeFlag());
        QVERIFY(!global.autoSaveSchemeFlag());
        global.setAutoSaveSchemeFlag(true);
        QVERIFY(store.autoSaveSchemeFlag());
        global.setSchemeName("C");
        QCOMPARE(store.schemeName(), QStringLiteral("C"));
        QCOMPARE(global.schemeName(), QStringLiteral("C"));
        global.markSchemeModified();
        QVERIFY(store.hasScheduledSave());
        global.saveCurrentScheme();
        QVERIFY(!store.hasScheduledSave());
        QVERIFY(!global.isCollectingScheme());
        QCOMPARE(store.currentSchemeName(), QStringLiteral("C"));
        QVERIFY(global.saveSchemeFile());
        QCOMPARE(QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object().value("names").toArray(),
                 (QJsonArray{"B", "C"}));

        writeFile(userFile("scheme.json"),
                  QJsonDocument(QJsonObject{{"names", QJsonArray{"D"}}, {"D", schemeNamed("D")}}).toJson());
        QVERIFY(global.loadSchemeConfigure());
        QCOMPARE(store.schemeNames(), QStringList{"D"});

        const QJsonArray dialogs{QJsonObject{{"class", "CToolBoxLayoutDlg"}}};
        writeFile(userFile("toolboxLayoutDlg.json"), QJsonDocument(dialogs).toJson());
        QVERIFY(global.loadToolBoxLayoutDlg());
        QCOMPARE(store.toolBoxLayoutDlgs(), dialogs);
        QCOMPARE(global.toolBoxLayoutDlgs(), dialogs);
        // The windows of the next test open no floating dialog.
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        QVERIFY(global.loadToolBoxLayoutDlg());
        HOST_VERIFY_NO_WARNINGS();
    }

    void savesEveryWindowPrimaryFirst()
    {
        resetFolders(true);
        Quillon::CSystemConfig::setSystemConfigDir(FrameFixture::shippedSystemDir());
        QApplication::setQuitOnLastWindowClosed(false);
        CHostGlobal &global = CHostGlobal::instance();
        auto *primary = new FrameFixture::TestFrame();
        auto *secondary = new FrameFixture::TestFrame(QGuiApplication::primaryScreen());
        QCOMPARE(global.mainFrames(), (QList<CMainFrame *>{primary, secondary}));

        global.setSchemeName(QStringLiteral("两屏"));
        global.saveCurrentScheme();
        QVERIFY(!global.isCollectingScheme());
        const QJsonObject onDisk = QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object();
        QCOMPARE(onDisk.value("current").toString(), QStringLiteral("两屏"));
        QCOMPARE(onDisk.value("两屏").toObject().value("frames").toArray(),
                 (QJsonArray{primary->frameScheme(), secondary->frameScheme()}));
        // No window shows a custom page: nothing is open.
        QVERIFY(global.openPanelCounts().isEmpty());

        global.setAutoSaveSchemeFlag(false);
        delete secondary;
        delete primary;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(global.mainFrames().isEmpty());
        global.setAutoSaveSchemeFlag(true);
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_MAIN(TestScreenSchemes)
#include "tst_screenschemes.moc"
