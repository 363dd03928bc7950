#include "Hub.h"

#include <QMutexLocker>

namespace LocalCommunication {

namespace {

struct Registry
{
    QMutex mutex;
    QHash<QString, std::weak_ptr<Hub>> hubs;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

std::shared_ptr<Hub> Hub::forFolder(const QString &canonicalFolder)
{
    Registry &reg = registry();
    QMutexLocker locker(&reg.mutex);
    if (std::shared_ptr<Hub> hub = reg.hubs.value(canonicalFolder).lock())
        return hub;

    // Forget the hubs whose endpoints have all gone, so the table does not grow per folder ever used.
    for (auto it = reg.hubs.begin(); it != reg.hubs.end();) {
        if (it->expired())
            it = reg.hubs.erase(it);
        else
            ++it;
    }
    auto hub = std::make_shared<Hub>();
    reg.hubs.insert(canonicalFolder, hub);
    return hub;
}

} // namespace LocalCommunication
