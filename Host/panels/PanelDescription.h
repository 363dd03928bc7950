#pragma once
// Reading a panel description key by key: a missing key or a value of another
// JSON type reads as the key's default, integers take whole numbers only and
// booleans true or false only.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace PanelDescription {

int intValue(const QJsonObject &object, const QString &key, int defaultValue = 0);
bool boolValue(const QJsonObject &object, const QString &key, bool defaultValue);
QString stringValue(const QJsonObject &object, const QString &key);
QJsonObject objectValue(const QJsonObject &object, const QString &key);
QJsonArray arrayValue(const QJsonObject &object, const QString &key);

// A panel kind ("PanelType") compared without regard to case.
bool isKind(const QString &kind, const char *name);

// The items of a stacked or switched layout: the "items" array, or the copy
// table's array named by a non-empty "items" text.
QJsonArray stackedItems(const QJsonObject &object);

} // namespace PanelDescription
