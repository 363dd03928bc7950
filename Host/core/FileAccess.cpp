#include "core/FileAccess.h"

#include <QDebug>
#include <QFile>
#include <QMutex>
#include <QSaveFile>
#include <QSet>

bool writeFileAtomically(const QString &path, const QByteArray &content, bool text)
{
    QSaveFile file(path);
    QIODevice::OpenMode mode = QIODevice::WriteOnly;
    if (text)
        mode |= QIODevice::Text;
    if (!file.open(mode)) {
        qWarning().noquote() << "Fail to open file:" << path << ",error=" << file.errorString();
        return false;
    }
    // QSaveFile::commit does not see an error of the final flush of its buffer
    // (a full disk), so the flush is checked on its own first.
    if (file.write(content) != content.size() || !file.flush() || !file.commit()) {
        qWarning().noquote() << "Fail to write file:" << path << ",error=" << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool readWholeFile(const QString &path, QByteArray &data, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    data = file.readAll();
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
    qWarning().noquote() << QString::fromUtf8(name) << "is not built yet";
}
