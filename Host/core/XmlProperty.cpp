/*
 * Reads one panel attribute from an XML element or a JSON object into the same pair of identifier
 * and QJsonValue, and parses two small layout texts, size policies and margins. Both readers take
 * the key first, let kindOf choose the kind of value, and then fetch the items that kind needs.
 * Stocks and content objects are built by shared helpers, so both source forms end in the same
 * JSON shape. No state is kept between calls.
 */
#include "core/XmlProperty.h"

#include "core/JsonConvert.h"
#include "core/XmlAttribute.h"

#include <tinyxml.h>

#include <QJsonArray>
#include <QStringList>

namespace {

// A new kind needs a case in both readers as well as in kindOf.
enum class AttributeKind { Boolean, Integer, Text, Stock, StockList, Content, Nothing };

// The one place where identifiers are mapped to kinds, so the XML and JSON readers cannot drift
// apart. The gaps between ranges, such as 3028 or 6002, fall through to Nothing.
AttributeKind kindOf(int identifier)
{
    if (identifier >= 3001 && identifier <= 3027)
        return AttributeKind::Boolean;
    if (identifier >= 4001 && identifier <= 4039)
        return AttributeKind::Integer;
    if (identifier >= 5001 && identifier <= 5007)
        return AttributeKind::Text;
    switch (identifier) {
    case 6001: return AttributeKind::Stock;
    case 6003:
    case 6004: return AttributeKind::StockList;
    case 6005: return AttributeKind::Content;
    default: return AttributeKind::Nothing;
    }
}

// Market codes of layout files are cut to their low 16 bits, taken as signed.
qint16 marketOf(int setcode)
{
    // Going through quint16 keeps just the low 16 bits: 65537 becomes 1, 65535 becomes -1 and
    // 32768 becomes -32768.
    return qint16(quint16(setcode));
}

// The result names the number "set", although both source forms call it "nset".
QJsonObject contentJson(int set, const QString &code, int region)
{
    QJsonObject json;
    json.insert(QStringLiteral("set"), set);
    json.insert(QStringLiteral("code"), code);
    json.insert(QStringLiteral("region"), region);
    return json;
}

// A present, non-empty "code" attribute.
const char *codeOf(const TiXmlElement *element)
{
    const char *code = xmlAttribute(element, "code");
    return (code && *code) ? code : nullptr;
}

} // namespace

// Each case reads into locals and assigns value last, so a failure halfway leaves the caller's
// value untouched.
bool xmlPropertyToJson(const TiXmlElement *element, int &identifier, QJsonValue &value)
{
    int key = 0;
    // Only a missing key fails here. A key without a leading number, such as "abc", reads as 0,
    // which is of kind Nothing and so succeeds without setting value.
    if (!element || !xmlAttribute(element, "key", &key))
        return false;
    identifier = key;

    switch (kindOf(key)) {
    case AttributeKind::Boolean: {
        bool b = false;
        if (!xmlAttributeBool(element, "value", &b))
            return false;
        value = b;
        return true;
    }
    case AttributeKind::Integer: {
        int i = 0;
        if (!xmlAttribute(element, "value", &i))
            return false;
        value = i;
        return true;
    }
    case AttributeKind::Text: {
        const char *text = xmlAttribute(element, "value");
        // An empty text is a valid value; only a missing attribute fails.
        if (!text)
            return false;
        value = QString::fromUtf8(text);
        return true;
    }
    case AttributeKind::Stock: {
        const char *code = codeOf(element);
        int setcode = 0;
        if (!code || !xmlAttribute(element, "setcode", &setcode))
            return false;
        value = stockToJson(marketOf(setcode), QString::fromUtf8(code));
        return true;
    }
    // A list does not fail: a "stock" child lacking its code or setcode is left out and the rest
    // are kept in document order. With no usable child, value becomes an empty array.
    case AttributeKind::StockList: {
        QJsonArray stocks;
        for (const TiXmlElement *stock = element->FirstChildElement("stock"); stock;
             stock = stock->NextSiblingElement("stock")) {
            const char *code = codeOf(stock);
            int setcode = 0;
            if (code && xmlAttribute(stock, "setcode", &setcode))
                stocks.append(stockToJson(marketOf(setcode), QString::fromUtf8(code)));
        }
        value = stocks;
        return true;
    }
    case AttributeKind::Content: {
        const char *code = codeOf(element);
        int set = 0;
        int region = 0;
        if (!code || !xmlAttribute(element, "nset", &set) || !xmlAttribute(element, "region", &region))
            return false;
        value = contentJson(set, QString::fromUtf8(code), region);
        return true;
    }
    case AttributeKind::Nothing: return true;
    }
    // Every case above returns; this covers a value outside the enumeration.
    return true;
}

