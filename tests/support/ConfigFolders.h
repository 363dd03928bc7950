#pragma once
// Temporary system and user configuration folders for tests that load and save the
// framework's configuration files, and the file helpers those tests share.

#include "support/TestSupport.h"

#include <Quillon/SystemConfig.h>
#include <SaveFile.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace TestConfig {

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Files grow no larger than `bytes` while it lives: the next write past it fails
// the way a full disk does.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// The disk is full while this lives: every write of a whole user file fails where its
// first byte would go, the host's and the framework's alike, with the system's words
// for it (cause()).
class FullDisk
{
public:
    FullDisk() { SaveFile::setInjectedWriteError(ENOSPC); }
    ~FullDisk() { SaveFile::setInjectedWriteError(0); }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    static QString cause() { return QString::fromLocal8Bit(std::strerror(ENOSPC)); }
};

// Root's permission override (tests may run as root) on or off for the calling thread:
// capabilities belong to a thread, not to the process.
inline void setPermissionOverride(bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return;
    const __u32 bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    if (on)
        data[0].effective |= bits & data[0].permitted;
    else
        data[0].effective &= ~bits;
    syscall(SYS_capset, &header, data);
}

// The calling thread (a worker writing for a test, say) without the override while it lives.
class ThreadWithoutOverride
{
public:
    ThreadWithoutOverride() { setPermissionOverride(false); }
    ~ThreadWithoutOverride() { setPermissionOverride(true); }
    ThreadWithoutOverride(const ThreadWithoutOverride &) = delete;
    ThreadWithoutOverride &operator=(const ThreadWithoutOverride &) = delete;
};

// The file exists but cannot be read while this lives: its mode is 0, and the
// calling thread loses root's permission override meanwhile. Other threads keep theirs.
class UnreadableFile
{
public:
    explicit UnreadableFile(const QString &path)
        : m_path(path)
        , m_permissions(QFile::permissions(path))
    {
        QFile::setPermissions(path, QFileDevice::Permissions());
        setPermissionOverride(false);
    }
    ~UnreadableFile()
    {
        setPermissionOverride(true);
        QFile::setPermissions(m_path, m_permissions);
    }
    UnreadableFile(const UnreadableFile &) = delete;
    UnreadableFile &operator=(const UnreadableFile &) = delete;

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
};

// Inherited by a test class next to QObject, so the tests keep naming the folders
// and files directly.
class Folders
{
protected:
    QTemporaryDir m_systemDir;
    QTemporaryDir m_userDir;

    QString userFile(const QString &name) const { return QDir(m_userDir.path()).absoluteFilePath(name); }
    QString systemFile(const QString &name) const { return QDir(m_systemDir.path()).absoluteFilePath(name); }

    // The start of every test program over these folders: warnings fail the test, and the
    // folders must exist.
    void startFolders() const
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_systemDir.isValid());
        QVERIFY(m_userDir.isValid());
    }

    void useFolders() const
    {
        Quillon::CSystemConfig::setSystemConfigDir(m_systemDir.path());
        Quillon::CSystemConfig::setUserConfigDir(m_userDir.path());
    }

    // A file of the shipped system folder.
    static QString shippedFile(const QString &name)
    {
        return QDir(TestSupport::programDir()).absoluteFilePath(QStringLiteral("quillon/system/") + name);
    }

    // A copy of the shipped system folder and an empty user folder, in use.
    void useShippedFolders()
    {
        for (QDir dir : {QDir(m_systemDir.path()), QDir(m_userDir.path())}) {
            for (const QString &name : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (!dir.remove(name))
                    QDir(dir.absoluteFilePath(name)).removeRecursively();
            }
        }
        for (const QString &name : QDir(shippedFile(QString())).entryList(QDir::Files))
            QVERIFY(QFile::copy(shippedFile(name), systemFile(name)));
        useFolders();
    }

    // Whatever saves after the last test must not write into folders about to be removed.
    static void forgetFolders()
    {
        Quillon::CSystemConfig::setSystemConfigDir(QString());
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }
};

} // namespace TestConfig
