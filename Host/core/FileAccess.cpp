/*
 * Thin layer over SaveFile for whole documents, plus a warning that is logged once for each
 * function name and may be asked for from several threads.
 */
#include "core/FileAccess.h"

#include <QDebug>
#include <QMutex>
#include <QSet>

bool writeFileAtomically(const QString &path, const QByteArray &content, bool text, QString *error)
{
    SaveFile::WriteOptions options;
    options.text = text;
    return SaveFile::writeFile(path, content, options, error);
}

bool readWholeFile(const QString &path, QByteArray &data, QString *error)
{
    QByteArray read;
    if (SaveFile::readFile(path, read, error) != SaveFile::ReadStatus::Read)
        return false;
    // Handed over only after a complete read, so a failure leaves the caller's data as it was.
    data = read;
    return true;
}

void warnNotBuilt(const char *function)
{
    static QMutex mutex;
    static QSet<QByteArray> warned;
    const QByteArray name(function);
    {
        QMutexLocker lock(&mutex);
        if (warned.contains(name))
            return;
        warned.insert(name);
    }
    // Logged after the lock is released, so a message handler that comes back here does not block
    // on the mutex.
    qWarning().noquote() << QString::fromUtf8(name) << "is not built yet";
}
