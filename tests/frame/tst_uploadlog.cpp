// The log upload: the gzip routine (checked by inflating with zlib), which file of a
// day is compressed into which archive, and the dialog's hand-over to the uploader
// program and the messages it shows.

#include "support/ConfigFolders.h"
#include "support/SilentPrompts.h"
#include "support/TestSupport.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "frame/GzCompress.h"
#include "frame/UploadLogDlg.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <zlib.h>

using TestConfig::readFile;
using TestConfig::writeFile;

namespace {

// Inflates a whole gzip archive; false when zlib finds it broken or incomplete.
bool gunzip(const QByteArray &archive, QByteArray &out)
{
    z_stream stream{};
    // 15 is the largest window, and the added 16 makes zlib accept the gzip format alone, so it
    // also checks the checksum and length in the trailer.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return false;
    // The cast is needed because zlib's input pointer is not const by default; inflate() reads the
    // input and does not write to it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(archive.constData()));
    stream.avail_in = uInt(archive.size());
    out.clear();
    char buffer[65536];
    int result = Z_OK;
    // Every pass offers an empty buffer. A truncated archive cannot loop forever: once the input
    // is used up and nothing more comes out, inflate() returns Z_BUF_ERROR.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, int(sizeof buffer - stream.avail_out));
    }
    // Input left after the end of the stream also counts as broken. This catches an archive
    // followed by the remains of a longer file or by unused buffer space.
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole;
}

// The seed is fixed, so every run tests the same bytes and a failure can be repeated. Random bytes
// do not compress, which lets a test foresee the least size of an archive.
QByteArray randomBytes(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &c : data)
        c = char(generator.bounded(256));
    return data;
}

// Keeps the messages the dialog shows, in order.
class RecordedPrompts : public TestSupport::SilentPrompts
{
public:
    // The object installs itself as the program's prompts and its destructor leaves none
    // installed, so two of them must not overlap in time.
    RecordedPrompts() { CHostContext::instance().setPrompts(this); }
    ~RecordedPrompts() override { CHostContext::instance().setPrompts(nullptr); }

    QStringList messages;
    // Filled by warn() alone, while messages also takes what inform() shows; the two lists match
    // by index only as long as inform() is not called.
    QList<bool> withParent;

    void warn(QWidget *parent, const QString &, const QString &text) override
    {
        messages << text;
        withParent << (parent != nullptr);
    }
    void inform(QWidget *, const QString &text) override { messages << text; }
};

// The dialog with the crash dump chosen by the test.
class DumpDlg : public UploadLogDlg
{
public:
    DumpDlg(const QDir &programDir, const QString &chosenDump)
        : UploadLogDlg(nullptr, programDir)
        , dump(chosenDump)
    {
    }
    QString dump;
    int asked = 0;

protected:
    // Answers in place of the file choice, so no dialog waits for a user. An empty path stands for
    // a declined choice.
    QString chooseDumpFile() override
    {
        ++asked;
        return dump;
    }
};

// Takes room bytes, then fails every write as a full disk does.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 room)
        : limit(room)
    {
        // Opened here, so a test can hand the device over as soon as it is built.
        open(QIODevice::WriteOnly);
    }
    qint64 limit;
    QByteArray taken;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // A write that does not fit is taken in part, as a file system may do: with a limit of
        // 1000 and 600 taken, a write of 700 returns 400. The next one finds no room and fails.
        const qint64 room = limit - taken.size();
        if (room <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        taken.append(data, int(qMin(room, size)));
        return qMin(room, size);
    }
};

// The tests compare the dialog's messages with these texts literally, so a change of wording there
// has to be made here too.
const QString kUploaded = QStringLiteral("上传日志成功");
const QString kFailed = QStringLiteral("上传日志失败!");

} // namespace

