/*
 * Converts between JSON and in-memory values: stocks, view commands, panel attributes, Qt variants
 * and name trees. Reading is lenient: a missing or unfit integer becomes 0 through jsonToInt, and
 * absent objects, arrays and strings are read as empty ones. Stocks are written as market and code
 * alone, and reading one looks the rest up through Quillon::GetStock. Variants go out through
 * variantToJsonValue and come back through jsonValueToVariant, both recursing through the list,
 * map and hash helpers. Types that JSON cannot tell apart carry a tag, which taggedObjectToVariant
 * reads back.
 */
#include "core/JsonConvert.h"

#include <Quillon/QuillonFunctions.h>

#include <QMetaType>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// The key under which the writers below store a QMetaType number and by which
// taggedObjectToVariant picks the type. Text already written depends on it: under another name, a
// tagged number would be read back as a plain map.
const QString kVariantType = QStringLiteral("__variant_type__");
const QString kValue = QStringLiteral("value");

// Code text of a record: bytes from the start of the field up to the zero
// byte, never past the field.
QString recordCode(const char *code, size_t size)
{
    return QString::fromUtf8(code, int(strnlen(code, size)));
}

} // namespace

// --- Numbers -----------------------------------------------------------------

qint64 doubleToInt64(double x)
{
    // 1.5 * 2^52: after the add the FPU's rounding (nearest, halves to even)
    // leaves the integer in the low mantissa bits.
    const double magic = 6755399441055744.0;
    // For x = 5 the sum's 52 mantissa bits hold 2^51 + 5, and for x = -3 they hold 2^51 - 3. This
    // works while the rounded value lies within -2^51 to 2^51 - 1, where the sum keeps the
    // exponent that makes one mantissa step equal to 1. By the same rounding 2.5 gives 2 and 3.5
    // gives 4.
    const double sum = x + magic;
    quint64 bits;
    std::memcpy(&bits, &sum, sizeof bits);
    const quint64 low51 = (quint64(1) << 51) - 1;
    // Dropping bit 51 removes the half that magic added: 5 is left for x = 5, and 2^51 - 3 for x =
    // -3.
    quint64 result = bits & low51;
    // A negative result needs its upper 13 bits set, which turns 2^51 - 3 into -3. The second test
    // covers a negative x that rounds to zero: -0.3 leaves the low bits at 0, and filling the
    // upper ones would give -2^51 instead of 0.
    if (x < 0 && sum - magic != 0)
        result |= ~low51;
    return qint64(result);
}

int jsonToInt(const QJsonValue &json)
{
    // Stays 0 when the other overload refuses the value, so callers of this form cannot tell a
    // stored 0 from a missing or unfit one.
    int value = 0;
    jsonToInt(json, &value);
    return value;
}

// Accepts only a JSON number that is whole and fits an int: 2.0 gives 2, while 2.5, 3000000000 and
// the string "2" are refused. On false, out is left as it was.
bool jsonToInt(const QJsonValue &json, int *out)
{
    if (!json.isDouble())
        return false;
    const double d = json.toDouble();
    // The range is tested while the value is still a double, because converting one that does not
    // fit an int is undefined behaviour.
    if (!std::isfinite(d) || d != std::trunc(d) || d < double(INT_MIN) || d > double(INT_MAX))
        return false;
    *out = int(d);
    return true;
}

// --- Stocks ----------------------------------------------------------------

QJsonObject stockToJson(const Quillon::tagCodeWithName &stock)
{
    QJsonObject json;
    json.insert(QStringLiteral("setcode"), int(stock.setcode));
    json.insert(QStringLiteral("code"), recordCode(stock.code, sizeof stock.code));
    return json;
}

QJsonObject stockToJson(const Quillon::tagCode &stock)
{
    QJsonObject json;
    json.insert(QStringLiteral("setcode"), int(stock.setcode));
    json.insert(QStringLiteral("code"), recordCode(stock.code, sizeof stock.code));
    return json;
}

