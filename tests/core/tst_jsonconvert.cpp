/*
 * Checks the conversions between the program's data types and JSON: stocks, view commands, panel
 * attributes, tagged QVariants, name trees and the rounding of doubles. Small helpers turn
 * literals into JSON and turn results back into compact text, so many expectations are plain
 * strings. Slots ending in _data fill a table, and the slot of the same name without the suffix
 * runs once for each row. Reading a stock is a lookup as well as a conversion, so those tests
 * depend on the code table that initTestCase writes.
 */
#include "core/JsonConvert.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

// Lets QVariant::fromValue take a ViewCommand in the "user type" row of
// unsupportedVariantsWriteUndefined_data. The macro specializes a Qt template, so it has to stay
// at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Quillon::ViewCommand)

namespace {

// Text that is malformed or holds something other than an object comes back as an empty object,
// not as an error, so a typo in a test's literal behaves like "{}".
QJsonObject parseObject(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

QJsonValue parseValue(const char *text)
{
    // Wrapped so that plain values parse as well.
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// Object keys come out sorted, which is why expected strings have "code" ahead of "setcode". An
// Undefined value would turn into null once inside an array, so tests for Undefined ask
// isUndefined() instead of comparing text.
QByteArray compact(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // QJsonDocument holds an object or an array at the top, so a plain value goes into a
    // one-element array and the brackets are cut off again: -7 becomes "[-7]", and mid(1, 2)
    // leaves "-7".
    QJsonArray wrapper{value};
    const QByteArray text = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

Quillon::tagCodeWithName record(qint8 market, const char *code)
{
    Quillon::tagCodeWithName stock;
    stock.setcode = market;
    // Copies at most one byte less than the field holds and pads that span with zeros. The last
    // byte keeps what construction gave it, so the terminator of a full-length code rests on the
    // default record.
    std::strncpy(stock.code, code, sizeof stock.code - 1);
    return stock;
}

} // namespace

class TestJsonConvert : public QObject
{
    Q_OBJECT

    QTemporaryDir m_system;

private slots:
    // Qt Test runs this slot first, so the table and the variables are in place before a converter
    // looks up a stock. m_system is a member because its directory is deleted with the
    // QTemporaryDir object and has to outlast this slot.
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // A small code table of our own for the framework's stock lookup.
        QVERIFY(m_system.isValid());
        QFile stocks(m_system.filePath("stocks.json"));
        QVERIFY(stocks.open(QIODevice::WriteOnly));
        // Code 000001 is listed in market 0 and in market 1, which lets the reader tests show that
        // the market takes part in the lookup. Code 600000 is in market 1 alone.
        stocks.write(R"({"stocks": [
            {"setcode": 1, "code": "600000", "name": "浦发银行"},
            {"setcode": 0, "code": "000001", "name": "平安银行"},
            {"setcode": 1, "code": "000001", "name": "上证指数", "index": true}
        ]})");
        stocks.close();
        qputenv("KORVEX_SYSTEM_CONFIG_DIR", m_system.path().toUtf8());
        qputenv("KORVEX_USER_CONFIG_DIR", m_system.filePath("user").toUtf8());
    }

    // --- Stocks ------------------------------------------------------------

    void emptyStockWritesMinusOne()
    {
        // A default record has market -1 and an empty code, and both record types write the same
        // text for it. stockList expects this form for entries that could not be read.
        const Quillon::tagCodeWithName empty;
        QCOMPARE(compact(stockToJson(empty)), QByteArray(R"({"code":"","setcode":-1})"));
        QCOMPARE(compact(stockToJson(Quillon::tagCode())), QByteArray(R"({"code":"","setcode":-1})"));
    }

