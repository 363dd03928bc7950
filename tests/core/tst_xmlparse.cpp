// Every XML text and file is parsed through one helper: a terminated, padded copy,
// line ends as the library's own loader makes them, and failures reported.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"

#include "core/XmlParse.h"

#include <QTemporaryDir>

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
