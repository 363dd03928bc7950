#include "SaveFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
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

// The temporaries' marks and the length of their random part. A temporary is renamed from
// the first mark to the second once its content is whole and synced: only that one may ever
// stand for the file.
const char kTemporaryMark[] = ".korvex-save-";
const char kFinishedMark[] = ".korvex-done-";
const int kSuffixLength = 6;

std::atomic<int> injectedWriteError{0};
std::atomic<WriteStepHook> stepHook{nullptr};

// The tests' word on a step: an error number to fail it with, or 0.
int stepFault(WriteStep step, const QString &path)
{
    const WriteStepHook hook = stepHook.load();
    return hook ? hook(step, path) : 0;
}

QByteArray nativeName(const QString &path)
{
    return QFile::encodeName(path);
}

bool nameTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

const char kNotRegular[] = "not a regular file";

// Opens path for reading when it is a regular file (through links, unless refused). A FIFO or
// a device is never opened: the look before the open leaves it alone, and the open itself does
// not wait for a writer should one take the file's place meanwhile, which its check then
// refuses; nor does it follow a refused link put there meanwhile.
bool openRegular(const QString &path, QFile &file, QString *cause, Links links = Links::Follow)
{
    const QFileInfo info(path);
    if ((links == Links::Refuse && info.isSymLink()) || !info.isFile()) {
        *cause = QLatin1String(kNotRegular);
        return false;
    }
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    const int fd = ::open(nativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | noFollow);
    if (fd < 0) {
        *cause = noFollow != 0 && errno == ELOOP ? QLatin1String(kNotRegular) : systemError(errno);
        return false;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        *cause = QLatin1String(kNotRegular);
        return false;
    }
    // A regular file's reads never wait; the flag goes so that the file reads as any other.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *cause = file.errorString();
        return false;
    }
    return true;
}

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

// A folder that cannot be synced is logged (once per folder and cause), never a failed write:
// what it holds is written already. injected fails the sync as the file system would.
void syncFolderOrTell(const QString &folder, const QString &written, int injected = 0)
{
    QString cause;
    if (injected != 0)
        cause = systemError(injected);
    else if (syncFolder(folder, &cause))
        return;
    if (firstUnsyncedFolder(folder, cause))
        qWarning().noquote() << "Folder not synced after writing" << written << ",error=" << cause;
}

// Renames without ever replacing a file that holds the new name.
bool renameNoReplace(const QString &from, const QString &to, QString *cause)
{
    const QByteArray source = nativeName(from);
    const QByteArray target = nativeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) {
        *cause = systemError(errno);
        return false;
    }
    // A file system without the flag: a second name never replaces one either.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    if (errno == EEXIST || nameTaken(to)) {
        *cause = systemError(EEXIST);
        return false;
    }
    if (::rename(source.constData(), target.constData()) != 0) {
        *cause = systemError(errno);
        return false;
    }
    return true;
}

// Gives the synced temporary beside target the finished mark; temporary follows it. The
// rename is what a later start trusts: a kill or a power cut before it leaves a temporary
// that is never taken for the file.
bool markFinished(const QString &target, QString *temporary, QString *cause)
{
    const QString prefix = target + QLatin1String(kFinishedMark);
    QString suffix = temporary->right(kSuffixLength);
    for (int attempt = 0; attempt < 100; ++attempt, suffix = randomSuffix()) {
        const QString finished = prefix + suffix;
        if (renameNoReplace(*temporary, finished, cause)) {
            *temporary = finished;
            return true;
        }
        if (!nameTaken(finished))
            return false;
    }
    *cause = QStringLiteral("no free finished name beside ") + target;
    return false;
}

// Copies kept beside one file, of each kind.
struct CopyKind
{
    const char *suffix;
    const char *what; // the file, in the log ("Damaged file kept as ...")
    const char *copy; // the copy, in an error
};
const CopyKind kDamagedCopies{".bad", "Damaged file", "damaged copy"};
const CopyKind kTrimmedCopies{".full", "File restored in part", "full copy"};

QString copyName(const QString &path, const CopyKind &kind, int number)
{
    const QString first = path + QLatin1String(kind.suffix);
    return number == 0 ? first : first + QLatin1Char('.') + QString::number(number);
}

