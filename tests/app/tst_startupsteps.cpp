/*
 * Checks the start's helper functions one by one, most of them from tables of inputs and expected
 * results. Updaters are stood in for by small shell scripts that script() writes into one
 * temporary folder, which lives for the whole run, so files made for one row are still there for
 * the next. The environment test changes the process's own variable and puts it back before
 * comparing.
 */
#include "support/TestSupport.h"

#include "app/StartupSteps.h"

#include <QFile>
#include <QTemporaryDir>

class TestStartupSteps : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes an executable shell script into the shared folder, replacing one of the same name,
    // and returns its absolute path. An empty string means the file could not be opened for
    // writing.
    QString script(const QString &name, const QByteArray &body)
    {
        const QString path = QDir(m_dir.path()).absoluteFilePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write("#!/bin/sh\n" + body + "\n");
        // Closing flushes the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        file.close();
        // This replaces the whole mode, so all three bits are named: sh must read the script, and
        // updaterChoice() writes the same file again for each row.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    // A relative user folder is taken from where the program starts, once: the start changes
    // directory later. An absolute one or none stays as it is.
    void userFolderBecomesAbsolute_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("folder");
        const QString here = QDir::currentPath();
        QTest::newRow("relative") << QByteArray("rel/user") << here + "/rel/user";
        // Only the text is resolved, "a" need not exist: "./a/../user/" loses its dots and its
        // trailing slash and becomes "<here>/user".
        QTest::newRow("dot and dot-dot") << QByteArray("./a/../user/") << here + "/user";
        // The dot-dot stays, so an absolute setting is not even normalised.
        QTest::newRow("absolute") << QByteArray("/srv/korvex/../user") << "/srv/korvex/../user";
        QTest::newRow("unset") << QByteArray() << QString();
    }

    void userFolderBecomesAbsolute()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QString, folder);
        // qgetenv() gives an empty value both for an unset variable and for an empty one, so
        // whether it was set is kept separately.
        const bool setBefore = qEnvironmentVariableIsSet("KORVEX_USER_CONFIG_DIR");
        const QByteArray before = qgetenv("KORVEX_USER_CONFIG_DIR");
        if (setting.isEmpty())
            qunsetenv("KORVEX_USER_CONFIG_DIR");
        else
            qputenv("KORVEX_USER_CONFIG_DIR", setting);
        makeUserFolderAbsolute();
        const QString made = qEnvironmentVariable("KORVEX_USER_CONFIG_DIR");
        const bool wasSet = qEnvironmentVariableIsSet("KORVEX_USER_CONFIG_DIR");
        // Restored before the comparisons, because a failing QCOMPARE leaves the function at once
        // and later tests would see the changed variable.
        if (setBefore)
            qputenv("KORVEX_USER_CONFIG_DIR", before);
        else
            qunsetenv("KORVEX_USER_CONFIG_DIR");
        QCOMPARE(made, folder);
        // Tells a variable left unset from one set to an empty value, which the text comparison
        // cannot do.
        QCOMPARE(wasSet, !setting.isEmpty());
    }

    void pluginArgument_data()
    {
        QTest::addColumn<QString>("argv0");
        QTest::addColumn<QString>("argument");
        QTest::newRow("no slash") << "Korvex"
                                  << "";
        QTest::newRow("unix path") << "/opt/korvex/Korvex"
                                   << "--ppapi-flash-path=/opt/korvex/pepflashplayer32_24_0_0_221.dll";
        QTest::newRow("backslashes") << "C:\\Korvex\\bin\\Korvex.exe"
                                     << "--ppapi-flash-path=C:/Korvex/bin/pepflashplayer32_24_0_0_221.dll";
        // The folder is taken as written, up to the last slash, and is not made absolute.
        QTest::newRow("relative") << "./Korvex"
                                  << "--ppapi-flash-path=./pepflashplayer32_24_0_0_221.dll";
    }

    void pluginArgument()
    {
        QFETCH(QString, argv0);
        QFETCH(QString, argument);
        QCOMPARE(webEnginePluginArgument(argv0), argument);
    }

    void updaterChoice_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("updater");
        QTest::addColumn<bool>("check");
        QTest::newRow("none") << QStringList() << defaultUpdaterName() << true;
        QTest::newRow("existing updater") << QStringList{"other_updater"} << "other_updater" << true;
        QTest::newRow("existing, no_check") << QStringList{"other_updater", "no_check"} << "other_updater" << false;
        QTest::newRow("existing, NO_Check") << QStringList{"other_updater", "NO_Check"} << "other_updater" << false;
        QTest::newRow("existing, other text") << QStringList{"other_updater", "check"} << "other_updater" << true;
        QTest::newRow("missing file ignores both")
            << QStringList{"missing", "no_check"} << defaultUpdaterName() << true;
        // An empty name resolved against the program folder gives the folder itself, which exists,
        // so existence alone must not make it an updater.
        QTest::newRow("empty first argument") << QStringList{"", "no_check"} << defaultUpdaterName() << true;
    }

    void updaterChoice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, updater);
        QFETCH(bool, check);
        // The rows naming "other_updater" need the file to exist, while "missing" is never
        // created.
        QVERIFY(!script(QStringLiteral("other_updater"), "exit 0").isEmpty());
        const QDir programDir(m_dir.path());
        const UpdaterChoice choice = chooseUpdater(programDir, arguments);
        QCOMPARE(choice.path, programDir.absoluteFilePath(updater));
        QCOMPARE(choice.check, check);
    }

    void updaterGivenByAbsolutePath()
    {
        const QString path = script(QStringLiteral("abs_updater"), "exit 0");
        // A second, empty folder, so the script can only be found through its own absolute path.
        QTemporaryDir programDir;
        const UpdaterChoice choice = chooseUpdater(QDir(programDir.path()), {path, QStringLiteral("no_check")});
        QCOMPARE(choice.path, path);
        QVERIFY(!choice.check);
    }

    void updateAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("forced");
        // The check returns while the updater still runs: it never waits for the updater's end.
        QTest::addColumn<bool>("returnsFirst");
        QTest::newRow("forced update") << QByteArray(R"(echo '{"success":true,"update":true,"errormsg":""}')") << true
                                       << false;
        // An answer with "success" does not wait for the updater to end.
        QTest::newRow("no update, updater goes on")
            << QByteArray(R"(echo '{"success":true,"update":false}'; sleep 20)") << false << true;
        // The updater ends by itself after a second; "update" alone must not force anything when
        // "success" is false.
        QTest::newRow("update without success")
            << QByteArray(R"(echo '{"success":false,"update":true,"errormsg":"busy"}'; sleep 1)") << false << false;
        QTest::newRow("no success member") << QByteArray(R"(echo '{"update":true}')") << false << false;
        QTest::newRow("not an object") << QByteArray(R"(echo '[true]')") << false << false;
        QTest::newRow("not json") << QByteArray("echo hello") << false << false;
        QTest::newRow("silent") << QByteArray("exit 0") << false << false;
        // Given up on and ended.
        QTest::newRow("hung") << QByteArray("sleep 60") << false << true;
    }

    void updateAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, forced);
        QFETCH(bool, returnsFirst);
        // Each row gets its own script and mark, so an updater still running from an earlier row
        // cannot disturb this one. For example, "no update, updater goes on" becomes
        // "updater_no_update__updater_goes_on".
        const QString name =
            QStringLiteral("updater_%1").arg(QTest::currentDataTag()).replace(' ', '_').replace(',', '_');
        const QString ended = QDir(m_dir.path()).absoluteFilePath(name + QStringLiteral(".ended"));
        // The updater leaves a mark when it gets to its end.
        const QString updater = script(name, body + "\ntouch '" + QFile::encodeName(ended) + "'");
        QVERIFY(!updater.isEmpty());
        QCOMPARE(CheckUpdate(updater, 1500), forced);
        // When returnsFirst is false, nothing is asked of the mark: the "silent" script, for one,
        // exits before it reaches its touch.
        if (returnsFirst)
            QVERIFY(!QFile::exists(ended));
    }

    void missingUpdaterLetsTheProgramGoOn()
    {
        // An updater that cannot be started counts as no forced update.
        QVERIFY(!CheckUpdate(QDir(m_dir.path()).absoluteFilePath(QStringLiteral("no_such_updater"))));
    }

    void fixNativeDigitsChangesNothing() { QVERIFY(fixNativeDigits()); }
};

HOST_TEST_GUILESS_MAIN(TestStartupSteps)
#include "tst_startupsteps.moc"
