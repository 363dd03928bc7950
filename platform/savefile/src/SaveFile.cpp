#include "SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QtDebug>

#include <cerrno>
#include <cstring>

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

// Keeps a damaged file aside before it is replaced; false when it could not be.
bool keepDamaged(const QString &path, QString *error)
{
    const QString aside = path + QStringLiteral(".bad");
    if (QFileInfo::exists(aside) && !QFile::remove(aside)) {
        *error = QStringLiteral("cannot replace %1").arg(aside);
        return false;
    }
    QFile file(path);
    if (!file.rename(aside)) {
        *error = file.errorString();
        return false;
    }
    qWarning().noquote() << "Damaged file kept as" << aside;
    return true;
}

bool fail(const QString &path, const QString &cause, QString *error)
{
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
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return ReadStatus::Unreadable;
    }
    data = file.readAll();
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

bool writeFile(const QString &path, const QByteArray &content, const WriteOptions &options, QString *error)
{
    // What cannot be read cannot be kept aside or told apart from a sound file.
    QFile existing(path);
    if (existing.exists() && !existing.open(QIODevice::ReadOnly)) {
        const QString cause = existing.errorString();
        qWarning().noquote() << "File cannot be read, not written over:" << path << ",error=" << cause;
        if (error)
            *error = cause;
        return false;
    }
    existing.close();

    if (isMarkedDamaged(path) && existing.exists()) {
        QString cause;
        if (!keepDamaged(path, &cause))
            return fail(path, QStringLiteral("damaged file not kept aside: ") + cause, error);
    }
    {
        QMutexLocker lock(&stateMutex());
        damagedPaths().remove(key(path));
    }

    QSaveFile file(path);
    // Unbuffered: every failing write reports its own cause; a buffered final flush
    // that fails half-way reports none.
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (options.text)
        mode |= QIODevice::Text;
    if (!file.open(mode))
        return fail(path, file.errorString(), error);
    if (options.ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString cause = file.errorString();
        file.cancelWriting();
        return fail(path, cause, error);
    }
    const char *next = content.constData();
    qint64 left = content.size();
    while (left > 0) {
        // A short write is tried again so that the second one names the cause (a full disk).
        const qint64 written = file.write(next, left);
        if (written <= 0) {
            const QString cause = file.errorString();
            file.cancelWriting();
            return fail(path, cause, error);
        }
        next += written;
        left -= written;
    }
    if (::fsync(file.handle()) != 0) {
        const QString cause = systemError(errno);
        file.cancelWriting();
        return fail(path, cause, error);
    }
    if (!file.commit())
        return fail(path, file.errorString(), error);
    if (options.ownerOnly)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

int removeStaleTemporaries(const QString &path)
{
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    // QSaveFile's temporary is "<name>.XXXXXX". A six-letter word in lower case
    // ("backup") is more likely the user's own copy and is left alone.
    const QRegularExpression temporary(QStringLiteral("^%1\\.[A-Za-z0-9]{6}$")
                                           .arg(QRegularExpression::escape(info.fileName())));
    const QRegularExpression word(QStringLiteral("\\.[a-z]{6}$"));
    int removed = 0;
    const QStringList names =
        dir.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!temporary.match(name).hasMatch() || word.match(name).hasMatch())
            continue;
        if (QFile::remove(dir.absoluteFilePath(name))) {
            qInfo().noquote() << "Removed the temporary file of an unfinished save:" << dir.absoluteFilePath(name);
            ++removed;
        }
    }
    return removed;
}

} // namespace SaveFile
