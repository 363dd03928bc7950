// The writer of "scheme.json": one write at a time on its own thread, in the order the
// snapshots came; a snapshot still waiting when a newer one comes is never written; each
// result comes back to whoever waits and through the signal; an unchanged document is not
// written again; going away writes what still waits.

#include "core/SchemeWriter.h"
#include "GatedWrites.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

namespace {

QJsonObject snapshot(int marker)
{
    return QJsonObject{{"marker", marker}, {"names", QJsonArray{"A"}}};
}

// The writer's signal as this thread receives it (queued, the writer emits on its own thread).
class WrittenLog : public QObject
{
public:
    explicit WrittenLog(CSchemeWriter &writer)
    {
        QObject::connect(&writer, &CSchemeWriter::written, this, [this](quint64 ticket, bool ok, const QString &error) {
            entries.append(Entry{ticket, ok, error});
        });
    }
    struct Entry
    {
        quint64 ticket;
        bool ok;
        QString error;
    };
    QList<Entry> entries;
};

} // namespace

class TestSchemeWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file() const { return QDir(m_dir.path()).absoluteFilePath(QStringLiteral("scheme.json")); }
    int markerOnDisk() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? GatedWrites::markerOf(f.readAll()) : -1;
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_dir.isValid());
    }

    void init() { QFile::remove(file()); }

    void newerSnapshotWinsAndWaitingOnesAreDropped()
    {
        GatedWrites recorder;
        CSchemeWriter writer;
        writer.setWriteFunction(recorder.function());
        const WrittenLog written(writer);

        recorder.hold();
        const quint64 first = writer.submit(file(), snapshot(1));
        recorder.waitForStarted(1);
        // The first is being written; the second waits and gives way to the third.
        const quint64 second = writer.submit(file(), snapshot(2));
        const quint64 third = writer.submit(file(), snapshot(3));
        QVERIFY(first < second && second < third);
        QVERIFY(!writer.isIdle());
        recorder.release();

        const CSchemeWriter::Result result = writer.wait(second);
        QCOMPARE(result.ticket, third);
        QVERIFY(result.ok);
        QVERIFY(writer.waitIdle().ok);
        QCOMPARE(recorder.written(), (QList<int>{1, 3}));
        QCOMPARE(markerOnDisk(), 3);

        QTRY_COMPARE(written.entries.size(), 2);
        QCOMPARE(written.entries.at(0).ticket, first);
        QCOMPARE(written.entries.at(1).ticket, third);
    }

    void failuresComeBack()
    {
        GatedWrites recorder;
        CSchemeWriter writer;
        writer.setWriteFunction(recorder.function());
        const WrittenLog written(writer);

        recorder.fail(QStringLiteral("disk full"));
        const CSchemeWriter::Result failed = writer.wait(writer.submit(file(), snapshot(1)));
        QVERIFY(!failed.ok);
        QCOMPARE(failed.error, QStringLiteral("disk full"));
        QCOMPARE(markerOnDisk(), -1);
        QTRY_COMPARE(written.entries.size(), 1);
        QVERIFY(!written.entries.at(0).ok);
        QCOMPARE(written.entries.at(0).error, QStringLiteral("disk full"));

        // The same snapshot again: nothing was written, so it is written now.
        recorder.fail(QString());
        QVERIFY(writer.wait(writer.submit(file(), snapshot(1))).ok);
        QCOMPARE(recorder.written(), (QList<int>{1, 1}));
        QCOMPARE(markerOnDisk(), 1);
    }

    void unchangedDocumentIsNotWrittenAgain()
    {
        GatedWrites recorder;
        CSchemeWriter writer;
        writer.setWriteFunction(recorder.function());
        QVERIFY(writer.wait(writer.submit(file(), snapshot(1))).ok);
        // An equal document made apart from the first.
        QVERIFY(
            writer.wait(writer.submit(file(), QJsonDocument::fromJson(QJsonDocument(snapshot(1)).toJson()).object()))
                .ok);
        QCOMPARE(recorder.written(), QList<int>{1});

        // Someone else wrote the file meanwhile: the document goes to disk again.
        QFile other(file());
        QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
        other.write("{\"marker\": 7, \"other\": true, \"padding\": \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"}");
        other.close();
        QVERIFY(writer.wait(writer.submit(file(), snapshot(1))).ok);
        QCOMPARE(recorder.written(), (QList<int>{1, 1}));
        QCOMPARE(markerOnDisk(), 1);
    }

    void fileReadAtLoadCountsByItsText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("written");
        QTest::newRow("the document's own text") << QJsonDocument(snapshot(4)).toJson() << false;
        QTest::newRow("the same document in other text")
            << QJsonDocument(snapshot(4)).toJson(QJsonDocument::Compact) << true;
    }

    void fileReadAtLoadCountsByItsText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, written);
        writeText(file(), text);
        GatedWrites recorder;
        CSchemeWriter writer;
        writer.setWriteFunction(recorder.function());
        writer.rememberFile(file(), QJsonDocument::fromJson(text).object(), text);
        QVERIFY(writer.wait(writer.submit(file(), snapshot(4))).ok);
        QCOMPARE(recorder.written().size(), written ? 1 : 0);
        // Either way the file now holds the document's own text: not written again.
        QVERIFY(writer.wait(writer.submit(file(), snapshot(4))).ok);
        QCOMPARE(recorder.written().size(), written ? 1 : 0);
    }

    // Going away (the program's end) finishes the write under way and writes what waits.
    void goingAwayWritesWhatWaits()
    {
        GatedWrites recorder;
        std::thread later;
        {
            CSchemeWriter writer;
            writer.setWriteFunction(recorder.function());
            recorder.hold();
            writer.submit(file(), snapshot(1));
            recorder.waitForStarted(1);
            writer.submit(file(), snapshot(2));
            later = std::thread([&recorder] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                recorder.release();
            });
        }
        later.join();
        QCOMPARE(recorder.written(), (QList<int>{1, 2}));
        QCOMPARE(markerOnDisk(), 2);
    }

private:
    static void writeText(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
};

HOST_TEST_GUILESS_MAIN(TestSchemeWriter)
#include "tst_schemewriter.moc"
