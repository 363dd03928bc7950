/*
 * Checks the readers that turn one property, as an XML element or a JSON object, into an
 * identifier and a JSON value, and the two parsers of size policy and margin texts. QtTest runs a
 * test slot once for each row that the slot with the same name plus "_data" has put in its table.
 * Both property tests preset the identifier and value, call the reader, then compare its result
 * and both outputs, so a row also shows what the reader left unwritten. Values are compared as
 * compact JSON text, which lets one column hold booleans, numbers, strings, lists and objects.
 */
#include "core/XmlProperty.h"
#include "support/TestSupport.h"

#include <tinyxml.h>

#include <QJsonArray>
#include <QJsonDocument>

// The margins table has a QMargins column, and QtTest stores columns by meta type. The declaration
// has to stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(QMargins)

namespace {

// QJsonDocument takes only an object or an array as its root, so any other value is wrapped in a
// one-element array and the brackets are cut off again: true becomes [true], then true. Strings
// keep their quotes. Object members come out sorted by key, so expected texts must list them
// alphabetically, as in code, region, set.
QByteArray compact(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

// Preset for the value output. No row expects a reader to produce this string, so finding it
// afterwards means that nothing was assigned.
const QJsonValue kUntouched = QStringLiteral("untouched");

} // namespace

class TestXmlProperty : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    // ok false: the reader fails; identifier -1: "key" was not read.
    // value "untouched": the caller's value was left alone.
    void xmlForm_data()
    {
        // The order of the columns is the order of the << operands in each row. Names and types
        // must match the QFETCH lines of xmlForm exactly, which is checked only at run time.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("identifier");
        QTest::addColumn<QByteArray>("value");

        QTest::newRow("no key") << QByteArray(R"(<attr value="1"/>)") << false << -1 << QByteArray(R"("untouched")");
        // Text other than "false" counts as true here, even "no". The next two rows give false for
        // the word in capitals and for an empty value.
        QTest::newRow("bool no") << QByteArray(R"(<attr key="3005" value="no"/>)") << true << 3005
                                 << QByteArray("true");
        QTest::newRow("bool FALSE") << QByteArray(R"(<attr key="3005" value="FALSE"/>)") << true << 3005
                                    << QByteArray("false");
        QTest::newRow("bool empty") << QByteArray(R"(<attr key="3027" value=""/>)") << true << 3027
                                    << QByteArray("false");
        // A missing value attribute fails, but the identifier has already been delivered, so
        // callers can see a valid key next to a failed result.
        QTest::newRow("bool missing") << QByteArray(R"(<attr key="3005"/>)") << false << 3005
                                      << QByteArray(R"("untouched")");
        // The key's prefix selects its base: 0xFA1 is 15*256 + 10*16 + 1 = 4001.
        QTest::newRow("hex key") << QByteArray(R"(<attr key="0xFA1" value="7"/>)") << true << 4001 << QByteArray("7");
        // A leading zero means octal: 04001 is 4*512 + 1 = 2049. No value is read for that key,
        // and this still counts as success.
        QTest::newRow("octal key outside ranges")
            << QByteArray(R"(<attr key="04001" value="7"/>)") << true << 2049 << QByteArray(R"("untouched")");
        QTest::newRow("int trailing text")
            << QByteArray(R"(<attr key="4002" value="12abc"/>)") << true << 4002 << QByteArray("12");
        // An attribute that is present but holds no number gives 0 and succeeds; only an absent
        // one fails, as in "int missing".
        QTest::newRow("int no number") << QByteArray(R"(<attr key="4039" value="abc"/>)") << true << 4039
                                       << QByteArray("0");
        QTest::newRow("int hex value") << QByteArray(R"(<attr key="4004" value="0x10"/>)") << true << 4004
                                       << QByteArray("16");
        // 3000000000 exceeds the int range and is held at the maximum instead of wrapping to
        // -1294967296.
        QTest::newRow("int saturates") << QByteArray(R"(<attr key="4004" value="3000000000"/>)") << true << 4004
                                       << QByteArray("2147483647");
        QTest::newRow("int missing") << QByteArray(R"(<attr key="4004"/>)") << false << 4004
                                     << QByteArray(R"("untouched")");
        QTest::newRow("string") << QByteArray(R"(<attr key="5001" value="名称"/>)") << true << 5001
                                << QByteArray(R"("名称")");
        QTest::newRow("string empty") << QByteArray(R"(<attr key="5007" value=""/>)") << true << 5007
                                      << QByteArray(R"("")");
        QTest::newRow("string missing") << QByteArray(R"(<attr key="5001"/>)") << false << 5001
                                        << QByteArray(R"("untouched")");
        QTest::newRow("stock") << QByteArray(R"(<attr key="6001" code="600000" setcode="1"/>)") << true << 6001
                               << QByteArray(R"({"code":"600000","setcode":1})");
        // The set code is narrowed to 16 signed bits: 65537 is 0x10001, whose low half is 1. In
        // the next row 65535 has all 16 bits set and becomes -1.
        QTest::newRow("stock 65537") << QByteArray(R"(<attr key="6001" code="600000" setcode="65537"/>)") << true
                                     << 6001 << QByteArray(R"({"code":"600000","setcode":1})");
        QTest::newRow("stock 65535") << QByteArray(R"(<attr key="6001" code="A" setcode="65535"/>)") << true << 6001
                                     << QByteArray(R"({"code":"A","setcode":-1})");
        // The XML form refuses an empty code, while the JSON form accepts one (see "stock empty
        // code" in jsonForm_data).
        QTest::newRow("stock empty code")
            << QByteArray(R"(<attr key="6001" code="" setcode="1"/>)") << false << 6001 << QByteArray(R"("untouched")");
        QTest::newRow("stock no setcode")
            << QByteArray(R"(<attr key="6001" code="600000"/>)") << false << 6001 << QByteArray(R"("untouched")");
        // Unusable entries are skipped without failing the list: B has no setcode, X sits in an
        // element of another name, and the last code is empty. A and C remain, with 0x10 read as
        // 16.
        QTest::newRow("stock list") << QByteArray(
            R"(<attr key="6003"><stock code="A" setcode="1"/>)"
            R"(<stock code="B"/><other code="X" setcode="1"/>)"
            R"(<stock code="C" setcode="0x10"/><stock code="" setcode="1"/></attr>)")
                                    << true << 6003
                                    << QByteArray(R"([{"code":"A","setcode":1},{"code":"C","setcode":16}])");
        QTest::newRow("stock list 6004") << QByteArray(R"(<attr key="6004"><stock code="A" setcode="2"/></attr>)")
                                         << true << 6004 << QByteArray(R"([{"code":"A","setcode":2}])");
        // A list without entries is written as an empty array, so it differs from a value that was
        // never read.
        QTest::newRow("stock list empty") << QByteArray(R"(<attr key="6003"/>)") << true << 6003 << QByteArray("[]");
        // The attribute nset is delivered under the member name set.
        QTest::newRow("content") << QByteArray(R"(<attr key="6005" code="X" nset="2" region="7"/>)") << true << 6005
                                 << QByteArray(R"({"code":"X","region":7,"set":2})");
        QTest::newRow("content no region")
            << QByteArray(R"(<attr key="6005" code="X" nset="2"/>)") << false << 6005 << QByteArray(R"("untouched")");
        QTest::newRow("content empty code") << QByteArray(R"(<attr key="6005" code="" nset="2" region="7"/>)") << false
                                            << 6005 << QByteArray(R"("untouched")");
        // Success does not promise a value: for this key, as for 6022 and 3000 below, the
        // attributes are ignored and the caller's value stays.
        QTest::newRow("6002 reads nothing")
            << QByteArray(R"(<attr key="6002" code="A" setcode="1"/>)") << true << 6002 << QByteArray(R"("untouched")");
        QTest::newRow("6022 reads nothing")
            << QByteArray(R"(<attr key="6022"/>)") << true << 6022 << QByteArray(R"("untouched")");
        QTest::newRow("3000 reads nothing")
            << QByteArray(R"(<attr key="3000" value="1"/>)") << true << 3000 << QByteArray(R"("untouched")");
    }

