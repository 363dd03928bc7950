// Login to main window, as the program runs it: the application's start-up, the login dialog
// with the sample account typed and its button pressed, the login chain against the trade
// library's and quote service's stand-ins (their replies as slow as they are by default),
// then the primary window made by the application's facade, which restores the user's files
// and shows itself maximised, the other windows and the floating dialogs after it, one per
// turn of the event loop, and the web views of the views shown, built one per turn once the
// loop is idle after the windows. Measured from the press of the button to the moment the
// event loop is idle after the last of those web views is built: what the user waits for
// before the windows are whole (the primary window's first paint and the first idle moment,
// before the web views, are printed beside). What the program reads before its login dialog
// is read again before each login, unmeasured. Baseline: the same with an ordinary
// arrangement (one window of 6 views, 3 pages of 6 panels, 2 floating dialogs). Against it: a
// heavy arrangement made by hand (4 windows of 10 views, 20 pages of 20 panels, 10 dialogs;
// printed, no goal: it is no bound's), files at every bound of the restore budget at once (the
// node bound and the lists' bounds included; goal: at most 3 times the ordinary start), and
// files far past every bound at once, which the start trims to every bound (goal: at most 4
// times). The files at the bounds show web views, which paint through OpenGL:
// scripts/bench.sh runs it under Xvfb.

#include "BenchSupport.h"
#include "RestoreFiles.h"

#include "app/HostGlobal.h"
#include "core/HostContext.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "login/LoginDlg.h"
#include "web/WebEngineUrlSchemeHandler.h"

#include <Quillon/Quillon.h>
#include <revod/revod.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace RestoreFiles;

constexpr int kMaxEventRounds = 1000000;

