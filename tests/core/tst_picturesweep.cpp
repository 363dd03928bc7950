// The removal of what no template needs from the user folder: on a thread of its own, with one
// log line per sweep, stopped by a quit before its next file, and never taking a picture the
// program names or writes while it runs (a template saved, renamed, a picture written), nor
// the temporary of a write under way.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"
#include "support/WarningRecorder.h"

#include "core/HostContext.h"
#include "core/PictureSweep.h"
#include "core/ViewTemplateStore.h"

#include <SaveFile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QWidget>

#include <atomic>

namespace {

using TestConfig::readFile;
using TestConfig::writeFile;

QString picture(int n)
{
    return QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QChar('0'));
}

QJsonObject pictured(const QString &label, const QString &icon)
{
    return QJsonObject{{"label", label}, {"icon", icon}, {"page", QJsonArray{1}}};
}

// The sweep's lines among what the log took meanwhile.
QStringList sweepLines(const WarningRecorder &log)
{
    return log.warnings().filter(QRegularExpression(QStringLiteral("^Pictures no template needs in ")));
}

// What the stage hook does: note the thread, hold the sweep once it knows what it will remove
// until the test lets it go, or ask it to stop at its first removal.
struct Hold
{
    std::atomic<bool> offTheGuiThread{true};
    std::atomic<bool> holdWhenListed{false};
    QSemaphore listed;
    QSemaphore go;
    std::atomic<CPictureSweep *> stopAtFirstRemoval{nullptr};
};
Hold g_hold;

void onStage(CPictureSweep::Stage stage)
{
    // Never held on the GUI thread: a sweep there would wait for the test that waits for it.
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        g_hold.offTheGuiThread = false;
        return;
    }
    if (stage == CPictureSweep::Stage::Listed && g_hold.holdWhenListed.load()) {
        g_hold.listed.release();
        g_hold.go.acquire();
    }
    if (stage == CPictureSweep::Stage::Removing) {
        if (CPictureSweep *sweep = g_hold.stopAtFirstRemoval.exchange(nullptr))
            sweep->requestStop();
    }
}

// The write of a picture under way, paused at its last rename: a sweep runs whole meanwhile.
struct WriteUnderWay
{
    CPictureSweep *sweep = nullptr;
    QString templatesFile;
    QString picture;
    bool swept = false;
};
WriteUnderWay g_write;

int sweepDuringWrite(SaveFile::WriteStep step, const QString &path)
{
    if (step != SaveFile::WriteStep::Replace || path != g_write.picture || g_write.swept)
        return 0;
    g_write.swept = true;
    // The temporary is whole and marked finished: what a killed write would leave.
    g_write.sweep->start(g_write.templatesFile);
    g_write.sweep->wait();
    return 0;
}

} // namespace

class TestPictureSweep : public QObject, protected TestConfig::Folders
{
    Q_OBJECT

    QWidget m_window;

