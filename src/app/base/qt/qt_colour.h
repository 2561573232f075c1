// The windows' colours, named once in standard C++, as Qt paints them.
#pragma once

#include <QColor>

#include "app/base/app_state.h"

namespace kolt {

inline QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace kolt