// Tests three layers: the gzip functions on memory and devices, findLogFile() and compressLog() on
// a dialog that is not shown, and the whole dialog with its uploader process. Each dialog is given
// the temporary program folder that init() lays out, and looks there for its logs and uploader.
class TestUploadLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gzcompress_roundTrip_data();
    void gzcompress_roundTrip();
    void gzcompress_refusals();
    void gzcompress_inPieces();
    void gzcompressToDevice_roundTrip_data();
    void gzcompressToDevice_roundTrip();
    void gzcompressToDevice_fullDevice();

    void compressLog_sourcesAndArchives_data();
    void compressLog_sourcesAndArchives();
    void compressLog_crashDumpFromAnyFolder();
    void compressLog_overwritesAndCuts();
    void compressLog_failures();
    void compressLog_over4GiB();

    void dialog_form();
    void dialog_uploadsGeneralLog();
    void dialog_uploaderError();
    void dialog_uploaderMissing();
    void dialog_missingLogFails();
    void dialog_crashDump();
    void dialog_confirmTwiceStartsOneWorker();
    void dialog_cancelDropsResult();
    void dialog_fullDiskFails();

private:
    // An empty name gives the log folder itself, which some tests list or remove.
    QString logFile(const QString &name) const { return m_program.path() + "/Log/" + name; }
    void installUploader(const QByteArray &script);
    // Confirms with that type and date and waits until the dialog is gone.
    void confirmAndWait(UploadLogDlg *dialog, int logType, const QDate &date);

    QTemporaryDir m_program;
    QDir m_programDir;
    // Created by init() and deleted by cleanup(), so the messages start empty for each test and
    // data row.
    RecordedPrompts *m_prompts = nullptr;
};

void TestUploadLog::initTestCase()
{
    TestSupport::WarningGuard::install();
    // The dialogs close themselves when done. As the last visible window, each would otherwise end
    // the application.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestUploadLog::init()
{
    QVERIFY(m_program.isValid());
    m_programDir = QDir(m_program.path());
    // Removes the program folder with all that the previous test or row left in it, logs, archives
    // and replaced uploaders alike. The mkpath() calls below create the folder again along with
    // its subfolders.
    QDir(m_program.path()).removeRecursively();
    QVERIFY(m_programDir.mkpath("Log"));
    QVERIFY(m_programDir.mkpath("crash_dump/reports"));
    // The uploader of the sample installation keeps the archive in "uploads".
    QVERIFY(QFile::copy(TestSupport::programDir() + "/" + UploadLogDlg::uploaderName(),
                        m_programDir.absoluteFilePath(UploadLogDlg::uploaderName())));
    m_prompts = new RecordedPrompts;
}

void TestUploadLog::cleanup()
{
    // Deleted before the warnings are checked, so whatever that check finds, the context no longer
    // points to these prompts.
    delete m_prompts;
    m_prompts = nullptr;
    HOST_VERIFY_NO_WARNINGS();
}

// Puts a shell script in place of the uploader that init() copied. An empty script leaves the
// folder without an uploader.
void TestUploadLog::installUploader(const QByteArray &script)
{
    const QString path = m_programDir.absoluteFilePath(UploadLogDlg::uploaderName());
    QFile::remove(path);
    if (script.isEmpty())
        return;
    writeFile(path, script);
    // The dialog starts the uploader as a program, so the script has to be executable.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The dialog deletes itself on closing, so it must come from new, and the caller may not touch it
// afterwards. The guard turning null marks the end; the wait keeps the event loop running, which
// the dialog needs to receive its results.
void TestUploadLog::confirmAndWait(UploadLogDlg *dialog, int logType, const QDate &date)
{
    QPointer<UploadLogDlg> guard(dialog);
    dialog->show();
    // Chosen by the stored type value, because the order in the box differs from the values: they
    // run 3, 1, 2.
    dialog->logTypeBox()->setCurrentIndex(dialog->logTypeBox()->findData(logType));
    dialog->dateEdit()->setDate(date);
    dialog->confirmButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 20000);
}

void TestUploadLog::gzcompress_roundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("short text") << QByteArray("[2026-01-05 09:30:00.000] [info] 行情已连接\n");
    QTest::newRow("repetitive") << QByteArray("0123456789abcdef").repeated(65536);
    // Incompressible data needs more room than its own size.
    QTest::newRow("random") << randomBytes(300000);
}

