#include "core/PictureSweep.h"

#include "core/PictureNames.h"
#include "core/ViewTemplateStore.h"

#include <SaveFile.h>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>
#include <QVector>

namespace {

std::atomic<CPictureSweep::StageHook> g_stageHook{nullptr};

void reach(CPictureSweep::Stage stage)
{
    if (const CPictureSweep::StageHook hook = g_stageHook.load())
        hook(stage);
}

struct Candidate
{
    QString name;
    // For a temporary, the picture it was written for.
    QString target;
};

} // namespace

CPictureSweep::~CPictureSweep()
{
    stop();
}

bool CPictureSweep::start(const QString &templatesFile)
{
    if (m_running.load())
        return false;
    if (m_worker.joinable())
        m_worker.join();
    m_stop = false;
    m_running = true;
    m_worker = std::thread([this, templatesFile] { run(templatesFile); });
    return true;
}

void CPictureSweep::requestStop()
{
    m_stop = true;
}

void CPictureSweep::stop()
{
    requestStop();
    wait();
}

void CPictureSweep::wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

void CPictureSweep::keep(const QString &name)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_kept.insert(name);
}

void CPictureSweep::forgetKept()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_kept.clear();
}

bool CPictureSweep::writeKept(const QString &name, const std::function<bool()> &write)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_kept.insert(name);
        m_writing.insert(name);
    }
    const auto written = qScopeGuard([&] {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_writing.remove(name);
    });
    return write();
}

void CPictureSweep::setStageHook(StageHook hook)
{
    g_stageHook.store(hook);
}

void CPictureSweep::run(const QString &templatesFile)
{
    const QDir folder = QFileInfo(templatesFile).absoluteDir();
    CPictureNames names;
    // The templates' file before its copies: a save keeps its copy before it replaces the
    // file, so whichever of the two contents is read here, a copy of the other is found below.
    names.addTemplatesFile(templatesFile);
    if (names.known())
        names.addKeptCopies(templatesFile, &m_stop);

    // Regular files only: a link, a folder or a special file under such a name is left alone.
    QVector<Candidate> candidates;
    int keptUnread = 0;
    bool stopped = false;
    QDirIterator entries(folder.absolutePath(), {QStringLiteral("{*")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    while (entries.hasNext()) {
        if (m_stop.load()) {
            stopped = true;
            break;
        }
        entries.next();
        const QString name = entries.fileName();
        const QString target = SaveFile::temporaryTarget(name);
        if (CViewTemplateStore::isPictureName(target))
            candidates.append({name, target});
        else if (!CViewTemplateStore::isPictureName(name) || names.names(name))
            continue;
        else if (names.known())
            candidates.append({name, QString()});
        else
            ++keptUnread;
    }
    if (!stopped)
        reach(Stage::Listed);

    int pictures = 0;
    int temporaries = 0;
    int failed = 0;
    int left = 0;
    QString firstFailure;
    for (int i = 0; i < candidates.size() && !stopped; ++i) {
        reach(Stage::Removing);
        if (m_stop.load()) {
            stopped = true;
            left = candidates.size() - i;
            break;
        }
        const Candidate &candidate = candidates.at(i);
        const QString path = folder.absoluteFilePath(candidate.name);
        const bool temporary = !candidate.target.isEmpty();
        const std::lock_guard<std::mutex> lock(m_mutex);
        // A picture named since the names were read stays, and so does a temporary of a write
        // under way: one listed before it ended is gone by now, or is still being written.
        if (temporary ? m_writing.contains(candidate.target) : m_kept.contains(candidate.name))
            continue;
        const QFileInfo place(path);
        if (place.isSymLink() || !place.isFile())
            continue;
        QFile file(path);
        if (file.remove()) {
            ++(temporary ? temporaries : pictures);
        } else if (QFileInfo::exists(path)) {
            if (failed++ == 0)
                firstFailure = QStringLiteral("%1: %2").arg(path, file.errorString());
        }
    }

    QStringList told;
    if (pictures + temporaries > 0)
        told << QStringLiteral("pictures no template names removed: %1, temporary files of unfinished pictures "
                               "removed: %2")
                    .arg(pictures)
                    .arg(temporaries);
    if (failed > 0)
        told << QStringLiteral("not removed: %1 (the first: %2)").arg(failed).arg(firstFailure);
    if (keptUnread > 0 && !stopped)
        told << QStringLiteral("pictures kept while %2 is not read whole (%3): %1")
                    .arg(keptUnread)
                    .arg(names.unknownFile(), names.unknownCause());
    if (stopped)
        told << (left > 0 ? QStringLiteral("stopped by a quit, left: %1").arg(left)
                          : QStringLiteral("stopped by a quit"));
    if (!told.isEmpty()) {
        const QString line = QStringLiteral("Pictures no template needs in %1: %2")
                                 .arg(QDir::toNativeSeparators(folder.absolutePath()), told.join(QStringLiteral("; ")));
        // Pictures kept while a file cannot be read cost only room: no warning.
        if (failed > 0)
            qWarning().noquote() << line;
        else
            qInfo().noquote() << line;
    }
    m_running = false;
}
