// The rule of what a change of the arrangement asks of "scheme.json": an edit marks the
// arrangement modified and schedules a save only with the "save at once" setting; a change
// of views schedules one only once something was edited; views the user chose (another in
// front, one closed) are an edit that schedules a save either way, and none while saving is
// off (the windows are being rebuilt); nothing is scheduled while saving is off.

#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "support/TestSupport.h"

#include <Quillon/SystemConfig.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Changes = QList<ArrangementChange>;
Q_DECLARE_METATYPE(Changes)
Q_DECLARE_METATYPE(ArrangementChange)

class TestArrangementChange : public QObject
{
    Q_OBJECT

    QTemporaryDir m_systemDir;
    QTemporaryDir m_userDir;

    bool useSaveAtOnce(bool on)
    {
        QFile file(QDir(m_systemDir.path()).absoluteFilePath(QStringLiteral("quillon.json")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("saveScheme"), on}}).toJson());
        file.close();
        Quillon::CSystemConfig::reload();
        return CHostContext::instance().systemConfig().getSaveSchemeConfig() == on;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_systemDir.isValid() && m_userDir.isValid());
        Quillon::CSystemConfig::setSystemConfigDir(m_systemDir.path());
        Quillon::CSystemConfig::setUserConfigDir(m_userDir.path());
    }

    void cleanupTestCase() { Quillon::CSystemConfig::setUserConfigDir(QString()); }

    void scheduledSave_data()
    {
        QTest::addColumn<bool>("saveAtOnce");
        QTest::addColumn<bool>("saving");
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<bool>("scheduled");

        using C = ArrangementChange;
        QTest::newRow("edit, save at once") << true << true << Changes{C::Edited} << true;
        QTest::newRow("edit, saved later") << false << true << Changes{C::Edited} << false;
        QTest::newRow("views before any edit") << true << true << Changes{C::ViewsChanged} << false;
        QTest::newRow("views after an edit kept for later")
            << false << true << Changes{C::Edited, C::ViewsChanged} << true;
        QTest::newRow("views, then an edit kept for later")
            << false << true << Changes{C::ViewsChanged, C::Edited} << false;
        QTest::newRow("edit while saving is off") << true << false << Changes{C::Edited} << false;
        QTest::newRow("views after an edit while saving is off")
            << false << false << Changes{C::Edited, C::ViewsChanged} << false;
        QTest::newRow("views chosen, save at once") << true << true << Changes{C::ViewsChosen} << true;
        QTest::newRow("views chosen, saved later") << false << true << Changes{C::ViewsChosen} << true;
        QTest::newRow("views chosen while saving is off") << true << false << Changes{C::ViewsChosen} << false;
    }

    void scheduledSave()
    {
        QFETCH(bool, saveAtOnce);
        QFETCH(bool, saving);
        QFETCH(Changes, changes);
        QFETCH(bool, scheduled);

        QVERIFY(useSaveAtOnce(saveAtOnce));
        CSchemeStore store(CHostContext::instance());
        store.setAutoSaveSchemeFlag(saving);
        for (ArrangementChange change : changes)
            store.arrangementChanged(change);
        QCOMPARE(store.hasScheduledSave(), scheduled);
    }

    // An edit made while saving was off still counts once saving is on again; views chosen
    // meanwhile belong to a rebuilt arrangement and do not.
    void editOutlivesSavingOff_data()
    {
        QTest::addColumn<ArrangementChange>("whileOff");
        QTest::addColumn<bool>("counts");
        QTest::newRow("edit") << ArrangementChange::Edited << true;
        QTest::newRow("views chosen") << ArrangementChange::ViewsChosen << false;
    }

    void editOutlivesSavingOff()
    {
        QFETCH(ArrangementChange, whileOff);
        QFETCH(bool, counts);
        QVERIFY(useSaveAtOnce(false));
        CSchemeStore store(CHostContext::instance());
        store.setAutoSaveSchemeFlag(false);
        store.arrangementChanged(whileOff);
        store.setAutoSaveSchemeFlag(true);
        QVERIFY(!store.hasScheduledSave());
        store.arrangementChanged(ArrangementChange::ViewsChanged);
        QCOMPARE(store.hasScheduledSave(), counts);
    }
};

QTEST_MAIN(TestArrangementChange)
#include "tst_arrangementchange.moc"