void TestUploadLog::gzcompress_roundTrip()
{
    QFETCH(QByteArray, data);
    // The capacity goes in as the room in the output and comes back as the number of bytes
    // written.
    quint64 capacity = gzipBound(quint64(data.size()));
    QByteArray archive(int(capacity), '\0');
    const auto *in = reinterpret_cast<const unsigned char *>(data.constData());
    auto *out = reinterpret_cast<unsigned char *>(archive.data());
    QCOMPARE(gzcompress(in, quint64(data.size()), out, &capacity), 0);
    QVERIFY(capacity <= gzipBound(quint64(data.size())));
    // Cuts off the unused rest of the buffer, which gunzip() would report as input left over.
    archive.truncate(int(capacity));
    // The two gzip magic bytes, then 8 for the deflate method.
    QCOMPARE(archive.left(3), QByteArray("\x1f\x8b\x08"));
    QByteArray restored;
    QVERIFY(gunzip(archive, restored));
    QCOMPARE(restored, data);
}

// A refused or failed call leaves the capacity as it was passed in, so it cannot be taken for the
// length of an archive.
void TestUploadLog::gzcompress_refusals()
{
    unsigned char out[64];
    const unsigned char in[] = "abc";
    quint64 capacity = sizeof out;
    QCOMPARE(gzcompress(nullptr, 3, out, &capacity), -1);
    QCOMPARE(gzcompress(in, 0, out, &capacity), -1);
    QCOMPARE(capacity, quint64(sizeof out));

    // Too little room: input left over, or no room to finish.
    const QByteArray random = randomBytes(100000);
    QByteArray small(1000, '\0');
    capacity = quint64(small.size());
    // 100000 random bytes cannot fit into 1000. The test asks for a result other than zero, not
    // for a particular one.
    const int left = gzcompress(reinterpret_cast<const unsigned char *>(random.constData()), quint64(random.size()),
                                reinterpret_cast<unsigned char *>(small.data()), &capacity);
    QVERIFY(left != 0);
    QCOMPARE(capacity, quint64(small.size()));
    // Even an empty gzip stream has a header of 10 bytes and a trailer of 8, so 12 bytes cannot
    // hold the end of any archive.
    capacity = 12;
    QCOMPARE(gzcompress(in, 3, reinterpret_cast<unsigned char *>(small.data()), &capacity), -1);
}

void TestUploadLog::gzcompress_inPieces()
{
    // Inputs and outputs larger than one zlib call can count go through in pieces.
    const QByteArray data = randomBytes(20000) + QByteArray(50000, 'a');
    // Small limits exercise the splitting without huge buffers. At 4096, the 70000 bytes of input
    // come to 17 full pieces and a last one of 368. The data has a part that does not compress and
    // one that shrinks to almost nothing, so input and output advance at different rates.
    for (quint64 maxPiece : {quint64(1), quint64(7), quint64(4096)}) {
        quint64 capacity = gzipBound(quint64(data.size()));
        QByteArray archive(int(capacity), '\0');
        QCOMPARE(gzcompressInPieces(reinterpret_cast<const unsigned char *>(data.constData()), quint64(data.size()),
                                    reinterpret_cast<unsigned char *>(archive.data()), &capacity, maxPiece),
                 0);
        archive.truncate(int(capacity));
        QByteArray restored;
        QVERIFY(gunzip(archive, restored));
        QCOMPARE(restored, data);
    }
}

void TestUploadLog::gzcompressToDevice_roundTrip_data()
{
    gzcompress_roundTrip_data();
    // More than one piece of input and of output.
    QTest::newRow("large random") << randomBytes(1200000);
    // Unlike gzcompress(), which refuses a length of zero, the device version writes a valid
    // archive of nothing.
    QTest::newRow("empty") << QByteArray();
}

