// What names a template picture: every template of the templates' file and of every copy the
// program kept of it (".bad", ".full", their numbered copies, earlier versions' numbers too),
// each read whole; a damaged copy names what its text holds. Whatever cannot be read names
// every picture: a link that leads nowhere or to itself, an unreadable, too large or damaged
// templates' file, a copy that cannot be read.

#include "support/TemplateFiles.h"
#include "support/TestSupport.h"

#include "core/PictureNames.h"
#include "core/ViewTemplateStore.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

const char kTemplates[] = "custom_view.json";
const QStringList kKeys{"P1", "P2", "P3", "P4", "P5", "P6"};

using TemplateFiles::picture;

} // namespace

class TestPictureNames : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file(const QString &name) const { return QDir(m_dir.path()).absoluteFilePath(name); }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_dir.isValid());
    }

    void cleanup()
    {
        QDir dir(m_dir.path());
        for (const QString &name :
             dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (!dir.remove(name))
                QDir(file(name)).removeRecursively();
        }
    }

    // Each entry "<file name>=<what it holds>", as TemplateFiles::Placed makes it.
    void whatNamesAPicture_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QStringList>("named");
        const QString custom = QLatin1String(kTemplates);
        const QString templates = custom + "=list:P1 - P2";

        QTest::newRow("nothing there") << QStringList() << true << QStringList();
        QTest::newRow("the templates' file") << QStringList{templates} << true << QStringList{"P1", "P2"};
        QTest::newRow("a link to a list")
            << QStringList{custom + "=link:elsewhere.json", "elsewhere.json=list:P3"} << true << QStringList{"P3"};
        // The templates' file that cannot be read whole names every picture.
        QTest::newRow("a link that leads nowhere") << QStringList{custom + "=link:gone.json"} << false << QStringList();
        QTest::newRow("a link to itself") << QStringList{custom + "=link:" + custom} << false << QStringList();
        QTest::newRow("a link loop") << QStringList{custom + "=link:a.json", "a.json=link:" + custom} << false
                                     << QStringList();
        QTest::newRow("unreadable") << QStringList{custom + "=unreadable:list:P1"} << false << QStringList();
        QTest::newRow("too large") << QStringList{custom + "=large"} << false << QStringList();
        QTest::newRow("no list") << QStringList{custom + "=text:{\"label\": \"T0\", \"icon\": \"P1\"}"} << false
                                 << QStringList();
        QTest::newRow("cut short") << QStringList{custom + "=text:[{\"label\": \"T0\", \"icon\": \"P1\"}"} << false
                                   << QStringList();
        QTest::newRow("a FIFO") << QStringList{custom + "=fifo"} << false << QStringList();
        QTest::newRow("a folder") << QStringList{custom + "=folder"} << false << QStringList();

        // Every template of every copy kept, beside the file or without it.
        QTest::newRow("a damaged copy that is a list")
            << QStringList{templates, custom + ".bad=list:P3"} << true << QStringList{"P1", "P2", "P3"};
        QTest::newRow("a damaged copy cut short")
            << QStringList{custom
                           + ".bad=text:[{\"label\": \"T0\", \"icon\": \"P3\"}, {\"label\": \"T1\", \"icon\": "
                             "\"{00000000-0000-4000-8000-0000000"}
            << true << QStringList{"P3"};
        QTest::newRow("a damaged copy that is no list")
            << QStringList{custom + ".bad=text:{\"templates\": [\"P4\"], \"icon\": \"P5\"}"} << true
            << QStringList{"P4", "P5"};
        // The first template of a copy, and one past the bound.
        const QString past = QStringLiteral("- ").repeated(CViewTemplateStore::MaxUserTemplates) + "P4";
        QTest::newRow("a full copy, its first template and one past the bound")
            << QStringList{custom + ".full=list:P3 " + past} << true << QStringList{"P3", "P4"};
        QTest::newRow("numbered copies, earlier versions' numbers too")
            << QStringList{custom + ".bad.1=list:P1", custom + ".full.9=list:P2", custom + ".full.12=list:P3",
                           custom + ".bad.3=text:P4"}
            << true << QStringList{"P1", "P2", "P3", "P4"};
        QTest::newRow("no copy's name") << QStringList{custom + ".backup=list:P1", custom + ".bad.x=list:P2",
                                                       custom + ".full~=list:P3", "scheme.json.bad=list:P4",
                                                       custom + ".korvex-done-Ab12Cd=list:P5"}
                                        << true << QStringList();
        // A copy that cannot be read whole names every picture.
        QTest::newRow("a copy that cannot be read")
            << QStringList{templates, custom + ".full.2=unreadable:list:P3"} << false << QStringList();
        QTest::newRow("a copy, a link that leads nowhere")
            << QStringList{templates, custom + ".bad=link:gone.json"} << false << QStringList();
        QTest::newRow("a copy, a FIFO") << QStringList{templates, custom + ".bad.1=fifo"} << false << QStringList();
        QTest::newRow("a copy too large") << QStringList{templates, custom + ".full=large"} << false << QStringList();
        QTest::newRow("a copy, a folder") << QStringList{templates, custom + ".full=folder"} << false << QStringList();
    }

    void whatNamesAPicture()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, known);
        QFETCH(QStringList, named);
        TemplateFiles::Placed placed;
        for (const QString &entry : qAsConst(files))
            placed.place(file(entry.section('=', 0, 0)), entry.section('=', 1));

        CPictureNames names;
        names.addTemplatesFile(file(kTemplates));
        names.addKeptCopies(file(kTemplates));
        placed.open();
        QCOMPARE(placed.fifoFaults(), QString());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(names.known(), known);
        QCOMPARE(names.unknownFile().isEmpty(), known);
        if (!known)
            return;
        QStringList found;
        for (const QString &key : kKeys) {
            if (names.names(picture(key)))
                found << key;
        }
        QCOMPARE(found, named);
    }

    // A template of the label asked about does not count: a page saved over its template keeps
    // the picture a copy's template of that label names, never one of another label's, nor one
    // a damaged copy's text names (whose label is not known).
    void anotherLabelsPicture()
    {
        TemplateFiles::Placed placed;
        placed.place(file(QStringLiteral("custom_view.json.full")), "list:P1 P2");
        placed.place(file(QStringLiteral("custom_view.json.bad")), "text:[{\"label\": \"T0\", \"icon\": \"P3\"");
        CPictureNames names;
        names.addKeptCopies(file(kTemplates));
        QVERIFY(names.known());
        QVERIFY(!names.namesApartFrom(picture("P1"), "T0"));
        QVERIFY(names.namesApartFrom(picture("P1"), "T1"));
        QVERIFY(names.namesApartFrom(picture("P2"), "T0"));
        QVERIFY(names.namesApartFrom(picture("P3"), "T0"));
        QVERIFY(!names.namesApartFrom(picture("P4"), "T0"));
    }
};

HOST_TEST_GUILESS_MAIN(TestPictureNames)
#include "tst_picturenames.moc"