QJsonObject stockToJson(qint16 market, const char *code)
{
    // Here code must end in a zero byte, as no field size is known to bound it. Null is written as
    // an empty code.
    return stockToJson(market, code ? QString::fromUtf8(code) : QString());
}

QJsonObject stockToJson(qint16 market, const QString &code)
{
    QJsonObject json;
    json.insert(QStringLiteral("setcode"), int(market));
    json.insert(QStringLiteral("code"), code);
    return json;
}

QJsonArray stockListToJson(const QVector<Quillon::tagCodeWithName> &stocks)
{
    QJsonArray json;
    for (const Quillon::tagCodeWithName &stock : stocks)
        json.append(stockToJson(stock));
    return json;
}

QJsonArray stockListToJson(const QVector<Quillon::tagCode> &stocks)
{
    QJsonArray json;
    for (const Quillon::tagCode &stock : stocks)
        json.append(stockToJson(stock));
    return json;
}

Quillon::tagCodeWithName &jsonToStock(const QJsonObject &json, Quillon::tagCodeWithName &out)
{
    const QByteArray code = json.value(QStringLiteral("code")).toString().toUtf8();
    // Narrowing by way of quint16 keeps the low 16 bits, so 65535 is read as market -1.
    const auto market = qint16(quint16(jsonToInt(json.value(QStringLiteral("setcode")))));
    // An unknown security leaves out untouched; the answer is not needed.
    Quillon::GetStock(market, code.constData(), out);
    return out;
}

QVector<Quillon::tagCodeWithName> jsonToStockList(const QJsonArray &json)
{
    QVector<Quillon::tagCodeWithName> stocks;
    stocks.reserve(json.size());
    for (const QJsonValue &element : json) {
        // Declared inside the loop so that a security GetStock does not know yields an empty
        // stock, not a repeat of the previous one. The result therefore has one entry for each
        // element, in the same order.
        Quillon::tagCodeWithName stock; // the empty stock
        jsonToStock(element.toObject(), stock);
        stocks.append(stock);
    }
    return stocks;
}

// --- View commands -----------------------------------------------------------

QJsonObject viewCommandToJson(const Quillon::ViewCommand &command)
{
    QJsonObject json;
    json.insert(QStringLiteral("type"), int(command.type));
    json.insert(QStringLiteral("param1"), int(command.param1));
    json.insert(QStringLiteral("param2"), int(command.param2));
    json.insert(QStringLiteral("param3"), int(command.param3));
    json.insert(QStringLiteral("param4"), int(command.param4));
    return json;
}

Quillon::ViewCommand &jsonToViewCommand(const QJsonObject &json, Quillon::ViewCommand &out)
{
    // Every field is overwritten: a member missing from the JSON sets its field to 0 and does not
    // keep the old value.
    out.type = jsonToInt(json.value(QStringLiteral("type")));
    out.param1 = jsonToInt(json.value(QStringLiteral("param1")));
    out.param2 = jsonToInt(json.value(QStringLiteral("param2")));
    out.param3 = jsonToInt(json.value(QStringLiteral("param3")));
    out.param4 = jsonToInt(json.value(QStringLiteral("param4")));
    return out;
}

// --- Panel attributes --------------------------------------------------------

QJsonObject panelAttributeToJson(int key, const QJsonValue &value)
{
    QJsonObject json;
    json.insert(QStringLiteral("key"), key);
    json.insert(kValue, value);
    return json;
}

QJsonArray panelAttributesToJson(const PanelAttributes &attributes)
{
    QJsonArray json;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        json.append(panelAttributeToJson(int(it.key()), it.value()));
    return json;
}

PanelAttributes jsonToPanelAttributes(const QJsonArray &json)
{
    PanelAttributes attributes;
    for (const QJsonValue &element : json) {
        const QJsonObject object = element.toObject();
        const int key = jsonToInt(object.value(QStringLiteral("key")));
        attributes.insert(Quillon::PanelAttibute(key), object.value(kValue));
    }
    return attributes;
}