    void stockWriters()
    {
        QCOMPARE(compact(stockToJson(record(1, "600000"))), QByteArray(R"({"code":"600000","setcode":1})"));
        QCOMPARE(compact(stockToJson(record(-128, "X"))), QByteArray(R"({"code":"X","setcode":-128})"));
        QCOMPARE(compact(stockToJson(qint16(300), "AB")), QByteArray(R"({"code":"AB","setcode":300})"));
        QCOMPARE(compact(stockToJson(qint16(-2), QStringLiteral("汉字"))),
                 QByteArray(R"({"code":"汉字","setcode":-2})"));
        Quillon::tagCode code;
        code.setcode = 0;
        std::strcpy(code.code, "000001");
        QCOMPARE(compact(stockToJson(code)), QByteArray(R"({"code":"000001","setcode":0})"));
        QCOMPARE(compact(stockListToJson(QVector<Quillon::tagCode>{code})),
                 QByteArray(R"([{"code":"000001","setcode":0}])"));
        QCOMPARE(compact(stockListToJson(QVector<Quillon::tagCodeWithName>{record(1, "A"), record(0, "B")})),
                 QByteArray(R"([{"code":"A","setcode":1},{"code":"B","setcode":0}])"));
    }

    // A code field without its zero byte is read up to the field's end, never into the key.
    void codeWithoutTerminator()
    {
        // The field is filled to its last byte and the key is made of 0x41 bytes, the letter A. A
        // read that ran on into the key would add those letters, and the comparison with exactly
        // sizeof stock.code letters x would fail.
        Quillon::tagCodeWithName stock;
        std::memset(stock.code, 'x', sizeof stock.code);
        stock.key = 0x4141414141414141LL;
        QCOMPARE(stockToJson(stock).value("code").toString(), QString(int(sizeof stock.code), QLatin1Char('x')));
    }

