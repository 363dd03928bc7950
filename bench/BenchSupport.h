#pragma once
// What the benchmarks share: one temporary folder that holds everything a run may
// write (the user folder, a copy of the shipped system folder, and the home, config,
// data, cache, runtime and temporary folders of the framework, Qt and SQLite), the
// program's log and skin as the program sets them up, alternating rounds with warm-up,
// and the min/median/max of the per-round ratio.

#include "app/ProgramArguments.h"
#include "core/HostLogger.h"

#include <Quillon/SystemConfig.h>
#include <Skin.h>

#include <spdlog/spdlog.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <vector>

#include <unistd.h>

namespace Bench {

// Made first in main, before the application object: every folder a run may write to
// lies inside one temporary folder that goes away with it.
class Sandbox
{
public:
    Sandbox()
        : m_root(QDir::tempPath() + QStringLiteral("/korvex-bench-XXXXXX"))
    {
        if (!m_root.isValid()) {
            std::fprintf(stderr, "cannot create a temporary folder\n");
            std::exit(2);
        }
        const QDir root(m_root.path());
        for (const char *name : {"home", "user", "system", "config", "data", "cache", "runtime", "tmp", "work"})
            root.mkpath(QLatin1String(name));
        // Qt refuses a runtime folder that others may read.
        QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setPath("HOME", "home");
        setPath("XDG_CONFIG_HOME", "config");
        setPath("XDG_DATA_HOME", "data");
        setPath("XDG_CACHE_HOME", "cache");
        setPath("XDG_RUNTIME_DIR", "runtime");
        setPath("KORVEX_USER_CONFIG_DIR", "user");
        setPath("KORVEX_SYSTEM_CONFIG_DIR", "system");
        // Temporary files of Qt and of SQLite (sorting, building an index) stay inside too.
        setPath("TMPDIR", "tmp");
        setPath("SQLITE_TMPDIR", "tmp");
        // The log line must read the same whatever the caller's environment asks of Qt; the
        // logging rules are the user's own, as in the program.
        qunsetenv("QT_MESSAGE_PATTERN");
        if (!copyFolder(QStringLiteral(HOST_PROGRAM_DIR "/quillon/system"), path("system"))) {
            std::fprintf(stderr, "cannot copy the system folder of %s\n", HOST_PROGRAM_DIR);
            std::exit(2);
        }
        Quillon::CSystemConfig::setSystemConfigDir(path("system"));
        Quillon::CSystemConfig::setUserConfigDir(path("user"));
    }
    ~Sandbox()
    {
        // Nothing saved after the run may land anywhere else.
        Quillon::CSystemConfig::setSystemConfigDir(QString());
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    QString path(const char *name) const { return QDir(m_root.path()).absoluteFilePath(QLatin1String(name)); }
    QString userFile(const QString &name) const { return QDir(path("user")).absoluteFilePath(name); }
    QString workFile(const QString &name) const { return QDir(path("work")).absoluteFilePath(name); }

    static void printBuild()
    {
        std::printf("build: benchmark code with release flags; host libraries built as %s\n", BENCH_HOST_BUILD_TYPE);
    }

    static bool copyFolder(const QString &from, const QString &to)
    {
        QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        bool any = false;
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = QDir(to).absoluteFilePath(QDir(from).relativeFilePath(source));
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (!QFile::copy(source, target))
                return false;
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            any = true;
        }
        return any;
    }

private:
    void setPath(const char *variable, const char *name) const { qputenv(variable, QFile::encodeName(path(name))); }

