#pragma once
// What a user folder's "scheme.json" holds for the first window of its current scheme.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace TestSupport {

// The first window of the current scheme, or an empty object when there is none.
inline QJsonObject savedFirstFrame(const QString &schemeFile)
{
    QFile file(schemeFile);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    return document.value(document.value(QStringLiteral("current")).toString())
        .toObject()
        .value(QStringLiteral("frames"))
        .toArray()
        .at(0)
        .toObject();
}

// That window's current view, or -1.
inline int savedCurrentView(const QString &schemeFile)
{
    return savedFirstFrame(schemeFile).value(QStringLiteral("current")).toInt(-1);
}

} // namespace TestSupport