// Whether copy holds what source holds: one file under two names, or the same bytes. Files
// past the read bound are not compared (a guard never costs what it guards) and count as
// different.
bool sameContent(const QString &source, const QString &copy)
{
    struct stat sourceStatus = {};
    struct stat copyStatus = {};
    if (::stat(nativeName(source).constData(), &sourceStatus) != 0
        || ::lstat(nativeName(copy).constData(), &copyStatus) != 0 || !S_ISREG(copyStatus.st_mode))
        return false;
    if (sourceStatus.st_dev == copyStatus.st_dev && sourceStatus.st_ino == copyStatus.st_ino)
        return true;
    if (sourceStatus.st_size != copyStatus.st_size || sourceStatus.st_size > MaxReadBytes)
        return false;
    QFile one;
    QFile other;
    QString cause;
    if (!openRegular(source, one, &cause) || !openRegular(copy, other, &cause))
        return false;
    const qint64 chunk = 64 * 1024;
    for (;;) {
        const QByteArray a = one.read(chunk);
        const QByteArray b = other.read(chunk);
        if (a != b)
            return false;
        if (a.isEmpty())
            return one.error() == QFileDevice::NoError && other.error() == QFileDevice::NoError;
    }
}

enum class Place { AlreadyKept, Free, Oldest };

struct CopyPlace
{
    Place place = Place::Free;
    QString name; // empty when no name can take a copy
};

// Where the file's copy goes now: an existing copy of the same content keeps it already;
// else the first free name; else the name of the oldest copy, which makes room.
CopyPlace copyPlace(const QString &path, const QString &source, const CopyKind &kind)
{
    QString freeName;
    QString oldest;
    QDateTime oldestTime;
    for (int number = 0; number < MaxKeptCopies; ++number) {
        const QString name = copyName(path, kind, number);
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink()) {
            if (freeName.isEmpty())
                freeName = name;
            continue;
        }
        if (sameContent(source, name))
            return {Place::AlreadyKept, name};
        // Only a copy of ours makes room, never a link or a folder the user put there.
        if (info.isFile() && !info.isSymLink() && (oldest.isEmpty() || info.lastModified() < oldestTime)) {
            oldest = name;
            oldestTime = info.lastModified();
        }
    }
    if (!freeName.isEmpty())
        return {Place::Free, freeName};
    return {Place::Oldest, oldest};
}

// Link errors of a file system that has no hard links here (or none between these folders).
bool linksUnsupported(int code)
{
    return code == EPERM || code == EOPNOTSUPP || code == EXDEV || code == EMLINK;
}

// A synced copy of source's bytes and mode under a new temporary name beside path.
bool copyToTemporary(const QString &source, const QString &path, QString *temporary, QString *cause)
{
    QFile in;
    if (!openRegular(source, in, cause))
        return false;
    QFile out;
    if (!openTemporary(path, false, out, cause))
        return false;
    if (!out.setPermissions(QFileInfo(source).permissions())) {
        *cause = out.errorString();
        discard(out);
        return false;
    }
    const qint64 chunk = 1024 * 1024;
    for (;;) {
        const QByteArray bytes = in.read(chunk);
        if (bytes.isEmpty()) {
            if (in.error() == QFileDevice::NoError)
                break;
            *cause = in.errorString();
            discard(out);
            return false;
        }
        if (out.write(bytes) != bytes.size()) {
            *cause = out.errorString();
            discard(out);
            return false;
        }
    }
    if (::fsync(out.handle()) != 0) {
        *cause = systemError(errno);
        discard(out);
        return false;
    }
    out.close();
    *temporary = out.fileName();
    return true;
}

// The old file under a second, temporary name beside path: a hard link where the file system
// has them, else a synced copy. A kill leaves only a temporary, which the first read clears.
bool secondName(const QString &source, const QString &path, QString *temporary, QString *cause)
{
    const QString prefix = path + QLatin1String(kTemporaryMark);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = prefix + randomSuffix();
        if (::link(nativeName(source).constData(), nativeName(name).constData()) == 0) {
            *temporary = name;
            return true;
        }
        if (errno == EEXIST)
            continue;
        if (linksUnsupported(errno))
            return copyToTemporary(source, path, temporary, cause);
        *cause = systemError(errno);
        return false;
    }
    *cause = QStringLiteral("no free temporary name beside ") + path;
    return false;
}

