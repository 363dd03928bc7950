#include "UnmodelledMembers.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QVector>

namespace Quillon {

namespace {

QJsonObject without(QJsonObject object, const QStringList &names)
{
    for (const QString &name : names)
        object.remove(name);
    return object;
}

} // namespace

UnmodelledMembers::UnmodelledMembers(const Model &model)
    : m_model(model)
{
}

void UnmodelledMembers::remember(const QJsonObject &document)
{
    m_document = document;
}

QJsonObject UnmodelledMembers::over(const QJsonObject &written) const
{
    // The other fields of each entry read, by identity, in the order read.
    QHash<QString, QVector<QJsonObject>> read;
    for (const QJsonValue &value : m_document.value(m_model.list).toArray()) {
        if (value.isObject()) {
            const QJsonObject entry = value.toObject();
            read[m_model.identity(entry)].append(without(entry, m_model.fields));
        }
    }
    QHash<QString, int> taken;
    QJsonArray list;
    for (const QJsonValue &value : written.value(m_model.list).toArray()) {
        if (!value.isObject()) {
            list.append(value);
            continue;
        }
        QJsonObject entry = value.toObject();
        const QString identity = m_model.identity(entry);
        const auto found = read.constFind(identity);
        int &next = taken[identity];
        if (found != read.constEnd() && next < found->size()) {
            QJsonObject merged = found->at(next++);
            for (auto it = entry.constBegin(); it != entry.constEnd(); ++it)
                merged.insert(it.key(), it.value());
            entry = merged;
        }
        list.append(entry);
    }
    QJsonObject document = without(m_document, m_model.members);
    for (auto it = written.constBegin(); it != written.constEnd(); ++it)
        document.insert(it.key(), it.value());
    document.insert(m_model.list, list);
    return document;
}

} // namespace Quillon
