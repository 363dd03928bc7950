// A layout node read from XML and from JSON: the same description gives the same
// values in both formats, and where the formats differ each keeps its own reading.

#include "core/LayoutNode.h"
#include "support/TestSupport.h"

#include <tinyxml.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Checks how CLayoutNode reads one description held as an XML element and as a JSON object,
// turning each result into text so that a table row can state it. A row carries its fixtures, a
// reading such as "int w" and the expected text. readBoth parses the two fixtures, wraps each root
// in a node and hands both to read, which calls the matching node method and formats the answer.
// One table expects the same text from both formats and one expects a text for each. The panel
// tests build their nodes from JSON alone and compare plain nodes with panel content.
QString kindName(CLayoutNode::Kind kind)
{
    // There is no default label, so a compiler that checks switches over enums can point out a
    // Kind added later. Until it gets a case, such a value reads as "other".
    switch (kind) {
    case CLayoutNode::Kind::Caption: return QStringLiteral("caption");
    case CLayoutNode::Kind::Layout: return QStringLiteral("layout");
    case CLayoutNode::Kind::Panel: return QStringLiteral("panel");
    case CLayoutNode::Kind::Switch: return QStringLiteral("switch");
    case CLayoutNode::Kind::Splitter: return QStringLiteral("splitter");
    case CLayoutNode::Kind::ScrollArea: return QStringLiteral("scrollArea");
    case CLayoutNode::Kind::Widget: return QStringLiteral("widget");
    case CLayoutNode::Kind::Web: return QStringLiteral("web");
    case CLayoutNode::Kind::Other: break;
    }
    return QStringLiteral("other");
}

QString policyName(QSizePolicy::Policy policy)
{
    // The names are spelled as the fixtures spell them in "policy", so an expected text can be
    // compared with its fixture by eye. A value with no case gives "?", which no row expects.
    switch (policy) {
    case QSizePolicy::Fixed: return QStringLiteral("Fixed");
    case QSizePolicy::Minimum: return QStringLiteral("Minimum");
    case QSizePolicy::Maximum: return QStringLiteral("Maximum");
    case QSizePolicy::Preferred: return QStringLiteral("Preferred");
    case QSizePolicy::Expanding: return QStringLiteral("Expanding");
    case QSizePolicy::MinimumExpanding: return QStringLiteral("MinimumExpanding");
    case QSizePolicy::Ignored: return QStringLiteral("Ignored");
    }
    return QStringLiteral("?");
}