// Keeps what source (the file path names, through links) holds now as a copy of kind beside
// path, once: content already kept is not kept again, and with every name taken the oldest copy
// makes room. The copy is synced with its folder before the file is replaced. False when it
// could not be, with the cause.
bool keepCopy(const QString &path, const QString &source, const CopyKind &kind, QString *cause)
{
    const CopyPlace place = copyPlace(path, source, kind);
    if (place.place == Place::AlreadyKept) {
        qInfo().noquote() << QLatin1String(kind.what) << "already kept as" << place.name;
        return true;
    }
    if (place.name.isEmpty()) {
        *cause = QStringLiteral("no name for another %1 beside %2").arg(QLatin1String(kind.copy), path);
        return false;
    }
    QString temporary;
    if (!secondName(source, path, &temporary, cause))
        return false;
    bool placed = true;
    if (place.place == Place::Free) {
        placed = renameNoReplace(temporary, place.name, cause);
    } else if (::rename(nativeName(temporary).constData(), nativeName(place.name).constData()) != 0) {
        *cause = systemError(errno);
        placed = false;
    }
    if (!placed) {
        QFile::remove(temporary);
        return false;
    }
    if (place.place == Place::Free)
        qWarning().noquote() << QLatin1String(kind.what) << "kept as" << place.name;
    else
        qWarning().noquote() << QLatin1String(kind.what) << "kept as" << place.name << ", in place of the oldest of"
                             << MaxKeptCopies << QLatin1String(kind.copy) + QLatin1Char('s');
    syncFolderOrTell(QFileInfo(place.name).absolutePath(), place.name);
    return true;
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

namespace {
// What a file that grew while it was read is read on by.
constexpr qint64 kGrownReadChunk = 64 * 1024;

// What a read of a user's file does before it: the damage mark forgotten, and at the path's
// first read what killed writes left beside it cleared.
void beginRead(const QString &path)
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
}

// And after it: a file past the bound marked damaged, the cause of a failed read told.
ReadStatus endRead(const QString &path, ReadStatus status, const QString &cause, QString *error)
{
    if (status == ReadStatus::TooLarge)
        markDamaged(path, cause);
    if (error && status != ReadStatus::Read && status != ReadStatus::Missing)
        *error = cause;
    return status;
}

QString tooLargeCause(qint64 maxBytes)
{
    return QStringLiteral("larger than %1 bytes").arg(maxBytes);
}

// Opens what is in path's place for a read of no more than maxBytes: Read with file open, or
// what stands in the way, with its cause (none for a missing file).
ReadStatus openBounded(const QString &path, qint64 maxBytes, Links links, QFile &file, QString *cause)
{
    // A refused link is something in the file's place, even when it leads nowhere.
    const QFileInfo place(path);
    if (!place.exists() && !(links == Links::Refuse && place.isSymLink()))
        return ReadStatus::Missing;
    if (!openRegular(path, file, cause, links))
        return ReadStatus::Unreadable;
    if (file.size() > maxBytes) {
        *cause = tooLargeCause(maxBytes);
        return ReadStatus::TooLarge;
    }
    return ReadStatus::Read;
}

} // namespace

ReadStatus readFile(const QString &path, QByteArray &data, QString *error)
{
    beginRead(path);
    QString cause;
    const ReadStatus status = readRegularFile(path, data, MaxReadBytes, &cause);
    return endRead(path, status, cause, error);
}

ReadStatus readFileInChunks(const QString &path, const std::function<void(const char *, qint64)> &take,
                            QString *error)
{
    beginRead(path);
    QFile file;
    QString cause;
    const ReadStatus opened = openBounded(path, MaxReadBytes, Links::Follow, file, &cause);
    if (opened != ReadStatus::Read)
        return endRead(path, opened, cause, error);
    // One buffer for the whole file: only what the reader keeps of it is ever more.
    QByteArray chunk(int(ReadChunkBytes), Qt::Uninitialized);
    qint64 read = 0;
    qint64 got = 0;
    while ((got = file.read(chunk.data(), ReadChunkBytes)) > 0) {
        // A file that grew meanwhile, as readFile refuses it.
        read += got;
        if (read > MaxReadBytes)
            return endRead(path, ReadStatus::TooLarge, tooLargeCause(MaxReadBytes), error);
        take(chunk.constData(), got);
    }
    if (got < 0 || file.error() != QFileDevice::NoError)
        return endRead(path, ReadStatus::Unreadable, file.errorString(), error);
    return ReadStatus::Read;
}

