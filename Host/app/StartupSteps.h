#pragma once
// The small decisions of start-up that do not need the running application:
// the web engine's plug-in argument, the updater to ask and the update check itself.

#include <QDir>
#include <QString>
#include <QStringList>

// The user folder that KORVEX_USER_CONFIG_DIR names, made absolute against the folder the
// program was started from: the start changes into the program folder before the framework
// first looks there, and every file of the user belongs in one folder. Called once, before
// anything changes directory. An absolute or empty setting stays as it is.
void makeUserFolderAbsolute();

// "--ppapi-flash-path=" and the plug-in beside the executable named by argv0
// (backslashes read as slashes); empty when argv0 holds no slash at all.
QString webEnginePluginArgument(const QString &argv0);

// The web engine's process model: the web views of one site share one render process. A start
// shows up to CRestoreBudget::MaxWebViews of them, and a render process for each costs the
// machine more than the views themselves do (bench/realstart.py); pages of different sites
// still render apart.
QString webEngineProcessArgument();

// The user's locale digits are left alone here; the plain digits are what every
// supported platform shows, so this only reports success.
bool fixNativeDigits();

// Name of the updater program in the program folder.
QString defaultUpdaterName();

struct UpdaterChoice
{
    QString path;      // absolute
    bool check = true; // ask the updater at all
};

// arguments: the process's own arguments after the executable. A first argument
// naming an existing file replaces the updater; only then does a second argument
// "no_check" (any case) switch the check off.
UpdaterChoice chooseUpdater(const QDir &programDir, const QStringList &arguments);

// Runs the updater with "console" and reads its JSON answer. True only when it
// answers "success" and "update" both true. Each wait on the updater is bounded
// by waitMs; a time-out counts as no answer.
bool CheckUpdate(QString updaterPath, int waitMs = 30000);
