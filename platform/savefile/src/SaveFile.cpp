#include "SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QtDebug>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace SaveFile {

namespace {

QMutex &stateMutex()
{
    static QMutex mutex;
    return mutex;
}

// Guarded by stateMutex.
QSet<QString> &damagedPaths()
{
    static QSet<QString> paths;
    return paths;
}

QSet<QString> &trimmedPaths()
{
    static QSet<QString> paths;
    return paths;
}

QSet<QString> &sweptPaths()
{
    static QSet<QString> paths;
    return paths;
}

QString key(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The failed writes of one path with one cause, one after another, are one run: the first
// is logged, the rest counted, and the count is logged when the path is written again or
// fails for another cause. Pages and modules can ask for writes over and over (the watch
// list, the arrangement), and a full disk refuses every one of them.
struct FailureRun
{
    QString cause;
    qint64 repeats = 0;
};

// Paths failing at once; more ends every run (logging its count) and starts afresh.
const int kMaxFailingPaths = 64;

QHash<QString, FailureRun> &failureRuns()
{
    static QHash<QString, FailureRun> runs;
    return runs;
}

void logRunEnd(const QString &path, const FailureRun &run)
{
    if (run.repeats > 0)
        qWarning().noquote() << "Fail to write file:" << path << ", the same failure" << run.repeats
                             << "more times, error=" << run.cause;
}

// Whether the failure starts a run of the path (and is to be logged); ends the path's
// earlier run when it had another cause.
bool startsFailureRun(const QString &path, const QString &cause)
{
    QList<QPair<QString, FailureRun>> ended;
    bool starts = true;
    {
        QMutexLocker lock(&stateMutex());
        QHash<QString, FailureRun> &runs = failureRuns();
        const auto found = runs.find(key(path));
        if (found != runs.end() && found->cause == cause) {
            ++found->repeats;
            starts = false;
        } else {
            if (found != runs.end())
                ended.append(qMakePair(path, *found));
            if (found == runs.end() && runs.size() >= kMaxFailingPaths) {
                for (auto it = runs.constBegin(); it != runs.constEnd(); ++it)
                    ended.append(qMakePair(it.key(), it.value()));
                runs.clear();
            }
            runs.insert(key(path), FailureRun{cause, 0});
        }
    }
    for (const auto &run : ended)
        logRunEnd(run.first, run.second);
    return starts;
}

// Whether a folder that cannot be synced, for this cause, is news: a file system that
// syncs no folder refuses every write's sync alike, so each is told once.
bool firstUnsyncedFolder(const QString &folder, const QString &cause)
{
    static QSet<QString> told;
    QMutexLocker lock(&stateMutex());
    const QString entry = folder + QLatin1Char('\n') + cause;
    if (told.contains(entry) || told.size() >= kMaxFailingPaths)
        return false;
    told.insert(entry);
    return true;
}

void endFailureRun(const QString &path)
{
    FailureRun run;
    {
        QMutexLocker lock(&stateMutex());
        QHash<QString, FailureRun> &runs = failureRuns();
        if (runs.isEmpty())
            return;
        run = runs.take(key(path));
    }
    logRunEnd(path, run);
}

// Copies kept beside one file, of each kind: "<path><suffix>" and "<path><suffix>.1" up to
// this number.
const int kMaxKeptCopies = 999;

// Damaged files and files a restore trimmed, each kept under names of its own.
const char kDamagedSuffix[] = ".bad";
const char kTrimmedSuffix[] = ".full";

bool nameTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString copyName(const QString &path, const char *suffix, int number)
{
    const QString first = path + QLatin1String(suffix);
    return number == 0 ? first : first + QLatin1Char('.') + QString::number(number);
}

// The first name of that kind no file holds; empty when every one is taken.
QString freeCopyName(const QString &path, const char *suffix)
{
    for (int number = 0; number <= kMaxKeptCopies; ++number) {
        const QString aside = copyName(path, suffix, number);
        if (!nameTaken(aside))
            return aside;
    }
    return QString();
}

// Keeps the file aside before it is replaced, never over an earlier copy of its kind: a
// user may still recover something from each. what names the file in the log ("Damaged
// file kept as ..."), copy the copy in an error. False when it could not be.
bool keepAside(const QString &path, const char *suffix, const char *what, const char *copy, QString *error)
{
    QFile file(path);
    for (int number = 0; number <= kMaxKeptCopies; ++number) {
        const QString aside = copyName(path, suffix, number);
        if (nameTaken(aside))
            continue;
        // QFile::rename never replaces a file that is there.
        if (file.rename(aside)) {
            qWarning().noquote() << QLatin1String(what) << "kept as" << aside;
            return true;
        }
        if (!nameTaken(aside)) {
            *error = file.errorString();
            return false;
        }
    }
    *error = QStringLiteral("no free name for another %1 beside %2").arg(QLatin1String(copy), path);
    return false;
}

// The temporaries' mark and the length of their random part.
const char kTemporaryMark[] = ".korvex-save-";
const int kSuffixLength = 6;

std::atomic<int> injectedWriteError{0};

// Where the content goes: a symbolic link is written through to its target, as
// QSaveFile did before, so that a linked file stays linked.
QString finalPathOf(const QString &path)
{
    QString target = path;
    QFileInfo info(path);
    for (int depth = 0; depth < 20 && info.isSymLink(); ++depth) {
        target = info.symLinkTarget();
        info.setFile(target);
    }
    return target;
}

QString randomSuffix()
{
    static const char characters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix += QLatin1Char(characters[QRandomGenerator::global()->bounded(int(sizeof characters - 1))]);
    return suffix;
}

// A new temporary beside target, made by this call (never a file that was there
// already), with the mode a new file gets (the umask applies), like QSaveFile's.
bool openTemporary(const QString &target, bool text, QFile &file, QString *cause)
{
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
    // Unbuffered: every failing write reports its own cause; a buffered final flush
    // that fails half-way reports none.
    if (text)
        mode |= QIODevice::Text;
    const QString prefix = target + QLatin1String(kTemporaryMark);
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.setFileName(prefix + randomSuffix());
        if (file.open(mode))
            return true;
        if (!file.exists()) {
            *cause = file.errorString();
            return false;
        }
    }
    *cause = QStringLiteral("no free temporary name beside ") + target;
    return false;
}

void discard(QFile &file)
{
    file.close();
    QFile::remove(file.fileName());
}

bool syncFolder(const QString &folder, QString *cause)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *cause = systemError(errno);
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    if (!synced)
        *cause = systemError(errno);
    ::close(fd);
    return synced;
}

