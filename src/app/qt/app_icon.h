// The application icon, for the window and the tray.
#pragma once

#include <QIcon>

namespace kolt {

QIcon AppIcon();

}  // namespace kolt
