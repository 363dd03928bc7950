// Login to main window, as the program runs it: the application's start-up, the login dialog
// with the sample account typed and its button pressed, the login chain against the trade
// library's and quote service's stand-ins (their replies as slow as they are by default),
// then the primary window made by the application's facade, which restores the user's files
// and shows itself maximised. Measured from the press of the button to the window's first
// paint. Baseline: the same with an ordinary arrangement (one window of 6 views, 3 pages of
// 6 panels, 2 floating dialogs). Against it: a heavy arrangement made by hand (4 windows of
// 10 views, 20 pages of 20 panels, 10 dialogs), files at every bound of the restore budget at
// once, and files far past every bound at once, which the start trims to every bound (goal
// for both: at most about 3 times the ordinary start).

#include "BenchSupport.h"
#include "RestoreFiles.h"

#include "app/HostGlobal.h"
#include "core/HostContext.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "login/LoginDlg.h"

#include <Quillon/Quillon.h>
#include <revod/revod.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <memory>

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
// login button to the first paint of the main window.
qint64 loginToWindow(const Bench::Sandbox &sandbox, const Files &files)
{
    RestoreFiles::write(sandbox, files);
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
    RestoreFiles::openMainWindow();
    const qint64 shown = clock.nsecsElapsed();
    login.reset();
    tearDown();
    return shown - pressed;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::WidgetProgram program(argc, argv);
    const Bench::Sandbox &sandbox = program.sandbox();
    const int rounds = Bench::roundsFrom(argc, argv, 5);

    Quillon::CQuillonConnection &connection = Quillon::CQuillonConnection::Instance();
    if (!connection.Initialize(nullptr)) {
        std::fprintf(stderr, "the quote service's stand-in did not start\n");
        return 1;
    }
    // As main starts the application; the trade library is the stand-in linked in.
    CHostGlobal::instance().startup();
    // No box may wait for an answer here.
    CHostContext::instance().setPrompts(nullptr);

    const Files normalFiles = normal();
    const Files heavyFiles = heavy();
    const Limits limits{CRestoreBudget::MaxFrames,     CRestoreBudget::MaxViews,  CRestoreBudget::MaxPages,
                        CRestoreBudget::MaxPagePanels, CRestoreBudget::MaxPanels, CRestoreBudget::MaxDialogs};
    struct Case
    {
        const char *label;
        Files files;
        Bench::Figures figures;
    };
    Case cases[] = {{"heavy hand-made (4 windows x 10 views, 20 pages x 20 panels, 10 dialogs)", heavyFiles, {}},
                    {"files at every bound at once", atEveryBound(limits), {}},
                    {"files far past every bound at once", pastEveryBound(limits), {}}};
    // The first login and window, fonts and style sheets.
    loginToWindow(sandbox, normalFiles);
    loginToWindow(sandbox, heavyFiles);
    for (Case &c : cases) {
        const Files files = c.files;
        c.figures = Bench::alternate(
            0, rounds, [&] { return loginToWindow(sandbox, files); },
            [&] { return loginToWindow(sandbox, normalFiles); });
    }

    connection.Disconnect();
    connection.UnInitialize();

    Bench::Sandbox::printBuild();
    std::printf("login button pressed to main window painted, against an ordinary arrangement (1 window of 6 "
                "views, 3 pages of 6 panels, 2 dialogs), %d rounds each; limits: %d windows, %d views, %d pages, "
                "%d panels per page, %d panels, %d dialogs:\n",
                rounds, limits.frames, limits.views, limits.pages, limits.pagePanels, limits.panels, limits.dialogs);
    for (const Case &c : cases) {
        std::printf("  %s: %.3f s, ordinary %.3f s\n  ", c.label, c.figures.totalA() / rounds / 1e9,
                    c.figures.totalB() / rounds / 1e9);
        c.figures.print("/ ordinary", c.files.frames == heavyFiles.frames ? 0 : 3.0);
    }
    return 0;
}