void TestUploadLog::gzcompressToDevice_roundTrip()
{
    QFETCH(QByteArray, data);
    QBuffer source(&data);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray archive;
    QBuffer target(&archive);
    QVERIFY(target.open(QIODevice::WriteOnly));
    QString error;
    QVERIFY(gzcompressToDevice(source, target, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(archive.left(3), QByteArray("\x1f\x8b\x08"));
    QByteArray restored;
    QVERIFY(gunzip(archive, restored));
    QCOMPARE(restored, data);
}

void TestUploadLog::gzcompressToDevice_fullDevice()
{
    // Random, so the archive is about as large as the data and outgrows even the room of 500000
    // bytes.
    QByteArray data = randomBytes(600000);
    // Full at once, part-way through the first piece, and after several pieces.
    for (qint64 room : {qint64(0), qint64(1000), qint64(500000)}) {
        // A new source for each round, since the previous one has already been read from.
        QBuffer source(&data);
        QVERIFY(source.open(QIODevice::ReadOnly));
        FullDevice target(room);
        QString error;
        QVERIFY(!gzcompressToDevice(source, target, &error));
        // The caller gets the device's own reason. The size below shows that the room was used to
        // the last byte, so a write taken in part was followed by another for the rest.
        QCOMPARE(error, QStringLiteral("No space left on device"));
        QCOMPARE(target.taken.size(), int(room));
    }
}

// Each row puts files in the log folder and names the one to be picked for 5 January 2026. A
// general log with the "Host_" prefix wins over the plain form, and a trade log has its date
// without dashes. The other files are near misses: another day, another type or another date
// format.
void TestUploadLog::compressLog_sourcesAndArchives_data()
{
    QTest::addColumn<int>("logType");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("read"); // empty: nothing found
    QTest::addColumn<QString>("archive");
    QTest::newRow("general: the program's daily log")
        << int(UploadLogDlg::GeneralLog) << QStringList{"Host_2026-01-05.log", "2026-01-05.log"}
        << "Host_2026-01-05.log"
        << "2026-01-05_General.gz";
    QTest::newRow("general: the plain form")
        << int(UploadLogDlg::GeneralLog) << QStringList{"2026-01-05.log", "Host_2026-01-04.log"} << "2026-01-05.log"
        << "2026-01-05_General.gz";
    QTest::newRow("general: none of that day")
        << int(UploadLogDlg::GeneralLog) << QStringList{"Host_2026-01-04.log", "20260105.zqtrade.log"} << ""
        << "";
    QTest::newRow("trade") << int(UploadLogDlg::TradeLog) << QStringList{"20260105.zqtrade.log", "2026-01-05.log"}
                           << "20260105.zqtrade.log"
                           << "2026-01-05_Trade.gz";
    QTest::newRow("trade: none of that day")
        << int(UploadLogDlg::TradeLog) << QStringList{"2026-01-05.zqtrade.log"} << ""
        << "";
}

void TestUploadLog::compressLog_sourcesAndArchives()
{
    QFETCH(int, logType);
    QFETCH(QStringList, present);
    QFETCH(QString, read);
    QFETCH(QString, archive);
    // Every file contains its own name, so the restored text proves which one was compressed.
    for (const QString &name : present)
        writeFile(logFile(name), ("content of " + name).toUtf8());

    UploadLogDlg dialog(nullptr, m_programDir);
    const QDate date(2026, 1, 5);
    const QString source = dialog.findLogFile(logType, date);
    QCOMPARE(source.isEmpty() ? QString() : QFileInfo(source).fileName(), read);
    // With an empty path there is nothing to compress, and the row ends here.
    if (read.isEmpty())
        return;
    QString archivePath;
    QVERIFY(dialog.compressLog(source, logType, date, archivePath));
    QCOMPARE(archivePath, logFile(archive));
    QByteArray restored;
    QVERIFY(gunzip(readFile(archivePath), restored));
    QCOMPARE(restored, ("content of " + read).toUtf8());
}

// The dump lies outside the program folder and has a space in its name. The archive still goes to
// the log folder, and its name comes from the date and type passed in, not from the dump.
void TestUploadLog::compressLog_crashDumpFromAnyFolder()
{
    QTemporaryDir elsewhere;
    const QString dump = elsewhere.path() + "/app 1.dmp";
    const QByteArray content = randomBytes(5000);
    writeFile(dump, content);
    UploadLogDlg dialog(nullptr, m_programDir);
    QString archivePath;
    QVERIFY(dialog.compressLog(dump, UploadLogDlg::CrashLog, QDate(2025, 12, 31), archivePath));
    QCOMPARE(archivePath, logFile("2025-12-31_Crash.gz"));
    QByteArray restored;
    QVERIFY(gunzip(readFile(archivePath), restored));
    QCOMPARE(restored, content);
}

void TestUploadLog::compressLog_overwritesAndCuts()
{
    // An older archive of the same name, far longer than the new one. If it were overwritten
    // without being cut, its tail would remain, failing both the size check and gunzip().
    writeFile(logFile("2026-01-05_General.gz"), randomBytes(200000));
    writeFile(logFile("Host_2026-01-05.log"), "short");
    UploadLogDlg dialog(nullptr, m_programDir);
    QString archivePath;
    QVERIFY(
        dialog.compressLog(logFile("Host_2026-01-05.log"), UploadLogDlg::GeneralLog, QDate(2026, 1, 5), archivePath));
    const QByteArray archive = readFile(archivePath);
    QVERIFY(archive.size() < 100);
    QByteArray restored;
    QVERIFY(gunzip(archive, restored));
    QCOMPARE(restored, QByteArray("short"));
}

void TestUploadLog::compressLog_failures()
{
    UploadLogDlg dialog(nullptr, m_programDir);
    const QDate date(2026, 1, 5);
    QString archivePath;
    QVERIFY(!dialog.compressLog(logFile("missing.log"), UploadLogDlg::GeneralLog, date, archivePath));
    writeFile(logFile("empty.log"), QByteArray());
    QVERIFY(!dialog.compressLog(logFile("empty.log"), UploadLogDlg::GeneralLog, date, archivePath));
    // A missing or empty source is refused before the archive gets its name, so the path stays
    // empty.
    QVERIFY(archivePath.isEmpty());

    writeFile(logFile("big.log"), randomBytes(200000));
    {
        // The disk fills half-way through the archive: nothing of it stays.
        TestConfig::FileSizeLimit limit(100000);
        // The warning is announced beforehand, since cleanup() fails a test on warnings it did not
        // expect.
        TestSupport::WarningGuard::expect(QStringLiteral("Fail to write the log archive: ")
                                          + logFile("2026-01-05_General.gz"));
        QVERIFY(!dialog.compressLog(logFile("big.log"), UploadLogDlg::GeneralLog, date, archivePath));
    }
    // Here the path is set although the call failed, so success must be judged by the return value
    // and not by the path.
    QCOMPARE(archivePath, logFile("2026-01-05_General.gz"));
    // Hidden files are listed too, so a temporary file left behind would also show.
    QCOMPARE(QDir(logFile(QString())).entryList(QDir::Files | QDir::Hidden), (QStringList{"big.log", "empty.log"}));

    // No log folder to write into.
    QVERIFY(QDir(logFile(QString())).removeRecursively());
    QTemporaryDir elsewhere;
    // The source lies elsewhere because the log folder is gone: it can be read, and it is the
    // writing of the archive that fails.
    writeFile(elsewhere.path() + "/a.dmp", "dump");
    TestSupport::WarningGuard::expect(QStringLiteral("Fail to write the log archive: ")
                                      + logFile("2026-01-05_Crash.gz"));
    QVERIFY(!dialog.compressLog(elsewhere.path() + "/a.dmp", UploadLogDlg::CrashLog, date, archivePath));
}

void TestUploadLog::compressLog_over4GiB()
{
    // Reads and compresses 4 GiB (a minute of processor time and as much page cache).
    if (qEnvironmentVariableIntValue("KORVEX_LARGE_FILE_TESTS") != 1)
        QSKIP("set KORVEX_LARGE_FILE_TESTS=1 to compress a file over 4 GiB");
    // A sparse source a little over 4 GiB, mostly zeros, with marks at both ends.
    const qint64 size = (qint64(1) << 32) + 4096;
    QStorageInfo storage(m_program.path());
    // Deflate shrinks zeros about a thousand to one, so the archive takes some 4 MiB; 64 MiB
    // leaves ample room.
    if (storage.bytesAvailable() < qint64(64) << 20)
        QSKIP("not enough room for the archive");
    const QString source = logFile("Host_2026-01-05.log");
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("head");
        // Growing the file leaves a gap that reads as zeros, so just the two marks are really
        // written.
        QVERIFY(file.resize(size));
        QVERIFY(file.seek(size - 4));
        file.write("tail");
    }
    UploadLogDlg dialog(nullptr, m_programDir);
    QString archivePath;
    QVERIFY(dialog.compressLog(source, UploadLogDlg::GeneralLog, QDate(2026, 1, 5), archivePath));
    QFile::remove(source);

    // The gzip trailer keeps the length modulo 2^32; the whole stream must inflate to it.
    const QByteArray archive = readFile(archivePath);
    QVERIFY(archive.size() > 18);
    // gunzip() would collect the whole output, over 4 GiB, in one array. This loop keeps the count
    // and the first and last four bytes.
    z_stream stream{};
    QCOMPARE(inflateInit2(&stream, 15 + 16), Z_OK);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(archive.constData()));
    stream.avail_in = uInt(archive.size());
    QByteArray buffer(1 << 20, '\0');
    QByteArray first;
    QByteArray last;
    // Has to be 64 bits wide: the size modulo 2^32 is 4096, which is what a 32-bit count would
    // show.
    quint64 total = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
        stream.avail_out = uInt(buffer.size());
        result = inflate(&stream, Z_NO_FLUSH);
        const int got = buffer.size() - int(stream.avail_out);
        if (total == 0)
            first = buffer.left(4);
        // The previous end is joined with the new bytes before cutting, so a mark split between
        // two buffers is still found: "xxta" and then "il" give "tail".
        if (got > 0)
            last = (last + buffer.left(got)).right(4);
        total += quint64(got);
    }
    // Freed before the checks, because a failing QCOMPARE returns from the function.
    inflateEnd(&stream);
    QCOMPARE(result, Z_STREAM_END);
    QCOMPARE(total, quint64(size));
    QCOMPARE(first, QByteArray("head"));
    QCOMPARE(last, QByteArray("tail"));
}