// Mirrors xmlPropertyToJson, but the items are members of an object, and it is mostly their
// presence that is checked, not their type.
bool jsonPropertyToAttribute(const QJsonObject &description, int &identifier, QJsonValue &value)
{
    const QString keyName = QStringLiteral("key");
    const QString valueName = QStringLiteral("value");
    const QString codeName = QStringLiteral("code");
    const QString setcodeName = QStringLiteral("setcode");
    if (!description.contains(keyName))
        return false;
    const int key = jsonToInt(description.value(keyName));
    identifier = key;

    switch (kindOf(key)) {
    case AttributeKind::Boolean:
        if (!description.contains(valueName))
            return false;
        // There is no conversion from other types: the number 1 or the string "true" gives false
        // here and still succeeds, whereas the XML form reads both texts as true.
        value = description.value(valueName).toBool(false);
        return true;
    case AttributeKind::Integer:
        if (!description.contains(valueName))
            return false;
        value = jsonToInt(description.value(valueName));
        return true;
    case AttributeKind::Text: {
        const QJsonValue text = description.value(valueName);
        // A missing member yields an undefined value, which is not a string either, so this one
        // test covers absence and wrong type.
        if (!text.isString())
            return false;
        value = text;
        return true;
    }
    case AttributeKind::Stock:
        if (!description.contains(codeName) || !description.contains(setcodeName))
            return false;
        // toString() gives an empty string for a code that is not a JSON string, so such a stock
        // is still built.
        value =
            stockToJson(marketOf(jsonToInt(description.value(setcodeName))), description.value(codeName).toString());
        return true;
    case AttributeKind::StockList: {
        QJsonArray stocks;
        // A "stock" member that is missing or no array yields an empty array, so the loop does not
        // run. An entry that is no object becomes an empty object and is skipped by the test
        // below.
        for (const QJsonValue element : description.value(QStringLiteral("stock")).toArray()) {
            const QJsonObject stock = element.toObject();
            if (stock.contains(codeName) && stock.contains(setcodeName))
                stocks.append(
                    stockToJson(marketOf(jsonToInt(stock.value(setcodeName))), stock.value(codeName).toString()));
        }
        value = stocks;
        return true;
    }
    case AttributeKind::Content: {
        const QString nset = QStringLiteral("nset");
        const QString region = QStringLiteral("region");
        if (!description.contains(codeName) || !description.contains(nset) || !description.contains(region))
            return false;
        value = contentJson(jsonToInt(description.value(nset)), description.value(codeName).toString(),
                            jsonToInt(description.value(region)));
        return true;
    }
    case AttributeKind::Nothing: return true;
    }
    return true;
}

QSizePolicy::Policy sizePolicyFromString(const QString &text)
{
    // Also guards the at(0) below, which needs at least one character.
    if (text.isEmpty())
        return QSizePolicy::Fixed;
    auto startsWith = [&text](const char *name) { return text.startsWith(QLatin1String(name), Qt::CaseInsensitive); };
    // The first letter narrows the choice and the prefix test decides. Leading blanks are not
    // skipped, so " Expanding" is Fixed.
    switch (text.at(0).toLower().unicode()) {
    case 'e':
        if (startsWith("Expanding"))
            return QSizePolicy::Expanding;
        break;
    case 'f': break; // "Fixed" and anything else starting with F are Fixed
    case 'i':
        if (startsWith("Ignored"))
            return QSizePolicy::Ignored;
        break;
    case 'm':
        // Has to come before "Minimum", which is a prefix of it and would otherwise match first.
        if (startsWith("MinimumExpanding"))
            return QSizePolicy::MinimumExpanding;
        if (startsWith("Minimum"))
            return QSizePolicy::Minimum;
        if (startsWith("Maximum"))
            return QSizePolicy::Maximum;
        break;
    case 'p':
        if (startsWith("Preferred"))
            return QSizePolicy::Preferred;
        break;
    default: break;
    }
    return QSizePolicy::Fixed;
}

QMargins parseMargins(const QString &text)
{
    if (text.isEmpty())
        return QMargins();
    // Empty parts are dropped before counting, so "4,,6" has two parts and gives left and right 4,
    // top and bottom 6. A part that is no number counts as 0.
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() == 2) {
        const int a = parts.at(0).toInt();
        const int b = parts.at(1).toInt();
        return QMargins(a, b, a, b);
    }
    if (parts.size() == 4)
        return QMargins(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3).toInt());
    // Converts the whole text, not the single part: "5" gives 5 on every side, while "5," and
    // "1,2,3" fail to convert and give 0.
    const int all = text.toInt();
    return QMargins(all, all, all, all);
}