ReadStatus readRegularFile(const QString &path, QByteArray &data, qint64 maxBytes, QString *error, Links links)
{
    QFile file;
    QString cause;
    const ReadStatus opened = openBounded(path, maxBytes, links, file, &cause);
    if (opened != ReadStatus::Read) {
        if (opened == ReadStatus::TooLarge)
            data.clear();
        if (error && opened != ReadStatus::Missing)
            *error = cause;
        return opened;
    }
    // Sized by what the file holds, not by the bound: a read of the bound allocates it whole.
    // One byte more than the size tells a file that grew meanwhile, which is read on in
    // chunks, still no further than the bound.
    const qint64 known = file.size();
    QByteArray read = file.read(known + 1);
    while (read.size() > known && read.size() <= maxBytes && file.error() == QFileDevice::NoError) {
        const QByteArray more = file.read(qMin<qint64>(kGrownReadChunk, maxBytes + 1 - read.size()));
        if (more.isEmpty())
            break;
        read += more;
    }
    if (read.size() > maxBytes) {
        data.clear();
        if (error)
            *error = tooLargeCause(maxBytes);
        return ReadStatus::TooLarge;
    }
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        data.clear();
        return ReadStatus::Unreadable;
    }
    data = read;
    return ReadStatus::Read;
}

bool isRegularFile(const QString &path, QString *error)
{
    QFile file;
    QString cause;
    if (openRegular(path, file, &cause))
        return true;
    if (error)
        *error = cause;
    return false;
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
    return copyPlace(path, finalPathOf(path), kTrimmedCopies).name;
}

QStringList keptCopies(const QString &path)
{
    const QFileInfo info(path);
    // One pass of arg(): a "%1" in the file's own name stays text. Every name of the folder is
    // matched, as a name filter would read wildcards in the file's own name.
    const QRegularExpression form(QStringLiteral("\\A%1(?:%2|%3)(?:\\.[0-9]+)?\\z")
                                      .arg(QRegularExpression::escape(info.fileName()),
                                           QRegularExpression::escape(QLatin1String(kDamagedCopies.suffix)),
                                           QRegularExpression::escape(QLatin1String(kTrimmedCopies.suffix))));
    QStringList copies;
    QDirIterator entries(info.absolutePath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        if (form.match(entries.fileName()).hasMatch())
            copies << entries.filePath();
    }
    copies.sort();
    return copies;
}

QString reportTrimmedList(const QString &path, const QString &dropped)
{
    markTrimmed(path);
    const QString copy = trimmedCopyName(path);
    qWarning().noquote() << QStringLiteral("%1: only part of it loaded: %2 dropped; the file as it is now is kept "
                                           "beside it (\"%3\") when it is next saved")
                                .arg(path, dropped, copy);
    return copy;
}

namespace {

void refuseListFile(const QString &path, qint64 size, qint64 maxBytes, const QString &what)
{
    markTrimmed(path);
    qWarning().noquote() << QStringLiteral("%1: not read: %2 bytes, more than %3 may take (%4 bytes); the file as it "
                                           "is now is kept beside it (\"%5\") when it is next saved")
                                .arg(path)
                                .arg(size)
                                .arg(what)
                                .arg(maxBytes)
                                .arg(trimmedCopyName(path));
}

} // namespace

ReadStatus readListFile(const QString &path, QByteArray &data, qint64 maxBytes, const QString &what, QString *error)
{
    data.clear();
    // Only the size is asked: a FIFO is never opened here, and reads as no regular file below.
    const QFileInfo file(path);
    if (file.isFile() && file.size() > maxBytes) {
        refuseListFile(path, file.size(), maxBytes, what);
        return ReadStatus::TooLarge;
    }
    const ReadStatus status = readFile(path, data, error);
    if (status == ReadStatus::Read && data.size() > maxBytes) {
        refuseListFile(path, data.size(), maxBytes, what);
        data.clear();
        return ReadStatus::TooLarge;
    }
    return status;
}