void TestUploadLog::dialog_form()
{
    UploadLogDlg dialog(nullptr, m_programDir);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("上传日志"));
    QVERIFY(dialog.testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.logFolder().absolutePath(), m_programDir.absoluteFilePath("Log"));
    QCOMPARE(dialog.dumpFolder().absolutePath(), m_programDir.absoluteFilePath("crash_dump/reports"));
    QComboBox *types = dialog.logTypeBox();
    QCOMPARE(types->count(), 3);
    QCOMPARE(types->itemText(0), QStringLiteral("交易日志"));
    QCOMPARE(types->itemData(0).toInt(), 3);
    QCOMPARE(types->itemText(1), QStringLiteral("综合日志"));
    QCOMPARE(types->itemData(1).toInt(), 1);
    QCOMPARE(types->itemText(2), QStringLiteral("崩溃日志"));
    QCOMPARE(types->itemData(2).toInt(), 2);
    const QDate today = QDate::currentDate();
    QCOMPARE(dialog.dateEdit()->date(), today);
    // Tomorrow is beyond the latest date allowed, so the field stays at today.
    dialog.dateEdit()->setDate(today.addDays(1));
    QCOMPARE(dialog.dateEdit()->date(), today);
    // The usual size at least; a longer translation makes it wider.
    QCOMPARE(dialog.confirmButton()->minimumSize(), QSize(81, 25));
    QCOMPARE(dialog.confirmButton()->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // This dialog is on the stack. If it were closed with the attribute set, Qt would delete an
    // object that did not come from new.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
}