// One reading of a node as text: "int w", "integer mode 2" (with its default),
// "number page", "text object", "bool show", "type", "layout" (its kind), "cell" (row,
// column, spans), "kind", "children", "titles" (of the children), "child <reading>" (of
// each child), "items", "attributes", "policy", "event". A reading that finds nothing
// gives "absent".
QString read(const CLayoutNode &node, const QString &reading)
{
    // "integer mode 2" splits into "integer", "mode" and "2". A reading of one word, such as
    // "cell", has no second part; value(1) then gives an empty string where at(1) would assert.
    const QStringList words = reading.split(QLatin1Char(' '));
    // The bytes are held in a named variable because constData() is passed to the node below, and
    // the pointer is valid only as long as this array lives.
    const QByteArray name = words.value(1).toLatin1();
    const QString absent = QStringLiteral("absent");
    const QString what = words.first();
    if (what == QLatin1String("int")) {
        // No row expects -99, so a reader that reports success without setting the value fails its
        // row instead of passing with a plausible number.
        int value = -99;
        return node.readInt(name.constData(), &value) ? QString::number(value) : absent;
    }
    // integer() has no success flag, so this reading is never "absent": a missing value shows as
    // the default given in the third word.
    if (what == QLatin1String("integer"))
        return QString::number(node.integer(name.constData(), words.value(2).toInt()));
    if (what == QLatin1String("number")) {
        int value = -99;
        return node.readNumber(name.constData(), &value) ? QString::number(value) : absent;
    }
    if (what == QLatin1String("text")) {
        QString value;
        // The quotes keep a present but empty text, shown as "", apart from one that is absent,
        // and show blanks at either end.
        return node.readText(name.constData(), &value) ? QLatin1Char('"') + value + QLatin1Char('"') : absent;
    }
    if (what == QLatin1String("bool")) {
        bool value = false;
        if (!node.readBool(name.constData(), &value))
            return absent;
        return value ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (what == QLatin1String("type")) {
        int value = -99;
        return node.layoutType(&value) ? QString::number(value) : absent;
    }
    if (what == QLatin1String("layout")) {
        CLayoutAssembly::Kind kind = CLayoutAssembly::Kind::VBox;
        if (!node.layoutKind(&kind))
            return absent;
        // Each of the four kinds returns from here. A kind without a case would leave the switch,
        // match none of the later words and end as "unknown reading", which fails the row.
        switch (kind) {
        case CLayoutAssembly::Kind::VBox: return QStringLiteral("vbox");
        case CLayoutAssembly::Kind::HBox: return QStringLiteral("hbox");
        case CLayoutAssembly::Kind::Grid: return QStringLiteral("grid");
        case CLayoutAssembly::Kind::Stacked: return QStringLiteral("stacked");
        }
    }
    if (what == QLatin1String("cell")) {
        CLayoutAssembly::Cell cell;
        if (!node.gridCell(&cell))
            return absent;
        return QStringLiteral("%1,%2 %3x%4").arg(cell.row).arg(cell.column).arg(cell.rowSpan).arg(cell.columnSpan);
    }
    if (what == QLatin1String("kind"))
        return kindName(node.kind());
    // A node without children gives an empty string here, not "absent"; the same holds for
    // "titles", "child", "items" and "attributes".
    if (what == QLatin1String("children")) {
        QStringList kinds;
        for (const CLayoutNode &child : node.children())
            kinds << kindName(child.kind());
        return kinds.join(QLatin1Char(','));
    }
    if (what == QLatin1String("titles")) {
        QStringList titles;
        // A child without a title still adds an entry, so its place shows as an empty part, as in
        // "a,,c".
        for (const CLayoutNode &child : node.children())
            titles << child.text("title");
        return titles.join(QLatin1Char(','));
    }
    // Calls read again on each child with the first word taken off: "child policy" asks each child
    // for "policy". The results are joined with a semicolon because one reading may itself contain
    // commas, as "Fixed,Fixed" does.
    if (what == QLatin1String("child")) {
        QStringList readings;
        for (const CLayoutNode &child : node.children())
            readings << read(child, words.mid(1).join(QLatin1Char(' ')));
        return readings.join(QLatin1Char(';'));
    }
    if (what == QLatin1String("items")) {
        QStringList labels;
        for (const CLayoutNode &item : node.switchItems())
            labels << item.text("label");
        return labels.join(QLatin1Char(','));
    }
    if (what == QLatin1String("attributes")) {
        const PanelAttributes attributes = node.panelAttributes();
        QStringList entries;
        // Values are compared by their text form, so a value held as the number 5 and one held as
        // the text "5" both show as 5.
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            entries << QStringLiteral("%1=%2").arg(int(it.key())).arg(it.value().toVariant().toString());
        // Sorting makes the result independent of the order in which the container hands out its
        // entries, so the rows need not rely on it.
        entries.sort();
        return entries.join(QLatin1Char(','));
    }
    if (what == QLatin1String("policy")) {
        const QSizePolicy policy = node.sizePolicy();
        // Horizontal comes first, then vertical. The policy has no "absent" either: a node without
        // one shows the policy it falls back to.
        return policyName(policy.horizontalPolicy()) + QLatin1Char(',') + policyName(policy.verticalPolicy());
    }
    if (what == QLatin1String("event")) {
        QStringList events;
        // The brackets tell an event that is present but lists nothing, "[]", from one that is
        // absent.
        return node.readEventList(&events) ? QLatin1Char('[') + events.join(QLatin1Char('|')) + QLatin1Char(']')
                                           : absent;
    }
    // No row expects this text, so a misspelt reading in a table fails instead of passing as
    // "absent".
    return QStringLiteral("unknown reading");
}

// Plain strings, so a result outlives the XML document and the nodes it was read from. readBoth
// fills it by position, XML first.
struct Readings
{
    QString xml;
    QString json;
};

Readings readBoth(const QByteArray &xml, const QByteArray &json, const QString &reading)
{
    // The document owns its elements and must stay alive until both nodes have been read; the XML
    // node is built from a pointer into it.
    TiXmlDocument document;
    document.Parse(xml.constData());
    const TiXmlElement *element = document.RootElement();
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    // Without this check, JSON that does not parse would become an empty object, and a row that
    // expects "absent" would pass on a broken fixture. Both sides get the same text, which no row
    // expects.
    if (!element || error.error != QJsonParseError::NoError)
        return {QStringLiteral("bad fixture"), QStringLiteral("bad fixture")};
    const CLayoutNode xmlNode(element);
    const CLayoutNode jsonNode(object);
    // Confirms that each constructor made a node of its own format before any value is compared.
    if (!xmlNode.isXml() || jsonNode.isXml())
        return {QStringLiteral("wrong format"), QStringLiteral("wrong format")};
    return {read(xmlNode, reading), read(jsonNode, reading)};
}

} // namespace

