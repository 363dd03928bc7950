/*
 * Reads typed values out of JSON elements for the panel code; an absent key or a value of another
 * type gives a default or an empty value, so callers need not check first.
 */
#include "panels/PanelDescription.h"

#include "core/HostContext.h"
#include "core/ViewTemplateStore.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace PanelDescription {

int intValue(const QJsonObject &object, const QString &key, int defaultValue)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return defaultValue;
    const double number = value.toDouble();
    // 2.0 is accepted as 2, while 2.5 or 3000000000 gives the default. The range check comes
    // before the cast, which would be undefined for a number an int can't hold.
    if (!std::isfinite(number) || std::floor(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(number);
}

bool boolValue(const QJsonObject &object, const QString &key, bool defaultValue)
{
    const QJsonValue value = object.value(key);
    return value.isBool() ? value.toBool() : defaultValue;
}

QString stringValue(const QJsonObject &object, const QString &key)
{
    return object.value(key).toString();
}

QJsonObject objectValue(const QJsonObject &object, const QString &key)
{
    return object.value(key).toObject();
}

QJsonArray arrayValue(const QJsonObject &object, const QString &key)
{
    return object.value(key).toArray();
}

bool isKind(const QString &kind, const char *name)
{
    return kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QJsonArray stackedItems(const QJsonObject &object)
{
    QJsonArray items = arrayValue(object, QStringLiteral("items"));
    if (!items.isEmpty())
        return items;
    // Without a filled array, "items" may be a string naming a template. An empty array reads as
    // an empty string here and is returned empty.
    const QString name = stringValue(object, QStringLiteral("items"));
    if (name.isEmpty())
        return items;
    return CHostContext::instance().templates().copyArray(name);
}

} // namespace PanelDescription