bool writeFile(const QString &path, const QByteArray &content, const WriteOptions &options, QString *error)
{
    {
        // From here on a temporary beside the file may be this process's own write under way,
        // which no later read may take for a killed one.
        QMutexLocker lock(&stateMutex());
        sweptPaths().insert(key(path));
    }
    // What cannot be read cannot be kept aside or told apart from a sound file; a FIFO or a
    // device is no file of ours to replace either, nor is a refused link, dangling or not.
    const bool refuseLinks = options.links == Links::Refuse;
    const QFileInfo place(path);
    const bool exists = place.exists() || (refuseLinks && place.isSymLink());
    if (exists) {
        QFile existing;
        QString cause;
        if (!openRegular(path, existing, &cause, options.links)) {
            if (startsFailureRun(path, cause))
                qWarning().noquote() << "File cannot be read, not written over:" << path << ",error=" << cause;
            if (error)
                *error = cause;
            return false;
        }
    }

    // One copy of what the file holds is enough: a damaged file is no arrangement a restore trimmed.
    const CopyKind *keep = nullptr;
    if (exists && isMarkedDamaged(path))
        keep = &kDamagedCopies;
    else if (exists && isMarkedTrimmed(path))
        keep = &kTrimmedCopies;

    // Refused links aside, the rename below puts a regular file in the name's place, replacing
    // whatever took it meanwhile: nothing is written where a link leads.
    const QString target = refuseLinks ? path : finalPathOf(path);
    QFile file;
    QString cause;
    if (const int injected = stepFault(WriteStep::Open, path))
        return fail(path, systemError(injected), error);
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
    int injected = injectedWriteError.load();
    if (injected == 0)
        injected = stepFault(WriteStep::Write, path);
    if (injected != 0) {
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
    injected = stepFault(WriteStep::Sync, path);
    if (injected != 0 || ::fsync(file.handle()) != 0) {
        cause = systemError(injected != 0 ? injected : errno);
        discard(file);
        return fail(path, cause, error);
    }
    file.close();
    QString temporary = file.fileName();
    injected = stepFault(WriteStep::MarkFinished, path);
    if (injected != 0)
        cause = systemError(injected);
    if (injected != 0 || !markFinished(target, &temporary, &cause)) {
        QFile::remove(temporary);
        return fail(path, cause, error);
    }
    // The old content gets its copy's name only now that the new one is safe, and keeps its
    // own until the rename below replaces it in one step.
    if (keep) {
        injected = stepFault(WriteStep::KeepCopy, path);
        if (injected != 0)
            cause = systemError(injected);
        if (injected != 0 || !keepCopy(path, target, *keep, &cause)) {
            QFile::remove(temporary);
            return fail(path,
                        QStringLiteral("%1 not kept aside: %2").arg(QString::fromLatin1(keep->what).toLower(), cause),
                        error);
        }
    }
    // Replaces the old file in one step (QFile::rename never replaces an existing file).
    injected = stepFault(WriteStep::Replace, path);
    if (injected != 0 || ::rename(nativeName(temporary).constData(), nativeName(target).constData()) != 0) {
        cause = systemError(injected != 0 ? injected : errno);
        QFile::remove(temporary);
        return fail(path, cause, error);
    }
    {
        QMutexLocker lock(&stateMutex());
        damagedPaths().remove(key(path));
        trimmedPaths().remove(key(path));
    }
    endFailureRun(path);
    // The file holds the new content from here on: a folder that cannot be synced is
    // logged (once per folder and cause), not reported as a failed write.
    syncFolderOrTell(targetInfo.absolutePath(), target, stepFault(WriteStep::SyncFolder, path));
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

namespace {

// Keeps an unfinished temporary beside path as a damaged copy of it: it may hold part of what
// was saved last, but never the whole. Logs where it went, or why it stays where it is.
void keepUnfinishedAside(const QString &path, const QString &unfinished)
{
    const CopyPlace place = copyPlace(path, unfinished, kDamagedCopies);
    QString cause;
    bool kept = false;
    if (place.place == Place::AlreadyKept) {
        kept = QFile::remove(unfinished);
        cause = QStringLiteral("cannot be removed");
    } else if (place.name.isEmpty()) {
        cause = QStringLiteral("no name for another damaged copy");
    } else if (place.place == Place::Free) {
        kept = renameNoReplace(unfinished, place.name, &cause);
    } else {
        kept = ::rename(nativeName(unfinished).constData(), nativeName(place.name).constData()) == 0;
        if (!kept)
            cause = systemError(errno);
    }
    if (kept)
        qWarning().noquote() << "The file of an unfinished save is not whole: not read as" << path << ", kept as"
                             << place.name << ":" << unfinished;
    else
        qWarning().noquote() << "The file of an unfinished save is not whole: not read as" << path
                             << ", left where it is:" << unfinished << ",error=" << cause;
}

} // namespace

int removeStaleTemporaries(const QString &path)
{
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    const QString name = info.fileName();
    const QString unfinishedPrefix = name + QLatin1String(kTemporaryMark);
    const QString finishedPrefix = name + QLatin1String(kFinishedMark);
    // One pass of arg(): a "%1" in the file's own name stays text.
    const QRegularExpression temporary(QStringLiteral("^(%1|%2)[A-Za-z0-9]{%3}$")
                                           .arg(QRegularExpression::escape(unfinishedPrefix),
                                                QRegularExpression::escape(finishedPrefix),
                                                QString::number(kSuffixLength)));
    QFileInfoList finished;
    QFileInfoList unfinished;
    const QFileInfoList entries =
        dir.entryInfoList({unfinishedPrefix + QLatin1Char('*'), finishedPrefix + QLatin1Char('*')},
                          QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = temporary.match(entry.fileName());
        if (match.hasMatch())
            (match.captured(1) == finishedPrefix ? finished : unfinished).append(entry);
    }
    if (finished.isEmpty() && unfinished.isEmpty())
        return 0;
    const auto isOwnFile = [](const QFileInfo &entry) { return entry.isFile() && !entry.isSymLink(); };
    // What goes: every temporary while the file holds its name, which is its last whole save.
    QStringList stale;
    for (const QFileInfo &entry : finished + unfinished)
        stale << entry.absoluteFilePath();
    // No file under the name: a save was cut short, the first of the file or one of an earlier
    // version that set the file aside before its last rename. The newest finished temporary
    // holds a whole save and takes the name. One that was never finished holds at most part
    // of one: it is never read as the file, and is kept aside as damaged for the user.
    if (!nameTaken(path)) {
        int newest = -1;
        for (int i = 0; i < finished.size(); ++i) {
            const QFileInfo &entry = finished.at(i);
            if (isOwnFile(entry) && (newest < 0 || entry.lastModified() > finished.at(newest).lastModified()))
                newest = i;
        }
        if (newest >= 0) {
            const QString recovered = finished.at(newest).absoluteFilePath();
            QString cause;
            if (!renameNoReplace(recovered, path, &cause)) {
                qWarning().noquote() << "The file of an unfinished save could not take the missing file's name:"
                                     << recovered << "->" << path << ",error=" << cause;
                return 0;
            }
            qWarning().noquote() << "The file of an unfinished save takes the missing file's name:" << recovered
                                 << "->" << path;
            stale.removeAll(recovered);
        }
        // The oldest first: where every name of a copy is taken, the newest is the one kept.
        std::sort(unfinished.begin(), unfinished.end(),
                  [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() < b.lastModified(); });
        for (const QFileInfo &entry : qAsConst(unfinished)) {
            if (!isOwnFile(entry))
                continue;
            keepUnfinishedAside(path, entry.absoluteFilePath());
            stale.removeAll(entry.absoluteFilePath());
        }
    }
    int removed = 0;
    for (const QString &entry : qAsConst(stale)) {
        if (QFile::remove(entry)) {
            qInfo().noquote() << "Removed the temporary file of an unfinished save:" << entry;
            ++removed;
        }
    }
    return removed;
}

QString temporaryTarget(const QString &fileName)
{
    static const QRegularExpression form(QStringLiteral("\\A(.+)(?:%1|%2)[A-Za-z0-9]{%3}\\z")
                                             .arg(QRegularExpression::escape(QLatin1String(kTemporaryMark)),
                                                  QRegularExpression::escape(QLatin1String(kFinishedMark)),
                                                  QString::number(kSuffixLength)));
    const QRegularExpressionMatch match = form.match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

void setInjectedWriteError(int errorNumber)
{
    injectedWriteError.store(errorNumber);
}

void setWriteStepHook(WriteStepHook hook)
{
    stepHook.store(hook);
}

} // namespace SaveFile