    void stockReader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("market");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("known") << QByteArray(R"({"setcode":1,"code":"600000"})") << true << 1 << QByteArray("600000");
        QTest::newRow("same code, other market")
            << QByteArray(R"({"setcode":0,"code":"000001"})") << true << 0 << QByteArray("000001");
        QTest::newRow("no setcode reads market 0")
            << QByteArray(R"({"code":"000001"})") << true << 0 << QByteArray("000001");
        // 65537 is 0x10001, and narrowing it to the record's small market type leaves 1.
        QTest::newRow("65537 is market 1")
            << QByteArray(R"({"setcode":65537,"code":"600000"})") << true << 1 << QByteArray("600000");
        // 1.5 is not a whole number, so the market is read as 0 rather than rounded, and the
        // lookup finds 000001 in market 0.
        QTest::newRow("fraction reads 0")
            << QByteArray(R"({"setcode":1.5,"code":"000001"})") << true << 0 << QByteArray("000001");
        QTest::newRow("unknown code") << QByteArray(R"({"setcode":1,"code":"999999"})") << false << 0 << QByteArray();
        QTest::newRow("wrong market") << QByteArray(R"({"setcode":2,"code":"600000"})") << false << 0 << QByteArray();
        QTest::newRow("code not a string")
            << QByteArray(R"({"setcode":1,"code":600000})") << false << 0 << QByteArray();
        QTest::newRow("empty object") << QByteArray("{}") << false << 0 << QByteArray();
    }

    void stockReader()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, known);
        QFETCH(int, market);
        QFETCH(QByteArray, code);
        const Quillon::tagCodeWithName empty;
        Quillon::tagCodeWithName out;
        Quillon::tagCodeWithName &ret = jsonToStock(parseObject(json.constData()), out);
        QCOMPARE(&ret, &out);
        if (!known) {
            QVERIFY(out == empty);
            QCOMPARE(std::memcmp(&out, &empty, sizeof out), 0); // untouched
            return;
        }
        QVERIFY(out != empty);
        QCOMPARE(int(out.setcode), market);
        QCOMPARE(QByteArray(out.code), code);
    }

    // A failed lookup leaves the record as it was instead of clearing it. Code that reuses one
    // record for several reads therefore sees the previous stock after a miss.
    void unknownKeepsCallerRecord()
    {
        Quillon::tagCodeWithName out = record(1, "600000");
        jsonToStock(parseObject(R"({"setcode":1,"code":"600000"})"), out);
        const Quillon::tagCodeWithName known = out;
        jsonToStock(parseObject(R"({"setcode":1,"code":"nope"})"), out);
        QVERIFY(out == known);
        QCOMPARE(QByteArray(out.code), QByteArray("600000"));
    }

    // The JSON carries the code and the market alone, so the byte-for-byte match shows that the
    // remaining fields of the second record are filled in again by the lookup.
    void stockRoundTrip()
    {
        Quillon::tagCodeWithName first;
        jsonToStock(parseObject(R"({"setcode":1,"code":"600000"})"), first);
        Quillon::tagCodeWithName second;
        jsonToStock(stockToJson(first), second);
        QVERIFY(second == first);
        QCOMPARE(std::memcmp(&first, &second, sizeof first), 0);
    }

    void stockList()
    {
        const Quillon::tagCodeWithName empty;
        QVERIFY(jsonToStockList(QJsonArray()).isEmpty());
        // Four elements go in and four records come out: an element that cannot be read becomes a
        // default record, so positions in the result match positions in the array.
        const QVector<Quillon::tagCodeWithName> stocks = jsonToStockList(
            parseValue(R"([{"setcode":1,"code":"600000"}, 7, {"setcode":1,"code":"unknown"}, {"code":"000001"}])")
                .toArray());
        QCOMPARE(stocks.size(), 4);
        QCOMPARE(QByteArray(stocks[0].code), QByteArray("600000"));
        QVERIFY(stocks[1] == empty); // not an object
        QVERIFY(stocks[2] == empty); // unknown
        QCOMPARE(int(stocks[3].setcode), 0);
        QCOMPARE(compact(stockListToJson(stocks)),
                 QByteArray(R"([{"code":"600000","setcode":1},{"code":"","setcode":-1},)"
                            R"({"code":"","setcode":-1},{"code":"000001","setcode":0}])"));
    }

    // --- View commands -------------------------------------------------------

    void viewCommandReader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<int>>("fields");
        QTest::newRow("all") << QByteArray(R"({"type":16,"param1":1,"param2":-2,"param3":3,"param4":2147483647})")
                             << QList<int>{16, 1, -2, 3, 2147483647};
        QTest::newRow("empty") << QByteArray("{}") << QList<int>{0, 0, 0, 0, 0};
        QTest::newRow("fraction") << QByteArray(R"({"type":2.5,"param1":4})") << QList<int>{0, 4, 0, 0, 0};
        // 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN - 1. Such values read as 0; they
        // are neither clamped nor wrapped. The 65537 in the stock rows is different, as it fits an
        // int before it is narrowed.
        QTest::newRow("beyond 32 bits") << QByteArray(R"({"type":2147483648,"param1":-2147483649})")
                                        << QList<int>{0, 0, 0, 0, 0};
        QTest::newRow("lowest") << QByteArray(R"({"type":-2147483648})") << QList<int>{INT_MIN, 0, 0, 0, 0};
        QTest::newRow("wrong types") << QByteArray(R"({"type":"16","param1":true,"param2":null,"param3":[1]})")
                                     << QList<int>{0, 0, 0, 0, 0};
        QTest::newRow("whole double") << QByteArray(R"({"type":1e3})") << QList<int>{1000, 0, 0, 0, 0};
    }

    void viewCommandReader()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<int>, fields);
        Quillon::ViewCommand out;
        // The fields start at 77 so that a field missing from the JSON must be seen to change: the
        // "empty" row expects 0 in all five. jsonToStock differs here, as it leaves the record
        // alone on a miss.
        out.type = out.param1 = out.param2 = out.param3 = out.param4 = 77;
        Quillon::ViewCommand &ret = jsonToViewCommand(parseObject(json.constData()), out);
        QCOMPARE(&ret, &out);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<int>{out.type, out.param1, out.param2, out.param3, out.param4}), fields);
    }

    void viewCommandRoundTrip()
    {
        Quillon::ViewCommand command;
        command.type = 5;
        command.param1 = -1;
        command.param2 = INT_MAX;
        command.param3 = INT_MIN;
        command.param4 = 9;
        const QJsonObject json = viewCommandToJson(command);
        QCOMPARE(json.keys(), (QStringList{"param1", "param2", "param3", "param4", "type"}));
        Quillon::ViewCommand back;
        QVERIFY(jsonToViewCommand(json, back) == command);
    }

    // --- Panel attributes ----------------------------------------------------

    void panelAttributes()
    {
        QCOMPARE(compact(panelAttributeToJson(4004, 3)), QByteArray(R"({"key":4004,"value":3})"));
        QVERIFY(jsonToPanelAttributes(QJsonArray()).isEmpty());
        QVERIFY(panelAttributesToJson(PanelAttributes()).isEmpty());

        // Six elements give five entries because 4004 occurs twice and the hash keeps one value
        // per key. An element without a key is filed under 0, and one without a value still gets
        // an entry, holding Undefined.
        const PanelAttributes read = jsonToPanelAttributes(
            parseValue(R"([{"key":3005,"value":true},{"key":4004,"value":1},{"key":4004,"value":2},)"
                       R"({"value":"no key"},{"key":6001,"value":{"setcode":1,"code":"600000"}},{"key":5001}])")
                .toArray());
        QCOMPARE(read.size(), 5);
        QCOMPARE(read.value(Quillon::PanelAttibute(3005)), QJsonValue(true));
        QCOMPARE(read.value(Quillon::PanelAttibute(4004)), QJsonValue(2)); // the later one
        QCOMPARE(read.value(Quillon::PanelAttibute(0)), QJsonValue("no key"));
        QVERIFY(read.contains(Quillon::PanelAttibute(5001)));
        QVERIFY(read.value(Quillon::PanelAttibute(5001)).isUndefined());

        // Round trip: the writer's elements read back to the same hash.
        const QJsonArray written = panelAttributesToJson(read);
        QCOMPARE(written.size(), 5);
        int i = 0;
        // An unmodified QHash is walked in the same order each time, so the array can be checked
        // against a second walk of read. That order is otherwise unspecified and must not be fixed
        // in an expected string.
        for (auto it = read.cbegin(); it != read.cend(); ++it, ++i)
            QCOMPARE(written.at(i).toObject().value("key").toInt(), int(it.key())); // hash order
        PanelAttributes back = jsonToPanelAttributes(written);
        QCOMPARE(back.keys().size(), read.keys().size());
        for (auto it = read.cbegin(); it != read.cend(); ++it) {
            // JSON text has no form for Undefined, so a missing value may come back as missing or
            // as null.
            if (it.value().isUndefined())
                QVERIFY(back.value(it.key()).isUndefined() || back.value(it.key()).isNull());
            else
                QCOMPARE(back.value(it.key()), it.value());
        }
    }

    // --- Tagged variants -----------------------------------------------------

    void variantWriter_data()
    {
        // Kinds that JSON has itself (bool, double, string, list, null) are written bare. The
        // other supported types carry their QMetaType id in "__variant_type__", for example 2 for
        // int and 38 for float, because a JSON number alone could not tell them from a double.
        QTest::addColumn<QVariant>("variant");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("bool") << QVariant(true) << QByteArray("true");
        QTest::newRow("int") << QVariant(-7) << QByteArray(R"({"__variant_type__":2,"value":-7})");
        QTest::newRow("uint") << QVariant(4294967295u) << QByteArray(R"({"__variant_type__":3,"value":4294967295})");
        QTest::newRow("longlong") << QVariant(qlonglong(-1099511627776LL))
                                  << QByteArray(R"({"__variant_type__":4,"value":-1099511627776})");
        QTest::newRow("ulonglong") << QVariant(qulonglong(1099511627776ULL))
                                   << QByteArray(R"({"__variant_type__":5,"value":1099511627776})");
        QTest::newRow("long") << QVariant::fromValue(long(-5)) << QByteArray(R"({"__variant_type__":32,"value":-5})");
        QTest::newRow("ulong") << QVariant::fromValue(static_cast<unsigned long>(5))
                               << QByteArray(R"({"__variant_type__":35,"value":5})");
        QTest::newRow("float") << QVariant(0.5f) << QByteArray(R"({"__variant_type__":38,"value":0.5})");
        QTest::newRow("double") << QVariant(1.5) << QByteArray("1.5");
        QTest::newRow("string") << QVariant(QStringLiteral("a\"b")) << QByteArray("\"a\\\"b\"");
        QTest::newRow("string list") << QVariant(QStringList{"x", "y"}) << QByteArray(R"(["x","y"])");
        QTest::newRow("list") << QVariant(QVariantList{1.5, QVariant(2), QString("s")})
                              << QByteArray(R"([1.5,{"__variant_type__":2,"value":2},"s"])");
        // A map's tag sits beside its entries instead of in a "value" wrapper, and nested values
        // get their own tags: 7 is an int and carries tag 2.
        QTest::newRow("map") << QVariant(QVariantMap{{"x", 7}})
                             << QByteArray(R"({"__variant_type__":8,"x":{"__variant_type__":2,"value":7}})");
        QTest::newRow("hash") << QVariant(QVariantHash{{"h", true}})
                              << QByteArray(R"({"__variant_type__":28,"h":true})");
        QTest::newRow("map entry named like the tag")
            << QVariant(QVariantMap{{"__variant_type__", QString("t")}}) << QByteArray(R"({"__variant_type__":"t"})");
        QTest::newRow("nullptr") << QVariant::fromValue(nullptr) << QByteArray("null");
    }

    void variantWriter()
    {
        QFETCH(QVariant, variant);
        QFETCH(QByteArray, json);
        QCOMPARE(compact(variantToJsonValue(variant)), json);
    }

    void unsupportedVariantsWriteUndefined_data()
    {
        QTest::addColumn<QVariant>("variant");
        QTest::newRow("invalid") << QVariant();
        QTest::newRow("byte array") << QVariant(QByteArray("x"));
        QTest::newRow("date") << QVariant(QDate(2025, 1, 1));
        QTest::newRow("char") << QVariant(QChar('c'));
        // Being a number is not enough: short and uchar have no tag and give Undefined, just as
        // dates and rectangles do.
        QTest::newRow("short") << QVariant::fromValue(short(1));
        QTest::newRow("uchar") << QVariant::fromValue(uchar(1));
        QTest::newRow("url") << QVariant(QUrl("http://x"));
        QTest::newRow("rect") << QVariant(QRect(1, 2, 3, 4));
        QTest::newRow("user type") << QVariant::fromValue(Quillon::ViewCommand());
    }

    void unsupportedVariantsWriteUndefined()
    {
        QFETCH(QVariant, variant);
        QVERIFY(variantToJsonValue(variant).isUndefined());
    }

    void variantReader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("null") << QByteArray("null") << QVariant::fromValue(nullptr);
        QTest::newRow("bool") << QByteArray("false") << QVariant(false);
        QTest::newRow("number") << QByteArray("3") << QVariant(3.0);
        QTest::newRow("string") << QByteArray(R"("s")") << QVariant(QString("s"));
        QTest::newRow("array") << QByteArray(R"([1,"a"])") << QVariant(QVariantList{1.0, QString("a")});
        QTest::newRow("int") << QByteArray(R"({"__variant_type__":2,"value":-7})") << QVariant(-7);
        // The int tag follows the same strict rule as jsonToInt: a fraction, a value beyond 32
        // bits or a missing value gives 0.
        QTest::newRow("int, fraction") << QByteArray(R"({"__variant_type__":2,"value":1.5})") << QVariant(0);
        QTest::newRow("int, too big") << QByteArray(R"({"__variant_type__":2,"value":3000000000})") << QVariant(0);
        QTest::newRow("int, no value") << QByteArray(R"({"__variant_type__":2})") << QVariant(0);
        // The uint tag rounds and then keeps the low 32 bits instead of falling back to 0: -1
        // becomes 4294967295, 2.5 becomes 2, and 4294967298, which is 2^32 + 2, becomes 2.
        QTest::newRow("uint from -1") << QByteArray(R"({"__variant_type__":3,"value":-1})") << QVariant(4294967295u);
        QTest::newRow("uint, half to even") << QByteArray(R"({"__variant_type__":3,"value":2.5})") << QVariant(2u);
        QTest::newRow("uint, low 32 bits")
            << QByteArray(R"({"__variant_type__":3,"value":4294967298})") << QVariant(2u);
        QTest::newRow("longlong") << QByteArray(R"({"__variant_type__":4,"value":-1099511627776})")
                                  << QVariant(qlonglong(-1099511627776LL));
        QTest::newRow("longlong 2^51-1") << QByteArray(R"({"__variant_type__":4,"value":2251799813685247})")
                                         << QVariant(qlonglong(2251799813685247LL));
        QTest::newRow("ulonglong from -1")
            << QByteArray(R"({"__variant_type__":5,"value":-1})") << QVariant(qulonglong(ULLONG_MAX));
        // This row and the next need a platform where long has 64 bits. -1099511627776 is -2^40,
        // whose low 32 bits are zero, so a cut to 32 bits would show up as 0.
        QTest::newRow("long keeps 64 bits") << QByteArray(R"({"__variant_type__":32,"value":-1099511627776})")
                                            << QVariant::fromValue(long(-1099511627776LL));
        QTest::newRow("ulong keeps 64 bits") << QByteArray(R"({"__variant_type__":35,"value":1099511627776})")
                                             << QVariant::fromValue(static_cast<unsigned long>(1099511627776ULL));
        QTest::newRow("float") << QByteArray(R"({"__variant_type__":38,"value":0.25})") << QVariant(0.25f);
        QTest::newRow("float overflow") << QByteArray(R"({"__variant_type__":38,"value":1e300})")
                                        << QVariant(HUGE_VALF);
        QTest::newRow("hash") << QByteArray(R"({"__variant_type__":28,"a":1})") << QVariant(QVariantHash{{"a", 1.0}});
        QTest::newRow("map") << QByteArray(R"({"__variant_type__":8,"a":1})") << QVariant(QVariantMap{{"a", 1.0}});
        // Id 6 is QMetaType's double, which the writer leaves untagged, and the reader does not
        // accept it as a number's tag either. The tag entry is dropped and the rest is read as a
        // map; the unknown and the textual tag below go the same way.
        QTest::newRow("tag 6 is a map") << QByteArray(R"({"__variant_type__":6,"value":1.5})")
                                        << QVariant(QVariantMap{{"value", 1.5}});
        QTest::newRow("unknown tag is a map")
            << QByteArray(R"({"__variant_type__":12,"value":"x"})") << QVariant(QVariantMap{{"value", QString("x")}});
        QTest::newRow("untagged object is a map")
            << QByteArray(R"({"k":[null]})")
            << QVariant(QVariantMap{{"k", QVariantList{QVariant::fromValue(nullptr)}}});
        QTest::newRow("text tag is a map")
            << QByteArray(R"({"__variant_type__":"2","value":1})") << QVariant(QVariantMap{{"value", 1.0}});
    }

    void variantReader()
    {
        QFETCH(QByteArray, json);
        QFETCH(QVariant, expected);
        const QVariant read = jsonValueToVariant(parseValue(json.constData()));
        // Types are compared first because QVariant's == can convert between number types: an int
        // 3 equals a double 3.0, so a lost tag would otherwise pass unnoticed.
        QCOMPARE(read.userType(), expected.userType());
        QCOMPARE(read, expected);
    }

    void undefinedReadsInvalid() { QVERIFY(!jsonValueToVariant(QJsonValue(QJsonValue::Undefined)).isValid()); }

    // Every tagged type reads back with its own type and value.
    void variantRoundTrip_data()
    {
        QTest::addColumn<QVariant>("variant");
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("int") << QVariant(INT_MIN);
        QTest::newRow("uint") << QVariant(UINT_MAX);
        // The 64-bit values here stay below 2^51 in magnitude, the range in which doubleToInt64 is
        // exact. This one is -2^50 - 3, so a loss in the last digits would be seen.
        QTest::newRow("longlong") << QVariant(qlonglong(-(1LL << 50) - 3));
        QTest::newRow("ulonglong") << QVariant(qulonglong((1ULL << 51) - 1));
        QTest::newRow("long") << QVariant::fromValue(long(-123456789012LL));
        QTest::newRow("ulong") << QVariant::fromValue(static_cast<unsigned long>(123456789012ULL));
        QTest::newRow("float") << QVariant(-3.75f);
        QTest::newRow("double") << QVariant(0.1);
        QTest::newRow("string") << QVariant(QStringLiteral("文字"));
        QTest::newRow("list") << QVariant(QVariantList{QVariant(1), QVariant(2u), QVariant(true)});
        QTest::newRow("map") << QVariant(QVariantMap{{"x", 7}, {"y", QVariantMap{{"z", qlonglong(5)}}}});
        QTest::newRow("hash") << QVariant(QVariantHash{{"a", QVariantList{0.5f}}});
        QTest::newRow("nullptr") << QVariant::fromValue(nullptr);
    }

    void variantRoundTrip()
    {
        QFETCH(QVariant, variant);
        const QJsonValue json = variantToJsonValue(variant);
        // Through text as well, as the values are stored.
        const QVariant back = jsonValueToVariant(parseValue(compact(json).constData()));
        QCOMPARE(back.userType(), variant.userType());
        QCOMPARE(back, variant);
    }

    // A QStringList is written as a plain array with no tag, so the reader cannot know the
    // original type and returns a QVariantList. The strings survive, and toStringList() gets them
    // back.
    void stringListReadsAsList()
    {
        const QVariant back = jsonValueToVariant(variantToJsonValue(QStringList{"a"}));
        QCOMPARE(back.userType(), int(QMetaType::QVariantList));
        QCOMPARE(back.toStringList(), QStringList{"a"});
    }

    // --- Trees ---------------------------------------------------------------

    void menuRights()
    {
        // The outer keys "a" to "d" settle the order of reading and do not appear in the result,
        // which is keyed by "name". A missing name becomes the empty string.
        const MenuRightsTree tree = jsonToMenuRights(parseObject(R"({
            "b": {"name": "A", "children": [{"name": "later", "children": []}]},
            "a": {"name": "A", "children": [{"name": "first"}]},
            "c": {"name": "工具箱", "children": [
                {"name": "x", "children": [{"name": "x1"}, {"name": "x2"}, {}]},
                {"name": "x", "children": [{"name": "x3"}]},
                {"children": "not an array"}
            ]},
            "d": 5
        })"));
        QCOMPARE(tree.keys(), (QStringList{"", "A", "工具箱"}));
        // Both "a" and "b" are named A: the member whose key sorts last wins.
        QCOMPARE(tree.value("A").keys(), QStringList{"later"});
        // A repeated name replaces the earlier item as a whole, without merging: "x" ends with x3
        // and loses x1, x2 and the nameless sub-item. The item whose children is not an array is
        // kept, with an empty list.
        const QMap<QString, QVector<QString>> toolbox = tree.value("工具箱");
        QCOMPARE(toolbox.value("x"), (QVector<QString>{"x3"}));
        QVERIFY(toolbox.contains(""));
        QVERIFY(toolbox.value("").isEmpty());
        QVERIFY(tree.value("").isEmpty()); // "d" is not an object
        QVERIFY(jsonToMenuRights(QJsonObject()).isEmpty());
    }

    // The innermost level is a vector, not a sorted map: z stays ahead of a, and a nameless
    // sub-item is kept as an empty string.
    void menuRightsKeepsSubItemOrder()
    {
        const MenuRightsTree tree = jsonToMenuRights(parseObject(
            R"({"g": {"name": "G", "children": [{"name": "i", "children": [{"name": "z"}, {"name": "a"}, {}]}]}})"));
        QCOMPARE(tree.value("G").value("i"), (QVector<QString>{"z", "a", ""}));
    }

    void nameTree()
    {
        // Here an element counts only if its children is an array, unlike in jsonToMenuRights. The
        // third "n" is skipped and does not erase the second, and "m" leaves no entry; the empty
        // array in the last element does create one.
        const NameTree tree = jsonToNameTree(parseValue(R"([
            {"name": "n", "children": [{"name": "a"}]},
            {"name": "n", "children": [{"name": "b"}, {"name": "c"}]},
            {"name": "n", "children": {}},
            {"name": "m"},
            {"children": []}
        ])")
                                                 .toArray());
        QCOMPARE(tree.keys(), (QStringList{"", "n"}));
        QCOMPARE(tree.value("n"), (QMap<QString, bool>{{"b", true}, {"c", true}}));
        QVERIFY(tree.value("").isEmpty());
    }

    // --- Numbers -------------------------------------------------------------

    void roundHalfToEven_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<qint64>("expected");
        // A tie goes to the even neighbour: 2.5 lies between 2 and 3 and gives 2, while 3.5 gives
        // 4. The negative side mirrors this.
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("3.5") << 3.5 << qint64(4);
        QTest::newRow("0.5") << 0.5 << qint64(0);
        QTest::newRow("1.5") << 1.5 << qint64(2);
        QTest::newRow("-1.5") << -1.5 << qint64(-2);
        QTest::newRow("-2.5") << -2.5 << qint64(-2);
        // Negative inputs that round to 0 are a case of their own. A sign fill above 51 zero bits
        // would give -2^51, the result expected for -inf below, so the input's sign alone cannot
        // decide the fill.
        QTest::newRow("-0.5") << -0.5 << qint64(0);
        QTest::newRow("-0.0") << -0.0 << qint64(0);
        QTest::newRow("-0.3") << -0.3 << qint64(0);
        QTest::newRow("0.49") << 0.49 << qint64(0);
        QTest::newRow("2.51") << 2.51 << qint64(3);
        QTest::newRow("-7") << -7.0 << qint64(-7);
        QTest::newRow("-1") << -1.0 << qint64(-1);
        QTest::newRow("2^51-1") << 2251799813685247.0 << qint64(2251799813685247LL);
        QTest::newRow("-2^51") << -2251799813685248.0 << qint64(-2251799813685248LL);
        QTest::newRow("-2^51+1") << -2251799813685247.0 << qint64(-2251799813685247LL);
        QTest::newRow("20250917093015") << 20250917093015.0 << qint64(20250917093015LL);
    }

    void roundHalfToEven()
    {
        QFETCH(double, x);
        QFETCH(qint64, expected);
        QCOMPARE(doubleToInt64(x), expected);
    }

    // Outside the exact range the result is what the bit recipe gives: the low 51 bits of
    // the sum, sign-filled for negative values. It is checked so that a change of recipe shows.
    void roundOutsideRange_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("NaN") << std::nan("") << qint64(0);
        QTest::newRow("+inf") << HUGE_VAL << qint64(0);
        QTest::newRow("-inf") << -HUGE_VAL << qint64(-2251799813685248LL);
        QTest::newRow("2^51 wraps to 0") << 2251799813685248.0 << qint64(0);
        QTest::newRow("2^51+3") << 2251799813685251.0 << qint64(2);
        QTest::newRow("-2^51-1") << -2251799813685249.0 << qint64(-2);
        // Both results come from the same 51 bits: 2221273467876764 - 2^51 is -30526345808484, the
        // value once the sign is filled in.
        QTest::newRow("1e300") << 1e300 << qint64(2221273467876764LL);
        QTest::newRow("-1e300") << -1e300 << qint64(-30526345808484LL);
    }

    void roundOutsideRange()
    {
        QFETCH(double, x);
        QFETCH(qint64, expected);
        QCOMPARE(doubleToInt64(x), expected);
    }

    // A number that is whole and fits 32 bits is returned as it is; fractions, 2147483648, NaN,
    // infinity, strings and null give 0. A result of 0 can therefore mean a real zero or
    // unreadable input.
    void jsonIntegers()
    {
        QCOMPARE(jsonToInt(QJsonValue(5)), 5);
        QCOMPARE(jsonToInt(QJsonValue(-5.0)), -5);
        QCOMPARE(jsonToInt(QJsonValue(5.5)), 0);
        QCOMPARE(jsonToInt(QJsonValue(2147483648.0)), 0);
        QCOMPARE(jsonToInt(QJsonValue(std::nan(""))), 0);
        QCOMPARE(jsonToInt(QJsonValue(HUGE_VAL)), 0);
        QCOMPARE(jsonToInt(QJsonValue("5")), 0);
        QCOMPARE(jsonToInt(QJsonValue()), 0);
    }
};

HOST_TEST_GUILESS_MAIN(TestJsonConvert)
#include "tst_jsonconvert.moc"
