// The shared writer of whole user files: replacing in one step, a full disk,
// files that cannot be read, damaged files kept aside, leftovers of killed saves.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"

#include <SaveFile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using TestConfig::FileSizeLimit;
using TestConfig::readFile;
using TestConfig::UnreadableFile;
using TestConfig::writeFile;

class TestSaveFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return QDir(m_dir.path()).absoluteFilePath(name); }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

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

    void damagedFileIsKeptAsBad()
    {
        writeFile(path("custom_view.json"), "older damage");
        writeFile(path("custom_view.json.bad"), "oldest damage");
        QByteArray data;
        QCOMPARE(SaveFile::readFile(path("custom_view.json"), data), SaveFile::ReadStatus::Read);
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + path("custom_view.json"));
        SaveFile::markDamaged(path("custom_view.json"), QStringLiteral("not a JSON array"));
        HOST_VERIFY_NO_WARNINGS();

        TestSupport::WarningGuard::expect(QStringLiteral("custom_view.json.bad"));
        QVERIFY(SaveFile::writeFile(path("custom_view.json"), "[]"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(path("custom_view.json.bad")), QByteArray("older damage"));
        QCOMPARE(readFile(path("custom_view.json")), QByteArray("[]"));

        // Kept once: later saves only replace the file.
        QVERIFY(SaveFile::writeFile(path("custom_view.json"), "[1]"));
        QCOMPARE(readFile(path("custom_view.json.bad")), QByteArray("older damage"));

        // A read of a sound file forgets an earlier mark.
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file:"));
        SaveFile::markDamaged(path("custom_view.json"), QStringLiteral("test"));
        QCOMPARE(SaveFile::readFile(path("custom_view.json"), data), SaveFile::ReadStatus::Read);
        QVERIFY(!SaveFile::isMarkedDamaged(path("custom_view.json")));
        QVERIFY(SaveFile::writeFile(path("custom_view.json"), "[2]"));
        QCOMPARE(readFile(path("custom_view.json.bad")), QByteArray("older damage"));
    }

    void leftoversOfKilledSavesGoAtTheFirstRead()
    {
        writeFile(path("layout.xml"), "<config/>");
        for (const char *name : {"layout.xml.Ab3dE9", "layout.xml.QxWzTy", "layout.xml.backup", "layout.xml.bad",
                                 "layout.xml.Ab3dE9.txt", "other.xml.Ab3dE9"})
            writeFile(path(name), "x");
        QByteArray data;
        QCOMPARE(SaveFile::readFile(path("layout.xml"), data), SaveFile::ReadStatus::Read);
        QCOMPARE(files(), (QStringList{"layout.xml", "layout.xml.Ab3dE9.txt", "layout.xml.backup", "layout.xml.bad",
                                       "other.xml.Ab3dE9"}));
        QCOMPARE(data, QByteArray("<config/>"));
    }
};

HOST_TEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