bool fail(const QString &path, const QString &cause, QString *error)
{
    if (startsFailureRun(path, cause))
        qWarning().noquote() << "Fail to write file:" << path << ",error=" << cause;
    if (error)
        *error = cause;
    return false;
}

} // namespace

ReadStatus readFile(const QString &path, QByteArray &data, QString *error)
{
    bool firstRead = false;
    {
        QMutexLocker lock(&stateMutex());
        damagedPaths().remove(key(path));
        if (!sweptPaths().contains(key(path))) {
            sweptPaths().insert(key(path));
            firstRead = true;
        }
    }
    if (firstRead)
        removeStaleTemporaries(path);

    QFile file(path);
    if (!file.exists())
        return ReadStatus::Missing;
    // A FIFO or a device would block the reader, or never end.
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("not a regular file");
        return ReadStatus::Unreadable;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return ReadStatus::Unreadable;
    }
    // Read no further than the bound, even when the file grows meanwhile.
    data = file.read(MaxReadBytes + 1);
    if (data.size() > MaxReadBytes) {
        data.clear();
        const QString reason = QStringLiteral("larger than %1 bytes").arg(MaxReadBytes);
        markDamaged(path, reason);
        if (error)
            *error = reason;
        return ReadStatus::TooLarge;
    }
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        data.clear();
        return ReadStatus::Unreadable;
    }
    return ReadStatus::Read;
}

void markDamaged(const QString &path, const QString &reason)
{
    {
        QMutexLocker lock(&stateMutex());
        damagedPaths().insert(key(path));
    }
    qWarning().noquote() << "Damaged file:" << path << "," << reason;
}

bool isMarkedDamaged(const QString &path)
{
    QMutexLocker lock(&stateMutex());
    return damagedPaths().contains(key(path));
}

void markTrimmed(const QString &path)
{
    QMutexLocker lock(&stateMutex());
    trimmedPaths().insert(key(path));
}

bool isMarkedTrimmed(const QString &path)
{
    QMutexLocker lock(&stateMutex());
    return trimmedPaths().contains(key(path));
}

QString trimmedCopyName(const QString &path)
{
    return freeCopyName(path, kTrimmedSuffix);
}

void reportTrimmedList(const QString &path, const QString &dropped)
{
    markTrimmed(path);
    qWarning().noquote() << QStringLiteral("%1: only part of it loaded: %2 dropped; the file as it is now is kept "
                                           "beside it (\"%3\") when it is next saved")
                                .arg(path, dropped, trimmedCopyName(path));
}

