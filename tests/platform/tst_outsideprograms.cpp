// The outside programs shipped in the program folder: the updater's console answer and
// restart, and the log uploader, driven the way the program drives them.

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A copy of a shipped script in `folder`, so what it writes beside itself stays in the test's folder.
QString copyScript(const QString &name, const QString &folder)
{
    const QString source = TestSupport::programDir() + "/" + name;
    const QString target = folder + "/" + name;
    if (!QFile::copy(source, target))
        return QString();
    QFile::setPermissions(target, QFile::permissions(source));
    return target;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestOutsidePrograms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programFolderShipsExecutableScripts_data();
    void programFolderShipsExecutableScripts();
    void updaterConsoleAnswer_data();
    void updaterConsoleAnswer();
    void updaterRejectsUnknownArgument();
    void updaterRestartWaitsForTheOldCopy();
    void uploaderCopiesArchive_data();
    void uploaderCopiesArchive();
    void uploaderFailures_data();
    void uploaderFailures();
};

void TestOutsidePrograms::initTestCase()
{
    TestSupport::WarningGuard::install();
}

void TestOutsidePrograms::programFolderShipsExecutableScripts_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("updater") << "update";
    QTest::newRow("uploader") << "Uploader";
}

void TestOutsidePrograms::programFolderShipsExecutableScripts()
{
    QFETCH(QString, name);
    // Laying out the program folder must keep the execute bit of the sample folder.
    const QFileInfo info(TestSupport::programDir() + "/" + name);
    QVERIFY2(info.exists(), qPrintable(info.filePath()));
    QVERIFY2(info.isExecutable(), qPrintable(info.filePath()));
}

void TestOutsidePrograms::updaterConsoleAnswer_data()
{
    QTest::addColumn<QString>("envAnswer");
    QTest::addColumn<QByteArray>("fileAnswer");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("errormsg");

    QTest::newRow("default: checked, no update") << QString() << QByteArray() << true << false << QString();
    QTest::newRow("environment orders an update")
        << R"({"success":true,"update":true,"errormsg":""})" << QByteArray() << true << true << QString();
    QTest::newRow("file beside it: check failed")
        << QString() << QByteArray(R"({"success":false,"update":true,"errormsg":"服务器不可用"})") << false << true
        << QString::fromUtf8("服务器不可用");
    QTest::newRow("environment wins over the file")
        << R"({"success":true,"update":false,"errormsg":"env"})"
        << QByteArray(R"({"success":false,"update":true,"errormsg":"file"})") << true << false << QString("env");
}

void TestOutsidePrograms::updaterConsoleAnswer()
{
    QFETCH(QString, envAnswer);
    QFETCH(QByteArray, fileAnswer);
    QFETCH(bool, success);
    QFETCH(bool, update);
    QFETCH(QString, errormsg);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString updater = copyScript("update", dir.path());
    QVERIFY(!updater.isEmpty());
    if (!fileAnswer.isEmpty())
        QVERIFY(writeFile(dir.path() + "/update.json", fileAnswer));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("KORVEX_UPDATE_ANSWER");
    if (!envAnswer.isEmpty())
        env.insert("KORVEX_UPDATE_ANSWER", envAnswer);

    // Read as the program reads it: whatever is there when the output first becomes readable.
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(updater, {"console"}, QIODevice::ReadWrite);
    QVERIFY(process.waitForReadyRead(10000));
    const QByteArray output = process.readAllStandardOutput();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(output, &error);
    QVERIFY2(doc.isObject(), output.constData());
    const QJsonObject answer = doc.object();
    QCOMPARE(answer.value("success").toBool(!success), success);
    QCOMPARE(answer.value("update").toBool(!update), update);
    QCOMPARE(answer.value("errormsg").toString(), errormsg);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
}

void TestOutsidePrograms::updaterRejectsUnknownArgument()
{
    QProcess process;
    process.start(TestSupport::programDir() + "/update", {"--bogus"});
    QVERIFY(process.waitForFinished(10000));
    QVERIFY(process.exitCode() != 0);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QVERIFY(!process.readAllStandardError().isEmpty());
}

