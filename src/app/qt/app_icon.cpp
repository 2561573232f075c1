/*
 * Builds the application icon from a scalable image plus bitmaps for seven fixed sizes.
 */
#include "app/qt/app_icon.h"

namespace kolt {

QIcon AppIcon() {
    QIcon icon(QStringLiteral(":/icons/koltpinger.svg"));
    for (int size : {16, 22, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/koltpinger-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace kolt