    static CViewTemplateStore &store() { return CHostContext::instance().templates(); }
    QString templatesFile() const { return userFile("custom_view.json"); }
    QStringList pictures() const
    {
        QStringList names = QDir(m_userDir.path()).entryList({"{*"}, QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    // Loads the templates, the sweep the load starts held once it knows what it will remove:
    // the load has returned without it.
    void loadWithTheSweepHeld()
    {
        g_hold.holdWhenListed = true;
        QVERIFY(store().loadViews());
        QVERIFY(g_hold.offTheGuiThread.load());
        g_hold.listed.acquire();
        g_hold.holdWhenListed = false;
    }

private slots:
    void initTestCase()
    {
        startFolders();
        useFolders();
        CPictureSweep::setStageHook(onStage);
    }

    void cleanupTestCase()
    {
        CPictureSweep::setStageHook(nullptr);
        store().clear();
        forgetFolders();
    }

    void init()
    {
        g_hold.offTheGuiThread = true;
        g_hold.holdWhenListed = false;
        g_hold.stopAtFirstRemoval = nullptr;
    }

    void cleanup()
    {
        // A held sweep goes on, and ends, before its folder is emptied.
        g_hold.holdWhenListed = false;
        g_hold.go.release(g_hold.listed.available() + 1);
        store().clear();
        g_hold.listed.acquire(g_hold.listed.available());
        g_hold.go.acquire(g_hold.go.available());
        QDir user(m_userDir.path());
        for (const QString &name : user.entryList(QDir::Files | QDir::Hidden | QDir::System))
            user.remove(name);
    }

    // The pictures no template names and every picture write's temporary go away from the GUI
    // thread, told in one line however many they are; the pictures the templates name stay.
    void aSweepRemovesAwayFromTheGuiThreadInOneLine()
    {
        writeFile(templatesFile(), QJsonDocument(QJsonArray{pictured("甲", picture(1))}).toJson());
        const int stale = 300;
        for (int i = 1; i <= stale + 1; ++i)
            writeFile(userFile(picture(i)), "png");
        for (const char *suffix : {".korvex-save-Ab12Cd", ".korvex-done-Zy98Xw"})
            writeFile(userFile(picture(1) + suffix), "pn");
        CPictureSweep sweep;
        WarningRecorder log(WarningRecorder::Infos::Recorded);
        QVERIFY(sweep.start(templatesFile()));
        sweep.wait();
        QVERIFY(!sweep.isRunning());
        QVERIFY(g_hold.offTheGuiThread.load());
        QCOMPARE(pictures(), QStringList{picture(1)});
        QCOMPARE(sweepLines(log),
                 QStringList{QStringLiteral("Pictures no template needs in %1: pictures no template names "
                                            "removed: %2, temporary files of unfinished pictures removed: 2")
                                 .arg(m_userDir.path())
                                 .arg(stale)});
        HOST_VERIFY_NO_WARNINGS();
    }

    // A quit under a sweep ends it before its next file: asked before the first removal,
    // nothing goes, and the line says so.
    void aQuitStopsTheSweepAtOnce()
    {
        const int stale = 20;
        for (int i = 1; i <= stale; ++i)
            writeFile(userFile(picture(i)), "png");
        CPictureSweep sweep;
        WarningRecorder log(WarningRecorder::Infos::Recorded);
        g_hold.stopAtFirstRemoval = &sweep;
        QVERIFY(sweep.start(templatesFile()));
        sweep.wait();
        QCOMPARE(pictures().size(), stale);
        QCOMPARE(sweepLines(log),
                 QStringList{QStringLiteral("Pictures no template needs in %1: stopped by a quit, left: %2")
                                 .arg(m_userDir.path())
                                 .arg(stale)});
        // The next sweep takes them.
        QVERIFY(sweep.start(templatesFile()));
        sweep.wait();
        QVERIFY(pictures().isEmpty());
    }

    // The store's sweep at a start keeps it from nothing: held once it knows what it will remove,
    // the start has gone on; let go, it removes what no template names.
    void aStartDoesNotWaitForTheSweep()
    {
        const int stale = 10;
        for (int i = 1; i <= stale; ++i)
            writeFile(userFile(picture(i)), "png");
        loadWithTheSweepHeld();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(pictures().size(), stale);
        g_hold.go.release();
        store().waitForPictureSweep();
        QVERIFY(pictures().isEmpty());
    }

    // What the program names or writes while a sweep runs, after the sweep read what names what
    // and listed the folder, stays: a page saved as a template over a picture no template named
    // (the name taken, the template saved, the picture written), then renamed; a template saved
    // naming it; the name taken for a save that comes after the sweep; a picture written alone.
    void aPictureNamedMeanwhileStays_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("a page saved as a template") << "name save write";
        QTest::newRow("a page saved, then renamed") << "name save write rename";
        QTest::newRow("a template saved naming it") << "save";
        QTest::newRow("named, saved after the sweep") << "name";
        QTest::newRow("a picture written") << "write";
    }

    void aPictureNamedMeanwhileStays()
    {
        QFETCH(QString, action);
        const QStringList steps = action.split(' ');
        writeFile(templatesFile(), QJsonDocument(QJsonArray{pictured("甲", picture(1))}).toJson());
        // picture(2) is named meanwhile; picture(3) no template ever names.
        for (int i = 1; i <= 3; ++i)
            writeFile(userFile(picture(i)), "the old picture");
        loadWithTheSweepHeld();
        if (QTest::currentTestFailed())
            return;

        const QString label = QStringLiteral("乙");
        QString name = picture(2);
        if (steps.contains("name"))
            QCOMPARE(name = store().pictureNameFor(label, picture(2), QString()), picture(2));
        if (steps.contains("save"))
            QVERIFY(store().saveCustomView(pictured(label, name)));
        if (steps.contains("write"))
            QVERIFY(store().writePicture(name, "the new picture"));
        if (steps.contains("rename"))
            QVERIFY(store().renameCustomView(&m_window, label, QStringLiteral("丙")));
        g_hold.go.release();
        store().waitForPictureSweep();
        if (!steps.contains("save"))
            QVERIFY(store().saveCustomView(pictured(label, name)));

        QCOMPARE(pictures(), (QStringList{picture(1), picture(2)}));
        QCOMPARE(readFile(userFile(picture(2))),
                 QByteArray(steps.contains("write") ? "the new picture" : "the old picture"));
        HOST_VERIFY_NO_WARNINGS();
    }

    // A picture written while a sweep lists and removes: its temporaries are no killed write's,
    // and the write ends as it would alone.
    void aWriteUnderWayKeepsItsTemporary()
    {
        CPictureSweep sweep;
        g_write = WriteUnderWay{&sweep, templatesFile(), userFile(picture(4)), false};
        writeFile(userFile(picture(5)) + ".korvex-done-Ab12Cd", "a killed write's");
        SaveFile::setWriteStepHook(sweepDuringWrite);
        const auto unhook = qScopeGuard([] { SaveFile::setWriteStepHook(nullptr); });
        SaveFile::WriteOptions options;
        options.links = SaveFile::Links::Refuse;
        QVERIFY(sweep.writeKept(picture(4), [&] { return SaveFile::writeFile(g_write.picture, "png", options); }));
        QVERIFY(g_write.swept);
        QCOMPARE(readFile(g_write.picture), QByteArray("png"));
        // The killed write's went.
        QCOMPARE(pictures(), QStringList{picture(4)});
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_MAIN(TestPictureSweep)
#include "tst_picturesweep.moc"
