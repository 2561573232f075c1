#include "app/qt/window_icon_name.h"

namespace kolt {

// The task bar names a window by its caption; there is no icon name.
void SetWindowIconName(QWidget& /*window*/, const QString& /*name*/) {}

}  // namespace kolt