// Replaces the value of the first entry with this key, keeping its place and its other members, or
// appends a new entry when none matches.
void putPanelAttribute(QJsonArray &attributes, int key, const QJsonValue &value)
{
    for (int i = 0; i < attributes.size(); ++i) {
        // toObject gives a copy, so the changed entry has to be put back with replace.
        QJsonObject entry = attributes.at(i).toObject();
        if (jsonToInt(entry.value(QStringLiteral("key"))) == key) {
            entry.insert(kValue, value);
            attributes.replace(i, entry);
            return;
        }
    }
    attributes.append(panelAttributeToJson(key, value));
}

// --- Tagged variants ---------------------------------------------------------

QJsonObject taggedNumberToJson(const QVariant &value)
{
    // An int 7 becomes {"__variant_type__": 2, "value": 7}, 2 being QMetaType::Int. The number
    // travels as a double, which holds integers exactly up to 2^53.
    QJsonObject json;
    json.insert(kVariantType, value.userType());
    json.insert(kValue, value.toDouble());
    return json;
}

QJsonArray variantListToJsonArray(const QVariantList &list)
{
    QJsonArray json;
    for (const QVariant &value : list)
        json.append(variantToJsonValue(value));
    return json;
}

QJsonObject variantMapToJsonObject(const QVariantMap &map)
{
    // The tag goes in first, so an entry of the same name replaces it.
    QJsonObject json;
    json.insert(kVariantType, int(QMetaType::QVariantMap));
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        json.insert(it.key(), variantToJsonValue(it.value()));
    return json;
}

QJsonObject variantHashToJsonObject(const QVariantHash &hash)
{
    QJsonObject json;
    json.insert(kVariantType, int(QMetaType::QVariantHash));
    for (auto it = hash.cbegin(); it != hash.cend(); ++it)
        json.insert(it.key(), variantToJsonValue(it.value()));
    return json;
}

QJsonValue variantToJsonValue(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Float: return taggedNumberToJson(value);
    // A double needs no tag, since an untagged JSON number is read back as a double.
    case QMetaType::Double: return value.toDouble();
    case QMetaType::QVariantMap: return variantMapToJsonObject(value.toMap());
    case QMetaType::QVariantList: return variantListToJsonArray(value.toList());
    case QMetaType::QString: return value.toString();
    // The list type is not recorded: a string list comes back as a QVariantList of strings.
    case QMetaType::QStringList: return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::QVariantHash: return variantHashToJsonObject(value.toHash());
    case QMetaType::Nullptr: return QJsonValue(QJsonValue::Null);
    // Inserting an undefined value into a QJsonObject removes the key, so an unsupported type
    // drops out of a map or hash. In a QJsonArray it is stored as null, so the later elements keep
    // their positions.
    default: return QJsonValue(QJsonValue::Undefined);
    }
}

namespace {

// The limits are tested first because converting a double outside float's range is undefined
// behaviour.
float narrowToFloat(double d)
{
    // Out-of-range values become infinities, as the FPU would make them.
    if (d > double(FLT_MAX))
        return HUGE_VALF;
    if (d < -double(FLT_MAX))
        return -HUGE_VALF;
    return float(d);
}

QVariant taggedObjectToVariant(const QJsonObject &json)
{
    // An object without a usable tag gives 0 here, which matches no case and so ends up as a map.
    const int tag = jsonToInt(json.value(kVariantType));
    const QJsonValue value = json.value(kValue);
    switch (tag) {
    // Unlike the other integer types, which round, this one turns a fractional or out-of-range
    // value into 0.
    case QMetaType::Int: return QVariant(jsonToInt(value));
    // Goes through 64 bits and keeps the low 32, so 4294967295 survives and -1 wraps to that same
    // value.
    case QMetaType::UInt: return QVariant(uint(quint64(doubleToInt64(value.toDouble())) & 0xffffffffu));
    case QMetaType::LongLong: return QVariant(qlonglong(doubleToInt64(value.toDouble())));
    case QMetaType::ULongLong: return QVariant(qulonglong(doubleToInt64(value.toDouble())));
    case QMetaType::Long:
        // At the platform's width: a 64-bit long keeps all its bits.
        return QVariant::fromValue(long(doubleToInt64(value.toDouble())));
    case QMetaType::ULong: return QVariant::fromValue(static_cast<unsigned long>(doubleToInt64(value.toDouble())));
    case QMetaType::Float: return QVariant(narrowToFloat(value.toDouble()));
    // The whole object is passed on, not its "value" member, because a hash's or map's entries sit
    // beside the tag.
    case QMetaType::QVariantHash: return jsonObjectToVariantHash(json);
    default: return jsonObjectToVariantMap(json);
    }
}

} // namespace