    QTemporaryDir m_root;
};

// Template pictures no template names in the sandbox's user folder, as earlier versions left
// them (a picture written at every attempt to save a template): count of them, each a second
// name of one small file, under names of the program's form apart from any a benchmark's
// templates name. Those of an earlier call go first. False when they could not be made.
inline bool writeStalePictures(const Sandbox &sandbox, int count)
{
    QDir user(sandbox.path("user"));
    const QString prefix = QStringLiteral("{00000000-0000-4000-9000-");
    for (const QString &name : user.entryList({prefix + QLatin1Char('*')}, QDir::Files))
        user.remove(name);
    const QString source = sandbox.workFile(QStringLiteral("stale-picture.png"));
    if (!QFileInfo::exists(source)) {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write("a picture no template names") <= 0)
            return false;
    }
    for (int i = 0; i < count; ++i) {
        const QString name = user.absoluteFilePath(prefix + QStringLiteral("%1}").arg(i, 12, 10, QLatin1Char('0')));
        // A hard link: a symbolic one is no picture, and is left alone.
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(name).constData()) != 0
            && !QFile::copy(source, name))
            return false;
    }
    return true;
}

inline int stalePictures(const Sandbox &sandbox)
{
    return QDir(sandbox.path("user")).entryList({QStringLiteral("{00000000-0000-4000-9000-*")}, QDir::Files).size();
}

// The program's log as main installs it, for the benchmark's lifetime: the daily file in
// the folder "Log" of the work folder, the host's handler in front of Qt's default one,
// warnings, critical, fatal and info messages to the file.
class ProgramLog
{
public:
    explicit ProgramLog(const Sandbox &sandbox)
    {
        const QString folder = sandbox.path("work");
        if (!initLogLevel(folder)) {
            std::fprintf(stderr, "cannot prepare the log folder\n");
            std::exit(2);
        }
        setHostLogLevel(QtWarningMsg);
        installHostLogger(folder);
    }
    ~ProgramLog()
    {
        uninstallHostLogger();
        spdlog::shutdown();
    }
    ProgramLog(const ProgramLog &) = delete;
    ProgramLog &operator=(const ProgramLog &) = delete;
};

// The program's skin and with it the application's style sheet, which every window gets.
inline void loadProgramSkin()
{
    if (!QuillonSkin::CSkin::Instance().Load(QStringLiteral(HOST_PROGRAM_DIR "/skin"))) {
        std::fprintf(stderr, "cannot load the skin of %s\n", HOST_PROGRAM_DIR);
        std::exit(2);
    }
}

// A benchmark of widgets as the program runs them, made first in main: its folders in a
// sandbox, the application as main makes it (on the offscreen platform unless one is
// chosen), the program's own log and skin, and the framework's folders read.
class WidgetProgram
{
public:
    WidgetProgram(int &argc, char **argv)
        : m_attributes(setAttributes())
        , m_arguments(argc, argv)
        , m_app(m_arguments.count(), m_arguments.values())
        , m_log(m_sandbox)
    {
        QApplication::setQuitOnLastWindowClosed(false);
        loadProgramSkin();
        Quillon::CSystemConfig::reload();
    }
    WidgetProgram(const WidgetProgram &) = delete;
    WidgetProgram &operator=(const WidgetProgram &) = delete;

    const Sandbox &sandbox() const { return m_sandbox; }

private:
    static bool setAttributes()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return true;
    }

    // In this order: the sandbox before anything that finds a folder.
    Sandbox m_sandbox;
    bool m_attributes;
    // The benchmark's own and what main adds for the web engine.
    CProgramArguments m_arguments;
    QApplication m_app;
    ProgramLog m_log;
};

// Counts the paints of the widget it filters.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Runs show (which shows widget, or makes it the current page of a shown window) and then
// the event loop until widget has painted; false when it never did.
template <typename Show>
bool showAndPaint(QWidget &widget, Show &&show)
{
    PaintWatch watch;
    widget.installEventFilter(&watch);
    show();
    for (int i = 0; i < 1000 && !watch.painted; ++i)
        QCoreApplication::processEvents();
    widget.removeEventFilter(&watch);
    return watch.painted;
}

