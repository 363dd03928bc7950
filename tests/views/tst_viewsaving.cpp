// A view being built chooses the first page of each switch bar itself. While saving is
// held off (a stored arrangement being rebuilt: the start, a scheme loaded) that is no
// change and saves nothing; a view built while saving is on is new to the arrangement,
// which that marks changed. The user's own choice of a page is a change too.
// The scheme-modified flag is never cleared in a run, so everything here happens
// in one test, the builds with saving held off first.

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

    void initialPageMarksOnlyWhileSavingIsOn()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        const int syncsBefore = TestSupport::syncCalls();
        // The scheduled save describes the open windows.
        TestSupport::FakeMainWindow window;

        LayoutFixture::SampleLayout sample;
        QVERIFY(sample.loaded());
        const QJsonObject jsonLayout =
            QJsonDocument::fromJson(
                "{\"type\": 0, \"content\": ["
                "{\"target\": \"widget\", \"object\": \"box\", \"type\": 3, \"switch\": \"pg\", \"content\": ["
                " {\"target\": \"panel\", \"object\": \"one\"}, {\"target\": \"panel\", \"object\": \"two\"}]},"
                "{\"target\": \"switch\", \"object\": \"pg\"}]}")
                .object();

        // Rebuilt from a stored arrangement, saving held off meanwhile.
        schemes.setAutoSaveSchemeFlag(false);
        Built xml;
        xml.ok = xml.engine->loadXml(2, sample.view(2), xml.host.get());
        QVERIFY(xml.ok);
        auto *xmlBar = xml.child<Quillon::CSwitchEx>("detailPages");
        QVERIFY(xmlBar);
        QVERIFY(xmlBar->count() > 1);
        QCOMPARE(xmlBar->GetCurSel(), 0);

        Built json;
        json.ok = json.engine->loadJson(3, jsonLayout, json.host.get());
        QVERIFY(json.ok);
        auto *jsonBar = json.child<Quillon::CSwitchEx>("pg");
        QVERIFY(jsonBar);
        QCOMPARE(jsonBar->GetCurSel(), 0);
        auto *pages = qobject_cast<QStackedLayout *>(json.child("box")->layout());
        QVERIFY(pages);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("one"));
        schemes.setAutoSaveSchemeFlag(true);

        // Neither build marked a change: a change of the views schedules nothing, nothing was saved.
        schemes.arrangementChanged(ArrangementChange::ViewsChanged);
        QVERIFY(!schemes.hasScheduledSave());
        QVERIFY(!QFile::exists(schemeFile()));
        QCOMPARE(TestSupport::syncCalls(), syncsBefore);

        // A view built while saving is on (one the user opens) changes the arrangement.
        for (const bool isJson : {false, true}) {
            Built opened;
            opened.ok = isJson ? opened.engine->loadJson(3, jsonLayout, opened.host.get())
                               : opened.engine->loadXml(2, sample.view(2), opened.host.get());
            QVERIFY(opened.ok);
            QVERIFY2(schemes.hasScheduledSave(), isJson ? "JSON view" : "XML view");
            QVERIFY(schemes.flushScheduledSave());
            QVERIFY(QFile::exists(schemeFile()));
        }
        QVERIFY(TestSupport::syncCalls() > syncsBefore);

        // The user's choice is a change, saved with the next scheduled save.
        jsonBar->SetCurSel(1, true);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("two"));
        QVERIFY(schemes.hasScheduledSave());
        QVERIFY(schemes.flushScheduledSave());
        QVERIFY(QFile::exists(schemeFile()));
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_MAIN(TestViewSaving)
#include "tst_viewsaving.moc"