    void xmlForm()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, ok);
        QFETCH(int, identifier);
        QFETCH(QByteArray, value);
        TiXmlDocument doc;
        doc.Parse(xml.constData());
        // Stops a row with malformed XML here, so that its failure cannot pass for an expected
        // failure of the reader.
        QVERIFY(!doc.Error());
        int gotIdentifier = -1;
        QJsonValue gotValue = kUntouched;
        // The call fills both outputs that the next lines compare. The element belongs to doc,
        // which therefore has to live until the call returns.
        QCOMPARE(xmlPropertyToJson(doc.RootElement(), gotIdentifier, gotValue), ok);
        QCOMPARE(gotIdentifier, identifier);
        QCOMPARE(compact(gotValue), value);
    }

    // A null element is an ordinary failure that leaves the identifier at its preset.
    void xmlNullElement()
    {
        int identifier = -1;
        QJsonValue value = kUntouched;
        QVERIFY(!xmlPropertyToJson(nullptr, identifier, value));
        QCOMPARE(identifier, -1);
    }

    void jsonForm_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("identifier");
        QTest::addColumn<QByteArray>("value");

        QTest::newRow("no key") << QByteArray(R"({"value":true})") << false << -1 << QByteArray(R"("untouched")");
        // A key of the wrong type is not a missing key: the string "3001" is read as 0, for which
        // no value is read, and the call succeeds.
        QTest::newRow("key not a number")
            << QByteArray(R"({"key":"3001","value":true})") << true << 0 << QByteArray(R"("untouched")");
        QTest::newRow("bool") << QByteArray(R"({"key":3001,"value":true})") << true << 3001 << QByteArray("true");
        // JSON values are not converted between types. A number where a boolean is expected gives
        // false, even for 1.
        QTest::newRow("bool from number")
            << QByteArray(R"({"key":3001,"value":1})") << true << 3001 << QByteArray("false");
        QTest::newRow("bool missing") << QByteArray(R"({"key":3001})") << false << 3001 << QByteArray(R"("untouched")");
        QTest::newRow("int") << QByteArray(R"({"key":4001,"value":20250101})") << true << 4001
                             << QByteArray("20250101");
        QTest::newRow("int from string") << QByteArray(R"({"key":4001,"value":"5"})") << true << 4001
                                         << QByteArray("0");
        // A fraction is not truncated to 5; a number that is not whole gives 0, just like the
        // string in the row above.
        QTest::newRow("int fraction") << QByteArray(R"({"key":4001,"value":5.5})") << true << 4001 << QByteArray("0");
        QTest::newRow("int missing") << QByteArray(R"({"key":4001})") << false << 4001 << QByteArray(R"("untouched")");
        QTest::newRow("string") << QByteArray(R"({"key":5001,"value":"x"})") << true << 5001 << QByteArray(R"("x")");
        // Strings are stricter than booleans and integers: a value of the wrong type fails instead
        // of giving a default.
        QTest::newRow("string from number")
            << QByteArray(R"({"key":5001,"value":5})") << false << 5001 << QByteArray(R"("untouched")");
        QTest::newRow("stock") << QByteArray(R"({"key":6001,"code":"600000","setcode":65537})") << true << 6001
                               << QByteArray(R"({"code":"600000","setcode":1})");
        QTest::newRow("stock empty code") << QByteArray(R"({"key":6001,"code":"","setcode":0})") << true << 6001
                                          << QByteArray(R"({"code":"","setcode":0})");
        QTest::newRow("stock no setcode")
            << QByteArray(R"({"key":6001,"code":"600000"})") << false << 6001 << QByteArray(R"("untouched")");
        // Skipped are B without a setcode, the bare number 7 and the object without a code. C
        // stays because its setcode is present, even though it is 0.
        QTest::newRow("stock list") << QByteArray(R"({"key":6004,"stock":[{"code":"A","setcode":1},{"code":"B"},)"
                                                  R"(7,{"setcode":1},{"code":"C","setcode":0}]})")
                                    << true << 6004
                                    << QByteArray(R"([{"code":"A","setcode":1},{"code":"C","setcode":0}])");
        QTest::newRow("stock list missing") << QByteArray(R"({"key":6003})") << true << 6003 << QByteArray("[]");
        QTest::newRow("content") << QByteArray(R"({"key":6005,"code":"X","nset":2,"region":7})") << true << 6005
                                 << QByteArray(R"({"code":"X","region":7,"set":2})");
        QTest::newRow("content no nset") << QByteArray(R"({"key":6005,"code":"X","region":7})") << false << 6005
                                         << QByteArray(R"("untouched")");
        QTest::newRow("6002 reads nothing")
            << QByteArray(R"({"key":6002,"value":1})") << true << 6002 << QByteArray(R"("untouched")");
        QTest::newRow("unknown reads nothing")
            << QByteArray(R"({"key":99999})") << true << 99999 << QByteArray(R"("untouched")");
    }

    void jsonForm()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(int, identifier);
        QFETCH(QByteArray, value);
        int gotIdentifier = -1;
        QJsonValue gotValue = kUntouched;
        // Text that does not parse gives an empty object, which looks the same as the "no key"
        // row, so a typing slip in a row shows up as a failed read with identifier -1.
        QCOMPARE(jsonPropertyToAttribute(QJsonDocument::fromJson(json).object(), gotIdentifier, gotValue), ok);
        QCOMPARE(gotIdentifier, identifier);
        QCOMPARE(compact(gotValue), value);
    }

    void sizePolicy_data()
    {
        QTest::addColumn<QString>("text");
        // Held as int, so the table needs no meta type for the enum.
        QTest::addColumn<int>("policy");
        QTest::newRow("empty") << "" << int(QSizePolicy::Fixed);
        QTest::newRow("expanding") << "expanding" << int(QSizePolicy::Expanding);
        // Text after the comma does not affect the result.
        QTest::newRow("Expanding,Fixed") << "Expanding,Fixed" << int(QSizePolicy::Expanding);
        // Must not be taken for Minimum, with which it begins; a comparison by prefix has to try
        // the longer name first.
        QTest::newRow("MinimumExpanding") << "MinimumExpanding" << int(QSizePolicy::MinimumExpanding);
        QTest::newRow("minimum") << "minimum" << int(QSizePolicy::Minimum);
        QTest::newRow("MAXIMUM") << "MAXIMUM" << int(QSizePolicy::Maximum);
        QTest::newRow("Preferred") << "Preferred" << int(QSizePolicy::Preferred);
        QTest::newRow("ignored") << "ignored" << int(QSizePolicy::Ignored);
        QTest::newRow("Fixed") << "Fixed" << int(QSizePolicy::Fixed);
        // Shortened and unknown names fall back to Fixed, and so does a known name after a blank,
        // because the text is not trimmed.
        QTest::newRow("Max") << "Max" << int(QSizePolicy::Fixed);
        QTest::newRow("Stretch") << "Stretch" << int(QSizePolicy::Fixed);
        QTest::newRow("leading blank") << " Expanding" << int(QSizePolicy::Fixed);
    }

    void sizePolicy()
    {
        QFETCH(QString, text);
        QFETCH(int, policy);
        QCOMPARE(int(sizePolicyFromString(text)), policy);
    }

    void margins_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QMargins>("margins");
        QTest::newRow("empty") << "" << QMargins(0, 0, 0, 0);
        QTest::newRow("one") << "4" << QMargins(4, 4, 4, 4);
        // Two numbers are left and top, repeated for right and bottom, in the QMargins order left,
        // top, right, bottom.
        QTest::newRow("two") << "1,2" << QMargins(1, 2, 1, 2);
        QTest::newRow("four") << "1,2,3,4" << QMargins(1, 2, 3, 4);
        // The empty part is removed before counting, so "1,,2" has two parts and reads like "1,2".
        QTest::newRow("empty part dropped") << "1,,2" << QMargins(1, 2, 1, 2);
        QTest::newRow("three") << "1,2,3" << QMargins(0, 0, 0, 0);
        QTest::newRow("five") << "1,2,3,4,5" << QMargins(0, 0, 0, 0);
        // One number is left after the empty part goes, yet the result is zero rather than 5 on
        // all sides: the single-number form does not apply to text with a comma.
        QTest::newRow("comma then one") << ",5" << QMargins(0, 0, 0, 0);
        QTest::newRow("not numbers") << "a,b" << QMargins(0, 0, 0, 0);
        // Negative margins are kept, not raised to zero.
        QTest::newRow("negative") << "-1,-2" << QMargins(-1, -2, -1, -2);
    }

    void margins()
    {
        QFETCH(QString, text);
        QFETCH(QMargins, margins);
        QCOMPARE(parseMargins(text), margins);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// rather than in a header.
HOST_TEST_GUILESS_MAIN(TestXmlProperty)
#include "tst_xmlproperty.moc"