void TestOutsidePrograms::updaterRestartWaitsForTheOldCopy()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString folder = QFileInfo(temp.path()).canonicalFilePath();
    const QString updater = copyScript("update", folder);
    QVERIFY(!updater.isEmpty());

    // A stand-in program: "hold" plays the old copy still ending until the test releases it,
    // no argument is the restart, which notes its folder and whether the old copy had been
    // released when it started: a restart that did not wait says "held", at any load.
    const QString program = folder + "/Korvex";
    const QString marker = folder + "/started";
    const QString release = folder + "/release";
    QVERIFY(writeFile(program, "#!/bin/sh\n"
                               "if [ \"$1\" = hold ]; then\n"
                               "  while [ ! -e \"$(dirname \"$0\")/release\" ]; do sleep 0.1; done; exit 0\n"
                               "fi\n"
                               "if [ -e \"$(dirname \"$0\")/release\" ]; then old=released; else old=held; fi\n"
                               "printf '%s\\n%s\\n' \"$(pwd)\" \"$old\" > \"$(dirname \"$0\")/started\"\n"));
    QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner | QFile::ExeUser));

    // Nothing of this folder runs: the program starts again, in its own folder.
    {
        QProcess restart;
        restart.start(updater, QStringList());
        QVERIFY(restart.waitForFinished(10000));
        QCOMPARE(restart.exitCode(), 0);
        QTRY_VERIFY(QFile::exists(marker));
        QCOMPARE(readFile(marker), folder.toUtf8() + "\nheld\n");
        QVERIFY(QFile::remove(marker));
    }

    // The old copy is still ending: the updater waits for it before starting the program.
    QProcess old;
    old.start(program, {"hold"});
    QVERIFY(old.waitForStarted(10000));
    QProcess restart;
    restart.start(updater, QStringList());
    QVERIFY(restart.waitForStarted(10000));
    // The updater says so once it has found the old copy running; the line stays in the pipe
    // however late the test reads it. An updater that does not wait ends without it.
    const QByteArray waiting = "update: waiting for " + program.toUtf8() + " to end\n";
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += restart.readAllStandardError()).contains(waiting)
                                 || restart.state() == QProcess::NotRunning,
                             60000);
    QVERIFY2(said.contains(waiting), said.constData());
    // The old copy keeps running a while longer: an updater that stopped waiting early starts
    // the program meanwhile, and the program notes that the old copy was still held. (A busy
    // machine may hide such an updater; it never fails one that waits.)
    QTest::qWait(1000);
    // While the old copy runs, nothing starts.
    QCOMPARE(restart.state(), QProcess::Running);
    QVERIFY(!QFile::exists(marker));
    QVERIFY(writeFile(release, ""));
    QVERIFY(old.waitForFinished(10000));
    QVERIFY(restart.waitForFinished(10000));
    QCOMPARE(restart.exitCode(), 0);
    QTRY_VERIFY(QFile::exists(marker));
    QTRY_COMPARE(readFile(marker), folder.toUtf8() + "\nreleased\n");
}

void TestOutsidePrograms::uploaderCopiesArchive_data()
{
    QTest::addColumn<bool>("quoted");
    QTest::newRow("quoted as the dialog passes it") << true;
    QTest::newRow("unquoted") << false;
}

void TestOutsidePrograms::uploaderCopiesArchive()
{
    QFETCH(bool, quoted);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    QVERIFY(QDir(temp.path()).mkpath("program"));
    QVERIFY(QDir(temp.path()).mkpath("Log dir"));
    const QString uploader = copyScript("Uploader", temp.path() + "/program");
    QVERIFY(!uploader.isEmpty());
    const QString archive = temp.path() + "/Log dir/2026-12-14 日志.log.gz";
    const QByteArray content("\x1f\x8b"
                             " archive bytes \"quoted\"\n");
    QVERIFY(writeFile(archive, content));

    const QString path = QFileInfo(archive).absoluteFilePath();
    QProcess process;
    process.start(uploader, {"-file=" + (quoted ? "\"" + path + "\"" : path)}, QIODevice::ReadWrite);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    QVERIFY(process.readAllStandardError().isEmpty());
    QCOMPARE(readFile(temp.path() + "/program/uploads/2026-12-14 日志.log.gz"), content);
    QVERIFY(QFile::exists(archive));
}

void TestOutsidePrograms::uploaderFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("inMessage");

    QTest::newRow("missing file") << QStringList{"-file=\"/nonexistent/korvex/a.log.gz\""}
                                  << "/nonexistent/korvex/a.log.gz";
    QTest::newRow("a folder, not a file") << QStringList{"-file=\"/tmp\""} << "/tmp";
    QTest::newRow("no -file= argument") << QStringList{"/tmp/a.log.gz"} << "-file=";
    QTest::newRow("empty path") << QStringList{"-file=\"\""} << "-file=";
}

void TestOutsidePrograms::uploaderFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, inMessage);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString uploader = copyScript("Uploader", temp.path());
    QVERIFY(!uploader.isEmpty());
    QProcess process;
    process.start(uploader, arguments);
    QVERIFY(process.waitForFinished(10000));
    QVERIFY(process.exitCode() != 0);
    // The dialog shows standard error as the reason.
    const QString message = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(message.contains(inMessage), qPrintable(message));
    QVERIFY(!QFileInfo::exists(temp.path() + "/uploads") || QDir(temp.path() + "/uploads").isEmpty());
}

HOST_TEST_GUILESS_MAIN(TestOutsidePrograms)

#include "tst_outsideprograms.moc"
