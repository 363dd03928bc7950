// Every XML text and file is parsed through one helper: a terminated, padded copy,
// line ends as the library's own loader makes them, and failures reported.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"

#include "core/XmlParse.h"

#include <QTemporaryDir>
#include <QVector>

using TestConfig::writeFile;

class TestXmlParse : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_dir.isValid());
    }

    // Text without a terminating zero, ending in a UTF-8 lead byte: the library would copy
    // the announced sequence past the end; the helper's padding keeps it inside the copy.
    void unterminatedTextEndingInALeadByte_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("in a value") << QByteArray("<config><View id=\"16\" name=\"a\xf0") << false;
        QTest::newRow("in text") << QByteArray("<config>\xf4") << false;
        QTest::newRow("after the root") << QByteArray("<config/>\xe4") << true;
        QTest::newRow("whole document") << QByteArray("<config><View id=\"1\"/></config>") << true;
    }

    void unterminatedTextEndingInALeadByte()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        // A raw view of the bytes: no zero follows them.
        const QByteArray raw = QByteArray::fromRawData(text.constData(), text.size());
        TiXmlDocument doc;
        QCOMPARE(parseXmlText(doc, raw, TIXML_ENCODING_UTF8), ok);
        QCOMPARE(doc.RootElement() != nullptr && !doc.Error(), ok);
    }

    void parsingAgainReplacesTheDocument()
    {
        TiXmlDocument doc;
        QVERIFY(parseXmlText(doc, "<a/>"));
        QVERIFY(!parseXmlText(doc, "<b>"));
        QVERIFY(parseXmlText(doc, "<c/>"));
        QCOMPARE(QByteArray(doc.RootElement()->Value()), QByteArray("c"));
        QVERIFY(!doc.RootElement()->NextSiblingElement());
    }

    // The levels of elements the scan counts, against what TinyXML builds from the same
    // text (shallow texts, safe to parse): the scan may count more, never fewer.
    void depthScan_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("levels");
        QTest::newRow("flat") << QByteArray("<a/>") << 1;
        QTest::newRow("nested") << QByteArray("<a><b><c/></b><d></d></a>") << 3;
        QTest::newRow("siblings close") << QByteArray("<a></a><a></a><a><b></b></a>") << 2;
        QTest::newRow("declaration and doctype") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE a><a></a>") << 1;
        QTest::newRow("comment") << QByteArray("<a><!-- <b><c> --></a>") << 1;
        QTest::newRow("cdata") << QByteArray("<a><![CDATA[<b><c>]]></a>") << 1;
        QTest::newRow("text with brackets") << QByteArray("<a>1 > 0 and 2 > 1</a>") << 1;
        QTest::newRow("quoted closers") << QByteArray("<a x='>' y=\"/>\"><b z=\"&gt;\"></b></a>") << 2;
        QTest::newRow("self-closing after a value") << QByteArray("<a x=\"1\"/><b/>") << 1;
        // TinyXML reads "<1 ..." as an unknown node up to the first '>', quotes and all:
        // the elements after it are real.
        QTest::newRow("unknown tag with a quote") << QByteArray("<r><1 \"><a><b></b></a>\"></r>") << 3;
        QTest::newRow("declaration with a quoted bracket") << QByteArray("<?xml version=\">\"?><a><b></b></a>") << 2;
        QTest::newRow("unterminated comment") << QByteArray("<a><!-- <b><c>") << 1;
        QTest::newRow("unterminated tag") << QByteArray("<a><b x=\"") << 2;
        QTest::newRow("stray closers") << QByteArray("</a></a><a><b></b></a>") << 2;
        QTest::newRow("name characters") << QByteArray("<_a><\xe4\xb8\xad></\xe4\xb8\xad></_a>") << 2;
    }

    void depthScan()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, levels);
        int scanned = 0;
        while (xmlNestsDeeperThan(text, scanned))
            ++scanned;
        QCOMPARE(scanned, levels);

        TiXmlDocument doc;
        doc.Parse(text.constData(), nullptr, TIXML_ENCODING_UTF8);
        QVector<QPair<const TiXmlNode *, int>> pending{{&doc, 0}};
        int built = 0;
        while (!pending.isEmpty()) {
            const auto [node, depth] = pending.takeLast();
            for (const TiXmlElement *child = node->FirstChildElement(); child; child = child->NextSiblingElement()) {
                built = qMax(built, depth + 1);
                pending.append({child, depth + 1});
            }
        }
        QVERIFY2(scanned >= built, qPrintable(QStringLiteral("TinyXML built %1 levels").arg(built)));
    }

    // Deeper than the limit is refused before TinyXML sees it (300000 levels overflowed
    // the stack in its recursive parser); at the limit the document parses.
    void tooDeepIsRefused()
    {
        const auto nest = [](int levels) {
            return QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels);
        };
        TiXmlDocument doc;
        QString error;
        QVERIFY(parseXmlText(doc, nest(MaxXmlDepth), TIXML_DEFAULT_ENCODING, &error));
        QVERIFY(error.isEmpty());
        QVERIFY(!parseXmlText(doc, nest(MaxXmlDepth + 1), TIXML_DEFAULT_ENCODING, &error));
        QCOMPARE(error, QStringLiteral("elements nested deeper than 256 levels"));
        QVERIFY(!doc.RootElement());

        // Unclosed, as a cut or hostile file would be.
        const QString path = m_dir.filePath("deep.xml");
        writeFile(path, "<config>" + QByteArray("<layout type=\"0\">").repeated(300000));
        error.clear();
        QVERIFY(!loadXmlFile(doc, path, TIXML_DEFAULT_ENCODING, &error));
        QCOMPARE(error, QStringLiteral("elements nested deeper than 256 levels"));
        QVERIFY(!doc.RootElement());
    }

    void filesReadLikeTheLibraryLoader()
    {
        const QString path = m_dir.filePath("layout.xml");
        writeFile(path, "<config>\r\n<View id=\"1\">a\r\nb\rc</View>\r\n</config>");
        TiXmlDocument doc;
        QString error;
        QVERIFY(loadXmlFile(doc, path, TIXML_DEFAULT_ENCODING, &error));
        QCOMPARE(QByteArray(doc.RootElement()->FirstChildElement("View")->GetText()), QByteArray("a b c"));

        QVERIFY(!loadXmlFile(doc, m_dir.filePath("missing.xml"), TIXML_DEFAULT_ENCODING, &error));
        QVERIFY(!error.isEmpty());
        writeFile(path, "<config><View");
        QVERIFY(!loadXmlFile(doc, path, TIXML_DEFAULT_ENCODING, &error));
        QVERIFY(!error.isEmpty());
        writeFile(path, "");
        QVERIFY(!loadXmlFile(doc, path, TIXML_DEFAULT_ENCODING, &error));
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_GUILESS_MAIN(TestXmlParse)
#include "tst_xmlparse.moc"
