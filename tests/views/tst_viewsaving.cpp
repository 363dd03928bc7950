// A view being built chooses the first page of each switch bar itself: that is not a
// change of the user's and saves nothing. The user's own choice of a page does.
// The scheme-modified flag is never cleared in a run, so everything here happens
// in one test, builds first.

#include "LayoutFixture.h"

#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "support/FakeHost.h"
#include "support/SyncCounter.h"

#include <QStackedLayout>

using LayoutFixture::Built;

class TestViewSaving : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;

    QString schemeFile() const { return QDir(m_userDir.path()).absoluteFilePath(QStringLiteral("scheme.json")); }

private slots:
    void initTestCase()
    {
        LayoutFixture::startTestCase(m_userDir);
        // Saving as the running program has it: on, under a name, "save at once" shipped on.
        QVERIFY(CHostContext::instance().systemConfig().getSaveSchemeConfig());
        CSchemeStore &schemes = CHostContext::instance().schemes();
        QVERIFY(schemes.loadSchemeConfigure());
        schemes.setSchemeName(QStringLiteral("默认"));
        schemes.setAutoSaveSchemeFlag(true);
    }

    void cleanupTestCase()
    {
        CHostContext::instance().schemes().setAutoSaveSchemeFlag(false);
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }

    void initialPageIsNoChangeButTheUsersChoiceIs()
    {
        const int syncsBefore = TestSupport::syncCalls();
        // The scheduled save describes the open windows.
        TestSupport::FakeMainWindow window;

        LayoutFixture::SampleLayout sample;
        QVERIFY(sample.loaded());
        Built xml;
        xml.ok = xml.engine->loadXml(2, sample.view(2), xml.host.get());
        QVERIFY(xml.ok);
        auto *xmlBar = xml.child<Quillon::CSwitchEx>("detailPages");
        QVERIFY(xmlBar);
        QVERIFY(xmlBar->count() > 1);
        QCOMPARE(xmlBar->GetCurSel(), 0);

        Built json;
        json.ok = json.engine->loadJson(
            3,
            QJsonDocument::fromJson(
                "{\"type\": 0, \"content\": ["
                "{\"target\": \"widget\", \"object\": \"box\", \"type\": 3, \"switch\": \"pg\", \"content\": ["
                " {\"target\": \"panel\", \"object\": \"one\"}, {\"target\": \"panel\", \"object\": \"two\"}]},"
                "{\"target\": \"switch\", \"object\": \"pg\"}]}")
                .object(),
            json.host.get());
        QVERIFY(json.ok);
        auto *jsonBar = json.child<Quillon::CSwitchEx>("pg");
        QVERIFY(jsonBar);
        QCOMPARE(jsonBar->GetCurSel(), 0);
        auto *pages = qobject_cast<QStackedLayout *>(json.child("box")->layout());
        QVERIFY(pages);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("one"));

        // Neither build marked a change, so nothing was saved.
        QVERIFY(!QFile::exists(schemeFile()));
        QCOMPARE(TestSupport::syncCalls(), syncsBefore);

        // The user's choice is a change, saved with the next scheduled save.
        jsonBar->SetCurSel(1, true);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("two"));
        QVERIFY(CHostContext::instance().schemes().hasScheduledSave());
        QVERIFY(CHostContext::instance().schemes().flushScheduledSave());
        QVERIFY(QFile::exists(schemeFile()));
        QVERIFY(TestSupport::syncCalls() > syncsBefore);
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_MAIN(TestViewSaving)
#include "tst_viewsaving.moc"