// Qt Test runs the private slots: initTestCase first, cleanupTestCase last, and between them each
// test once for every row that the function of the same name with "_data" adds. A row's name is
// what a failure prints, so it should say which rule broke.
class TestLayoutNode : public QObject
{
    Q_OBJECT

private slots:
    // Runs before any row, so the guard is in place for all of them; cleanupTestCase makes the
    // check that goes with it.
    void initTestCase() { TestSupport::WarningGuard::install(); }

    void sameInBothFormats_data()
    {
        // Names and types here must match the QFETCH lines of the test, and each row must supply
        // its values in this order. Fixtures are wrapped in QByteArray because a bare literal
        // streamed into a row becomes a QString.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("expected");

        QTest::newRow("int") << QByteArray(R"(<n w="120"/>)") << QByteArray(R"({"w": 120})") << "int w"
                             << "120";
        QTest::newRow("int negative") << QByteArray(R"(<n w="-3"/>)") << QByteArray(R"({"w": -3})") << "int w"
                                      << "-3";
        QTest::newRow("int absent") << QByteArray("<n/>") << QByteArray("{}") << "int w"
                                    << "absent";
        // A value that is present but no number counts as found and reads 0. readNumber, tested
        // below, reports such a value as absent.
        QTest::newRow("int that reads no number is 0")
            << QByteArray(R"(<n w="wide"/>)") << QByteArray(R"({"w": "wide"})") << "int w"
            << "0";
        QTest::newRow("integer absent takes the default") << QByteArray("<n/>") << QByteArray("{}") << "integer mode 2"
                                                          << "2";
        QTest::newRow("integer present") << QByteArray(R"(<n mode="3"/>)") << QByteArray(R"({"mode": 3})")
                                         << "integer mode 2"
                                         << "3";
        QTest::newRow("number") << QByteArray(R"(<n page="4"/>)") << QByteArray(R"({"page": 4})") << "number page"
                                << "4";
        QTest::newRow("number that is none is absent")
            << QByteArray(R"(<n page="x"/>)") << QByteArray(R"({"page": "x"})") << "number page"
            << "absent";
        QTest::newRow("text") << QByteArray(R"(<n object="a b"/>)") << QByteArray(R"({"object": "a b"})")
                              << "text object"
                              << "\"a b\"";
        QTest::newRow("empty text is present")
            << QByteArray(R"(<n title=""/>)") << QByteArray(R"({"title": ""})") << "text title"
            << "\"\"";
        QTest::newRow("text absent") << QByteArray("<n/>") << QByteArray("{}") << "text object"
                                     << "absent";
        QTest::newRow("bool false") << QByteArray(R"(<n show="false"/>)") << QByteArray(R"({"show": false})")
                                    << "bool show"
                                    << "false";
        QTest::newRow("bool true") << QByteArray(R"(<n show="1"/>)") << QByteArray(R"({"show": true})") << "bool show"
                                   << "true";
        QTest::newRow("bool absent") << QByteArray("<n/>") << QByteArray("{}") << "bool show"
                                     << "absent";
        QTest::newRow("layout type") << QByteArray(R"(<n type="2"/>)") << QByteArray(R"({"type": 2})") << "type"
                                     << "2";
        QTest::newRow("layout type absent") << QByteArray("<n/>") << QByteArray("{}") << "type"
                                            << "absent";
        // Expected kinds for types -1 to 4, found at index type + 1: type 0 takes entry 1, "vbox",
        // and type 3 takes entry 4, "stacked". The first and last entries cover the values just
        // outside the range.
        const QStringList kinds{"absent", "vbox", "hbox", "grid", "stacked", "absent"};
        for (int type = -1; type <= 4; ++type)
            QTest::newRow(qPrintable(QStringLiteral("layout of type %1").arg(type)))
                << QByteArray("<n type=\"") + QByteArray::number(type) + "\"/>"
                << QByteArray("{\"type\": ") + QByteArray::number(type) + "}"
                << "layout" << kinds.at(type + 1);
        // Four different numbers, so a mix-up of row and column or of the two spans changes the
        // text.
        QTest::newRow("cell") << QByteArray(R"(<n row="2" col="3" rowSpan="4" colSpan="5"/>)")
                              << QByteArray(R"({"row": 2, "col": 3, "rowSpan": 4, "colSpan": 5})") << "cell"
                              << "2,3 4x5";
        QTest::newRow("cell spans default to one")
            << QByteArray(R"(<n row="0" col="1"/>)") << QByteArray(R"({"row": 0, "col": 1})") << "cell"
            << "0,1 1x1";
        // Spans are held within 1 to 256: -1 becomes 1 and 99999 becomes 256.
        QTest::newRow("cell spans bounded")
            << QByteArray(R"(<n row="0" col="0" rowSpan="-1" colSpan="99999"/>)")
            << QByteArray(R"({"row": 0, "col": 0, "rowSpan": -1, "colSpan": 99999})") << "cell"
            << "0,0 1x256";
        // Only the spans are bounded. Row and column come back unchanged, so a caller that needs
        // them inside the grid has to check them itself.
        QTest::newRow("cell out of the grid is read as written")
            << QByteArray(R"(<n row="-4" col="300"/>)") << QByteArray(R"({"row": -4, "col": 300})") << "cell"
            << "-4,300 1x1";
        // Both row and column must be given; either one alone is not a cell.
        QTest::newRow("cell without column") << QByteArray(R"(<n row="0"/>)") << QByteArray(R"({"row": 0})") << "cell"
                                             << "absent";
        QTest::newRow("kind") << QByteArray("<switch/>") << QByteArray(R"({"target": "switch"})") << "kind"
                              << "switch";
        // Text between XML elements is not a child, while an element of an unknown name is one and
        // reads as "other". Four children are left, in the order written.
        QTest::newRow("children in order")
            << QByteArray(R"(<n><panel/>text<layout/><nothing/><widget/></n>)")
            << QByteArray(R"({"content": [{"target": "panel"}, {"target": "layout"}, {"target": "nothing"},
                              {"target": "widget"}]})")
            << "children"
            << "panel,layout,other,widget";
        QTest::newRow("switch items") << QByteArray(R"(<n><item label="a" show="x"/><item label="b"/></n>)")
                                      << QByteArray(R"({"item": [{"label": "a", "show": "x"}, {"label": "b"}]})")
                                      << "items"
                                      << "a,b";
        // The entry without a key is dropped and those around it are kept. XML names the entries
        // "attr", while JSON lists them under "attribute".
        QTest::newRow("panel attributes")
            << QByteArray(R"(<n><attr key="4004" value="5"/><attr value="1"/><attr key="5001" value="s"/></n>)")
            << QByteArray(R"({"attribute": [{"key": 4004, "value": 5}, {"value": 1}, {"key": 5001, "value": "s"}]})")
            << "attributes"
            << "4004=5,5001=s";
        QTest::newRow("policy absent") << QByteArray("<n/>") << QByteArray("{}") << "policy"
                                       << "Fixed,Fixed";
        // A single name sets both directions.
        QTest::newRow("policy one") << QByteArray(R"(<n policy="Expanding"/>)")
                                    << QByteArray(R"({"policy": "Expanding"})") << "policy"
                                    << "Expanding,Expanding";
        QTest::newRow("policy two") << QByteArray(R"(<n policy="Expanding,Preferred"/>)")
                                    << QByteArray(R"({"policy": "Expanding,Preferred"})") << "policy"
                                    << "Expanding,Preferred";
        // The blank is not trimmed, so " Expanding" matches no policy name and the vertical
        // direction falls back to Fixed.
        QTest::newRow("policy blank before the second")
            << QByteArray(R"(<n policy="Preferred, Expanding"/>)")
            << QByteArray(R"({"policy": "Preferred, Expanding"})") << "policy"
            << "Preferred,Fixed";
        // The empty part between the two commas is dropped.
        QTest::newRow("event") << QByteArray(R"(<n event="a,,b"/>)") << QByteArray(R"({"event": "a,,b"})") << "event"
                               << "[a|b]";
        QTest::newRow("event absent") << QByteArray("<n/>") << QByteArray("{}") << "event"
                                      << "absent";
    }

    void sameInBothFormats()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QByteArray, json);
        QFETCH(QString, reading);
        QFETCH(QString, expected);
        const Readings readings = readBoth(xml, json, reading);
        // A failed QCOMPARE leaves the function, so the JSON result is compared only once the XML
        // one has passed.
        QCOMPARE(readings.xml, expected);
        QCOMPARE(readings.json, expected);
    }

    // What the header documents under "Formats differ", and what each plain reading
    // takes as a value of its format.
    void formatsDiffer_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("xmlExpected");
        QTest::addColumn<QString>("jsonExpected");

        // XML turns the unreadable text into 0, while JSON falls back to the default 2. readInt
        // gives 0 for the same input in both formats.
        QTest::newRow("integer that reads no number")
            << QByteArray(R"(<n mode="x"/>)") << QByteArray(R"({"mode": "x"})") << "integer mode 2"
            << "0"
            << "2";
        // XML reads up to the point and gives 3. JSON accepts whole numbers only, so 3.5 gives the
        // default.
        QTest::newRow("integer fraction")
            << QByteArray(R"(<n mode="3.5"/>)") << QByteArray(R"({"mode": 3.5})") << "integer mode 2"
            << "3"
            << "2";
        QTest::newRow("int base prefix") << QByteArray(R"(<n w="0x10"/>)") << QByteArray(R"({"w": "0x10"})") << "int w"
                                         << "16"
                                         << "0";
        // 3000000000 is above the largest 32-bit int, 2147483647. XML stops at that limit and JSON
        // gives 0.
        QTest::newRow("int beyond 32 bits")
            << QByteArray(R"(<n w="3000000000"/>)") << QByteArray(R"({"w": 3000000000})") << "int w"
            << "2147483647"
            << "0";
        QTest::newRow("number with trailing text")
            << QByteArray(R"(<n page="3rd"/>)") << QByteArray(R"({"page": "3rd"})") << "number page"
            << "3"
            << "absent";
        QTest::newRow("text of a number")
            << QByteArray(R"(<n object="5"/>)") << QByteArray(R"({"object": 5})") << "text object"
            << "\"5\""
            << "absent";
        // In XML a word such as "yes" counts as true. In JSON only a real boolean can be true, yet
        // the key is present, so the reading is "false" and not "absent".
        QTest::newRow("bool of a word") << QByteArray(R"(<n show="yes"/>)") << QByteArray(R"({"show": "yes"})")
                                        << "bool show"
                                        << "true"
                                        << "false";
        QTest::newRow("bool of a number")
            << QByteArray(R"(<n show="2"/>)") << QByteArray(R"({"show": 1})") << "bool show"
            << "true"
            << "false";
        // In JSON the type must be a number; even the text "0" is absent. XML reads a text without
        // digits as 0.
        QTest::newRow("layout type as text")
            << QByteArray(R"(<n type="x"/>)") << QByteArray(R"({"type": "0"})") << "type"
            << "0"
            << "absent";
        QTest::newRow("layout type fraction")
            << QByteArray(R"(<n type="1.5"/>)") << QByteArray(R"({"type": 1.5})") << "type"
            << "1"
            << "absent";
        // XML element names match whatever their case; JSON targets must match exactly.
        QTest::newRow("kind in capitals") << QByteArray("<PANEL/>") << QByteArray(R"({"target": "Panel"})") << "kind"
                                          << "panel"
                                          << "other";
        QTest::newRow("kind only XML builds") << QByteArray("<web/>") << QByteArray(R"({"target": "web"})") << "kind"
                                              << "web"
                                              << "other";
        // The JSON target is in small letters, so case is not the reason here: the splitter, like
        // web above, is a kind that only XML yields.
        QTest::newRow("kind of a splitter")
            << QByteArray("<Splitter/>") << QByteArray(R"({"target": "splitter"})") << "kind"
            << "splitter"
            << "other";
        // The number 7 is not skipped but keeps its place as a child of kind "other", so positions
        // still agree with the array.
        QTest::newRow("child that is no object")
            << QByteArray("<n><panel/></n>") << QByteArray(R"({"content": [7, {"target": "panel"}]})") << "children"
            << "panel"
            << "other,panel";
        // Item names in XML do depend on case, unlike node kinds, so "Item" is passed over. JSON
        // takes each entry of the array, and the bare "b" becomes an item without a label, hence
        // "a,".
        QTest::newRow("switch item names") << QByteArray(R"(<n><Item label="a" show="x"/><item label="b"/></n>)")
                                           << QByteArray(R"({"item": [{"label": "a"}, "b"]})") << "items"
                                           << "b"
                                           << "a,";
        // XML keeps the empty first part, which names no policy and gives Fixed. JSON drops it,
        // and the one name left sets both directions.
        QTest::newRow("policy leading comma")
            << QByteArray(R"(<n policy=",Expanding"/>)") << QByteArray(R"({"policy": ",Expanding"})") << "policy"
            << "Fixed,Expanding"
            << "Expanding,Expanding";
        QTest::newRow("policy trailing comma")
            << QByteArray(R"(<n policy="Expanding,"/>)") << QByteArray(R"({"policy": "Expanding,"})") << "policy"
            << "Expanding,Fixed"
            << "Expanding,Expanding";
        QTest::newRow("empty event") << QByteArray(R"(<n event=""/>)") << QByteArray(R"({"event": ""})") << "event"
                                     << "[]"
                                     << "absent";
    }

    void formatsDiffer()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QByteArray, json);
        QFETCH(QString, reading);
        QFETCH(QString, xmlExpected);
        QFETCH(QString, jsonExpected);
        const Readings readings = readBoth(xml, json, reading);
        QCOMPARE(readings.xml, xmlExpected);
        QCOMPARE(readings.json, jsonExpected);
    }

    // A panel's content description is JSON too, but with its own children, attributes,
    // policy and event rules; the plain readings stay those of JSON.
    void panelContent_data()
    {
        // There is no XML column: the same object is read twice, once as a plain JSON node and
        // once as panel content.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("layoutExpected");
        QTest::addColumn<QString>("panelExpected");

        QTest::newRow("integer that is no whole number") << QByteArray(R"({"row": 1.5})") << "integer row -1"
                                                         << "-1"
                                                         << "-1";
        QTest::newRow("text of a number") << QByteArray(R"({"title": 5})") << "text title"
                                          << "absent"
                                          << "absent";
        // Panel content takes its children from "items", a plain node from "content". The plain
        // result is empty because its one child has no title; the 3 in "items" stays as an
        // untitled child.
        QTest::newRow("children of items")
            << QByteArray(R"({"content": [{"target": "panel"}], "items": [{"title": "a"}, 3, {"title": "c"}]})")
            << "titles"
            << ""
            << "a,,c";
        // Children of panel content follow the panel rules too. Under the plain rules ",Expanding"
        // would read Expanding,Expanding.
        QTest::newRow("children of items read as panel content")
            << QByteArray(R"({"items": [{"policy": ",Expanding"}]})") << "child policy"
            << ""
            << "Fixed,Fixed";
        QTest::newRow("attributes as the panel writes them")
            << QByteArray(R"({"attribute": [{"key": 4004, "value": 5}], "attributes": [{"key": 6001, "value": "s"}]})")
            << "attributes"
            << "4004=5"
            << "6001=s";
        QTest::newRow("policy of two") << QByteArray(R"({"policy": "Expanding,Preferred"})") << "policy"
                                       << "Expanding,Preferred"
                                       << "Expanding,Preferred";
        // A plain node uses the first two of three names. Panel content takes a second name only
        // when there are exactly two; otherwise the first sets both directions.
        QTest::newRow("policy of three") << QByteArray(R"({"policy": "Preferred,Expanding,Fixed"})") << "policy"
                                         << "Preferred,Expanding"
                                         << "Preferred,Preferred";
        // With an empty part there are not two names, so what stands before the comma sets both
        // directions: nothing here, hence Fixed, and Expanding in the next row.
        QTest::newRow("policy leading comma") << QByteArray(R"({"policy": ",Expanding"})") << "policy"
                                              << "Expanding,Expanding"
                                              << "Fixed,Fixed";
        QTest::newRow("policy trailing comma") << QByteArray(R"({"policy": "Expanding,"})") << "policy"
                                               << "Expanding,Expanding"
                                               << "Expanding,Expanding";
        QTest::newRow("empty event") << QByteArray(R"({"event": ""})") << "event"
                                     << "absent"
                                     << "[]";
        // For panel content the key alone makes the event present, even if its value is not text;
        // the list is then empty.
        QTest::newRow("event that is no text") << QByteArray(R"({"event": 5})") << "event"
                                               << "absent"
                                               << "[]";
        QTest::newRow("event") << QByteArray(R"({"event": ",a,b"})") << "event"
                               << "[a|b]"
                               << "[a|b]";
        QTest::newRow("event absent") << QByteArray("{}") << "event"
                                      << "absent"
                                      << "absent";
        // Panel content goes by the name in "layout", a plain node by the number in "type", where
        // 1 is hbox. Each ignores the other's key.
        QTest::newRow("layout kind by name") << QByteArray(R"({"type": 1, "layout": "grid"})") << "layout"
                                             << "hbox"
                                             << "grid";
        QTest::newRow("switched pages are stacked") << QByteArray(R"({"layout": "switchStacked"})") << "layout"
                                                    << "absent"
                                                    << "stacked";
        QTest::newRow("layout names are exact") << QByteArray(R"({"layout": "VBox"})") << "layout"
                                                << "absent"
                                                << "absent";
        // The keys differ as well: panel content reads "row_span" and "col_span", a plain node
        // "rowSpan" and "colSpan". The panel's -1 is passed on unbounded, and the plain column
        // span, not given, is 1.
        QTest::newRow("cell of a panel item")
            << QByteArray(R"({"row": 1, "col": 2, "row_span": -1, "col_span": 3, "rowSpan": 7})") << "cell"
            << "1,2 7x1"
            << "1,2 -1x3";
        // Panel content always yields a cell, with -1 for a missing row or column, so a caller has
        // to look at the values and not only at the result of gridCell.
        QTest::newRow("cell without row and column") << QByteArray("{}") << "cell"
                                                     << "absent"
                                                     << "-1,-1 1x1";
        QTest::newRow("cell spans as written") << QByteArray(R"({"row": 0, "col": 0, "row_span": 99999})") << "cell"
                                               << "0,0 1x1"
                                               << "0,0 99999x1";
    }

    void panelContent()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reading);
        QFETCH(QString, layoutExpected);
        QFETCH(QString, panelExpected);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        // JSON that does not parse gives an empty object, so an empty one is accepted only where
        // the fixture is "{}" itself.
        QVERIFY(!object.isEmpty() || json == "{}");
        const CLayoutNode layout(object);
        const CLayoutNode panel = CLayoutNode::panelContent(object);
        QVERIFY(!panel.isXml());
        QCOMPARE(read(layout, reading), layoutExpected);
        QCOMPARE(read(panel, reading), panelExpected);
    }

    // The items of a stacked layout may come from elsewhere (a copy table); read from a
    // bare array they are panel content all the same.
    void panelContentOfAnArray()
    {
        const QJsonArray items = QJsonDocument::fromJson(R"([{"policy": "Expanding,Ignored,Fixed"}, 7])").array();
        QStringList policies;
        // Passing true gives the items the panel rules: three names read as Expanding,Expanding,
        // where a plain node would read Expanding,Ignored. The 7 is no object but still counts as
        // an item, with the fallback policy.
        for (const CLayoutNode &item : CLayoutNode::Children(items, true))
            policies << read(item, QStringLiteral("policy"));
        QCOMPARE(policies, QStringList({QStringLiteral("Expanding,Expanding"), QStringLiteral("Fixed,Fixed")}));
    }

    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// at the end of this same file.
HOST_TEST_MAIN(TestLayoutNode)
#include "tst_layoutnode.moc"
