// Start to the login dialog, as the program runs it: the skin loaded (its style sheet on the
// application), the quote service's stand-in initialised, the application's start-up (the
// user's files read before the login: the common menu, the templates, layout.xml, the time
// notices, the shortcuts indexed), then the login dialog made with the saved accounts, shown,
// painted, and the event loop idle after it. Only the application object and the program's
// log are made once. Each round starts afresh: what the last start read is dropped (the
// framework's lists included) and all of that runs again.
//
// Baseline: an ordinary trader's lists (a handful of templates, shortcuts, notices, blocks and
// common-menu names, fifty watched stocks). Against it: every list at its bound, the
// settings lists' files just inside the size they are read at; the settings lists (the
// framework's and the common menu) far past their bound with files as large as they are
// still read, parsed whole, the templates and layout.xml's web views at their bound; every
// list far past, those two as well (custom_view.json of 10,000 templates and layout.xml of
// 999 web views, documents the start-up reads whole before the login); and every list far
// past with the settings lists' files of the sizes that showed what an unbounded list costs
// (not read at all). The goal of every case: the login dialog painted at most 1.5 times after
// the ordinary start. Then, outside the time, the lists no login needs are read as the program
// reads them once its start is idle, one per turn: the longest turn is what input waits for at
// most. Then the same start with the templates at their bound over 10,000 pictures no template
// names (earlier versions wrote one at every attempt to save a template), which the start
// removes, against none (goal: the dialog painted at most 1.5 times after); printed beside, how
// many were left at the end of the round, where the start is torn down and its removal
// stopped. The machine's load is printed before and after, as the machine may be shared. Runs
// offscreen, or on the display QT_QPA_PLATFORM names.

#include "BenchSupport.h"
#include "RestoreFiles.h"

#include "app/HostGlobal.h"
#include "core/HostContext.h"
#include "core/ViewTemplateStore.h"
#include "login/LoginDlg.h"

#include <Quillon/Quillon.h>
#include <Skin.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace RestoreFiles;

// The load averages of the last 1, 5 and 15 minutes.
QByteArray machineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unknown");
    return file.readAll().split(' ').mid(0, 3).join(' ');
}

// An ordinary trader's lists.
Lists ordinaryLists()
{
    Lists lists;
    lists.templates = 5;
    lists.timeNotices = 4;
    lists.shortcuts = 24;
    lists.priceNotices = 10;
    lists.watchList = 50;
    lists.blocks = 5;
    lists.commonMenu = 10;
    return lists;
}

// Saved accounts as a login leaves them: the user's and a second one.
QByteArray accounts()
{
    const auto account = [](const char *user, bool simulated) {
        return QJsonObject{{"user", user}, {"savePassword", false}, {"autoLogin", false}, {"simulated", simulated}};
    };
    return QJsonDocument(QJsonObject{{"current", "demo"},
                                     {"currentSub", "sim"},
                                     {"users", QJsonArray{account("demo", false), account("sim", true)}}})
        .toJson();
}

// Sees the dialog's paints.
class DialogPaints : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            painted = true;
        return false;
    }
};

struct Times
{
    qint64 painted = 0;
    qint64 idle = 0;
};

// One start with those files in the user folder: the nanoseconds from the start-up to the
// login dialog's first paint and to the idle loop after it.
Times startToLogin(const Bench::Sandbox &sandbox, const Files &files)
{
    RestoreFiles::write(sandbox, files);
    RestoreFiles::writeAll(sandbox.userFile(QStringLiteral("users.json")), accounts());
    Quillon::CSystemConfig::reload();
    CHostGlobal &global = CHostGlobal::instance();

    Quillon::CQuillonConnection &connection = Quillon::CQuillonConnection::Instance();
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    connection.UnInitialize();
    skin.Cleanup();

    Times times;
    QElapsedTimer clock;
    clock.start();
    Bench::loadProgramSkin();
    if (!connection.Initialize(nullptr)) {
        std::fprintf(stderr, "the quote service's stand-in did not start\n");
        std::exit(1);
    }
    global.startup();
    auto login = std::make_unique<CLoginDlg>(&connection);
    DialogPaints paints;
    login->installEventFilter(&paints);
    for (QWidget *child : login->findChildren<QWidget *>())
        child->installEventFilter(&paints);
    QEventLoop loop;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const QMetaObject::Connection watch =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (!paints.painted)
                return;
            if (!times.painted)
                times.painted = clock.nsecsElapsed();
            if (!dispatcher->hasPendingEvents()) {
                times.idle = clock.nsecsElapsed();
                loop.quit();
            }
        });
    QTimer::singleShot(60000, &loop, [&] { loop.exit(1); });
    login->show();
    const int result = loop.exec();
    QObject::disconnect(watch);
    if (result != 0) {
        std::fprintf(stderr, "the login dialog never painted\n");
        std::exit(1);
    }
    login.reset();
    global.shutdown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return times;
}

