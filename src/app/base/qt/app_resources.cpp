#include "app/base/qt/app_resources.h"

#include <QString>
#include <mutex>

// Q_INIT_RESOURCE names a function at global scope.
static void InitKoltResources() { Q_INIT_RESOURCE(resources); }

namespace kolt {

void EnsureResourcesLoaded() {
    static std::once_flag once;
    std::call_once(once, InitKoltResources);
}

QIcon ApplicationIcon() {
    EnsureResourcesLoaded();
    QIcon icon;
    for (const int size : {16, 22, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/koltpinger-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace kolt
