// The shared writer of whole user files: replacing in one step, a full disk,
// one sync of the file and one of its folder, modes and links kept, files that
// cannot be read, damaged and trimmed files kept aside (the file keeping its name
// through a full disk or a kill at every step, each content kept once, the copies
// bounded, a link to the file no copy), leftovers of killed saves (and only those)
// cleared, and only a finished one ever taking a missing file's name.

#include "support/ConfigFolders.h"
#include "support/SyncCounter.h"
#include "support/TestSupport.h"
#include "support/WarningRecorder.h"

#include <SaveFile.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

using TestConfig::FileSizeLimit;
using TestConfig::FullDisk;
using TestConfig::readFile;
using TestConfig::UnreadableFile;
using TestConfig::writeFile;

Q_DECLARE_METATYPE(SaveFile::ReadStatus)
Q_DECLARE_METATYPE(SaveFile::WriteStep)

namespace {

// Every write fails at one step while this lives, as the file system would with that error.
class StepFault
{
public:
    StepFault(SaveFile::WriteStep step, int errorNumber)
    {
        s_step = step;
        s_error = errorNumber;
        SaveFile::setWriteStepHook(&StepFault::hook);
    }
    ~StepFault() { SaveFile::setWriteStepHook(nullptr); }
    StepFault(const StepFault &) = delete;
    StepFault &operator=(const StepFault &) = delete;

private:
    static int hook(SaveFile::WriteStep step, const QString &) { return step == s_step ? s_error : 0; }
    static SaveFile::WriteStep s_step;
    static int s_error;
};

SaveFile::WriteStep StepFault::s_step = SaveFile::WriteStep::Open;
int StepFault::s_error = 0;

void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A file in folder that holds content, for the writer child to write elsewhere.
QString writtenSource(const QString &folder, const QByteArray &content)
{
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("source"));
    writeFile(path, content);
    return path;
}

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return QDir(m_dir.path()).absoluteFilePath(name); }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // One row per kind of kept copy, by the suffix of its name.
    static void copyKindRows()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("damaged") << ".bad";
        QTest::newRow("trimmed") << ".full";
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_dir.isValid());
    }

    void cleanup()
    {
        for (const QString &name : files())
            QFile::remove(path(name));
        HOST_VERIFY_NO_WARNINGS();
    }

    void replacesTheWholeFile()
    {
        QVERIFY(SaveFile::writeFile(path("a.json"), "first content that is long"));
        QVERIFY(SaveFile::writeFile(path("a.json"), "second"));
        QCOMPARE(readFile(path("a.json")), QByteArray("second"));
        QVERIFY(SaveFile::writeFile(path("a.json"), QByteArray()));
        QCOMPARE(readFile(path("a.json")), QByteArray());
        QCOMPARE(files(), QStringList{"a.json"});

        QByteArray data("untouched");
        QCOMPARE(SaveFile::readFile(path("missing.json"), data), SaveFile::ReadStatus::Missing);
        QCOMPARE(data, QByteArray("untouched"));
    }

    void ownerOnlyFilesAreKeptFromOthers()
    {
        SaveFile::WriteOptions options;
        options.ownerOnly = true;
        QVERIFY(SaveFile::writeFile(path("users.json"), "{}", options));
        QCOMPARE(QFile::permissions(path("users.json")) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A disk that fills up half-way: the old content stays, nothing is left behind,
    // and the cause is named instead of "Unknown error".
    void fullDiskKeepsTheOldContent()
    {
        writeFile(path("users.json"), "old");
        const QByteArray content(4096, 'x');
        QString error;
        TestSupport::WarningGuard::expect(QStringLiteral("users.json"));
        {
            FileSizeLimit limit(100);
            QVERIFY(!SaveFile::writeFile(path("users.json"), content, {}, &error));
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(readFile(path("users.json")), QByteArray("old"));
        QCOMPARE(files(), QStringList{"users.json"});
    }

    // The writer's own seam: the same failure, for every copy of the host and the stand-ins.
    void injectedFullDiskKeepsTheOldContent()
    {
        writeFile(path("shortcuts.json"), "old");
        QString error;
        {
            FullDisk full;
            TestSupport::WarningGuard::expect(QStringLiteral("shortcuts.json"));
            QVERIFY(!SaveFile::writeFile(path("shortcuts.json"), "new", {}, &error));
            HOST_VERIFY_NO_WARNINGS();
            // Even an empty content needs its file.
            TestSupport::WarningGuard::expect(QStringLiteral("fresh.json"));
            QVERIFY(!SaveFile::writeFile(path("fresh.json"), QByteArray()));
            HOST_VERIFY_NO_WARNINGS();
        }
        QCOMPARE(error, FullDisk::cause());
        QCOMPARE(readFile(path("shortcuts.json")), QByteArray("old"));
        QCOMPARE(files(), QStringList{"shortcuts.json"});
        QVERIFY(SaveFile::writeFile(path("shortcuts.json"), "new"));
        QCOMPARE(readFile(path("shortcuts.json")), QByteArray("new"));
    }

    // A small file system of the test's own, where the system allows one (a mount in a
    // user namespace of its own): the disk really fills up. A file marked trimmed keeps its
    // name too: its copy is made only once the new content is safe, and here it never is.
    void realFullDiskKeepsTheOldContent_data()
    {
        QTest::addColumn<QStringList>("mark");
        QTest::newRow("a plain file") << QStringList();
        QTest::newRow("a trimmed file") << QStringList{"trimmed"};
    }

    void realFullDiskKeepsTheOldContent()
    {
        QFETCH(QStringList, mark);
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty())
            QSKIP("no unshare program to mount a small file system with");
        const QStringList namespaceArguments{"--user", "--map-root-user", "--mount"};
        if (QProcess::execute(unshare, namespaceArguments + QStringList{"true"}) != 0)
            QSKIP("user namespaces are not allowed here: no small file system can be mounted");
        QProcess child;
        child.start(unshare,
                    namespaceArguments
                        + QStringList{"sh", "-c", "mount -t tmpfs -o size=64k tmpfs \"$1\" && shift && exec \"$@\"",
                                      "sh", m_dir.path(), QStringLiteral(SAVEFILE_WRITER), m_dir.path() + "/big.json",
                                      "200000", "report"}
                        + mark);
        QVERIFY(child.waitForFinished(30000));
        if (child.exitCode() != 0)
            QSKIP(qPrintable("no small file system could be mounted: " + child.readAllStandardError()));
        const QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n');
        QCOMPARE(lines.value(0), QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QCOMPARE(lines.value(1), QStringLiteral("big.json"));
        QCOMPARE(lines.value(2), QStringLiteral("old"));
    }

    // One sync makes the content durable and one of the folder the rename; a sync that
    // fails is a failed write.
    void syncsTheFileOnceAndThenItsFolder()
    {
        writeFile(path("scheme.json"), "old");
        const int foldersBefore = TestSupport::folderSyncCalls();
        QCOMPARE(TestSupport::syncsOf([&] { QVERIFY(SaveFile::writeFile(path("scheme.json"), "new")); }), 2);
        QCOMPARE(TestSupport::folderSyncCalls() - foldersBefore, 1);

        QString error;
        {
            TestSupport::FailingFileSyncs failing(EIO);
            TestSupport::WarningGuard::expect(QStringLiteral("scheme.json"));
            QVERIFY(!SaveFile::writeFile(path("scheme.json"), "newer", {}, &error));
            HOST_VERIFY_NO_WARNINGS();
        }
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EIO)));
        QCOMPARE(readFile(path("scheme.json")), QByteArray("new"));
        QCOMPARE(files(), QStringList{"scheme.json"});
    }

    // A replaced file keeps its mode, a new one gets the umask's, and a link stays a link
    // to the file it names.
    void modesAndLinksAreKept()
    {
        const mode_t oldMask = ::umask(027);
        QVERIFY(SaveFile::writeFile(path("new.json"), "{}"));
        ::umask(oldMask);
        QCOMPARE(QFile::permissions(path("new.json")) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

        writeFile(path("kept.json"), "old");
        const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                          | QFileDevice::WriteGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(path("kept.json"), mode));
        QVERIFY(SaveFile::writeFile(path("kept.json"), "new"));
        QCOMPARE(QFile::permissions(path("kept.json")) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), mode);

        QVERIFY(QFile::link(path("kept.json"), path("link.json")));
        QVERIFY(SaveFile::writeFile(path("link.json"), "through the link"));
        QVERIFY(QFileInfo(path("link.json")).isSymLink());
        QCOMPARE(readFile(path("kept.json")), QByteArray("through the link"));
    }

    // A file the program names for itself is only ever a regular file under its name: a link
    // in its place, to a user file or to nothing, is neither read, written through nor replaced,
    // and what it leads to stays as it was. A regular file there is written and read as any.
    void refusedLinksAreLeftAsTheyAre_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("a link to a user file") << false;
        QTest::newRow("a dangling link") << true;
    }

    void refusedLinksAreLeftAsTheyAre()
    {
        QFETCH(bool, dangling);
        const QString target = path("optional.json");
        if (!dangling)
            writeFile(target, "the watch list");
        const QString picture = path("{picture}");
        QVERIFY(QFile::link(target, picture));
        const auto removeLink = qScopeGuard([&picture] { QFile::remove(picture); });
        SaveFile::WriteOptions options;
        options.links = SaveFile::Links::Refuse;

        TestSupport::WarningGuard::expect(
            QStringLiteral("File cannot be read, not written over: %1 ,error= not a regular file").arg(picture));
        QString error;
        QVERIFY(!SaveFile::writeFile(picture, "png", options, &error));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(error, QStringLiteral("not a regular file"));
        QByteArray data("untouched");
        error.clear();
        QCOMPARE(SaveFile::readRegularFile(picture, data, SaveFile::MaxReadBytes, &error, SaveFile::Links::Refuse),
                 SaveFile::ReadStatus::Unreadable);
        QCOMPARE(error, QStringLiteral("not a regular file"));
        QCOMPARE(data, QByteArray("untouched"));
        QVERIFY(QFileInfo(picture).isSymLink());
        QCOMPARE(QFileInfo(picture).symLinkTarget(), target);
        QCOMPARE(QFileInfo::exists(target), !dangling);
        if (!dangling)
            QCOMPARE(readFile(target), QByteArray("the watch list"));
        const QStringList left = dangling ? QStringList() : QStringList{"optional.json", "{picture}"};
        QCOMPARE(files(), left);

        // Followed where asked, as the user's own files are.
        QCOMPARE(SaveFile::readRegularFile(picture, data, SaveFile::MaxReadBytes),
                 dangling ? SaveFile::ReadStatus::Missing : SaveFile::ReadStatus::Read);
        QVERIFY(QFile::remove(picture));
        QVERIFY(SaveFile::writeFile(picture, "png", options));
        QCOMPARE(SaveFile::readRegularFile(picture, data, SaveFile::MaxReadBytes, nullptr, SaveFile::Links::Refuse),
                 SaveFile::ReadStatus::Read);
        QCOMPARE(data, QByteArray("png"));
        QCOMPARE(QFileInfo::exists(target), !dangling);
    }

    void unreadableFileIsNeverWrittenOver()
    {
        writeFile(path("scheme.json"), "the user's schemes");
        {
            UnreadableFile unreadable(path("scheme.json"));
            QByteArray data;
            QCOMPARE(SaveFile::readFile(path("scheme.json"), data), SaveFile::ReadStatus::Unreadable);
            TestSupport::WarningGuard::expect(QStringLiteral("not written over"));
            QString error;
            QVERIFY(!SaveFile::writeFile(path("scheme.json"), "{}", {}, &error));
            QVERIFY(!error.isEmpty());
            HOST_VERIFY_NO_WARNINGS();
        }
        QCOMPARE(readFile(path("scheme.json")), QByteArray("the user's schemes"));
        QCOMPARE(files(), QStringList{"scheme.json"});
    }

    // A file far larger than any the program writes is not read: it is marked damaged and kept
    // aside by the next write. One at the bound is read whole.
    void readsStopAtTheirBound_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<SaveFile::ReadStatus>("status");
        QTest::newRow("at the bound") << SaveFile::MaxReadBytes << SaveFile::ReadStatus::Read;
        QTest::newRow("one past") << SaveFile::MaxReadBytes + 1 << SaveFile::ReadStatus::TooLarge;
    }

    void readsStopAtTheirBound()
    {
        QFETCH(qint64, size);
        QFETCH(SaveFile::ReadStatus, status);
        {
            QFile file(path("scheme.json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(size));
        }
        const bool tooLarge = status == SaveFile::ReadStatus::TooLarge;
        if (tooLarge)
            TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: %1 , larger than %2 bytes")
                                                  .arg(path("scheme.json"))
                                                  .arg(SaveFile::MaxReadBytes));
        QByteArray data;
        QCOMPARE(SaveFile::readFile(path("scheme.json"), data), status);
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(data.size(), tooLarge ? 0 : size);
        QCOMPARE(SaveFile::isMarkedDamaged(path("scheme.json")), tooLarge);
        if (tooLarge)
            TestSupport::WarningGuard::expect(QStringLiteral("Damaged file kept as ") + path("scheme.json.bad"));
        QVERIFY(SaveFile::writeFile(path("scheme.json"), "{}"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(QFileInfo(path("scheme.json.bad")).size(), tooLarge ? size : 0);
    }

    // A file that holds more than its size said at the open (one that grows while it is read)
    // is read on, no further than the bound: past it the read is refused as too large, never
    // handed back cut as a sound read. A file of the kernel's stands for it: its size says 0.
    void aFileGrownPastTheBoundWhileReadIsRefused_data()
    {
        QTest::addColumn<int>("room"); // the bound less what the file holds; -1000: half of it
        QTest::addColumn<SaveFile::ReadStatus>("status");
        QTest::newRow("a bound half of it") << -1000 << SaveFile::ReadStatus::TooLarge;
        QTest::newRow("one byte past the bound") << -1 << SaveFile::ReadStatus::TooLarge;
        QTest::newRow("at the bound") << 0 << SaveFile::ReadStatus::Read;
        QTest::newRow("within the bound") << 1 << SaveFile::ReadStatus::Read;
    }

    void aFileGrownPastTheBoundWhileReadIsRefused()
    {
        QFETCH(int, room);
        QFETCH(SaveFile::ReadStatus, status);
        const QString path = QStringLiteral("/proc/self/cmdline");
        QFile whole(path);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray content = whole.readAll();
        QCOMPARE(QFileInfo(path).size(), qint64(0));
        const qint64 bound = room < -content.size() / 2 ? content.size() / 2 : content.size() + room;
        QVERIFY(bound > 0);
        QByteArray data("left from before");
        const SaveFile::ReadStatus read = SaveFile::readRegularFile(path, data, bound);
        const auto named = [](SaveFile::ReadStatus of) {
            return of == SaveFile::ReadStatus::Read       ? QStringLiteral("read")
                   : of == SaveFile::ReadStatus::TooLarge ? QStringLiteral("too large")
                                                          : QStringLiteral("not read");
        };
        QVERIFY2(read == status,
                 qPrintable(QStringLiteral("%1 bytes against a bound of %2: %3 (%4 bytes handed back), not %5")
                                .arg(content.size())
                                .arg(bound)
                                .arg(named(read))
                                .arg(data.size())
                                .arg(named(status))));
        QCOMPARE(data, status == SaveFile::ReadStatus::Read ? content : QByteArray());
    }

    // A read in chunks is readFile's read, its content handed over in order, a chunk at a time
    // (none past ReadChunkBytes): the same status, cause and damage mark for each kind of place.
    void aReadInChunksIsReadFilesRead_data()
    {
        QTest::addColumn<QString>("place"); // "file", "folder", "dangling link" or "" (nothing)
        QTest::addColumn<qint64>("size");
        QTest::addColumn<SaveFile::ReadStatus>("status");
        using SaveFile::ReadStatus;
        const qint64 chunk = SaveFile::ReadChunkBytes;
        QTest::newRow("nothing") << "" << qint64(0) << ReadStatus::Missing;
        QTest::newRow("empty") << "file" << qint64(0) << ReadStatus::Read;
        QTest::newRow("within a chunk") << "file" << chunk - 1 << ReadStatus::Read;
        QTest::newRow("one chunk") << "file" << chunk << ReadStatus::Read;
        QTest::newRow("chunks and a part") << "file" << 3 * chunk + chunk / 2 << ReadStatus::Read;
        QTest::newRow("at the bound") << "file" << SaveFile::MaxReadBytes << ReadStatus::Read;
        QTest::newRow("one past the bound") << "file" << SaveFile::MaxReadBytes + 1 << ReadStatus::TooLarge;
        QTest::newRow("a folder") << "folder" << qint64(0) << ReadStatus::Unreadable;
        QTest::newRow("a dangling link") << "dangling link" << qint64(0) << ReadStatus::Missing;
    }

    void aReadInChunksIsReadFilesRead()
    {
        QFETCH(QString, place);
        QFETCH(qint64, size);
        QFETCH(SaveFile::ReadStatus, status);
        const QString name = path("custom_view.json");
        // A folder or a dangling link is no file the cleanup sees.
        const auto removePlace = qScopeGuard([&name] {
            QDir().rmdir(name);
            QFile::remove(name);
        });
        if (place == QLatin1String("file")) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Bytes that tell one chunk's place from another's; the large rows are sparse.
            QByteArray text(int(qMin<qint64>(size, 4 * SaveFile::ReadChunkBytes)), Qt::Uninitialized);
            for (int i = 0; i < text.size(); ++i)
                text[i] = char('a' + i % 23);
            QCOMPARE(file.write(text), qint64(text.size()));
            QVERIFY(file.resize(size));
        } else if (place == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(name));
        } else if (place == QLatin1String("dangling link")) {
            QVERIFY(QFile::link(path("nowhere"), name));
        }
        const bool tooLarge = status == SaveFile::ReadStatus::TooLarge;
        const QString damaged = QStringLiteral("Damaged file: %1 , larger than %2 bytes").arg(name).arg(SaveFile::MaxReadBytes);

        QByteArray whole("left from before");
        QString wholeError;
        if (tooLarge)
            TestSupport::WarningGuard::expect(damaged);
        QCOMPARE(SaveFile::readFile(name, whole, &wholeError), status);
        HOST_VERIFY_NO_WARNINGS();
        const bool wholeMarked = SaveFile::isMarkedDamaged(name);

        QByteArray taken;
        qint64 largest = 0;
        QString error;
        if (tooLarge)
            TestSupport::WarningGuard::expect(damaged);
        QCOMPARE(SaveFile::readFileInChunks(
                     name,
                     [&](const char *data, qint64 bytes) {
                         largest = qMax(largest, bytes);
                         taken.append(data, int(bytes));
                     },
                     &error),
                 status);
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(error, wholeError);
        QCOMPARE(SaveFile::isMarkedDamaged(name), wholeMarked);
        QCOMPARE(SaveFile::isMarkedDamaged(name), tooLarge);
        if (status == SaveFile::ReadStatus::Read) {
            QCOMPARE(taken.size(), whole.size());
            QVERIFY(taken == whole);
            QVERIFY2(largest <= SaveFile::ReadChunkBytes, qPrintable(QStringLiteral("a chunk of %1 bytes").arg(largest)));
        } else {
            QVERIFY(taken.isEmpty());
        }
        if (place == QLatin1String("folder"))
            QCOMPARE(error, QStringLiteral("not a regular file"));
    }

    // A FIFO named as a user file would block the start on its open: it is neither read nor
    // written over. Should it be opened, a writer opens it at once, so the test fails
    // instead of waiting.
    void aFifoIsNotOpened()
    {
        const QByteArray fifo = QFile::encodeName(path("scheme.json"));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // Left behind by a failed check, it would block the next function that opens the name.
        const auto removeFifo = qScopeGuard([&fifo] { ::unlink(fifo.constData()); });
        std::atomic<bool> done{false};
        std::thread unblock([&] {
            while (!done) {
                // Succeeds only while a reader waits in its open; each one is let go.
                const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        QByteArray data;
        QString readError;
        const SaveFile::ReadStatus status = SaveFile::readFile(path("scheme.json"), data, &readError);
        TestSupport::WarningGuard::expect(QStringLiteral("File cannot be read, not written over: %1 ,error= not a "
                                                         "regular file")
                                              .arg(path("scheme.json")));
        QString writeError;
        const bool written = SaveFile::writeFile(path("scheme.json"), "{}", {}, &writeError);
        done = true;
        unblock.join();
        QCOMPARE(status, SaveFile::ReadStatus::Unreadable);
        QCOMPARE(readError, QStringLiteral("not a regular file"));
        QVERIFY(!written);
        QCOMPARE(writeError, QStringLiteral("not a regular file"));
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(QFileInfo(path("scheme.json")).exists() && !QFileInfo(path("scheme.json")).isFile());
        QVERIFY(QFile::remove(path("scheme.json")));
    }

    // A path's writes that fail one after another for one cause (a page or a module may
    // ask for them without end) are logged once; the count follows when the path is
    // written again or fails for another cause. Another path is told apart.
    void repeatedFailuresAreLoggedOnce()
    {
        const QString list = path("optional.json");
        const QRegularExpression counted(QStringLiteral("^Fail to write file: %1 , the same failure (\\d+) more times")
                                             .arg(QRegularExpression::escape(list)));
        TestSupport::WarningGuard::expect(QStringLiteral("optional.json"), 5);
        TestSupport::WarningGuard::expect(QStringLiteral("other.json"));
        WarningRecorder recorder;
        const auto countIn = [&](const QString &line) {
            const QRegularExpressionMatch match = counted.match(line);
            return match.hasMatch() ? match.captured(1).toInt() : -1;
        };
        {
            FullDisk full;
            for (int i = 0; i < 50; ++i)
                QVERIFY(!SaveFile::writeFile(list, "x"));
            QVERIFY(!SaveFile::writeFile(path("other.json"), "x"));
        }
        QCOMPARE(recorder.warnings().size(), 2);
        QVERIFY(recorder.warnings().at(0).contains(FullDisk::cause()));
        QVERIFY(SaveFile::writeFile(list, "written"));
        QCOMPARE(recorder.warnings().size(), 3);
        QCOMPARE(countIn(recorder.warnings().last()), 49);

        // Failing again is news; so is another cause, which ends the run before it.
        {
            FullDisk full;
            QVERIFY(!SaveFile::writeFile(list, "x"));
            QVERIFY(!SaveFile::writeFile(list, "x"));
        }
        QCOMPARE(recorder.warnings().size(), 4);
        {
            FileSizeLimit limit(4);
            QVERIFY(!SaveFile::writeFile(list, QByteArray(100, 'x')));
        }
        QCOMPARE(recorder.warnings().size(), 6);
        QCOMPARE(countIn(recorder.warnings().at(4)), 1);
        QVERIFY(recorder.warnings().at(5).contains(QString::fromLocal8Bit(std::strerror(EFBIG))));
        QVERIFY(SaveFile::writeFile(list, "written"));
        QCOMPARE(recorder.warnings().size(), 6);
        QCOMPARE(readFile(list), QByteArray("written"));
        HOST_VERIFY_NO_WARNINGS();
    }

    // A damaged file goes aside at the first write over it, never over an earlier damaged
    // copy: the first as ".bad", each later one under the first free number.
    void damagedFileIsKeptAsBad()
    {
        writeFile(path("custom_view.json.bad"), "oldest damage");
        const auto damage = [this](const QByteArray &content) {
            writeFile(path("custom_view.json"), content);
            QByteArray data;
            QCOMPARE(SaveFile::readFile(path("custom_view.json"), data), SaveFile::ReadStatus::Read);
            TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + path("custom_view.json"));
            SaveFile::markDamaged(path("custom_view.json"), QStringLiteral("not a JSON array"));
            HOST_VERIFY_NO_WARNINGS();
        };
        damage("older damage");
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file kept as ") + path("custom_view.json.bad.1"));
        QVERIFY(SaveFile::writeFile(path("custom_view.json"), "[]"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(path("custom_view.json.bad")), QByteArray("oldest damage"));
        QCOMPARE(readFile(path("custom_view.json.bad.1")), QByteArray("older damage"));
        QCOMPARE(readFile(path("custom_view.json")), QByteArray("[]"));

        // Kept once: later saves only replace the file.
        QVERIFY(SaveFile::writeFile(path("custom_view.json"), "[1]"));
        QCOMPARE(files(), (QStringList{"custom_view.json", "custom_view.json.bad", "custom_view.json.bad.1"}));

        // The next damage beside both.
        damage("newer damage");
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file kept as ") + path("custom_view.json.bad.2"));
        QVERIFY(SaveFile::writeFile(path("custom_view.json"), "[2]"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(path("custom_view.json.bad")), QByteArray("oldest damage"));
        QCOMPARE(readFile(path("custom_view.json.bad.1")), QByteArray("older damage"));
        QCOMPARE(readFile(path("custom_view.json.bad.2")), QByteArray("newer damage"));

        // A read of a sound file forgets an earlier mark.
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file:"));
        SaveFile::markDamaged(path("custom_view.json"), QStringLiteral("test"));
        QByteArray data;
        QCOMPARE(SaveFile::readFile(path("custom_view.json"), data), SaveFile::ReadStatus::Read);
        QVERIFY(!SaveFile::isMarkedDamaged(path("custom_view.json")));
        QVERIFY(SaveFile::writeFile(path("custom_view.json"), "[3]"));
        QCOMPARE(files(), (QStringList{"custom_view.json", "custom_view.json.bad", "custom_view.json.bad.1",
                                       "custom_view.json.bad.2"}));
    }

    // The copies of each kind are bounded: with every name taken, the oldest copy makes room
    // and the save goes on (it never fails for want of a name). Copies under numbers past
    // the bound, which earlier versions made, are left as they are.
    void theOldestCopyMakesRoom_data()
    {
        copyKindRows();
    }

    void theOldestCopyMakesRoom()
    {
        QFETCH(QString, suffix);
        const QString file = path("scheme.json");
        const QDateTime now = QDateTime::currentDateTime();
        const int oldest = 3;
        QStringList copies;
        for (int number = 0; number < SaveFile::MaxKeptCopies; ++number) {
            copies << (number == 0 ? file + suffix : file + suffix + QStringLiteral(".%1").arg(number));
            writeFile(copies.last(), QByteArray("copy ") + QByteArray::number(number));
            setModified(copies.last(), now.addSecs(number == oldest ? -7200 : -3600 + number));
        }
        const QStringList earlier{file + suffix + QStringLiteral(".%1").arg(SaveFile::MaxKeptCopies),
                                  file + suffix + QStringLiteral(".999")};
        for (const QString &copy : earlier) {
            writeFile(copy, "an earlier version's copy");
            setModified(copy, now.addDays(-30));
        }
        writeFile(file, "the whole arrangement");
        if (suffix == QLatin1String(".bad")) {
            TestSupport::WarningGuard::expect(QStringLiteral("Damaged file:"));
            SaveFile::markDamaged(file, QStringLiteral("test"));
        } else {
            SaveFile::markTrimmed(file);
            QCOMPARE(SaveFile::trimmedCopyName(file), copies.at(oldest));
        }
        TestSupport::WarningGuard::expect(QStringLiteral(" kept as %1 , in place of the oldest of %2")
                                              .arg(copies.at(oldest))
                                              .arg(SaveFile::MaxKeptCopies));
        QString error;
        QVERIFY2(SaveFile::writeFile(file, "part of it", {}, &error), qPrintable(error));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(file), QByteArray("part of it"));
        for (int number = 0; number < SaveFile::MaxKeptCopies; ++number)
            QCOMPARE(readFile(copies.at(number)), number == oldest ? QByteArray("the whole arrangement")
                                                                   : QByteArray("copy ") + QByteArray::number(number));
        for (const QString &copy : earlier)
            QCOMPARE(readFile(copy), QByteArray("an earlier version's copy"));
        QCOMPARE(files().size(), SaveFile::MaxKeptCopies + 3);
        QVERIFY(!SaveFile::isMarkedDamaged(file) && !SaveFile::isMarkedTrimmed(file));
    }

    // Content already kept is not kept again: a copy of its kind with the same bytes counts,
    // whatever its number. The save only replaces the file (and logs where the content is).
    void keptContentIsNotKeptAgain()
    {
        writeFile(path("scheme.json"), "the whole arrangement");
        writeFile(path("scheme.json.full"), "another arrangement");
        writeFile(path("scheme.json.full.1"), "the whole arrangement");
        writeFile(path("scheme.json.bad"), "the whole arrangement!");
        SaveFile::markTrimmed(path("scheme.json"));
        QCOMPARE(SaveFile::trimmedCopyName(path("scheme.json")), path("scheme.json.full.1"));
        QVERIFY(SaveFile::writeFile(path("scheme.json"), "part of it"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(files(), (QStringList{"scheme.json", "scheme.json.bad", "scheme.json.full", "scheme.json.full.1"}));
        QCOMPARE(readFile(path("scheme.json")), QByteArray("part of it"));
        QCOMPARE(readFile(path("scheme.json.full")), QByteArray("another arrangement"));
        QCOMPARE(readFile(path("scheme.json.full.1")), QByteArray("the whole arrangement"));
        QVERIFY(!SaveFile::isMarkedTrimmed(path("scheme.json")));

        // The same length but other bytes is other content.
        writeFile(path("scheme.json"), "the whole arrangemenT");
        SaveFile::markTrimmed(path("scheme.json"));
        TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as ")
                                          + path("scheme.json.full.2"));
        QVERIFY(SaveFile::writeFile(path("scheme.json"), "part of it"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(path("scheme.json.full.2")), QByteArray("the whole arrangemenT"));
    }

    // A full disk or a kill -9 at each step of a save that keeps a copy: the user's name holds
    // the old content or the new at every moment, a copy only ever the old; what the next
    // start's first read finds is the file as it stands and nothing of the write beside it;
    // and the next save keeps the old content once.
    void aSaveThatKeepsACopyLeavesOldOrNew_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<SaveFile::WriteStep>("step");
        QTest::addColumn<bool>("kill");
        const QList<QPair<SaveFile::WriteStep, const char *>> steps{
            {SaveFile::WriteStep::Open, "making the temporary"},
            {SaveFile::WriteStep::Write, "writing it"},
            {SaveFile::WriteStep::Sync, "syncing it"},
            {SaveFile::WriteStep::MarkFinished, "marking it finished"},
            {SaveFile::WriteStep::KeepCopy, "keeping the copy"},
            {SaveFile::WriteStep::Replace, "the rename over the file"},
            {SaveFile::WriteStep::SyncFolder, "syncing the folder"}};
        for (const char *kind : {"bad", "full"}) {
            for (const auto &step : steps) {
                for (const bool kill : {false, true})
                    QTest::addRow("%s at %s, .%s", kill ? "kill -9" : "full disk", step.second, kind)
                        << QString::fromLatin1(kind) << step.first << kill;
            }
        }
    }

    void aSaveThatKeepsACopyLeavesOldOrNew()
    {
        QFETCH(QString, kind);
        QFETCH(SaveFile::WriteStep, step);
        QFETCH(bool, kill);
        // A folder of its own: this process has neither read nor written the file yet.
        QTemporaryDir user;
        QVERIFY(user.isValid());
        const QString file = QDir(user.path()).absoluteFilePath(QStringLiteral("scheme.json"));
        const QString copy = file + QLatin1Char('.') + kind;
        const QByteArray old("the whole arrangement");
        const QByteArray fresh(64, 'x');
        const bool damaged = kind == QLatin1String("bad");
        const auto mark = [&] {
            if (damaged) {
                TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + file);
                SaveFile::markDamaged(file, QStringLiteral("test"));
            } else {
                SaveFile::markTrimmed(file);
            }
        };
        const QString keptAs = QStringLiteral(" kept as ") + copy;
        writeFile(file, old);
        // The new content stands once the rename is done, and the copy once its step is.
        const bool replaced = step == SaveFile::WriteStep::SyncFolder;
        const bool copied = step > SaveFile::WriteStep::KeepCopy;

        if (kill) {
            QProcess child;
            child.start(QStringLiteral(SAVEFILE_WRITER),
                        {file, QString::number(fresh.size()), "kill-before", QString::number(int(step)), kind});
            QVERIFY(child.waitForFinished(30000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        } else {
            mark();
            StepFault fault(step, ENOSPC);
            if (copied)
                TestSupport::WarningGuard::expect(keptAs);
            TestSupport::WarningGuard::expect(replaced ? QStringLiteral("Folder not synced after writing ") + file
                                                       : QStringLiteral("Fail to write file: ") + file);
            QString error;
            QCOMPARE(SaveFile::writeFile(file, fresh, {}, &error), replaced);
            if (!replaced) {
                QVERIFY2(error.contains(FullDisk::cause()), qPrintable(error));
                // Kept for the next write, which must still keep the old content.
                QVERIFY(damaged ? SaveFile::isMarkedDamaged(file) : SaveFile::isMarkedTrimmed(file));
            }
            HOST_VERIFY_NO_WARNINGS();
        }
        QCOMPARE(readFile(file), replaced ? fresh : old);
        QCOMPARE(QFile::exists(copy), copied);
        if (copied)
            QCOMPARE(readFile(copy), old);

        // The next start's first read; a write that failed in this process left nothing either.
        QByteArray data;
        QCOMPARE(SaveFile::readFile(file, data), SaveFile::ReadStatus::Read);
        QCOMPARE(data, replaced ? fresh : old);
        QStringList expected{QStringLiteral("scheme.json")};
        if (copied)
            expected << QFileInfo(copy).fileName();
        QCOMPARE(filesIn(user.path()), expected);
        if (replaced)
            return;

        // The next write over the file as it was: a new process marks it afresh, and a read
        // forgets a damaged mark (the store marks again what it finds damaged).
        if (kill || damaged)
            mark();
        else
            QVERIFY(SaveFile::isMarkedTrimmed(file));
        if (!copied)
            TestSupport::WarningGuard::expect(keptAs);
        QVERIFY(SaveFile::writeFile(file, fresh));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(file), fresh);
        QCOMPARE(readFile(copy), old);
        expected = QStringList{QStringLiteral("scheme.json"), QFileInfo(copy).fileName()};
        QCOMPARE(filesIn(user.path()), expected);
    }

    // A save cut short on a file system without hard links between the folders (the user's
    // name is a link into another file system): the copy is one of the file's bytes, with
    // its mode, and the link stays a link.
    void aCopyWhereNoHardLinkCanBeMade()
    {
        QTemporaryDir elsewhere(QStringLiteral("/dev/shm/tst_savefile-XXXXXX"));
        struct stat here = {};
        struct stat there = {};
        if (!elsewhere.isValid() || ::stat(QFile::encodeName(m_dir.path()).constData(), &here) != 0
            || ::stat(QFile::encodeName(elsewhere.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
            QSKIP("no second file system beside the test's folder");
        const QString target = QDir(elsewhere.path()).absoluteFilePath(QStringLiteral("users.json"));
        writeFile(target, "the saved accounts");
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(QFile::link(target, path("users.json")));
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file:"));
        SaveFile::markDamaged(path("users.json"), QStringLiteral("test"));
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file kept as ") + path("users.json.bad"));
        QVERIFY(SaveFile::writeFile(path("users.json"), "{}"));
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(QFileInfo(path("users.json")).isSymLink());
        QCOMPARE(readFile(target), QByteArray("{}"));
        QVERIFY(!QFileInfo(path("users.json.bad")).isSymLink());
        QCOMPARE(readFile(path("users.json.bad")), QByteArray("the saved accounts"));
        QCOMPARE(QFile::permissions(path("users.json.bad")) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(files(), (QStringList{"users.json", "users.json.bad"}));
        QCOMPARE(filesIn(elsewhere.path()), QStringList{"users.json"});
    }

    // A file a restore trimmed goes aside at the first write over it and not before: a read
    // keeps the mark (the file still holds more than the program shows), the copies of the
    // damaged and the trimmed are numbered apart, and a later write only replaces the file.
    void trimmedFileIsKeptAsFull()
    {
        writeFile(path("scheme.json"), "the whole arrangement");
        writeFile(path("scheme.json.bad"), "an old damaged copy");
        writeFile(path("scheme.json.full"), "an older full copy");
        QByteArray data;
        QCOMPARE(SaveFile::readFile(path("scheme.json"), data), SaveFile::ReadStatus::Read);
        SaveFile::markTrimmed(path("scheme.json"));
        QCOMPARE(SaveFile::trimmedCopyName(path("scheme.json")), path("scheme.json.full.1"));
        QCOMPARE(SaveFile::readFile(path("scheme.json"), data), SaveFile::ReadStatus::Read);
        QVERIFY(SaveFile::isMarkedTrimmed(path("scheme.json")));
        QCOMPARE(readFile(path("scheme.json")), QByteArray("the whole arrangement"));

        TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as ")
                                          + path("scheme.json.full.1"));
        QVERIFY(SaveFile::writeFile(path("scheme.json"), "part of it"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(path("scheme.json.full.1")), QByteArray("the whole arrangement"));
        QCOMPARE(readFile(path("scheme.json.full")), QByteArray("an older full copy"));
        QCOMPARE(readFile(path("scheme.json")), QByteArray("part of it"));
        QVERIFY(!SaveFile::isMarkedTrimmed(path("scheme.json")));

        QVERIFY(SaveFile::writeFile(path("scheme.json"), "a change"));
        QCOMPARE(files(), (QStringList{"scheme.json", "scheme.json.bad", "scheme.json.full", "scheme.json.full.1"}));
    }

    // A name of a copy that is a link to the file itself holds no copy: the file's content is
    // not kept by it (a save would replace what it points at). The content goes under the next
    // free name, and the link the user made stays as it is.
    void aLinkToTheFileIsNoKeptCopy_data()
    {
        copyKindRows();
    }

    void aLinkToTheFileIsNoKeptCopy()
    {
        QFETCH(QString, suffix);
        const QString file = path("scheme.json");
        writeFile(file, "the whole arrangement");
        QVERIFY(QFile::link(file, file + suffix));
        if (suffix == QLatin1String(".bad")) {
            TestSupport::WarningGuard::expect(QStringLiteral("Damaged file:"));
            SaveFile::markDamaged(file, QStringLiteral("test"));
        } else {
            SaveFile::markTrimmed(file);
            QCOMPARE(SaveFile::trimmedCopyName(file), file + suffix + ".1");
        }
        TestSupport::WarningGuard::expect(QStringLiteral(" kept as ") + file + suffix + ".1");
        QVERIFY(SaveFile::writeFile(file, "part of it"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(file), QByteArray("part of it"));
        QCOMPARE(readFile(file + suffix + ".1"), QByteArray("the whole arrangement"));
        QVERIFY(QFileInfo(file + suffix).isSymLink());
        QCOMPARE(QFileInfo(file + suffix).symLinkTarget(), file);
        QCOMPARE(files(), (QStringList{"scheme.json", "scheme.json" + suffix, "scheme.json" + suffix + ".1"}));
    }

    // Damaged and trimmed at once: one copy of the file, as the damaged one it is.
    void damagedAndTrimmedIsKeptOnceAsBad()
    {
        writeFile(path("toolboxLayoutDlg.json"), "damage");
        SaveFile::markTrimmed(path("toolboxLayoutDlg.json"));
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file:"));
        SaveFile::markDamaged(path("toolboxLayoutDlg.json"), QStringLiteral("test"));
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file kept as ") + path("toolboxLayoutDlg.json.bad"));
        QVERIFY(SaveFile::writeFile(path("toolboxLayoutDlg.json"), "[]"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(files(), (QStringList{"toolboxLayoutDlg.json", "toolboxLayoutDlg.json.bad"}));
        QVERIFY(!SaveFile::isMarkedTrimmed(path("toolboxLayoutDlg.json")));
        QVERIFY(!SaveFile::isMarkedDamaged(path("toolboxLayoutDlg.json")));
    }

    // Only names with the writer's mark are its own; the user's copies beside a file stay,
    // whatever they look like.
    void onlyTheWritersTemporariesGoAtTheFirstRead()
    {
        // A folder of its own: this process has read no file in it yet.
        QTemporaryDir user;
        QVERIFY(user.isValid());
        const QDir folder(user.path());
        const QStringList removed{"scheme.json.korvex-save-Ab3dE9", "scheme.json.korvex-save-qxwzty",
                                  "scheme.json.korvex-done-Ab3dE9", "users.json.korvex-save-000000",
                                  "users.json.korvex-done-000000", "100%1.json.korvex-save-Ab3dE9"};
        const QStringList kept{"scheme.json.bak001",
                               "users.json.2026v1",
                               "scheme.json.backup",
                               "scheme.json.old",
                               "scheme.json.Ab3dE9",
                               "scheme.json.bad",
                               "scheme.json.korvex-save-Ab3dE",
                               "scheme.json.korvex-save-Ab3dE9x",
                               "scheme.json.korvex-save-Ab3dE9.txt",
                               "scheme.json.korvex-save-Ab-dE9",
                               "scheme.json.KORVEX-SAVE-Ab3dE9",
                               "scheme.json.korvex-done-Ab3dE",
                               "scheme.json.korvex-done-Ab3dE9x",
                               "scheme.json.KORVEX-DONE-Ab3dE9",
                               "scheme.json.korvex-Ab3dE9",
                               "other.json.korvex-save-Ab3dE9",
                               "backup",
                               "old",
                               "notes.txt"};
        for (const QString &name : removed + kept + QStringList{"scheme.json", "users.json", "100%1.json"})
            writeFile(folder.absoluteFilePath(name), "{}");
        QByteArray data;
        QCOMPARE(SaveFile::readFile(folder.absoluteFilePath("100%1.json"), data), SaveFile::ReadStatus::Read);
        QCOMPARE(SaveFile::readFile(folder.absoluteFilePath("scheme.json"), data), SaveFile::ReadStatus::Read);
        QCOMPARE(SaveFile::readFile(folder.absoluteFilePath("users.json"), data), SaveFile::ReadStatus::Read);
        QStringList expected = kept + QStringList{"scheme.json", "users.json", "100%1.json"};
        expected.sort();
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        QCOMPARE(data, QByteArray("{}"));
    }

    // The file a temporary was made for, by its name alone: only the writer's marks count.
    // Every copy kept beside a file, of both kinds and under any number, whatever holds its name
    // (a link, one that leads nowhere, a folder), and no other name: another file's copies, a
    // name that only begins like a copy's.
    void keptCopiesAreEveryCopysName()
    {
        // Wildcards of a name filter in the file's own name, and "%1".
        const QString file = path("a%1[x]*.json");
        const QStringList copies{".bad", ".bad.1", ".bad.9", ".bad.12", ".full", ".full.3", ".full.47"};
        const QStringList others{".bad.x", ".bad.", ".full~", ".bad.1.tmp", ".korvex-done-Ab12Cd", "bad"};
        const auto removeAll = qScopeGuard([&] {
            for (const QString &suffix : copies + others)
                QFile::remove(file + suffix);
            QDir(m_dir.path()).rmdir(QFileInfo(file + ".full.47").fileName());
        });
        for (const QString &suffix : copies.mid(0, 4))
            TestConfig::writeFile(file + suffix, "copy");
        QVERIFY(QFile::link(path("gone.json"), file + ".full"));
        QVERIFY(QFile::link(file + ".bad", file + ".full.3"));
        QVERIFY(QDir(m_dir.path()).mkdir(QFileInfo(file + ".full.47").fileName()));
        for (const QString &other : others)
            TestConfig::writeFile(file + other, "not a copy");
        TestConfig::writeFile(path("b.json.bad"), "another file's");
        TestConfig::writeFile(path("ax.json.bad"), "a file the wildcards would match");
        QStringList expected;
        for (const QString &suffix : copies)
            expected << file + suffix;
        expected.sort();
        QStringList found = SaveFile::keptCopies(file);
        found.sort();
        QCOMPARE(found, expected);
        QVERIFY(SaveFile::keptCopies(path("c.json")).isEmpty());
    }

    void temporariesNameTheirFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        QTest::newRow("unfinished") << "scheme.json.korvex-save-Ab3dE9" << "scheme.json";
        QTest::newRow("finished") << "scheme.json.korvex-done-000000" << "scheme.json";
        QTest::newRow("a picture's") << "{0f8e1c2d-3b4a-4596-a7b8-c9d0e1f2a3b4}.korvex-save-qxwzty"
                                     << "{0f8e1c2d-3b4a-4596-a7b8-c9d0e1f2a3b4}";
        QTest::newRow("a temporary's") << "a.korvex-save-Ab3dE9.korvex-done-Ab3dE9"
                                       << "a.korvex-save-Ab3dE9";
        for (const char *other : {"scheme.json", "scheme.json.korvex-save-Ab3dE", "scheme.json.korvex-save-Ab3dE9x",
                                  "scheme.json.korvex-save-Ab3dE9.txt", "scheme.json.korvex-save-Ab-dE9",
                                  "scheme.json.KORVEX-SAVE-Ab3dE9", "scheme.json.korvex-Ab3dE9", ".korvex-save-Ab3dE9",
                                  "scheme.json.korvex-save-Ab3dE9\n", "scheme.json.bad"})
            QTest::newRow(other) << other << QString();
    }

    void temporariesNameTheirFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, target);
        QCOMPARE(SaveFile::temporaryTarget(name), target);
    }

    // A write killed half-way leaves its temporary, under the mark the next start clears.
    void killedWriteLeavesAMarkedTemporaryTheFirstReadClears()
    {
        writeFile(path("layout.xml"), "<config/>");
        QProcess child;
        child.start(QStringLiteral(SAVEFILE_WRITER), {path("layout.xml"), "100000", "kill-at", "4096"});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QStringList left = files();
        QCOMPARE(left.size(), 2);
        QCOMPARE(left.value(0), QStringLiteral("layout.xml"));
        QVERIFY2(QRegularExpression("^layout\\.xml\\.korvex-save-[A-Za-z0-9]{6}$").match(left.value(1)).hasMatch(),
                 qPrintable(left.join(',')));
        QCOMPARE(SaveFile::temporaryTarget(left.value(1)), QStringLiteral("layout.xml"));
        QCOMPARE(QFileInfo(path(left.value(1))).size(), 4096);

        QByteArray data;
        QCOMPARE(SaveFile::readFile(path("layout.xml"), data), SaveFile::ReadStatus::Read);
        QCOMPARE(data, QByteArray("<config/>"));
        QCOMPARE(files(), QStringList{"layout.xml"});
    }

    // No file holds the name (an earlier version set the file aside before its last rename and
    // was killed there, or a first save was): the next start's first read gives the name to the
    // newest finished temporary, the only kind that is known whole; the older finished one goes.
    // One never marked finished is newer here, yet never read as the file: it is kept aside.
    void aMissingFileTakesTheNewestFinishedTemporary()
    {
        QTemporaryDir user;
        QVERIFY(user.isValid());
        const QDir folder(user.path());
        const QString file = folder.absoluteFilePath(QStringLiteral("scheme.json"));
        const QDateTime now = QDateTime::currentDateTime();
        writeFile(file + ".full", "the whole arrangement");
        writeFile(file + ".korvex-done-0lder1", "an older save");
        setModified(file + ".korvex-done-0lder1", now.addSecs(-60));
        writeFile(file + ".korvex-done-N3west", "the last save");
        setModified(file + ".korvex-done-N3west", now.addSecs(-30));
        writeFile(file + ".korvex-save-Cut123", "{\"names\": [\"the next s");
        TestSupport::WarningGuard::expect(
            QStringLiteral("takes the missing file's name: %1 -> %2").arg(file + ".korvex-done-N3west", file));
        TestSupport::WarningGuard::expect(QStringLiteral("not whole: not read as %1 , kept as %1.bad : %2")
                                              .arg(file, file + ".korvex-save-Cut123"));
        QByteArray data;
        QCOMPARE(SaveFile::readFile(file, data), SaveFile::ReadStatus::Read);
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(data, QByteArray("the last save"));
        QCOMPARE(filesIn(user.path()), (QStringList{"scheme.json", "scheme.json.bad", "scheme.json.full"}));
        QCOMPARE(readFile(file + ".full"), QByteArray("the whole arrangement"));
        QCOMPARE(readFile(file + ".bad"), QByteArray("{\"names\": [\"the next s"));
    }

    // The first save of a file killed part-way (at 4,096 of 100,000 bytes) leaves a temporary
    // that no file's name stands beside. The next start never reads it as the file, whatever
    // it holds, even a list that still reads as one, only shorter: the file is missing, and
    // the temporary is kept aside as a damaged copy, told once. The store's next save writes
    // the file beside it.
    void aCutFirstSaveIsKeptAsideNotRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QByteArray json("[");
        for (int i = 0; json.size() < 100000; ++i)
            json += QStringLiteral("{\"label\": \"模板%1\", \"items\": []},\n").arg(i).toUtf8();
        json += "{}]";
        QByteArray xml("<config>\n");
        for (int i = 0; xml.size() < 100000; ++i)
            xml += QByteArray("  <view id=\"") + QByteArray::number(i) + "\" class=\"CLayoutView\"/>\n";
        xml += "</config>\n";
        QStringList names;
        for (int i = 0; names.join(QLatin1Char(';')).toUtf8().size() < 100000; ++i)
            names << QStringLiteral("菜单%1").arg(i);
        QTest::newRow("JSON") << "custom_view.json" << json;
        QTest::newRow("XML") << "layout.xml" << xml;
        QTest::newRow("names joined by ;") << "comm_menu.dat" << names.join(QLatin1Char(';')).toUtf8();
    }

    void aCutFirstSaveIsKeptAsideNotRead()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const int cut = 4096;
        QVERIFY(content.size() >= 100000);
        QTemporaryDir source;
        QTemporaryDir user;
        QVERIFY(source.isValid() && user.isValid());
        const QString file = QDir(user.path()).absoluteFilePath(name);
        QProcess child;
        child.start(QStringLiteral(SAVEFILE_WRITER),
                    {file, "@" + writtenSource(source.path(), content), "kill-at", QString::number(cut)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QStringList left = filesIn(user.path());
        QCOMPARE(left.size(), 1);
        const QString temporary = QDir(user.path()).absoluteFilePath(left.value(0));
        QVERIFY2(QRegularExpression(QStringLiteral("^%1\\.korvex-save-[A-Za-z0-9]{6}$")
                                        .arg(QRegularExpression::escape(name)))
                     .match(left.value(0))
                     .hasMatch(),
                 qPrintable(left.join(',')));
        QCOMPARE(readFile(temporary), content.left(cut));

        TestSupport::WarningGuard::expect(
            QStringLiteral("not whole: not read as %1 , kept as %1.bad : %2").arg(file, temporary));
        QByteArray data("untouched");
        QCOMPARE(SaveFile::readFile(file, data), SaveFile::ReadStatus::Missing);
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(data, QByteArray("untouched"));
        QCOMPARE(filesIn(user.path()), QStringList{name + ".bad"});
        QCOMPARE(readFile(file + ".bad"), content.left(cut));
        // Read again, nothing changes and nothing more is told.
        QCOMPARE(SaveFile::readFile(file, data), SaveFile::ReadStatus::Missing);
        QCOMPARE(SaveFile::removeStaleTemporaries(file), 0);

        QVERIFY(SaveFile::writeFile(file, content));
        QCOMPARE(filesIn(user.path()), (QStringList{name, name + ".bad"}));
        QCOMPARE(readFile(file), content);
        QCOMPARE(readFile(file + ".bad"), content.left(cut));
    }

    // The first save of a file (no file under the name yet), cut by a full disk or a kill -9
    // before each of its steps: the next start's first read finds the file whole or missing,
    // never in part. Only a temporary marked finished takes the name; one cut before its mark
    // is kept aside as a damaged copy, told once.
    void aFirstSaveCutAtEachStepLeavesNothingOrTheWhole_data()
    {
        QTest::addColumn<SaveFile::WriteStep>("step");
        QTest::addColumn<bool>("kill");
        const QList<QPair<SaveFile::WriteStep, const char *>> steps{
            {SaveFile::WriteStep::Open, "making the temporary"},
            {SaveFile::WriteStep::Write, "writing it"},
            {SaveFile::WriteStep::Sync, "syncing it"},
            {SaveFile::WriteStep::MarkFinished, "marking it finished"},
            {SaveFile::WriteStep::Replace, "the rename to the file's name"},
            {SaveFile::WriteStep::SyncFolder, "syncing the folder"}};
        for (const auto &step : steps) {
            for (const bool kill : {false, true})
                QTest::addRow("%s at %s", kill ? "kill -9" : "full disk", step.second) << step.first << kill;
        }
    }

    void aFirstSaveCutAtEachStepLeavesNothingOrTheWhole()
    {
        QFETCH(SaveFile::WriteStep, step);
        QFETCH(bool, kill);
        QTemporaryDir source;
        QTemporaryDir user;
        QVERIFY(source.isValid() && user.isValid());
        const QString file = QDir(user.path()).absoluteFilePath(QStringLiteral("comm_menu.dat"));
        const QByteArray fresh("甲;乙;丙;丁");
        // The content stands under the name once the rename is done, or, after a kill, once the
        // temporary is marked finished; a kill before leaves a temporary with what it got.
        const bool written = step == SaveFile::WriteStep::SyncFolder;
        const bool finished = step > SaveFile::WriteStep::MarkFinished;
        const bool cut = kill && step > SaveFile::WriteStep::Open && !finished;
        if (kill) {
            QProcess child;
            child.start(QStringLiteral(SAVEFILE_WRITER),
                        {file, "@" + writtenSource(source.path(), fresh), "kill-before", QString::number(int(step)),
                         "none"});
            QVERIFY(child.waitForFinished(30000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        } else {
            StepFault fault(step, ENOSPC);
            TestSupport::WarningGuard::expect(written ? QStringLiteral("Folder not synced after writing ") + file
                                                      : QStringLiteral("Fail to write file: ") + file);
            QCOMPARE(SaveFile::writeFile(file, fresh), written);
            HOST_VERIFY_NO_WARNINGS();
        }
        const QStringList left = filesIn(user.path());

        // The next start's first read.
        if (cut)
            TestSupport::WarningGuard::expect(QStringLiteral("not whole: not read as %1 , kept as %1.bad").arg(file));
        if (kill && finished && !written)
            TestSupport::WarningGuard::expect(QStringLiteral("takes the missing file's name"));
        QByteArray data;
        const bool whole = written || (kill && finished);
        QCOMPARE(SaveFile::readFile(file, data), whole ? SaveFile::ReadStatus::Read : SaveFile::ReadStatus::Missing);
        HOST_VERIFY_NO_WARNINGS();
        if (whole)
            QCOMPARE(data, fresh);
        QStringList expected;
        if (whole)
            expected << QStringLiteral("comm_menu.dat");
        if (cut)
            expected << QStringLiteral("comm_menu.dat.bad");
        QVERIFY2(filesIn(user.path()) == expected, qPrintable(left.join(',') + " -> " + filesIn(user.path()).join(',')));
        if (cut)
            QCOMPARE(readFile(file + ".bad"), step == SaveFile::WriteStep::Write ? QByteArray() : fresh);
    }

    // A process's own writes come before any read of the file: a temporary that appears then
    // is a write of its own under way (the scheme writer's thread), never taken for a killed
    // one, even while no file holds the name.
    void aFirstReadAfterAWriteLeavesTemporaries()
    {
        QTemporaryDir user;
        QVERIFY(user.isValid());
        const QString file = QDir(user.path()).absoluteFilePath(QStringLiteral("users.json"));
        QVERIFY(SaveFile::writeFile(file, "{}"));
        QVERIFY(QFile::remove(file));
        const QString underWay = file + ".korvex-save-Wr1te5";
        writeFile(underWay, "{\"half\":");
        QByteArray data;
        QCOMPARE(SaveFile::readFile(file, data), SaveFile::ReadStatus::Missing);
        QCOMPARE(filesIn(user.path()), QStringList{"users.json.korvex-save-Wr1te5"});
    }

    // Only the first read of a path clears: a temporary that appears later belongs to a
    // write under way (the scheme writer's thread), and a read meanwhile must leave it.
    void laterReadsLeaveATemporaryOfAWriteUnderWay()
    {
        writeFile(path("scheme.json"), "{}");
        QByteArray data;
        QCOMPARE(SaveFile::readFile(path("scheme.json"), data), SaveFile::ReadStatus::Read);
        const QString underWay = path("scheme.json.korvex-save-Wr1te5");
        writeFile(underWay, "{\"half\":");
        for (int read = 0; read < 2; ++read) {
            QCOMPARE(SaveFile::readFile(path("scheme.json"), data), SaveFile::ReadStatus::Read);
            QCOMPARE(data, QByteArray("{}"));
            QVERIFY2(QFile::exists(underWay), "a later read removed the temporary of a write under way");
        }
    }
};

HOST_TEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