// The lists no login needs, read one per turn as the program reads them once its start is
// idle: the longest turn in nanoseconds.
qint64 longestDeferredRead(const Bench::Sandbox &sandbox, const Files &files)
{
    RestoreFiles::write(sandbox, files);
    Quillon::CSystemConfig::reload();
    qint64 longest = 0;
    bool more = true;
    while (more)
        longest = std::max(longest, Bench::elapsedNs([&] { more = Quillon::CSystemConfig::readNextDeferredList(); }));
    return longest;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::WidgetProgram program(argc, argv);
    const Bench::Sandbox &sandbox = program.sandbox();
    const int rounds = Bench::roundsFrom(argc, argv, 7);
    const QByteArray loadBefore = machineLoad();
    Quillon::CQuillonConnection &connection = Quillon::CQuillonConnection::Instance();
    // No box may wait for an answer here.
    CHostContext::instance().setPrompts(nullptr);

    // The windows do not matter before the login: the ordinary arrangement for all.
    const Files ordinary{normal().frames, normal().dialogs, ordinaryLists()};
    const auto with = [&](const Lists &lists) { return Files{ordinary.frames, ordinary.dialogs, lists}; };
    struct Case
    {
        const char *label;
        Files files;
        double goal;
        Bench::Figures painted = {};
        std::vector<double> idleA = {};
        std::vector<double> idleB = {};
        qint64 longestDeferred = 0;
    };
    Lists settingsFarPast = listsFarPast();
    settingsFarPast.templates = listsAtTheBounds().templates;
    settingsFarPast.webNodes = listsAtTheBounds().webNodes;
    Case cases[] = {
        {"every list at its bound (settings lists' files just inside the size read)", with(listsAtTheBounds()), 1.5},
        {"the settings lists far past their bound (files just inside the size read; templates and web views at "
         "their bound)",
         with(settingsFarPast), 1.5},
        {"every list far past its bound (settings lists' files just inside the size read)", with(listsFarPast()), 1.5},
        {"every list far past its bound (settings lists' files past the size read)", with(listsFarPast(true)), 1.5}};
    // The first start: fonts, style sheets, the trade library.
    startToLogin(sandbox, ordinary);
    for (Case &c : cases) {
        // Each side once unmeasured: the files' first read.
        startToLogin(sandbox, c.files);
        startToLogin(sandbox, ordinary);
        c.painted = Bench::alternate(
            0, rounds,
            [&] {
                const Times times = startToLogin(sandbox, c.files);
                c.idleA.push_back(double(times.idle));
                return times.painted;
            },
            [&] {
                const Times times = startToLogin(sandbox, ordinary);
                c.idleB.push_back(double(times.idle));
                return times.painted;
            });
        c.longestDeferred = longestDeferredRead(sandbox, c.files);
    }
    const qint64 ordinaryDeferred = longestDeferredRead(sandbox, ordinary);

    // Stale pictures: the start that removes them against one over none.
    const int stale = 10000;
    Lists bound = ordinaryLists();
    bound.templates = CViewTemplateStore::MaxUserTemplates;
    const Files templated = with(bound);
    std::vector<double> staleLeft;
    const auto overStale = [&](int count) {
        if (!Bench::writeStalePictures(sandbox, count)) {
            std::fprintf(stderr, "cannot write the stale pictures\n");
            std::exit(1);
        }
        const Times times = startToLogin(sandbox, templated);
        if (count > 0)
            staleLeft.push_back(double(Bench::stalePictures(sandbox)));
        return times.painted;
    };
    overStale(stale);
    overStale(0);
    staleLeft.clear();
    const Bench::Figures staleFigures = Bench::alternate(
        0, rounds, [&] { return overStale(stale); }, [&] { return overStale(0); });
    Bench::writeStalePictures(sandbox, 0);

    connection.UnInitialize();

    Bench::Sandbox::printBuild();
    std::printf("platform %s; machine load %s before, %s after; from the start (skin, quote stand-in, start-up) to "
                "the login dialog painted, and to the event loop idle after it, against an ordinary trader's lists, %d "
                "rounds each:\n",
                qPrintable(QGuiApplication::platformName()), loadBefore.constData(), machineLoad().constData(), rounds);
    for (const Case &c : cases) {
        std::printf("  %s: painted after %.1f ms (idle %.1f ms), ordinary painted after %.1f ms (idle %.1f ms); "
                    "after the start, the longest turn reading a deferred list %.1f ms (ordinary %.1f ms)\n  ",
                    c.label, Bench::Figures::medianOf(c.painted.nsA) / 1e6, Bench::Figures::medianOf(c.idleA) / 1e6,
                    Bench::Figures::medianOf(c.painted.nsB) / 1e6, Bench::Figures::medianOf(c.idleB) / 1e6,
                    c.longestDeferred / 1e6, ordinaryDeferred / 1e6);
        c.painted.print("to the login dialog painted / ordinary", c.goal);
        Bench::Figures idle;
        for (size_t i = 0; i < c.idleA.size() && i < c.idleB.size(); ++i)
            idle.ratios.push_back(c.idleB[i] > 0 ? c.idleA[i] / c.idleB[i] : 0.0);
        idle.print("to the event loop idle / ordinary");
    }
    std::printf("  %d templates over %d pictures no template names: painted after %.1f ms, over none after %.1f ms; "
                "left at the round's end (its sweep stopped there): median %.0f\n  ",
                CViewTemplateStore::MaxUserTemplates, stale, Bench::Figures::medianOf(staleFigures.nsA) / 1e6,
                Bench::Figures::medianOf(staleFigures.nsB) / 1e6, Bench::Figures::medianOf(staleLeft));
    staleFigures.print("to the login dialog painted, stale pictures / none", 1.5);
    return 0;
}
