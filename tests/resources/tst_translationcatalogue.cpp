// The committed catalogues hold every text of the program's own (tr() calls and forms):
// lupdate runs over Host/ into a temporary catalogue, and every text it finds must have a
// finished English translation, and an entry in the Chinese catalogues.

#include "support/TestSupport.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

struct Entry
{
    QString context;
    QString source;
    QString comment;
    bool operator==(const Entry &o) const { return context == o.context && source == o.source && comment == o.comment; }
};

uint qHash(const Entry &e, uint seed = 0)
{
    return ::qHash(e.context, seed) ^ ::qHash(e.source, seed) ^ ::qHash(e.comment, seed);
}

// Entry -> whether its translation is finished (present, not unfinished/obsolete/vanished, not empty).
QHash<Entry, bool> readCatalogue(const QString &path, QString *error)
{
    QHash<Entry, bool> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return entries;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    bool finished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("context")) {
                context.clear();
            } else if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("message")) {
                entry = Entry{context, QString(), QString()};
                finished = false;
            } else if (xml.name() == QLatin1String("source")) {
                entry.source = xml.readElementText();
            } else if (xml.name() == QLatin1String("comment")) {
                entry.comment = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const QStringRef type = xml.attributes().value(QLatin1String("type"));
                finished = type.isEmpty() && !xml.readElementText(QXmlStreamReader::IncludeChildElements).isEmpty();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            entries.insert(entry, finished);
        }
    }
    if (xml.hasError())
        *error = path + QStringLiteral(": ") + xml.errorString();
    return entries;
}

QString describe(const Entry &e)
{
    return e.context + QStringLiteral(" \"") + e.source + QLatin1Char('"')
           + (e.comment.isEmpty() ? QString() : QStringLiteral(" (") + e.comment + QLatin1Char(')'));
}

} // namespace

class TestTranslationCatalogue : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QHash<Entry, bool> m_scanned;

    static QString committed(const char *locale)
    {
        return TestSupport::sourceDir() + QStringLiteral("/Host/resources/translations/host_%1.ts").arg(QLatin1String(locale));
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_dir.isValid());
        const QString scanned = m_dir.filePath(QStringLiteral("scan.ts"));
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(HOST_LUPDATE),
                      {QStringLiteral("-recursive"), TestSupport::sourceDir() + QStringLiteral("/Host"),
                       QStringLiteral("-ts"), scanned, QStringLiteral("-source-language"), QStringLiteral("zh_CN"),
                       QStringLiteral("-target-language"), QStringLiteral("en_US"), QStringLiteral("-locations"),
                       QStringLiteral("none"), QStringLiteral("-silent")});
        QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAll().constData());
        QString error;
        m_scanned = readCatalogue(scanned, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The program has well over a hundred texts of its own; a handful means the scan failed.
        QVERIFY2(m_scanned.size() > 100, qPrintable(QString::number(m_scanned.size())));
    }

    void everyTextHasAFinishedEnglishTranslation()
    {
        QString error;
        const QHash<Entry, bool> english = readCatalogue(committed("en_US"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList missing;
        for (auto it = m_scanned.cbegin(); it != m_scanned.cend(); ++it) {
            if (!english.value(it.key(), false))
                missing << describe(it.key());
        }
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no finished en_US translation (run lupdate and translate): ")
                                               + missing.join(QStringLiteral("; "))));
    }

    void chineseCataloguesHoldEveryText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("zh_CN") << committed("zh_CN");
        QTest::newRow("zh_TW") << committed("zh_TW");
    }
    void chineseCataloguesHoldEveryText()
    {
        QFETCH(QString, path);
        QString error;
        const QHash<Entry, bool> catalogue = readCatalogue(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList missing;
        for (auto it = m_scanned.cbegin(); it != m_scanned.cend(); ++it) {
            if (!catalogue.contains(it.key()))
                missing << describe(it.key());
        }
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the catalogue (run lupdate): ")
                                               + missing.join(QStringLiteral("; "))));
    }
};

HOST_TEST_MAIN(TestTranslationCatalogue)
#include "tst_translationcatalogue.moc"
