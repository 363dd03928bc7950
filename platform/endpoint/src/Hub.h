#pragma once
// One bus per canonical program folder, shared by every endpoint connected to it.

#include "EndPoint.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

namespace LocalCommunication {

using Subscription = QPair<QByteArray, QByteArray>; // (channel, topic)

class Hub
{
public:
    struct ServiceEntry
    {
        EndPoint *owner = nullptr;
        EndPoint::Service service;
    };

    // The live hub of a folder, created on first use; it ends with its last endpoint.
    static std::shared_ptr<Hub> forFolder(const QString &canonicalFolder);

    // Guards the two tables. Endpoints take their own state lock before this one, never after.
    QMutex mutex;
    // Receivers in subscription order; an endpoint appears at most once per pair.
    QHash<Subscription, QVector<EndPoint *>> subscribers;
    QHash<QByteArray, ServiceEntry> services;
};

} // namespace LocalCommunication
