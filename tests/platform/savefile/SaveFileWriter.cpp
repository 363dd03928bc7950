// A child of the savefile test: writes a file through the checked writer where the
// test cannot, and tells what it saw on its standard output.
// <bytes> is a number of bytes ("x" each), or "@" and a file that holds the content.
//   savefile_writer <path> <bytes> kill-at <limit>
//     files may grow to <limit> bytes and the process is killed when one would grow
//     further: a write cut short by a kill.
//   savefile_writer <path> <bytes> report [trimmed]
//     writes "old" first, then <bytes> bytes, and prints the second write's result,
//     the folder's files and the file's content, one per line. With "trimmed", the file
//     is marked trimmed before the second write, which keeps a copy of it.
//   savefile_writer <path> <bytes> kill-before <step> <bad|full|none>
//     marks the file damaged or trimmed, so that the write keeps a copy (or neither), and
//     writes <bytes> bytes; the process is killed (SIGKILL) where the write comes to <step>
//     (SaveFile::WriteStep as a number).

#include <SaveFile.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/resource.h>

namespace {

int killStep = -1;

int killAtStep(SaveFile::WriteStep step, const QString &)
{
    if (int(step) == killStep)
        std::raise(SIGKILL);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const QString path = QFile::decodeName(argv[1]);
    const QByteArray bytes(argv[2]);
    QByteArray content(bytes.toInt(), 'x');
    if (bytes.startsWith('@')) {
        QFile source(QFile::decodeName(bytes.mid(1)));
        if (!source.open(QIODevice::ReadOnly))
            return 2;
        content = source.readAll();
    }
    const QByteArray mode(argv[3]);
    if (mode == "kill-at" && argc == 5) {
        // The default action of SIGXFSZ ends the process where the write goes past the limit.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(QByteArray(argv[4]).toLongLong());
        setrlimit(RLIMIT_FSIZE, &limit);
        SaveFile::writeFile(path, content);
        return 0;
    }
    if (mode == "kill-before" && argc == 6) {
        killStep = QByteArray(argv[4]).toInt();
        const QByteArray mark(argv[5]);
        if (mark == "bad")
            SaveFile::markDamaged(path, QStringLiteral("kept by the test"));
        else if (mark == "full")
            SaveFile::markTrimmed(path);
        SaveFile::setWriteStepHook(killAtStep);
        SaveFile::writeFile(path, content);
        return 0;
    }
    if (mode == "report") {
        if (!SaveFile::writeFile(path, "old"))
            return 3;
        if (argc == 5 && QByteArray(argv[4]) == "trimmed")
            SaveFile::markTrimmed(path);
        QString error;
        const bool written = SaveFile::writeFile(path, content, {}, &error);
        std::printf("%s\n", written ? "written" : qPrintable(error));
        const QDir folder = QFileInfo(path).absoluteDir();
        std::printf("%s\n",
                    qPrintable(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name).join(QLatin1Char(','))));
        QFile file(path);
        std::printf("%s\n", file.open(QIODevice::ReadOnly) ? file.readAll().left(16).constData() : "<unreadable>");
        return 0;
    }
    return 2;
}
