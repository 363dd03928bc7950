#include "core/HostResources.h"

#include <QtGlobal>

#include <mutex>

// The resource objects live in a static library; naming them here keeps the linker from dropping them.
static void registerHostResources()
{
    Q_INIT_RESOURCE(host);
    Q_INIT_RESOURCE(host_translations);
    Q_INIT_RESOURCE(login);
}

void initHostResources()
{
    static std::once_flag once;
    std::call_once(once, registerHostResources);
}