void TestUploadLog::dialog_uploadsGeneralLog()
{
    // Not today, which the form shows at first, so the test also proves that the chosen date is
    // used.
    const QDate day = QDate::currentDate().addDays(-2);
    const QString name = "Host_" + day.toString("yyyy-MM-dd") + ".log";
    writeFile(logFile(name), "a day of logging\n");
    confirmAndWait(new UploadLogDlg(nullptr, m_programDir), UploadLogDlg::GeneralLog, day);
    QCOMPARE(m_prompts->messages, QStringList{kUploaded});
    // The message has a parent window, unlike the one for a missing log in
    // dialog_missingLogFails().
    QCOMPARE(m_prompts->withParent, QList<bool>{true});
    // The sample uploader received the archive's path through "-file=".
    const QString archiveName = day.toString("yyyy-MM-dd") + "_General.gz";
    QByteArray restored;
    QVERIFY(gunzip(readFile(m_programDir.absoluteFilePath("uploads/" + archiveName)), restored));
    QCOMPARE(restored, QByteArray("a day of logging\n"));
}

void TestUploadLog::dialog_uploaderError()
{
    // The script prints its arguments as its error output and fails, so the message shown reveals
    // how the uploader was called.
    installUploader("#!/bin/sh\necho \"arguments: $*\" >&2\nexit 3\n");
    const QDate day = QDate::currentDate();
    writeFile(logFile(day.toString("yyyyMMdd") + ".zqtrade.log"), "trade");
    TestSupport::WarningGuard::expect(QStringLiteral("Uploader:"));
    confirmAndWait(new UploadLogDlg(nullptr, m_programDir), UploadLogDlg::TradeLog, day);
    const QString archive = logFile(day.toString("yyyy-MM-dd") + "_Trade.gz");
    // The quotes around the path are part of the argument itself: no shell stands between the
    // dialog and the script to strip them. The uploader's text replaces the general failure
    // message, without its final line break.
    QCOMPARE(m_prompts->messages, QStringList{"arguments: -file=\"" + archive + "\""});
}

