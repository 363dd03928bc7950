// The head of a JSON array: its first elements parsed, the rest walked and counted, and
// anything the walk cannot vouch for handed back to a whole parse; the same for a text handed
// over in pieces of any size (a file read a chunk at a time), cut anywhere.

#include "core/JsonArrayHead.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The text handed to a reader in pieces of the size given, the last one what is left.
bool readInPieces(const QByteArray &text, int limit, int piece, JsonArrayHead *head)
{
    JsonArrayHeadReader reader(limit);
    for (int at = 0; at < text.size(); at += piece)
        reader.add(text.constData() + at, qMin(piece, text.size() - at));
    return reader.finish(head);
}

} // namespace

class TestJsonArrayHead : public QObject
{
    Q_OBJECT

    // Whatever the pieces, the text is read as it is whole: read, or refused with nothing read.
    static void checkEveryCut(const QByteArray &text, int limit, bool read)
    {
        JsonArrayHead whole;
        QCOMPARE(readJsonArrayHead(text, limit, &whole), read);
        for (int piece = 1; piece <= text.size(); ++piece) {
            JsonArrayHead head;
            QVERIFY2(readInPieces(text, limit, piece, &head) == read,
                     qPrintable(QStringLiteral("pieces of %1 bytes").arg(piece)));
            QCOMPARE(head.total, whole.total);
            QCOMPARE(head.elements, whole.elements);
        }
    }

private slots:
    void headOfAnArray_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("total");
        QTest::addColumn<QByteArray>("elements");
        QTest::newRow("within the limit") << QByteArray("[1,2,3]") << 5 << 3 << QByteArray("[1,2,3]");
        QTest::newRow("at the limit") << QByteArray("[1,2,3]") << 3 << 3 << QByteArray("[1,2,3]");
        QTest::newRow("past the limit") << QByteArray("[1,2,3]") << 2 << 3 << QByteArray("[1,2]");
        QTest::newRow("empty") << QByteArray("  [ ]  ") << 2 << 0 << QByteArray("[]");
        QTest::newRow("byte order mark and spaces")
            << QByteArray("\xEF\xBB\xBF\n [ 1 ,\t2 ,\r\n3 ]\n") << 1 << 3 << QByteArray("[1]");
        QTest::newRow("separators and brackets within strings")
            << QByteArray("[\"a,]\", \"b\\\"],[\", {\"c\":[1,\"}\"]}, 4]") << 2 << 4
            << QByteArray("[\"a,]\",\"b\\\"],[\"]");
        QTest::newRow("an escaped backslash ends no string early")
            << QByteArray("[\"a\\\\\", \"b\", \"c\"]") << 1 << 3 << QByteArray("[\"a\\\\\"]");
        // Spaces within an element are passed over in runs: a bracket or a quote right after a
        // run of any length still counts.
        QTest::newRow("runs of spaces within an element")
            << QByteArray("[1,{\"a\":        [2,         {\"b\":                \"]\"}       ]       },3]") << 1 << 3
            << QByteArray("[1]");
        QTest::newRow("nested arrays and objects") << QByteArray("[[1,[2,3]],{\"a\":{\"b\":[4,5]}},[6],7]") << 2 << 4
                                                   << QByteArray("[[1,[2,3]],{\"a\":{\"b\":[4,5]}}]");
        QTest::newRow("literals count as elements")
            << QByteArray("[true,null,-1.5e3,\"x\",false]") << 3 << 5 << QByteArray("[true,null,-1500]");
        // The tail is counted, not parsed: a misspelt literal past the head goes unseen.
        QTest::newRow("misspelt literal past the head") << QByteArray("[1,2,tru]") << 2 << 3 << QByteArray("[1,2]");
        // So is what lies within an element past it: only the array's own separators are checked.
        QTest::newRow("stray commas within an element past the head")
            << QByteArray("[1,2,{\"a\":[3,,],}, 4]") << 2 << 4 << QByteArray("[1,2]");
    }

    void headOfAnArray()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, limit);
        QFETCH(int, total);
        QFETCH(QByteArray, elements);
        JsonArrayHead head;
        QVERIFY(readJsonArrayHead(text, limit, &head));
        QCOMPARE(head.total, total);
        QCOMPARE(QJsonDocument(head.elements).toJson(QJsonDocument::Compact), elements);
        checkEveryCut(text, limit, true);
    }

    // Anything but one array whose structure holds, and whose head parses, is the whole
    // parse's to tell: false, nothing read.
    void whatTheWalkCannotVouchForIsRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("limit");
        QTest::newRow("nothing") << QByteArray() << 2;
        QTest::newRow("only spaces") << QByteArray("  \n") << 2;
        QTest::newRow("an object") << QByteArray("{\"a\":[1,2,3]}") << 2;
        QTest::newRow("a string") << QByteArray("\"[1,2,3]\"") << 2;
        QTest::newRow("unterminated string in the tail") << QByteArray("[1,2,\"abc]") << 1;
        QTest::newRow("unclosed array") << QByteArray("[1,2,[3]") << 1;
        QTest::newRow("an escape at the very end") << QByteArray("[1,2,\"a\\") << 1;
        QTest::newRow("a bracket unclosed after a run of spaces") << QByteArray("[1,{\"a\":[2,                ]") << 1;
        QTest::newRow("bracket closed by a brace") << QByteArray("[1,2,[3}]") << 1;
        QTest::newRow("brace closed by a bracket") << QByteArray("[1,{\"a\":3]]") << 1;
        QTest::newRow("one bracket too many") << QByteArray("[1,2]]") << 1;
        QTest::newRow("text after the array") << QByteArray("[1,2] x") << 1;
        QTest::newRow("second array after the first") << QByteArray("[1][2]") << 1;
        QTest::newRow("misspelt literal in the head") << QByteArray("[tru,1,2]") << 2;
        QTest::newRow("missing separator in the head") << QByteArray("[1 2,3]") << 2;
        QTest::newRow("damaged within the limit") << QByteArray("[1,tru]") << 5;
        QTest::newRow("no limit") << QByteArray("[1,2]") << 0;
    }

    void whatTheWalkCannotVouchForIsRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, limit);
        JsonArrayHead head;
        QVERIFY(!readJsonArrayHead(text, limit, &head));
        QCOMPARE(head.total, 0);
        QVERIFY(head.elements.isEmpty());
        checkEveryCut(text, limit, false);
    }

    // The array's own separators, wherever they are, hold as a whole parse has them: an element
    // missing before, between or after them, or two without one, is refused (a whole parse
    // refuses each), in the head, at its end and past it. The head's end is no end of the array.
    void theArraysOwnSeparatorsHold_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("limit");
        const struct
        {
            const char *name;
            const char *text;
        } separators[] = {
            {"a comma after the last", "[1,2,3,]"},
            {"a comma after a string", "[\"a\",\"b\",]"},
            {"a comma after an object", "[{},{\"a\":1},{}, ]"},
            {"a comma and spaces", "[1,2,3 ,\n ]"},
            {"two commas at the end", "[1,2,3,,]"},
            {"two commas", "[1,2,,3]"},
            {"two commas and a space", "[1,2, ,3]"},
            {"a leading comma", "[,1,2,3]"},
            {"only a comma", "[,]"},
            {"a comma after the array", "[1,2,3],"},
            {"unclosed after a comma", "[1,2,3,"},
            {"numbers without a comma", "[1,2,3 4]"},
            {"literals without a comma", "[1,2,true false]"},
            {"strings without a comma", "[1,2,\"a\" \"b\"]"},
            {"a string right after a number", "[1,2,3\"a\"]"},
            {"an array right after a number", "[1,2,3[4]]"},
            {"an object after a string", "[1,2,\"a\"{}]"},
            {"objects without a comma", "[1,2,{}{}]"},
            {"arrays without a comma", "[1,2,[] []]"},
            {"a colon for a comma", "[1,2,\"a\":3]"},
            {"a brace closing the array", "[1,2,3}"},
        };
        for (const auto &row : separators) {
            // In the head, at the limit (the head ends at the damage) and past it.
            for (const int limit : {10, 3, 1})
                QTest::addRow("%s, limit %d", row.name, limit) << QByteArray(row.text) << limit;
        }
    }

    void theArraysOwnSeparatorsHold()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, limit);
        QVERIFY(QJsonDocument::fromJson(text).isNull());
        JsonArrayHead head;
        QVERIFY(!readJsonArrayHead(text, limit, &head));
        QCOMPARE(head.total, 0);
        QVERIFY(head.elements.isEmpty());
        checkEveryCut(text, limit, false);
    }

    // What a whole parse reads, cut to the limit: the head of a large document as written.
    void theHeadIsWhatAWholeParseStartsWith()
    {
        QJsonArray all;
        for (int i = 0; i < 1000; ++i)
            all.append(QJsonObject{{"label", QStringLiteral("模板\"%1\\,]").arg(i)}, {"items", QJsonArray{i, "}"}}});
        for (const QJsonDocument::JsonFormat format : {QJsonDocument::Indented, QJsonDocument::Compact}) {
            const QByteArray text = QJsonDocument(all).toJson(format);
            JsonArrayHead head;
            QVERIFY(readJsonArrayHead(text, 100, &head));
            QCOMPARE(head.total, 1000);
            QCOMPARE(head.elements, QJsonArray::fromVariantList(all.toVariantList().mid(0, 100)));
            // Read a chunk at a time, as the file is: the pieces cut strings, escapes and names.
            for (const int piece : {1, 7, 4096}) {
                JsonArrayHead pieces;
                QVERIFY(readInPieces(text, 100, piece, &pieces));
                QCOMPARE(pieces.total, head.total);
                QCOMPARE(pieces.elements, head.elements);
            }
        }
    }
};

HOST_TEST_GUILESS_MAIN(TestJsonArrayHead)
#include "tst_jsonarrayhead.moc"