// The windows of the last run go, saving nothing; the stand-ins' replies still under way
// are delivered to nobody before the next login.
void tearDown()
{
    RestoreFiles::closeMainWindows();
    for (int i = 0; i < kMaxEventRounds && revodPendingReplies() > 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Quillon::CQuillonConnection::Instance().Disconnect();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One login with those files in the user folder: the nanoseconds from the press of the
// login button to the first paint of the main window, to the first idle moment after the
// start and to the idle loop after its web views are built.
StartTimes loginToWindow(const Bench::Sandbox &sandbox, const Files &files)
{
    RestoreFiles::write(sandbox, files);
    RestoreFiles::readBeforeLogin();
    CHostContext::instance().schemes().clear();
    auto login = std::make_unique<CLoginDlg>(&Quillon::CQuillonConnection::Instance());
    qint64 pressed = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, login.get(), [&] {
        login->findChild<QLineEdit *>(QStringLiteral("editUsername"))->setText(QStringLiteral("demo"));
        login->findChild<QLineEdit *>(QStringLiteral("editPassword"))->setText(QStringLiteral("demo123"));
        pressed = clock.nsecsElapsed();
        login->findChild<QPushButton *>(QStringLiteral("buttonLogin"))->click();
    });
    if (login->exec() != QDialog::Accepted) {
        std::fprintf(stderr, "the login failed\n");
        std::exit(1);
    }
    StartTimes times = RestoreFiles::openMainWindow(clock);
    times.primaryPainted -= pressed;
    times.idle -= pressed;
    times.webViewsBuilt -= pressed;
    login.reset();
    tearDown();
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    // Before the application, as main does: the web views of the files load the program's page.
    CWebEngineUrlSchemeHandler::registerSchemes();
    const Bench::WidgetProgram program(argc, argv);
    CWebEngineUrlSchemeHandler::setProgramDir(QStringLiteral(HOST_PROGRAM_DIR));
    const Bench::Sandbox &sandbox = program.sandbox();
    const int rounds = Bench::roundsFrom(argc, argv, 5);

    if (!RestoreFiles::startHost())
        return 1;
    Quillon::CQuillonConnection &connection = Quillon::CQuillonConnection::Instance();

    const Files normalFiles = normal();
    const Files heavyFiles = heavy();
    const Limits limits = budgetLimits();
    const Lists bounds = listsAtTheBounds();
    const Lists farPast = listsFarPast();
    struct Case
    {
        const char *label;
        Files files;
        double goal;
        Bench::Figures built = {};
        std::vector<double> paintedA = {};
        std::vector<double> paintedB = {};
        std::vector<double> idleA = {};
        std::vector<double> idleB = {};
    };
    Case cases[] = {
        {"heavy hand-made (4 windows x 10 views, 20 pages x 20 panels, 10 dialogs; no goal: it is no bound's)",
         heavyFiles, 0},
        {"files at every bound at once", atEveryBound(sandbox, limits, bounds), 3.0},
        {"files far past every bound at once", pastEveryBound(sandbox, limits, farPast), 4.0}};
    // The user folders of the ordinary start and of the bounds' cases, one subfolder each, for
    // realstart.py to start the real program with; nothing is timed.
    if (argc > 2 && qstrcmp(argv[1], "--write-files") == 0) {
        const QDir target(QString::fromLocal8Bit(argv[2]));
        const std::pair<const char *, const Files *> folders[] = {
            {"normal", &normalFiles}, {"bound", &cases[1].files}, {"past", &cases[2].files}};
        for (const auto &[name, files] : folders) {
            // Only what the case writes: not what the restores that measured the bounds left.
            QDir user(sandbox.path("user"));
            user.removeRecursively();
            user.mkpath(QStringLiteral("."));
            RestoreFiles::write(sandbox, *files);
            if (!target.mkpath(QLatin1String(name))
                || !Bench::Sandbox::copyFolder(sandbox.path("user"), target.absoluteFilePath(QLatin1String(name)))) {
                std::fprintf(stderr, "cannot write the files of %s into %s\n", name, argv[2]);
                return 1;
            }
        }
        connection.Disconnect();
        connection.UnInitialize();
        return 0;
    }
    // The first login and window, fonts and style sheets.
    loginToWindow(sandbox, normalFiles);
    loginToWindow(sandbox, heavyFiles);
    for (Case &c : cases) {
        const Files files = c.files;
        c.built = Bench::alternate(
            0, rounds,
            [&] {
                const StartTimes times = loginToWindow(sandbox, files);
                c.paintedA.push_back(double(times.primaryPainted));
                c.idleA.push_back(double(times.idle));
                return times.webViewsBuilt;
            },
            [&] {
                const StartTimes times = loginToWindow(sandbox, normalFiles);
                c.paintedB.push_back(double(times.primaryPainted));
                c.idleB.push_back(double(times.idle));
                return times.webViewsBuilt;
            });
    }

    connection.Disconnect();
    connection.UnInitialize();

    Bench::Sandbox::printBuild();
    std::printf("platform %s; login button pressed to the event loop idle after the start's web views are built "
                "(the primary window's first paint and the first idle moment, before the web views, beside it), "
                "against an ordinary arrangement (1 window of 6 views, 3 pages of 6 panels, 2 dialogs), %d rounds "
                "each; limits: %d windows, %d views, %d pages, %d panels per page, %d panels, %d dialogs, %d nodes; "
                "lists at their bounds: %d web nodes, %d templates, %d time notices, %d shortcuts, %d price notices, "
                "%d watched stocks, %d blocks, %d common menu names:\n",
                qPrintable(QGuiApplication::platformName()), rounds, limits.frames, limits.views, limits.pages,
                limits.pagePanels, limits.panels, limits.dialogs, limits.nodes, bounds.webNodes, bounds.templates,
                bounds.timeNotices, bounds.shortcuts, bounds.priceNotices, bounds.watchList, bounds.blocks,
                bounds.commonMenu);
    for (const Case &c : cases) {
        std::printf("  %s: web views built and idle after %.3f s (first paint %.3f s, first idle %.3f s), "
                    "ordinary after %.3f s (first paint %.3f s, first idle %.3f s)\n  ",
                    c.label, Bench::Figures::medianOf(c.built.nsA) / 1e9, Bench::Figures::medianOf(c.paintedA) / 1e9,
                    Bench::Figures::medianOf(c.idleA) / 1e9, Bench::Figures::medianOf(c.built.nsB) / 1e9,
                    Bench::Figures::medianOf(c.paintedB) / 1e9, Bench::Figures::medianOf(c.idleB) / 1e9);
        c.built.print("to the web views built / ordinary", c.goal);
        Bench::Figures idle;
        for (size_t i = 0; i < c.idleA.size() && i < c.idleB.size(); ++i)
            idle.ratios.push_back(c.idleB[i] > 0 ? c.idleA[i] / c.idleB[i] : 0.0);
        std::printf("  ");
        idle.print("to the first idle moment / ordinary (before the web views; no goal)");
    }
    return 0;
}
