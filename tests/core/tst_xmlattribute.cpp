/*
 * Pins down how attribute text becomes typed values and back through xmlAttribute,
 * xmlAttributeBool and xmlSetAttribute on TinyXML elements. The readers report whether the
 * attribute is present, not whether its text is a number: unreadable text gives zero and still
 * returns true, while a missing attribute returns false and leaves the variable alone. The
 * table-driven tests build a one-attribute element for a row and read it by C-string and by
 * std::string name, since both overloads have to agree. The later tests cover locale, missing
 * attributes, writing and parsed documents.
 */
#include "core/XmlAttribute.h"
#include "support/TestSupport.h"

#include <tinyxml.h>

#include <climits>
#include <clocale>

// One element carrying a single attribute "v" with the given text.
static TiXmlElement elementWith(const char *text)
{
    // The text must be zero-terminated, which constData() of a row's QByteArray is. The element
    // goes back by value with its attribute, so callers own it.
    TiXmlElement element("e");
    element.SetAttribute("v", text);
    return element;
}

// Qt Test runs boolean, integers and floating once for each row of the _data method with the same
// name. Each test builds its own elements, so none relies on another having run.
class TestXmlAttribute : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    // Text reads return the stored text, else the given default, else null. A null element counts
    // as one without the attribute, so the default comes back there too.
    void textWithDefault()
    {
        TiXmlElement element("e");
        element.SetAttribute("name", "abc");
        QCOMPARE(QByteArray(xmlAttribute(&element, "name", "def")), QByteArray("abc"));
        QCOMPARE(QByteArray(xmlAttribute(&element, "missing", "def")), QByteArray("def"));
        QVERIFY(xmlAttribute(&element, "missing") == nullptr);
        QVERIFY(xmlAttribute(static_cast<const TiXmlElement *>(nullptr), "name", "def") == QByteArray("def"));
        // The std::string overload returns a pointer to a string, checked for null before it is
        // read.
        const std::string *text = xmlAttribute(&element, std::string("name"));
        QVERIFY(text);
        QCOMPARE(QByteArray(text->c_str()), QByteArray("abc"));
    }

    // Just the empty text, "0" and "false" in whatever letter case read as false. The match is on
    // the whole text, without trimming or number parsing, so "00", " 0" and "fals" are true.
    void boolean_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("zero") << QByteArray("0") << false;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("FALSE") << QByteArray("FALSE") << false;
        QTest::newRow("FaLsE") << QByteArray("FaLsE") << false;
        QTest::newRow("no") << QByteArray("no") << true;
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("00") << QByteArray("00") << true;
        QTest::newRow("blank zero") << QByteArray(" 0") << true;
        QTest::newRow("falsey") << QByteArray("falsey") << true;
        QTest::newRow("fals") << QByteArray("fals") << true;
    }

    void boolean()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, expected);
        const TiXmlElement element = elementWith(text.constData());
        // Starting from the opposite of the expected value makes a reader that returns true
        // without writing fail. It is set again before the second overload for the same reason.
        bool out = !expected;
        QVERIFY(xmlAttributeBool(&element, "v", &out));
        QCOMPARE(out, expected);
        out = !expected;
        QVERIFY(xmlAttributeBool(&element, std::string("v"), &out));
        QCOMPARE(out, expected);
    }

    // The prefix picks the base: 0x is hexadecimal, a leading 0 octal, anything else decimal.
    // Reading stops at the first character that doesn't fit. Values too large for the target are
    // clamped, but negative text read as unsigned wraps as long as its magnitude fits the type.
    void integers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<uint>("asUnsigned");
        QTest::addColumn<qint64>("asInt64");
        QTest::addColumn<quint64>("asUInt64");
        QTest::newRow("decimal") << QByteArray("42") << 42 << 42u << qint64(42) << quint64(42);
        QTest::newRow("hex") << QByteArray("0x10") << 16 << 16u << qint64(16) << quint64(16);
        // 15 * 256 + 10 * 16 + 1 = 4001; prefix and digits may mix letter case.
        QTest::newRow("HEX") << QByteArray("0XfA1") << 4001 << 4001u << qint64(4001) << quint64(4001);
        QTest::newRow("octal") << QByteArray("010") << 8 << 8u << qint64(8) << quint64(8);
        // Octal because of the leading zero: 4 * 512 + 1 = 2049, not 4001.
        QTest::newRow("octal key") << QByteArray("04001") << 2049 << 2049u << qint64(2049) << quint64(2049);
        QTest::newRow("trailing text") << QByteArray("12abc") << 12 << 12u << qint64(12) << quint64(12);
        QTest::newRow("no number") << QByteArray("abc") << 0 << 0u << qint64(0) << quint64(0);
        QTest::newRow("empty") << QByteArray("") << 0 << 0u << qint64(0) << quint64(0);
        QTest::newRow("blanks and sign") << QByteArray("  +7") << 7 << 7u << qint64(7) << quint64(7);
        QTest::newRow("bare 0x") << QByteArray("0x") << 0 << 0u << qint64(0) << quint64(0);
        // The zero selects octal, where 8 is no digit, so only the 0 is read.
        QTest::newRow("octal stops at 8") << QByteArray("08") << 0 << 0u << qint64(0) << quint64(0);
        QTest::newRow("minus one") << QByteArray("-1") << -1 << 4294967295u << qint64(-1)
                                   << quint64(18446744073709551615ULL);
        QTest::newRow("minus two") << QByteArray("-2") << -2 << 4294967294u << qint64(-2)
                                   << quint64(18446744073709551614ULL);
        QTest::newRow("above int") << QByteArray("3000000000") << INT_MAX << 3000000000u << qint64(3000000000LL)
                                   << quint64(3000000000ULL);
        // The magnitude fits 32 bits, so unsigned wraps: 4294967296 - 3000000000 = 1294967296. The
        // int is clamped instead.
        QTest::newRow("below int") << QByteArray("-3000000000") << INT_MIN << 1294967296u << qint64(-3000000000LL)
                                   << quint64(0) - quint64(3000000000ULL);
        // One above UINT_MAX: clamped, where plain truncation to 32 bits would give 0.
        QTest::newRow("above unsigned") << QByteArray("0x100000000") << INT_MAX << UINT_MAX << qint64(4294967296LL)
                                        << quint64(4294967296ULL);
        // The magnitude is one too large for 32 bits, so unsigned gives UINT_MAX instead of
        // wrapping to 0.
        QTest::newRow("minus 2^32") << QByteArray("-4294967296") << INT_MIN << UINT_MAX << qint64(-4294967296LL)
                                    << quint64(0) - quint64(4294967296ULL);
        // The largest magnitude that still wraps: 4294967296 - 4294967295 = 1.
        QTest::newRow("minus 2^32+1") << QByteArray("-4294967295") << INT_MIN << 1u << qint64(-4294967295LL)
                                      << quint64(0) - quint64(4294967295ULL);
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999") << INT_MAX << UINT_MAX
                                        << qint64(LLONG_MAX) << quint64(ULLONG_MAX);
        // Past the 64-bit range the signed types stop at their minimum, while the unsigned ones
        // give their maximum despite the minus sign.
        QTest::newRow("below 64 bits") << QByteArray("-99999999999999999999") << INT_MIN << UINT_MAX
                                       << qint64(LLONG_MIN) << quint64(ULLONG_MAX);
        QTest::newRow("int limits") << QByteArray("2147483647") << INT_MAX << 2147483647u << qint64(INT_MAX)
                                    << quint64(INT_MAX);
    }

    void integers()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, asInt);
        QFETCH(uint, asUnsigned);
        QFETCH(qint64, asInt64);
        QFETCH(quint64, asUInt64);
        const TiXmlElement element = elementWith(text.constData());

        // No row expects 99, so a variable left unwritten shows up in the comparisons. The second
        // round resets all four for the same reason.
        int i = 99;
        unsigned u = 99;
        long long ll = 99;
        unsigned long long ull = 99;
        QVERIFY(xmlAttribute(&element, "v", &i));
        QVERIFY(xmlAttribute(&element, "v", &u));
        QVERIFY(xmlAttribute(&element, "v", &ll));
        QVERIFY(xmlAttribute(&element, "v", &ull));
        QCOMPARE(i, asInt);
        QCOMPARE(u, asUnsigned);
        QCOMPARE(qint64(ll), asInt64);
        QCOMPARE(quint64(ull), asUInt64);

        const std::string name("v");
        i = 99;
        u = 99;
        ll = 99;
        ull = 99;
        QVERIFY(xmlAttribute(&element, name, &i));
        QVERIFY(xmlAttribute(&element, name, &u));
        QVERIFY(xmlAttribute(&element, name, &ll));
        QVERIFY(xmlAttribute(&element, name, &ull));
        QCOMPARE(i, asInt);
        QCOMPARE(u, asUnsigned);
        QCOMPARE(qint64(ll), asInt64);
        QCOMPARE(quint64(ull), asUInt64);
    }

    // As with integers, a leading number is enough and text without one reads as 0. The expected
    // values are exact in float as well as double, so one column serves both types.
    void floating_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << QByteArray("1.5") << 1.5;
        QTest::newRow("exponent") << QByteArray("-2.5e2") << -250.0;
        QTest::newRow("trailing") << QByteArray("3.25px") << 3.25;
        QTest::newRow("no number") << QByteArray("px") << 0.0;
        QTest::newRow("empty") << QByteArray("") << 0.0;
    }

    void floating()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, expected);
        const TiXmlElement element = elementWith(text.constData());
        double d = 99;
        float f = 99;
        QVERIFY(xmlAttribute(&element, "v", &d));
        QVERIFY(xmlAttribute(&element, std::string("v"), &f));
        QCOMPARE(d, expected);
        QCOMPARE(f, float(expected));
    }

    // A locale with a decimal comma must not cut "1.5" to 1.
    void floatingIgnoresLocale()
    {
        // Copied into a QByteArray because a later setlocale call may overwrite the string it
        // returned.
        const QByteArray saved = setlocale(LC_NUMERIC, nullptr);
        if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
            QSKIP("no locale with a decimal comma installed");
        const TiXmlElement element = elementWith("1.5");
        double d = 0;
        xmlAttribute(&element, "v", &d);
        // The locale is process-wide and a failing QCOMPARE leaves the method at once, so it is
        // restored before the check; otherwise later tests would run with the decimal comma.
        setlocale(LC_NUMERIC, saved.constData());
        QCOMPARE(d, 1.5);
    }

    // Different start values for each type show that a failed read writes nothing, so callers can
    // preset their defaults.
    void missingKeepsDefault()
    {
        TiXmlElement element("e");
        int i = 5;
        unsigned u = 6;
        long long ll = 7;
        unsigned long long ull = 8;
        float f = 9;
        double d = 10;
        bool b = true;
        QVERIFY(!xmlAttribute(&element, "v", &i));
        QVERIFY(!xmlAttribute(&element, "v", &u));
        QVERIFY(!xmlAttribute(&element, "v", &ll));
        QVERIFY(!xmlAttribute(&element, "v", &ull));
        QVERIFY(!xmlAttribute(&element, "v", &f));
        QVERIFY(!xmlAttribute(&element, "v", &d));
        QVERIFY(!xmlAttributeBool(&element, "v", &b));
        QVERIFY(!xmlAttribute(&element, std::string("v"), &i));
        QCOMPARE(i, 5);
        QCOMPARE(u, 6u);
        QCOMPARE(ll, 7LL);
        QCOMPARE(ull, 8ULL);
        QCOMPARE(f, 9.0f);
        QCOMPARE(d, 10.0);
        QCOMPARE(b, true);
        // A null out-pointer still reports presence.
        element.SetAttribute("v", "3");
        QVERIFY(xmlAttribute(&element, "v", static_cast<int *>(nullptr)));
        // A null element reads as a missing attribute here too.
        QVERIFY(!xmlAttribute(static_cast<const TiXmlElement *>(nullptr), "v", &i));
    }

    void writersRoundTrip()
    {
        TiXmlElement element("e");
        element.SetAttribute("first", "x");
        xmlSetAttribute(&element, "b", true);
        xmlSetAttribute(&element, "i", -12);
        xmlSetAttribute(&element, "u", 4294967295u);
        // Written as a subtraction because 9223372036854775808 doesn't fit a long long literal,
        // even with a minus before it.
        xmlSetAttribute(&element, "ll", -9223372036854775807LL - 1);
        xmlSetAttribute(&element, "ull", 18446744073709551615ULL);
        xmlSetAttribute(&element, std::string("sb"), false);
        xmlSetAttribute(&element, std::string("si"), 7);
        // Writing an existing name replaces it in place.
        xmlSetAttribute(&element, "first", 1);

        // Booleans are written as the words true and false, numbers as plain decimal text.
        QCOMPARE(QByteArray(element.Attribute("b")), QByteArray("true"));
        QCOMPARE(QByteArray(element.Attribute("i")), QByteArray("-12"));
        QCOMPARE(QByteArray(element.Attribute("u")), QByteArray("4294967295"));
        QCOMPARE(QByteArray(element.Attribute("ll")), QByteArray("-9223372036854775808"));
        QCOMPARE(QByteArray(element.Attribute("ull")), QByteArray("18446744073709551615"));
        QCOMPARE(QByteArray(element.Attribute("sb")), QByteArray("false"));
        QCOMPARE(QByteArray(element.Attribute("si")), QByteArray("7"));

        // "first" was rewritten last yet must still lead the list; removing and appending it would
        // put it after "si".
        QStringList order;
        for (const TiXmlAttribute *a = element.FirstAttribute(); a; a = a->Next())
            order << QString::fromUtf8(a->Name());
        QCOMPARE(order, (QStringList{"first", "b", "i", "u", "ll", "ull", "sb", "si"}));
        QCOMPARE(QByteArray(element.Attribute("first")), QByteArray("1"));

        // The start values differ from the ones expected, so the limits of each type must really
        // come back from the text.
        bool b = false;
        long long ll = 0;
        unsigned long long ull = 0;
        unsigned u = 0;
        xmlAttributeBool(&element, "b", &b);
        xmlAttribute(&element, "ll", &ll);
        xmlAttribute(&element, "ull", &ull);
        xmlAttribute(&element, "u", &u);
        QVERIFY(b);
        QCOMPARE(ll, LLONG_MIN);
        QCOMPARE(ull, ULLONG_MAX);
        QCOMPARE(u, UINT_MAX);
    }

    // Attributes parsed from a document read the same as set ones.
    void parsedDocument()
    {
        TiXmlDocument doc;
        // Covers a hexadecimal value, a minus sign before the 0x prefix (-0x10 is -16) and a
        // leading blank that parsing has to keep.
        doc.Parse("<attr key=\"0xFA1\" value=\" FALSE\" n=\"-0x10\"/>");
        const TiXmlElement *element = doc.RootElement();
        QVERIFY(element);
        int key = 0;
        int n = 0;
        bool value = false;
        xmlAttribute(element, "key", &key);
        xmlAttribute(element, "n", &n);
        xmlAttributeBool(element, "value", &value);
        QCOMPARE(key, 4001);
        QCOMPARE(n, -16);
        QVERIFY(value); // only the exact words count as false
    }
};

HOST_TEST_GUILESS_MAIN(TestXmlAttribute)
#include "tst_xmlattribute.moc"