bool writeFile(const QString &path, const QByteArray &content, const WriteOptions &options, QString *error)
{
    // What cannot be read cannot be kept aside or told apart from a sound file.
    QFile existing(path);
    const QFileInfo existingInfo(path);
    const bool exists = existingInfo.exists();
    // A FIFO or a device would block the open; it is no file of ours to replace either.
    const bool regular = !exists || existingInfo.isFile();
    if (exists && (!regular || !existing.open(QIODevice::ReadOnly))) {
        const QString cause = regular ? existing.errorString() : QStringLiteral("not a regular file");
        if (startsFailureRun(path, cause))
            qWarning().noquote() << "File cannot be read, not written over:" << path << ",error=" << cause;
        if (error)
            *error = cause;
        return false;
    }
    existing.close();

    // One copy of what the file holds is enough: a damaged file is no arrangement a restore trimmed.
    if (isMarkedDamaged(path) && exists) {
        QString cause;
        if (!keepAside(path, kDamagedSuffix, "Damaged file", "damaged copy", &cause))
            return fail(path, QStringLiteral("damaged file not kept aside: ") + cause, error);
    } else if (isMarkedTrimmed(path) && exists) {
        QString cause;
        if (!keepAside(path, kTrimmedSuffix, "File restored in part", "full copy", &cause))
            return fail(path, QStringLiteral("file restored in part not kept aside: ") + cause, error);
    }
    {
        QMutexLocker lock(&stateMutex());
        damagedPaths().remove(key(path));
        trimmedPaths().remove(key(path));
    }

    const QString target = finalPathOf(path);
    QFile file;
    QString cause;
    if (!openTemporary(target, options.text, file, &cause))
        return fail(path, cause, error);
    // Nothing is written before the mode is right: a private file is never readable by others,
    // and a replaced file keeps the mode it had.
    const QFileInfo targetInfo(target);
    const bool modeSet = options.ownerOnly     ? file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         : targetInfo.exists() ? file.setPermissions(targetInfo.permissions())
                                               : true;
    if (!modeSet) {
        cause = file.errorString();
        discard(file);
        return fail(path, cause, error);
    }
    if (const int injected = injectedWriteError.load()) {
        discard(file);
        return fail(path, systemError(injected), error);
    }
    const char *next = content.constData();
    qint64 left = content.size();
    while (left > 0) {
        // A short write is tried again so that the second one names the cause (a full disk).
        const qint64 written = file.write(next, left);
        if (written <= 0) {
            cause = file.errorString();
            discard(file);
            return fail(path, cause, error);
        }
        next += written;
        left -= written;
    }
    // The one sync of the content; a failed one is a failed write.
    if (::fsync(file.handle()) != 0) {
        cause = systemError(errno);
        discard(file);
        return fail(path, cause, error);
    }
    file.close();
    // Replaces the old file in one step (QFile::rename never replaces an existing file).
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        cause = systemError(errno);
        discard(file);
        return fail(path, cause, error);
    }
    endFailureRun(path);
    // The file holds the new content from here on: a folder that cannot be synced is
    // logged (once per folder and cause), not reported as a failed write.
    if (!syncFolder(targetInfo.absolutePath(), &cause) && firstUnsyncedFolder(targetInfo.absolutePath(), cause))
        qWarning().noquote() << "Folder not synced after writing" << target << ",error=" << cause;
    return true;
}

void endFailureRuns()
{
    QHash<QString, FailureRun> runs;
    {
        QMutexLocker lock(&stateMutex());
        runs.swap(failureRuns());
    }
    for (auto it = runs.constBegin(); it != runs.constEnd(); ++it)
        logRunEnd(it.key(), it.value());
}

int removeStaleTemporaries(const QString &path)
{
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    const QString prefix = info.fileName() + QLatin1String(kTemporaryMark);
    // One pass of arg(): a "%1" in the file's own name stays text.
    const QRegularExpression temporary(
        QStringLiteral("^%1[A-Za-z0-9]{%2}$").arg(QRegularExpression::escape(prefix), QString::number(kSuffixLength)));
    int removed = 0;
    const QStringList names = dir.entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!temporary.match(name).hasMatch())
            continue;
        if (QFile::remove(dir.absoluteFilePath(name))) {
            qInfo().noquote() << "Removed the temporary file of an unfinished save:" << dir.absoluteFilePath(name);
            ++removed;
        }
    }
    return removed;
}

void setInjectedWriteError(int errorNumber)
{
    injectedWriteError.store(errorNumber);
}

} // namespace SaveFile
