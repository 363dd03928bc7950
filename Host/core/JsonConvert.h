#pragma once
// How the framework's records and Qt values travel through JSON: stocks
// {"setcode", "code"}, view commands {"type", "param1".."param4"}, panel
// attribute lists [{"key", "value"}], tagged variants that keep the number
// types plain JSON loses, and the menu-rights tree of the trade login.
// All functions are stateless.

#include <Quillon/QuillonTypes.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

using MenuRightsTree = QMap<QString, QMap<QString, QVector<QString>>>;
using NameTree = QMap<QString, QMap<QString, bool>>;
using PanelAttributes = QHash<Quillon::PanelAttibute, QJsonValue>;

// --- Stocks ----------------------------------------------------------------

// Records write their signed market byte, so the empty stock writes "setcode" -1.
QJsonObject stockToJson(const Quillon::tagCodeWithName &stock);
QJsonObject stockToJson(const Quillon::tagCode &stock);
QJsonObject stockToJson(qint16 market, const char *code);
QJsonObject stockToJson(qint16 market, const QString &code);

QJsonArray stockListToJson(const QVector<Quillon::tagCodeWithName> &stocks);
QJsonArray stockListToJson(const QVector<Quillon::tagCode> &stocks);

// Resolves the security through the framework into out. An unknown security
// leaves out as it was: callers that must tell set it to the empty stock first.
Quillon::tagCodeWithName &jsonToStock(const QJsonObject &json, Quillon::tagCodeWithName &out);
// One record per element, each starting from the empty stock.
QVector<Quillon::tagCodeWithName> jsonToStockList(const QJsonArray &json);

// --- View commands -----------------------------------------------------------

QJsonObject viewCommandToJson(const Quillon::ViewCommand &command);
// Missing or non-integer members read as 0.
Quillon::ViewCommand &jsonToViewCommand(const QJsonObject &json, Quillon::ViewCommand &out);

// --- Panel attributes --------------------------------------------------------

QJsonObject panelAttributeToJson(int key, const QJsonValue &value);
QJsonArray panelAttributesToJson(const PanelAttributes &attributes);
// A later element with the same key replaces the earlier one; no "key" is 0.
PanelAttributes jsonToPanelAttributes(const QJsonArray &json);
// A saved attribute list holds each key once: a present key takes the new value in
// place, another is appended.
void putPanelAttribute(QJsonArray &attributes, int key, const QJsonValue &value);

// --- Tagged variants ---------------------------------------------------------

// Types JSON cannot express (byte arrays, dates, ...) write undefined.
QJsonValue variantToJsonValue(const QVariant &value);
QVariant jsonValueToVariant(const QJsonValue &json);

QJsonObject taggedNumberToJson(const QVariant &value);
QJsonArray variantListToJsonArray(const QVariantList &list);
QJsonObject variantMapToJsonObject(const QVariantMap &map);
QJsonObject variantHashToJsonObject(const QVariantHash &hash);

QVariantList jsonArrayToVariantList(const QJsonArray &json);
QVariantMap jsonObjectToVariantMap(const QJsonObject &json);
QVariantHash jsonObjectToVariantHash(const QJsonObject &json);

// --- Trees -------------------------------------------------------------------

// Group name -> item name -> sub-item names.
MenuRightsTree jsonToMenuRights(const QJsonObject &json);
NameTree jsonToNameTree(const QJsonArray &json);

// --- Numbers -----------------------------------------------------------------

// x rounded to the nearest integer, halves to even; exact for -2^51 <= x < 2^51.
qint64 doubleToInt64(double x);

// A JSON integer: the value when it is a whole number within 32 bits, else 0.
int jsonToInt(const QJsonValue &json);
// The same, telling whether there was one: out is left alone when not.
bool jsonToInt(const QJsonValue &json, int *out);