void TestUploadLog::dialog_uploaderMissing()
{
    // The log exists and can be compressed, so the failure comes from starting the uploader.
    installUploader(QByteArray());
    const QDate day = QDate::currentDate();
    writeFile(logFile(day.toString("yyyy-MM-dd") + ".log"), "general");
    TestSupport::WarningGuard::expect(QStringLiteral("Uploader cannot start"));
    confirmAndWait(new UploadLogDlg(nullptr, m_programDir), UploadLogDlg::GeneralLog, day);
    QCOMPARE(m_prompts->messages, QStringList{kFailed});
}

void TestUploadLog::dialog_missingLogFails()
{
    confirmAndWait(new UploadLogDlg(nullptr, m_programDir), UploadLogDlg::TradeLog, QDate::currentDate());
    QCOMPARE(m_prompts->messages, QStringList{kFailed});
    QCOMPARE(m_prompts->withParent, QList<bool>{false});
    // The sample uploader keeps archives in this folder, so its absence shows that nothing was
    // handed over.
    QVERIFY(!m_programDir.exists("uploads"));
}

void TestUploadLog::dialog_crashDump()
{
    const QString dump = m_programDir.absoluteFilePath("crash_dump/reports/one.dmp");
    writeFile(dump, "dump bytes");
    const QDate day = QDate::currentDate().addDays(-1);
    auto *dialog = new DumpDlg(m_programDir, dump);
    confirmAndWait(dialog, UploadLogDlg::CrashLog, day);
    QCOMPARE(m_prompts->messages, QStringList{kUploaded});
    QVERIFY(m_programDir.exists("uploads/" + day.toString("yyyy-MM-dd") + "_Crash.gz"));

    // Declining the choice fails the upload.
    auto *declined = new DumpDlg(m_programDir, QString());
    confirmAndWait(declined, UploadLogDlg::CrashLog, day);
    // Both dialogs report to the same prompts, so the first message is still in the list.
    QCOMPARE(m_prompts->messages, (QStringList{kUploaded, kFailed}));
}

