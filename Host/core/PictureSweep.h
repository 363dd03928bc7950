#pragma once
// Removes the files of the user folder that no template needs, on a thread of its own: a
// picture of the program's form (CViewTemplateStore::isPictureName) that no template names,
// in the templates' file or in any copy kept of it (CPictureNames, each read whole; while one
// cannot be read no picture goes), and every picture write's temporary. Only regular files
// go: a link, a folder or a special file under such a name stays.
//
// Nothing waits for it: a start and a gallery only start a sweep, one at a time, and a stop
// (a quit) ends it before its next file. One log line per sweep tells what went, what could
// not and why pictures were kept.
//
// The program goes on naming pictures meanwhile: a template saved, a picture written. A name
// kept here (keep) is never removed by a sweep afterwards: each file is checked against the
// kept names as it is removed, under the lock keep takes, so a name kept before its picture
// is written is never removed after. A picture written through writeKept is kept, and while
// the write is under way its temporaries are not taken for those a killed write left: the
// write is never held, nor is the sweep.
//
// Owned by the template store; start, keep, writeKept and stop are called from one thread.

#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class CPictureSweep
{
public:
    CPictureSweep() = default;
    // Stops the sweep under way.
    ~CPictureSweep();
    CPictureSweep(const CPictureSweep &) = delete;
    CPictureSweep &operator=(const CPictureSweep &) = delete;

    // Starts a sweep of the folder of templatesFile (the user's templates' file), unless one
    // is under way: false then.
    bool start(const QString &templatesFile);
    bool isRunning() const { return m_running.load(); }
    // Ends the sweep under way before its next file (what it was removing goes), without
    // waiting for it; stop waits for it too.
    void requestStop();
    void stop();
    // Waits until the sweep under way has ended.
    void wait();

    // From now on no sweep removes the picture of that name (nor is its place taken for
    // free): the program has named it.
    void keep(const QString &name);
    // Every kept name is forgotten: the templates were read again. Not while a sweep runs.
    void forgetKept();
    // Keeps name and runs write, the write of its picture, whose temporaries no sweep removes
    // meanwhile.
    bool writeKept(const QString &name, const std::function<bool()> &write);

    // For tests: called on the sweep's thread once it knows what it will remove (Listed),
    // then before each removal (Removing). Null ends it. Process-wide.
    enum class Stage { Listed, Removing };
    using StageHook = void (*)(Stage stage);
    static void setStageHook(StageHook hook);

private:
    void run(const QString &templatesFile);

    std::mutex m_mutex;
    // Guarded by m_mutex: the names kept, and the pictures being written now.
    QSet<QString> m_kept;
    QSet<QString> m_writing;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};
