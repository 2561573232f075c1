#include "app/qt/resources_init.h"

#include <QtGlobal>
#include <mutex>

// Q_INIT_RESOURCE names a function at global scope.
static void InitKoltResources() { Q_INIT_RESOURCE(resources); }

namespace kolt {

void EnsureResourcesLoaded() {
    static std::once_flag once;
    std::call_once(once, InitKoltResources);
}

}  // namespace kolt