QVariant jsonValueToVariant(const QJsonValue &json)
{
    switch (json.type()) {
    // Null becomes a valid variant holding nullptr, which variantToJsonValue writes as null again,
    // whereas an undefined value gives an invalid variant.
    case QJsonValue::Null: return QVariant::fromValue(nullptr);
    case QJsonValue::Bool: return json.toBool();
    case QJsonValue::Double: return json.toDouble();
    case QJsonValue::String: return json.toString();
    case QJsonValue::Array: return jsonArrayToVariantList(json.toArray());
    case QJsonValue::Object: return taggedObjectToVariant(json.toObject());
    case QJsonValue::Undefined: break;
    }
    return QVariant();
}

QVariantList jsonArrayToVariantList(const QJsonArray &json)
{
    QVariantList list;
    list.reserve(json.size());
    for (const QJsonValue &value : json)
        list.append(jsonValueToVariant(value));
    return list;
}

QVariantMap jsonObjectToVariantMap(const QJsonObject &json)
{
    QVariantMap map;
    for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
        // The tag describes the object and is not one of its entries, so it is left out of the
        // result.
        if (it.key() != kVariantType)
            map.insert(it.key(), jsonValueToVariant(it.value()));
    }
    return map;
}

QVariantHash jsonObjectToVariantHash(const QJsonObject &json)
{
    QVariantHash hash;
    for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
        if (it.key() != kVariantType)
            hash.insert(it.key(), jsonValueToVariant(it.value()));
    }
    return hash;
}

// --- Trees -------------------------------------------------------------------

MenuRightsTree jsonToMenuRights(const QJsonObject &json)
{
    const QString name = QStringLiteral("name");
    const QString children = QStringLiteral("children");
    MenuRightsTree tree;
    // Groups are keyed by their "name" member; the key each has in the JSON object is ignored. A
    // group named File whose child Open has a child Recent gives File, then Open, then a list
    // holding Recent.
    for (auto group = json.constBegin(); group != json.constEnd(); ++group) {
        const QJsonObject groupObject = group.value().toObject();
        QMap<QString, QVector<QString>> items;
        for (const QJsonValue item : groupObject.value(children).toArray()) {
            const QJsonObject itemObject = item.toObject();
            QVector<QString> subItems;
            for (const QJsonValue sub : itemObject.value(children).toArray())
                subItems.append(sub.toObject().value(name).toString());
            // Of two items with the same name in a group, the later one replaces the earlier. An
            // item without children is kept with an empty list.
            items.insert(itemObject.value(name).toString(), subItems);
        }
        tree.insert(groupObject.value(name).toString(), items);
    }
    return tree;
}

NameTree jsonToNameTree(const QJsonArray &json)
{
    const QString name = QStringLiteral("name");
    const QString children = QStringLiteral("children");
    NameTree tree;
    for (const QJsonValue &element : json) {
        const QJsonObject object = element.toObject();
        const QJsonValue childList = object.value(children);
        // An element whose "children" is missing or not an array is left out altogether, while an
        // empty array keeps its name with no children.
        if (!childList.isArray())
            continue;
        // Serves as a set: the value is true for each name present, and repeated names collapse
        // into one.
        QMap<QString, bool> names;
        for (const QJsonValue child : childList.toArray())
            names.insert(child.toObject().value(name).toString(), true);
        tree.insert(object.value(name).toString(), names);
    }
    return tree;
}
