/*
 * Settles what a start needs before its event loop runs: an absolute user folder in the
 * environment, switches for the web engine, and the question to an external updater. chooseUpdater
 * turns the program folder and the arguments into a path and a flag, and the caller runs
 * CheckUpdate only when the flag allows it. CheckUpdate blocks in QProcess's wait functions, so it
 * needs no event loop; a process that outlives its good answer is kept in a static set until its
 * finished handler takes it out.
 */
#include "app/StartupSteps.h"

#include "core/LogCategories.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

void makeUserFolderAbsolute()
{
    static const char kUserFolder[] = "KORVEX_USER_CONFIG_DIR";
    const QString folder = qEnvironmentVariable(kUserFolder);
    if (folder.isEmpty() || QDir::isAbsolutePath(folder))
        return;
    // Written back to the environment, so that later readers in this process and its child
    // processes get the absolute path. Started in /home/u, "../cfg" becomes "/home/cfg".
    qputenv(kUserFolder, QFile::encodeName(QDir::cleanPath(QDir::current().absoluteFilePath(folder))));
}

QString webEnginePluginArgument(const QString &argv0)
{
    QString path = QStringLiteral("--ppapi-flash-path=") + argv0;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The prefix holds no slash, so the last one found belongs to argv0: from C:\app\host.exe the
    // path is cut to "--ppapi-flash-path=C:/app".
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    path.truncate(slash);
    return path + QStringLiteral("/pepflashplayer32_24_0_0_221.dll");
}

QString webEngineProcessArgument()
{
    return QStringLiteral("--process-per-site");
}

bool fixNativeDigits()
{
    return true;
}

QString defaultUpdaterName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("update.exe");
#else
    return QStringLiteral("update");
#endif
}

UpdaterChoice chooseUpdater(const QDir &programDir, const QStringList &arguments)
{
    UpdaterChoice choice;
    choice.path = programDir.absoluteFilePath(defaultUpdaterName());
    if (!arguments.isEmpty() && !arguments.first().isEmpty() && programDir.exists(arguments.first())) {
        choice.path = programDir.absoluteFilePath(arguments.first());
        if (arguments.size() > 1 && arguments.at(1).compare(QLatin1String("no_check"), Qt::CaseInsensitive) == 0)
            choice.check = false;
    }
    return choice;
}

namespace {

// Updaters that answered and go on working. Deleting the process object would end its
// updater, so the object stays here until the updater ends; the set is never freed, so
// what still works at exit stays reachable rather than leaked.
QSet<QProcess *> &workingUpdaters()
{
    static auto *const working = new QSet<QProcess *>;
    return *working;
}

} // namespace

bool CheckUpdate(QString updaterPath, int waitMs)
{
    auto *process = new QProcess;
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process, [process] {
        workingUpdaters().remove(process);
        process->deleteLater();
    });
    process->start(updaterPath, {QStringLiteral("console")}, QIODevice::ReadWrite);

    if (process->waitForReadyRead(waitMs)) {
        const QJsonDocument answer = QJsonDocument::fromJson(process->readAllStandardOutput());
        if (answer.isObject()) {
            const QJsonObject object = answer.object();
            const bool success = object.value(QStringLiteral("success")).toBool(false);
            const bool update = object.value(QStringLiteral("update")).toBool(false);
            const QString error = object.value(QStringLiteral("errormsg")).toString();
            qCDebug(lcHostApp).nospace().noquote()
                << "CheckUpdate:success=" << success << ",need_update=" << update << ",error=" << error;
            // The updater may go on working; its object goes when it ends.
            if (success) {
                // A process that has already ended has run its finished handler, so inserting it
                // now would leave a pointer in the set that nothing removes.
                if (process->state() != QProcess::NotRunning)
                    workingUpdaters().insert(process);
                return update;
            }
        }
    }

    // Reached without output, with output that is no JSON object, or with "success" false.
    // waitForFinished also gives false for a process that is not running, hence the look at the
    // state.
    if (!process->waitForFinished(waitMs) && process->state() != QProcess::NotRunning) {
        // A hung updater counts as no answer.
        process->kill();
        process->waitForFinished(1000);
    }
    // Deleting a process that still runs can emit finished, so the handler is cut off before the
    // object goes.
    QObject::disconnect(process, nullptr, process, nullptr);
    delete process;
    return false;
}