void TestUploadLog::dialog_confirmTwiceStartsOneWorker()
{
    // Each start adds one line to "calls" beside the script, which makes the number of starts
    // countable.
    installUploader("#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/calls\"\n");
    const QDate day = QDate::currentDate();
    writeFile(logFile(day.toString("yyyy-MM-dd") + ".log"), "general");
    auto *dialog = new DumpDlg(m_programDir, QString());
    QPointer<UploadLogDlg> guard(dialog);
    dialog->show();
    dialog->logTypeBox()->setCurrentIndex(dialog->logTypeBox()->findData(int(UploadLogDlg::GeneralLog)));
    dialog->confirmButton()->click();
    // The click returns while the work is still going on, which gives the second click its chance.
    // confirmAndWait() would not let the test step in here.
    QVERIFY(dialog->isWorking());
    dialog->confirmButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 20000);
    QCOMPARE(m_prompts->messages, QStringList{kUploaded});
    // One line, so the second click started no other uploader.
    QCOMPARE(readFile(m_programDir.absoluteFilePath("calls")).count('\n'), 1);
}

void TestUploadLog::dialog_cancelDropsResult()
{
    const QDate day = QDate::currentDate();
    writeFile(logFile(day.toString("yyyy-MM-dd") + ".log"), "general");
    auto *dialog = new UploadLogDlg(nullptr, m_programDir);
    QPointer<UploadLogDlg> guard(dialog);
    dialog->show();
    dialog->logTypeBox()->setCurrentIndex(dialog->logTypeBox()->findData(int(UploadLogDlg::GeneralLog)));
    dialog->confirmButton()->click();
    // No events are handled between the two clicks, so no result can have reached the dialog
    // through the event loop before the cancel.
    dialog->cancelButton()->click();
    QVERIFY(!dialog->isWorking());
    QTRY_VERIFY(!guard);
    // Handles events still pending after the dialog is gone, so a late result would show up in the
    // checks below.
    QCoreApplication::processEvents();
    QVERIFY(m_prompts->messages.isEmpty());
    QVERIFY(!m_programDir.exists("uploads"));
}

void TestUploadLog::dialog_fullDiskFails()
{
    const QDate day = QDate::currentDate();
    // Three times the limit set below, and incompressible, so the archive cannot fit.
    writeFile(logFile(day.toString("yyyy-MM-dd") + ".log"), randomBytes(300000));
    TestSupport::WarningGuard::expect(QStringLiteral("Fail to write the log archive:"));
    {
        TestConfig::FileSizeLimit limit(100000);
        // The limit has to last until the dialog is gone, because the archive is written after the
        // click, while this call waits.
        confirmAndWait(new UploadLogDlg(nullptr, m_programDir), UploadLogDlg::GeneralLog, day);
    }
    QCOMPARE(m_prompts->messages, QStringList{kFailed});
    // Only the log remains: the part of the archive already written was removed, and no hidden
    // file is left either.
    QCOMPARE(QDir(logFile(QString())).entryList(QDir::Files | QDir::Hidden),
             QStringList{day.toString("yyyy-MM-dd") + ".log"});
    QVERIFY(!m_programDir.exists("uploads"));
}

HOST_TEST_MAIN(TestUploadLog)

#include "tst_uploadlog.moc"