// A quote panel's content element as a page description holds it.
inline QJsonObject quoteElement(int type, const QString &title)
{
    return QJsonObject{{"PanelType", "Quote"},
                       {"type", type},
                       {"style", 2},
                       {"title", title},
                       {"policy", "Expanding,Expanding"},
                       {"attributes", QJsonArray{QJsonObject{{"key", 4008}, {"value", 6}}}}};
}

// A custom page of free panels as the program saves one: quote panels of several kinds,
// panels of two switched pages and panels of two tabs, each at its own place.
inline QJsonObject customPage(const QString &label, int panels)
{
    const auto quote = quoteElement;
    const int types[] = {1, 3, 5, 7, 8, 9};
    QJsonArray items;
    for (int i = 0; i < panels; ++i) {
        QJsonObject content;
        if (i % 5 == 3)
            content =
                QJsonObject{{"PanelType", "Layout"},
                            {"layout", "stacked"},
                            {"current", 0},
                            {"items", QJsonArray{quote(7, QStringLiteral("分时")), quote(8, QStringLiteral("K线"))}}};
        else if (i % 5 == 4)
            content =
                QJsonObject{{"PanelType", "TabWidget"},
                            {"title", QStringLiteral("板块")},
                            {"items", QJsonArray{quote(1, QStringLiteral("自选")), quote(1, QStringLiteral("板块"))}}};
        else
            content = quote(types[i % 6], QStringLiteral("面板%1").arg(i));
        items.append(QJsonObject{{"viewtype", 100 + i},
                                 {"group", QString(QLatin1Char(char('A' + i % 4)))},
                                 {"x", 20 + (i % 5) * 330},
                                 {"y", 20 + (i / 5) * 250},
                                 {"iniw", 320},
                                 {"inih", 240},
                                 {"content", content}});
    }
    return QJsonObject{{"label", label}, {"text", label}, {"items", items}};
}

template <typename Work>
qint64 elapsedNs(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

struct Figures
{
    std::vector<double> ratios; // one per round: side A / side B
    std::vector<double> nsA;    // one per round: the nanoseconds each side measured
    std::vector<double> nsB;

    double totalA() const { return std::accumulate(nsA.begin(), nsA.end(), 0.0); }
    double totalB() const { return std::accumulate(nsB.begin(), nsB.end(), 0.0); }
    double median() const { return medianOf(ratios); }
    double minimum() const { return ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end()); }
    double maximum() const { return ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end()); }

    static double medianOf(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

    // "ratio <label>: min a, median b, max c (goal <= g)"; goal 0 prints none.
    void print(const char *label, double goal = 0) const
    {
        std::printf("  ratio %s: min %.2fx, median %.2fx, max %.2fx over %zu rounds", label, minimum(), median(),
                    maximum(), ratios.size());
        if (goal > 0)
            std::printf(" (goal <= %.2fx median: %s)", goal, median() <= goal ? "met" : "NOT met");
        std::printf("\n");
    }
};

// Runs both sides `warmUp` times unmeasured, then `rounds` times measured, the side
// that goes first alternating from round to round. Each side returns the nanoseconds
// of the work it measures (its own set-up and clean-up stay outside).
inline Figures alternate(int warmUp, int rounds, const std::function<qint64()> &sideA,
                         const std::function<qint64()> &sideB)
{
    for (int i = 0; i < warmUp; ++i) {
        sideA();
        sideB();
    }
    Figures figures;
    for (int i = 0; i < rounds; ++i) {
        qint64 a = 0;
        qint64 b = 0;
        if (i % 2 == 0) {
            a = sideA();
            b = sideB();
        } else {
            b = sideB();
            a = sideA();
        }
        figures.nsA.push_back(double(a));
        figures.nsB.push_back(double(b));
        figures.ratios.push_back(b > 0 ? double(a) / double(b) : 0.0);
    }
    return figures;
}

inline int roundsFrom(int argc, char **argv, int fallback)
{
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    return rounds > 0 ? rounds : fallback;
}

} // namespace Bench
